// Carries out a draw list on an SDL renderer: the hardware renderer of the window or the
// software renderer of the PNG back end. Sprites, nine-slices, rounded corners and pieces
// of text are made once at the size and colour they are drawn at, so that a frame copies
// them one to one without scaling or tinting (which the software renderer does several
// times slower); only their transparency is applied while drawing, so a fade makes nothing
// new. Text layouts are kept the same way. What has not been drawn for a while is let go,
// and the textures never hold more than a budget of bytes beyond what one frame draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/render/LayoutCache.h"
#include "engine/render/Occlusion.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class SdlPainter {
 public:
  // A software renderer's surface, when given, takes opaque fills directly.
  explicit SdlPainter(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr,
                      std::size_t textureBudgetBytes = TextureCache::DefaultBudgetBytes);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Paint(const DrawList& list);

  // Frames after which an unused texture or layout is dropped.
  static constexpr int KeepUnusedFrames = 90;
  int CachedTextureCount() const { return textures.Count(); }
  std::size_t CachedTextureBytes() const { return textures.Bytes(); }
  // Textures made since the painter was made: a frame that shows what the one before it
  // showed, at the same sizes and colours, makes none.
  long long TexturesMade() const { return texturesMade; }

 private:
  using CachedTexture = TextureCache::Entry;

  SDL_Texture* MakeTexture(const std::vector<std::uint8_t>& pixels, int width, int height);
  const CachedTexture* SpriteTexture(const Sprite& sprite, int width, int height, Color tint);
  const CachedTexture& SlicedTexture(const Sprite& sprite, int width, int height, int textureWidth, int textureHeight,
                                     const int borders[4], Color tint);
  SDL_Texture* CornerTexture(int radius, Color tint);
  CachedTexture* TextTexture(FontWeight weight, int pixelSize, const std::string& text, Color tint);
  CachedTexture& Remember(TextureKey key, CachedTexture made);
  static TextureKey KeyOf(TextureKey::Kind kind, const Sprite& sprite, int width, int height, Color tint);
  // Tints a sprite's pixels at the key's size and keeps them as a texture.
  CachedTexture& RememberSprite(TextureKey key, const Sprite& sprite, std::vector<std::uint8_t> pixels);
  void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to, float alpha);
  const TextLayoutResult& LayoutFor(const TextDraw& text, float width, float height);

  void Fill(const DrawCommand& command);
  void FillRect(const SDL_Rect& rect, Color color);
  void FillDirectly(const std::vector<RectInt>& pieces, Color color);
  void Rounded(const DrawCommand& command);
  void DrawSprite(const DrawCommand& command);
  void DrawSliced(const DrawCommand& command);
  void DrawText(const DrawCommand& command, const TextDraw& text);
  void NineSlice(SDL_Texture* texture, int textureWidth, int textureHeight, const int sourceBorders[4],
                 const int targetBorders[4], int x, int y, int width, int height);
  void ApplyClip();
  void Sweep();

  SDL_Renderer* renderer;
  SDL_Surface* target;
  FontCache fonts;
  TextureCache textures;
  LayoutCache layouts;
  TextureKey lookup;  // reused for every search, so that finding a piece of text allocates nothing
  long long texturesMade = 0;
  std::vector<RectInt> clips;
  long long frame = 0;
  Occlusion occlusion;
  std::size_t drawing = 0;  // the command being drawn
};

}  // namespace engine
