// Carries out a draw list on an SDL renderer: the hardware renderer of the window or the
// software renderer of the PNG back end. Sprites, rounded corners, text and text layouts
// are made once at the size they are drawn at and kept while they are in use; what has not
// been drawn for a while is let go.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Paint(const DrawList& list);

  // Frames after which an unused texture or layout is dropped.
  static constexpr int KeepUnusedFrames = 90;
  int CachedTextureCount() const { return static_cast<int>(sprites.size() + texts.size() + corners.size()); }

 private:
  struct CachedTexture {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
    long long LastUsed = 0;
    Sprite Keep;  // holds the sprite's pixels, so the key's address is never reused meanwhile
  };
  struct CachedLayout {
    TextLayoutResult Layout;
    long long LastUsed = 0;
  };

  SDL_Texture* MakeTexture(const std::vector<std::uint8_t>& pixels, int width, int height);
  SDL_Texture* SpriteTexture(const Sprite& sprite, int width, int height);
  SDL_Texture* CornerTexture(int radius);
  CachedTexture* TextTexture(FontWeight weight, int pixelSize, const std::string& text);
  const TextLayoutResult& LayoutFor(const TextDraw& text, float width, float height);

  void Fill(const DrawCommand& command);
  void FillRect(const SDL_Rect& rect, Color color);
  void Rounded(const DrawCommand& command);
  void DrawSprite(const DrawCommand& command);
  void DrawSliced(const DrawCommand& command);
  void DrawText(const DrawCommand& command, const TextDraw& text);
  void NineSlice(SDL_Texture* texture, int textureWidth, int textureHeight, const int sourceBorders[4],
                 const int targetBorders[4], int x, int y, int width, int height);
  void ApplyClip();
  void Sweep();

  SDL_Renderer* renderer;
  FontCache fonts;
  std::map<std::tuple<const void*, int, int>, CachedTexture> sprites;
  std::map<int, CachedTexture> corners;
  std::unordered_map<std::string, CachedTexture> texts;
  std::unordered_map<std::string, CachedLayout> layouts;
  struct ClipRect {
    int X, Y, Width, Height;
  };
  std::vector<ClipRect> clips;
  long long frame = 0;
};

}  // namespace engine
