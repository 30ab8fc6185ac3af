// The texts a frame draws, each with the pixel size it is drawn at (after a label's auto
// size has shrunk it to fit) and where: what a check of readable text measures, on the
// screen as the player sees it. Texts clipped away entirely (rows scrolled out of a list)
// and texts off the screen are left out.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class FontCache;
class Scene;
struct Screen;

struct DrawnText {
  std::string Text;  // the text runs, joined; sprites and line breaks as spaces
  int PixelSize = 0;
  Rect Bounds;  // the label's box, from the screen's upper-left corner
  float Alpha = 1;   // the colour's opacity with every group above it
  bool Fits = true;  // whether the text, at the size drawn, stays inside its box
  Rect Ink;          // where its letters and sprites are laid, from the screen's upper-left corner
  Rect Clip;         // the part of the screen it may show in: a scrolled list's viewport, or the screen
  int Layer = 0;     // the root canvas that drew it, in draw order: messages lie on a later one
  Rect Frame;        // the control it lies on: the nearest painted box at or above its label
  int AskedPixelSize = 0;  // the size its label asks for at the present text size, before any shrinking

  // Whether the letters a list's viewport lets show stay on its control, and inside the screen.
  bool InsideFrame() const;
  bool OnScreen(int width, int height) const;
};

std::vector<DrawnText> ListDrawnTexts(Scene& scene, const Screen& screen, FontCache& fonts);

}  // namespace engine
