/*
 * Walks a draw list in order and puts it on an SDL renderer, writing opaque fills straight into
 * the software surface when there is one. Paint sets up the state the drawing methods share: the
 * frame number that goes with cache searches, the clip stack, the occlusion built for this list,
 * and the index of the current command. The drawing methods skip what the occlusion reports as
 * hidden, then find a texture in the cache or make it, and copy it with the tint's alpha. A cache
 * entry may hold a null texture when making it failed, so the texture is tested before it is
 * copied. Unused entries are swept at the end of a frame.
 */
#include "engine/render/SdlPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/SpriteRaster.h"

namespace engine {

namespace {

// Rounds to the nearest step and clamps, so values outside 0 to 1 do not wrap: 0.5 gives 128, and
// 1.2 gives 306, which becomes 255.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255), 0L, 255L)); }

// Uses the occlusion's own rounding, so that the boxes drawn and the boxes tested for being hidden
// meet on the same pixels.
SDL_Rect ToInt(const Rect& rect) {
  RectInt box = Occlusion::Round(rect);
  return {box.X, box.Y, box.Width, box.Height};
}

RectInt ToBox(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

// The tint's red, green and blue, which are baked into a cached texture's pixels.
std::uint32_t ColourOf(Color color) {
  // Packed as 0xRRGGBB, so (1, 0.5, 0) gives 0xFF8000. Alpha is left out because it is applied at
  // the copy; in the key it would make a new texture for every step of a fade.
  return static_cast<std::uint32_t>(Channel(color.R)) << 16 | static_cast<std::uint32_t>(Channel(color.G)) << 8 |
         Channel(color.B);
}

// Unpacks in the order ColourOf packed; the casts drop the higher bits.
void TintPixels(std::vector<std::uint8_t>& pixels, std::uint32_t colour) {
  SpriteRaster::Tint(pixels, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                     static_cast<std::uint8_t>(colour));
}

}  // namespace

// The renderer and the surface are borrowed: the destructor frees neither, and both must outlive
// the painter. With a null surface, opaque fills go through the renderer as well.
SdlPainter::SdlPainter(SDL_Renderer* renderer, SDL_Surface* softwareTarget, std::size_t textureBudgetBytes)
    : renderer(renderer), target(softwareTarget), textures(textureBudgetBytes) {}

// The textures go before the fonts and the renderer they belong to.
SdlPainter::~SdlPainter() { textures.Clear(); }

// Expects tightly packed RGBA rows of width * 4 bytes. Returns null for empty pixels or when SDL
// fails; otherwise the caller takes the texture over and hands it to the cache within an entry.
SDL_Texture* SdlPainter::MakeTexture(const std::vector<std::uint8_t>& pixels, int width, int height) {
  if (pixels.empty() || width <= 0 || height <= 0) return nullptr;
  // The frame's own pixel format, so that a copy needs no conversion of each pixel.
  std::vector<std::uint32_t> converted(static_cast<size_t>(width) * height);
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4, SDL_PIXELFORMAT_ARGB8888,
                        converted.data(), width * 4) != 0) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
  // Blend and scale mode stay with the texture, so later copies change just its alpha. Nearest
  // scaling matters when NineSlice stretches the middle pieces.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// Stores an entry even if its texture is null, so a failed attempt is not repeated while the entry
// lasts. Such entries are not counted as textures made.
SdlPainter::CachedTexture& SdlPainter::Remember(TextureKey key, CachedTexture made) {
  if (made.Texture) ++texturesMade;
  return textures.Insert(std::move(key), std::move(made), frame);
}

// A sprite is told apart by the pointer it wraps, not by its pixels, so two sprites with equal
// pictures get separate entries.
TextureKey SdlPainter::KeyOf(TextureKey::Kind kind, const Sprite& sprite, int width, int height, Color tint) {
  TextureKey key;
  key.Type = kind;
  key.Source = sprite.Get();
  key.Width = width;
  key.Height = height;
  key.Colour = ColourOf(tint);
  return key;
}

SdlPainter::CachedTexture& SdlPainter::RememberSprite(TextureKey key, const Sprite& sprite,
                                                      std::vector<std::uint8_t> pixels) {
  TintPixels(pixels, key.Colour);
  CachedTexture made;
  made.Texture = MakeTexture(pixels, key.Width, key.Height);
  made.Width = key.Width;
  made.Height = key.Height;
  // The key holds a pointer taken from this sprite, so the entry carries the sprite along with it.
  made.Keep = sprite;
  return Remember(std::move(key), std::move(made));
}

// Null means there is nothing to draw; a result that is not null may still have a null Texture, so
// callers test both. Rasterizing happens on a miss alone.
const SdlPainter::CachedTexture* SdlPainter::SpriteTexture(const Sprite& sprite, int width, int height, Color tint) {
  if (!sprite || width <= 0 || height <= 0) return nullptr;
  TextureKey key = KeyOf(TextureKey::Kind::Sprite, sprite, width, height, tint);
  if (CachedTexture* found = textures.Find(key, frame)) return found;
  return &RememberSprite(std::move(key), sprite, SpriteRaster::Rasterize(sprite, width, height));
}

const SdlPainter::CachedTexture& SdlPainter::SlicedTexture(const Sprite& sprite, int width, int height,
                                                           int textureWidth, int textureHeight, const int borders[4],
                                                           Color tint) {
  // Width and Height are the finished size. The scaled source size and the borders go into Detail,
  // because the same finished size with other borders is a different picture.
  TextureKey key = KeyOf(TextureKey::Kind::Sliced, sprite, width, height, tint);
  key.Detail[0] = textureWidth;
  key.Detail[1] = textureHeight;
  for (int i = 0; i < 4; ++i) key.Detail[2 + i] = borders[i];
  if (CachedTexture* found = textures.Find(key, frame)) return *found;
  // Overlapping pieces leave the entry without a texture, and the slices are drawn one by one.
  return RememberSprite(std::move(key), sprite,
                        SpriteRaster::Slice(SpriteRaster::Rasterize(sprite, textureWidth, textureHeight), textureWidth,
                                            textureHeight, borders, width, height));
}

// The radius and the colour alone make the key, so panels of different sizes share one mask. A
// radius of 8 gives a mask of 18 by 18 pixels.
SDL_Texture* SdlPainter::CornerTexture(int radius, Color tint) {
  TextureKey key;
  key.Type = TextureKey::Kind::Corners;
  key.Width = radius;
  key.Colour = ColourOf(tint);
  if (CachedTexture* found = textures.Find(key, frame)) return found->Texture;
  CachedTexture made;
  made.Width = made.Height = 2 * radius + 2;
  std::vector<std::uint8_t> pixels = SpriteRaster::RoundedCorners(radius);
  TintPixels(pixels, key.Colour);
  made.Texture = MakeTexture(pixels, made.Width, made.Height);
  return Remember(std::move(key), std::move(made)).Texture;
}

SdlPainter::CachedTexture* SdlPainter::TextTexture(FontWeight weight, int pixelSize, const std::string& text,
                                                   Color tint) {
  // Every field this kind of key uses is set anew, as lookup still holds the previous search. No
  // other method writes to it, so its remaining fields keep their defaults and keys for equal text
  // match.
  lookup.Type = TextureKey::Kind::Text;
  lookup.Colour = ColourOf(tint);
  lookup.Detail[0] = static_cast<int>(weight);
  lookup.Detail[1] = pixelSize;
  lookup.Text.assign(text);
  if (CachedTexture* found = textures.Find(lookup, frame)) return found;
  CachedTexture made;
  if (TTF_Font* font = fonts.Get(weight, pixelSize)) {
    // Drawn in white, then coloured as a tinted copy would colour it, so that the text
    // looks the same as when it was tinted while drawing.
    if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      std::vector<std::uint8_t> pixels = SpriteRaster::PixelsOf(drawn);
      TintPixels(pixels, lookup.Colour);
      made.Texture = MakeTexture(pixels, drawn->w, drawn->h);
      made.Width = drawn->w;
      made.Height = drawn->h;
      SDL_FreeSurface(drawn);
    }
  }
  // Passed by value, so the cache gets its own copy and lookup keeps its string for the next
  // search. Without a font or a rendered surface, the entry is kept with a null texture, and the
  // result is still not null.
  return &Remember(lookup, std::move(made));
}

// The texture is shared by commands of different transparency, so its alpha is set before every
// copy. A null source rectangle takes the whole texture.
void SdlPainter::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to, float alpha) {
  SDL_SetTextureAlphaMod(texture, Channel(alpha));
  SDL_RenderCopy(renderer, texture, from, &to);
}

const TextLayoutResult& SdlPainter::LayoutFor(const TextDraw& text, float width, float height) {
  return layouts.Find(text, width, height, fonts, frame);
}

void SdlPainter::ApplyClip() {
  if (clips.empty()) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  // Paint has already intersected the top clip with those beneath it, so the top alone is enough.
  // An empty clip is widened to one pixel here, but Paint skips the drawing commands under an
  // empty clip, so nothing shows through.
  const RectInt& top = clips.back();
  SDL_Rect rect{top.X, top.Y, std::max(top.Width, 1), std::max(top.Height, 1)};
  SDL_RenderSetClipRect(renderer, &rect);
}

void SdlPainter::Fill(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  FillRect(rect, command.Tint);
}

void SdlPainter::FillRect(const SDL_Rect& rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  // An opaque fill needs no blending, which the software renderer does far faster.
  std::uint8_t alpha = Channel(color.A);
  // Opacity is judged after rounding: an alpha of 0.999 becomes 255 and is filled directly, while
  // 0.998 becomes 254 and is blended.
  if (alpha == 255 && target) {
    FillDirectly(occlusion.Visible(ToBox(rect), drawing), color);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Channel(color.R), Channel(color.G), Channel(color.B), alpha);
  for (const RectInt& piece : occlusion.Visible(ToBox(rect), drawing)) {
    SDL_Rect visible{piece.X, piece.Y, piece.Width, piece.Height};
    SDL_RenderFillRect(renderer, &visible);
  }
}

// SDL may queue draw calls, so the flush has to come before the pixels are written; otherwise
// earlier commands could land on top of this fill. Pixels are written as 32-bit values, so the
// surface must have four bytes per pixel.
void SdlPainter::FillDirectly(const std::vector<RectInt>& pieces, Color color) {
  // The software renderer fills past the processor's caches, and the pixels are read again
  // at once by whatever is blended over them; filled here they are still at hand.
  SDL_RenderFlush(renderer);
  RectInt bounds{0, 0, target->w, target->h};
  // The renderer's clip has no effect on direct writes, so the clip is applied by hand. It also
  // keeps the writes within the surface.
  if (!clips.empty()) bounds = RectInt::Intersect(bounds, {clips.back().X, clips.back().Y, clips.back().Width, clips.back().Height});
  const std::uint32_t value = SDL_MapRGBA(target->format, Channel(color.R), Channel(color.G), Channel(color.B), 255);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  for (const RectInt& piece : pieces) {
    const RectInt box = RectInt::Intersect(piece, bounds);
    for (int y = box.Y; y < box.YMax(); ++y) {
      // The pitch counts bytes and may exceed the width of a row, so the step is taken on a byte
      // pointer before the cast.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * target->pitch);
      std::fill(row + box.X, row + box.XMax(), value);
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

// Here target means the drawn borders and hides the surface member of that name. A texture 30 wide
// with borders of 8, drawn 100 wide at x = 10, has source columns 0, 8, 22, 30 and target columns
// 10, 18, 102, 110, so the middle 14 pixels stretch over 84.
void SdlPainter::NineSlice(SDL_Texture* texture, int textureWidth, int textureHeight, const int source[4],
                           const int target[4], int x, int y, int width, int height) {
  // Borders are left, bottom, right, top; the texture's rows run from the top.
  int sourceColumns[4] = {0, source[0], textureWidth - source[2], textureWidth};
  int sourceRows[4] = {0, source[3], textureHeight - source[1], textureHeight};
  int targetColumns[4] = {x, x + target[0], x + width - target[2], x + width};
  int targetRows[4] = {y, y + target[3], y + height - target[1], y + height};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SDL_Rect from{sourceColumns[column], sourceRows[row], sourceColumns[column + 1] - sourceColumns[column],
                    sourceRows[row + 1] - sourceRows[row]};
      SDL_Rect to{targetColumns[column], targetRows[row], targetColumns[column + 1] - targetColumns[column],
                  targetRows[row + 1] - targetRows[row]};
      // A border of 0 gives an empty piece, and borders that meet or overlap give a middle of zero
      // or negative size.
      if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      SDL_RenderCopy(renderer, texture, &from, &to);
    }
  }
}

void SdlPainter::Rounded(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (rect.w <= 0 || rect.h <= 0) return;
  int radius = Occlusion::CornerRadius(command, ToBox(rect));
  if (radius < 1) {
    Fill(command);
    return;
  }
  SDL_Texture* texture = CornerTexture(radius, command.Tint);
  if (!texture) return;
  // Only the four corners need the mask; the rest of a rounded rectangle is solid, and plain
  // fills of it cost far less than stretching the mask's middle.
  int r = radius;
  // The three fills and four corners do not overlap, so a translucent tint is blended once per
  // pixel. For 100 by 40 with radius 8, the middle is 84 by 40 and each side 8 by 24.
  FillRect({rect.x + r, rect.y, rect.w - 2 * r, rect.h}, command.Tint);
  FillRect({rect.x, rect.y + r, r, rect.h - 2 * r}, command.Tint);
  FillRect({rect.x + rect.w - r, rect.y + r, r, rect.h - 2 * r}, command.Tint);
  // The mask has two middle pixels between its corners, so the far corners start at r + 2: at 10
  // of 18 for radius 8.
  int far = r + 2;
  const SDL_Rect from[4] = {{0, 0, r, r}, {far, 0, r, r}, {0, far, r, r}, {far, far, r, r}};
  const SDL_Rect to[4] = {{rect.x, rect.y, r, r},
                          {rect.x + rect.w - r, rect.y, r, r},
                          {rect.x, rect.y + rect.h - r, r, r},
                          {rect.x + rect.w - r, rect.y + rect.h - r, r, r}};
  for (int i = 0; i < 4; ++i) {
    if (!occlusion.Hidden(ToBox(to[i]), drawing)) Copy(texture, &from[i], to[i], command.Tint.A);
  }
}

void SdlPainter::DrawSprite(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (command.PreserveAspect && command.Image.Height() > 0 && rect.h > 0) {
    float aspect = static_cast<float>(command.Image.Width()) / static_cast<float>(command.Image.Height());
    float width = command.Bounds.Width;
    float height = command.Bounds.Height;
    // A box wider than the picture limits the width, any other the height. A square picture in a
    // box of 200 by 100 becomes 100 by 100, placed 50 from the left.
    if (width / height > aspect) {
      width = height * aspect;
    } else {
      height = width / aspect;
    }
    rect = ToInt({command.Bounds.X + (command.Bounds.Width - width) / 2,
                  command.Bounds.Y + (command.Bounds.Height - height) / 2, width, height});
  }
  if (rect.w <= 0 || rect.h <= 0 || occlusion.Hidden(ToBox(rect), drawing)) return;
  const CachedTexture* cached = SpriteTexture(command.Image, rect.w, rect.h, command.Tint);
  if (!cached || !cached->Texture) return;
  Copy(cached->Texture, nullptr, rect, command.Tint.A);
}

void SdlPainter::DrawSliced(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (rect.w <= 0 || rect.h <= 0 || occlusion.Hidden(ToBox(rect), drawing)) return;
  float factor = 0;
  for (int i = 0; i < 4; ++i) {
    if (command.SourceBorders[i] > 0) {
      // The first side with a source border sets one scale for all four: a source border of 10
      // drawn as 20 gives 2, so a 30 by 30 picture is scaled to 60 by 60. Without source borders
      // the sprite is drawn whole.
      factor = command.Borders[i] / command.SourceBorders[i];
      break;
    }
  }
  if (factor <= 0) {
    DrawSprite(command);
    return;
  }
  // Borders wider than the rectangle shrink together, as the corners would otherwise overlap.
  float fitX = (command.Borders[0] + command.Borders[2]) > rect.w ? rect.w / (command.Borders[0] + command.Borders[2]) : 1;
  float fitY = (command.Borders[1] + command.Borders[3]) > rect.h ? rect.h / (command.Borders[1] + command.Borders[3]) : 1;
  // The smaller fit is used for both directions, so the corners keep their proportions. Borders of
  // 20 and 20 in a width of 30 fit by 0.75, turning a factor of 2 into 1.5.
  factor *= std::min(fitX, fitY);
  int textureWidth = std::max(1, static_cast<int>(std::lround(command.Image.Width() * factor)));
  int textureHeight = std::max(1, static_cast<int>(std::lround(command.Image.Height() * factor)));
  int borders[4];
  for (int i = 0; i < 4; ++i) borders[i] = static_cast<int>(std::lround(command.SourceBorders[i] * factor));
  const CachedTexture& sliced =
      SlicedTexture(command.Image, rect.w, rect.h, textureWidth, textureHeight, borders, command.Tint);
  if (sliced.Texture) {
    Copy(sliced.Texture, nullptr, rect, command.Tint.A);
    return;
  }
  // Rounding can still make the borders overlap: 12.5 and 12.5 in a width of 25 become 13 and 13.
  // The slice is then empty, and the pieces are copied from the scaled sprite instead.
  const CachedTexture* cached = SpriteTexture(command.Image, textureWidth, textureHeight, command.Tint);
  if (!cached || !cached->Texture) return;
  // NineSlice copies without going through Copy, so the alpha has to be set here.
  SDL_SetTextureAlphaMod(cached->Texture, Channel(command.Tint.A));
  NineSlice(cached->Texture, textureWidth, textureHeight, borders, borders, rect.x, rect.y, rect.w, rect.h);
}

void SdlPainter::DrawText(const DrawCommand& command, const TextDraw& text) {
  const TextLayoutResult& layout = LayoutFor(text, command.Bounds.Width, command.Bounds.Height);
  for (const TextPiece& piece : layout.Pieces) {
    int x = static_cast<int>(std::lround(command.Bounds.X + piece.X));
    int y = static_cast<int>(std::lround(command.Bounds.Y + piece.Y));
    if (piece.IsSprite) {
      int width = std::max(1, static_cast<int>(std::lround(piece.Width)));
      int height = std::max(1, static_cast<int>(std::lround(piece.Height)));
      // Inline sprites keep their own colours and take the text's transparency.
      const CachedTexture* cached = SpriteTexture(piece.Image, width, height, Color::White());
      if (!cached || !cached->Texture) continue;
      Copy(cached->Texture, nullptr, {x, y, width, height}, command.Tint.A);
    } else {
      CachedTexture* cached = TextTexture(text.Weight, layout.PixelSize, piece.Text, command.Tint);
      if (!cached->Texture) continue;
      // Text is copied at the size of its texture, not of the layout piece, so the glyphs are not
      // scaled.
      Copy(cached->Texture, nullptr, {x, y, cached->Width, cached->Height}, command.Tint.A);
    }
  }
}

void SdlPainter::Paint(const DrawList& list) {
  // Raised before any cache search, so that what this list uses counts as used in this frame.
  ++frame;
  clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  // An opaque fill of the whole picture, outside any clip, hides the clear and everything
  // drawn before it, which at a phone's resolution would cost a tenth of the frame for nothing.
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  // Has to come before any drawing, as the cover, the visible pieces and the hidden tests below
  // depend on it.
  occlusion.Build(list, width, height);
  const std::optional<std::size_t> cover = occlusion.Cover();
  if (!cover && target) {
    FillDirectly({{0, 0, target->w, target->h}}, list.Background.WithAlpha(1));
  } else if (!cover) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(list.Background.R), Channel(list.Background.G),
                           Channel(list.Background.B), 255);
    SDL_RenderClear(renderer);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (std::size_t index = 0; index < list.Commands.size(); ++index) {
    const DrawCommand& command = list.Commands[index];
    drawing = index;
    if (command.Type == DrawCommand::Kind::PushClip) {
      SDL_Rect rect = ToInt(command.Bounds);
      RectInt next{rect.x, rect.y, rect.w, rect.h};
      // Intersecting with the clip beneath keeps a nested clip from reaching outside its parent.
      if (!clips.empty()) next = RectInt::Intersect(next, clips.back());
      clips.push_back(next);
      ApplyClip();
      continue;
    }
    if (command.Type == DrawCommand::Kind::PopClip) {
      if (!clips.empty()) clips.pop_back();
      ApplyClip();
      continue;
    }
    // Stands after the clip commands, so that pushes and pops before the cover still keep the
    // stack right for what follows it.
    if (cover && index < *cover) continue;
    if (!clips.empty()) {
      const RectInt& clip = clips.back();
      if (clip.IsEmpty()) continue;
      // Rows scrolled out of view cost nothing. Text may run over its box, so only boxes
      // of other kinds are tested.
      if (command.Type != DrawCommand::Kind::Text) {
        SDL_Rect box = ToInt(command.Bounds);
        // Right and bottom edges are exclusive, so a box that merely touches the clip is skipped.
        if (box.x >= clip.XMax() || box.y >= clip.YMax() || box.x + box.w <= clip.X || box.y + box.h <= clip.Y) {
          continue;
        }
      }
    }
    switch (command.Type) {
      case DrawCommand::Kind::FillRect: Fill(command); break;
      case DrawCommand::Kind::RoundedRect: Rounded(command); break;
      case DrawCommand::Kind::Sprite: DrawSprite(command); break;
      case DrawCommand::Kind::SlicedSprite: DrawSliced(command); break;
      case DrawCommand::Kind::Text:
        if (command.TextIndex >= 0 && command.TextIndex < static_cast<int>(list.Texts.size())) {
          DrawText(command, list.Texts[command.TextIndex]);
        }
        break;
      default: break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  Sweep();
}

// Runs on every 30th frame. At frame 120 the limit is 30, so an entry last used in frame 29 goes
// and one from frame 31 waits for the sweep at 150.
void SdlPainter::Sweep() {
  if (frame % 30 != 0) return;
  long long oldest = frame - KeepUnusedFrames;
  textures.DropUsedBefore(oldest);
  layouts.DropUsedBefore(oldest);
}

}  // namespace engine
