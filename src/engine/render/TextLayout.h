// Lays a label's rich text out inside a box of pixels: words and inline sprites are put on
// lines, broken at line feeds and (with word wrap) at spaces before a line would leave the
// box, each line aligned, the block placed at the top, middle or bottom. With auto size the
// largest whole pixel size that fits is chosen, no smaller than the minimum.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class FontCache;

struct TextPiece {
  bool IsSprite = false;
  std::string Text;
  engine::Sprite Image;
  // Relative to the box's upper-left corner, in pixels.
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
};

struct TextLayoutResult {
  std::vector<TextPiece> Pieces;
  int PixelSize = 0;
  int LineCount = 0;
  float Width = 0;   // of the widest line
  float Height = 0;  // of all lines
  bool Fits = true;
};

class TextLayout {
 public:
  static TextLayoutResult Lay(const TextDraw& text, float boxWidth, float boxHeight, FontCache& fonts);

 private:
  static TextLayoutResult LayAtSize(const TextDraw& text, int pixelSize, float boxWidth, float boxHeight,
                                    FontCache& fonts);
};

}  // namespace engine
