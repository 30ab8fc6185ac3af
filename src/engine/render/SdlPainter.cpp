#include "engine/render/SdlPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRaster.h"

namespace engine {

namespace {

std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255), 0L, 255L)); }

// Edges are rounded separately, so neighbouring rectangles meet without gaps or overlaps.
SDL_Rect ToInt(const PixelRect& rect) {
  int x0 = static_cast<int>(std::lround(rect.X));
  int y0 = static_cast<int>(std::lround(rect.Y));
  int x1 = static_cast<int>(std::lround(rect.X + rect.Width));
  int y1 = static_cast<int>(std::lround(rect.Y + rect.Height));
  return {x0, y0, x1 - x0, y1 - y0};
}

void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.R), Channel(color.G), Channel(color.B));
  SDL_SetTextureAlphaMod(texture, Channel(color.A));
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer(renderer) {}

SdlPainter::~SdlPainter() {
  for (auto& [key, cached] : sprites) SDL_DestroyTexture(cached.Texture);
  for (auto& [key, cached] : corners) SDL_DestroyTexture(cached.Texture);
  for (auto& [key, cached] : texts) SDL_DestroyTexture(cached.Texture);
}

SDL_Texture* SdlPainter::MakeTexture(const std::vector<std::uint8_t>& pixels, int width, int height) {
  if (pixels.empty() || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

SDL_Texture* SdlPainter::SpriteTexture(const Sprite& sprite, int width, int height) {
  if (!sprite || width <= 0 || height <= 0) return nullptr;
  auto key = std::make_tuple(static_cast<const void*>(sprite.Get()), width, height);
  auto found = sprites.find(key);
  if (found == sprites.end()) {
    CachedTexture made;
    made.Texture = MakeTexture(SpriteRaster::Rasterize(sprite, width, height), width, height);
    made.Width = width;
    made.Height = height;
    made.Keep = sprite;
    found = sprites.emplace(key, made).first;
  }
  found->second.LastUsed = frame;
  return found->second.Texture;
}

SDL_Texture* SdlPainter::CornerTexture(int radius) {
  auto found = corners.find(radius);
  if (found == corners.end()) {
    CachedTexture made;
    made.Width = made.Height = 2 * radius + 2;
    made.Texture = MakeTexture(SpriteRaster::RoundedCorners(radius), made.Width, made.Height);
    found = corners.emplace(radius, made).first;
  }
  found->second.LastUsed = frame;
  return found->second.Texture;
}

SdlPainter::CachedTexture* SdlPainter::TextTexture(FontWeight weight, int pixelSize, const std::string& text) {
  std::string key = std::to_string(static_cast<int>(weight)) + "|" + std::to_string(pixelSize) + "|" + text;
  auto found = texts.find(key);
  if (found == texts.end()) {
    CachedTexture made;
    if (TTF_Font* font = fonts.Get(weight, pixelSize)) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface) {
        made.Texture = SDL_CreateTextureFromSurface(renderer, surface);
        made.Width = surface->w;
        made.Height = surface->h;
        SDL_FreeSurface(surface);
        if (made.Texture) SDL_SetTextureBlendMode(made.Texture, SDL_BLENDMODE_BLEND);
      }
    }
    found = texts.emplace(std::move(key), made).first;
  }
  found->second.LastUsed = frame;
  return &found->second;
}

const TextLayoutResult& SdlPainter::LayoutFor(const TextDraw& text, float width, float height) {
  std::string key;
  key.reserve(64);
  key += std::to_string(static_cast<int>(text.Weight)) + "|" + std::to_string(std::lround(text.PixelSize * 8)) + "|" +
         std::to_string(std::lround(text.MinPixelSize * 8)) + "|" + (text.AutoSize ? "a" : "-") +
         (text.WordWrap ? "w" : "-") + std::to_string(static_cast<int>(text.HorizontalAlign)) +
         std::to_string(static_cast<int>(text.VerticalAlign)) + "|" + std::to_string(std::lround(text.LineSpacing * 100)) +
         "|" + std::to_string(std::lround(text.SpriteScale * 100)) + "|" + std::to_string(std::lround(width)) + "x" +
         std::to_string(std::lround(height)) + "|";
  for (size_t i = 0; i < text.Runs.size(); ++i) {
    const RichTextRun& run = text.Runs[i];
    key += static_cast<char>('0' + static_cast<int>(run.Type));
    key += run.Value;
    if (run.Type == RichTextRun::Kind::Sprite) {
      key += "@" + std::to_string(reinterpret_cast<std::uintptr_t>(text.RunSprites[i].Get()));
    }
    key += '\x1f';
  }
  auto found = layouts.find(key);
  if (found == layouts.end()) {
    CachedLayout made;
    made.Layout = TextLayout::Lay(text, width, height, fonts);
    found = layouts.emplace(std::move(key), std::move(made)).first;
  }
  found->second.LastUsed = frame;
  return found->second.Layout;
}

void SdlPainter::ApplyClip() {
  if (clips.empty()) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  const ClipRect& top = clips.back();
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
  SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Channel(color.R), Channel(color.G), Channel(color.B), alpha);
  SDL_RenderFillRect(renderer, &rect);
}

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
      if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      SDL_RenderCopy(renderer, texture, &from, &to);
    }
  }
}

void SdlPainter::Rounded(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (rect.w <= 0 || rect.h <= 0) return;
  int radius = std::min({static_cast<int>(std::lround(command.Radius)), rect.w / 2, rect.h / 2});
  if (radius < 1) {
    Fill(command);
    return;
  }
  SDL_Texture* texture = CornerTexture(radius);
  if (!texture) return;
  // Only the four corners need the mask; the rest of a rounded rectangle is solid, and plain
  // fills of it cost far less than stretching the mask's middle.
  int r = radius;
  FillRect({rect.x + r, rect.y, rect.w - 2 * r, rect.h}, command.Tint);
  FillRect({rect.x, rect.y + r, r, rect.h - 2 * r}, command.Tint);
  FillRect({rect.x + rect.w - r, rect.y + r, r, rect.h - 2 * r}, command.Tint);
  Tint(texture, command.Tint);
  int far = r + 2;
  const SDL_Rect from[4] = {{0, 0, r, r}, {far, 0, r, r}, {0, far, r, r}, {far, far, r, r}};
  const SDL_Rect to[4] = {{rect.x, rect.y, r, r},
                          {rect.x + rect.w - r, rect.y, r, r},
                          {rect.x, rect.y + rect.h - r, r, r},
                          {rect.x + rect.w - r, rect.y + rect.h - r, r, r}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, texture, &from[i], &to[i]);
}

void SdlPainter::DrawSprite(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (command.PreserveAspect && command.Image.Height() > 0 && rect.h > 0) {
    float aspect = static_cast<float>(command.Image.Width()) / static_cast<float>(command.Image.Height());
    float width = command.Bounds.Width;
    float height = command.Bounds.Height;
    if (width / height > aspect) {
      width = height * aspect;
    } else {
      height = width / aspect;
    }
    rect = ToInt({command.Bounds.X + (command.Bounds.Width - width) / 2,
                  command.Bounds.Y + (command.Bounds.Height - height) / 2, width, height});
  }
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_Texture* texture = SpriteTexture(command.Image, rect.w, rect.h);
  if (!texture) return;
  Tint(texture, command.Tint);
  SDL_RenderCopy(renderer, texture, nullptr, &rect);
}

void SdlPainter::DrawSliced(const DrawCommand& command) {
  SDL_Rect rect = ToInt(command.Bounds);
  if (rect.w <= 0 || rect.h <= 0) return;
  float factor = 0;
  for (int i = 0; i < 4; ++i) {
    if (command.SourceBorders[i] > 0) {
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
  factor *= std::min(fitX, fitY);
  int textureWidth = std::max(1, static_cast<int>(std::lround(command.Image.Width() * factor)));
  int textureHeight = std::max(1, static_cast<int>(std::lround(command.Image.Height() * factor)));
  SDL_Texture* texture = SpriteTexture(command.Image, textureWidth, textureHeight);
  if (!texture) return;
  int borders[4];
  for (int i = 0; i < 4; ++i) borders[i] = static_cast<int>(std::lround(command.SourceBorders[i] * factor));
  Tint(texture, command.Tint);
  NineSlice(texture, textureWidth, textureHeight, borders, borders, rect.x, rect.y, rect.w, rect.h);
}

void SdlPainter::DrawText(const DrawCommand& command, const TextDraw& text) {
  const TextLayoutResult& layout = LayoutFor(text, command.Bounds.Width, command.Bounds.Height);
  for (const TextPiece& piece : layout.Pieces) {
    int x = static_cast<int>(std::lround(command.Bounds.X + piece.X));
    int y = static_cast<int>(std::lround(command.Bounds.Y + piece.Y));
    if (piece.IsSprite) {
      int width = std::max(1, static_cast<int>(std::lround(piece.Width)));
      int height = std::max(1, static_cast<int>(std::lround(piece.Height)));
      SDL_Texture* texture = SpriteTexture(piece.Image, width, height);
      if (!texture) continue;
      // Inline sprites keep their own colours and take the text's transparency.
      Tint(texture, Color::White().WithAlpha(command.Tint.A));
      SDL_Rect to{x, y, width, height};
      SDL_RenderCopy(renderer, texture, nullptr, &to);
    } else {
      CachedTexture* cached = TextTexture(text.Weight, layout.PixelSize, piece.Text);
      if (!cached->Texture) continue;
      Tint(cached->Texture, command.Tint);
      SDL_Rect to{x, y, cached->Width, cached->Height};
      SDL_RenderCopy(renderer, cached->Texture, nullptr, &to);
    }
  }
}

void SdlPainter::Paint(const DrawList& list) {
  ++frame;
  clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, Channel(list.Background.R), Channel(list.Background.G), Channel(list.Background.B),
                         255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (const DrawCommand& command : list.Commands) {
    if (command.Type == DrawCommand::Kind::PushClip) {
      SDL_Rect rect = ToInt(command.Bounds);
      ClipRect next{rect.x, rect.y, rect.w, rect.h};
      if (!clips.empty()) {
        const ClipRect& outer = clips.back();
        int x0 = std::max(next.X, outer.X);
        int y0 = std::max(next.Y, outer.Y);
        int x1 = std::min(next.X + next.Width, outer.X + outer.Width);
        int y1 = std::min(next.Y + next.Height, outer.Y + outer.Height);
        next = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
      }
      clips.push_back(next);
      ApplyClip();
      continue;
    }
    if (command.Type == DrawCommand::Kind::PopClip) {
      if (!clips.empty()) clips.pop_back();
      ApplyClip();
      continue;
    }
    if (!clips.empty()) {
      const ClipRect& clip = clips.back();
      if (clip.Width <= 0 || clip.Height <= 0) continue;
      // Rows scrolled out of view cost nothing. Text may run over its box, so only boxes
      // of other kinds are tested.
      if (command.Type != DrawCommand::Kind::Text) {
        SDL_Rect box = ToInt(command.Bounds);
        if (box.x >= clip.X + clip.Width || box.y >= clip.Y + clip.Height || box.x + box.w <= clip.X ||
            box.y + box.h <= clip.Y) {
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

void SdlPainter::Sweep() {
  if (frame % 30 != 0) return;
  long long oldest = frame - KeepUnusedFrames;
  auto sweepTextures = [&](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.LastUsed < oldest) {
        if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweepTextures(sprites);
  sweepTextures(texts);
  sweepTextures(corners);
  for (auto it = layouts.begin(); it != layouts.end();) {
    it = it->second.LastUsed < oldest ? layouts.erase(it) : std::next(it);
  }
}

}  // namespace engine
