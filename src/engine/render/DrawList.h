// One frame's drawing as a flat list of commands in pixels (origin at the upper-left corner,
// y down), made from the scene by SceneDrawer and carried out by a painter. The window and
// the PNG back end paint the same list through the same painter, so a picture written to a
// file shows what the window shows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

namespace engine {

class Canvas;

// Everything a painter needs to lay a label's text out and draw it.
struct TextDraw {
  std::vector<RichTextRun> Runs;
  std::vector<Sprite> RunSprites;  // one per run; set for the sprite runs
  float PixelSize = 16;
  float MinPixelSize = 8;
  bool AutoSize = false;
  FontWeight Weight = FontWeight::Regular;
  HorizontalAlignment HorizontalAlign = HorizontalAlignment::Left;
  VerticalAlignment VerticalAlign = VerticalAlignment::Middle;
  bool WordWrap = true;
  float LineSpacing = 1;
  float SpriteScale = 1;
};

struct DrawCommand {
  enum class Kind { FillRect, RoundedRect, Sprite, SlicedSprite, Text, PushClip, PopClip };
  Kind Type = Kind::FillRect;
  Rect Bounds;
  Color Tint = Color::White();
  engine::Sprite Image;
  // Drawn border widths of a sliced sprite in pixels (left, bottom, right, top), and the
  // same borders in the sprite's own pixels.
  float Borders[4] = {0, 0, 0, 0};
  float SourceBorders[4] = {0, 0, 0, 0};
  float Radius = 0;
  bool PreserveAspect = false;
  int TextIndex = -1;
  // For a text: the box of the control it is drawn on, the nearest object at or above it
  // that paints a picture or a colour (a button's face, a card, a pill); the screen when none
  // does. A text whose letters leave it has left its control.
  Rect Frame;
  // Which root canvas drew it, counted in draw order from 0; the world's sprites come last.
  int Layer = 0;
};

// A list is built again every frame into the same object, so that its vectors, and the runs
// of its texts, keep the room earlier frames gave them: a frame like the last allocates
// nothing.
struct DrawList {
  int Width = 0;
  int Height = 0;
  Color Background = Color::Black();
  std::vector<DrawCommand> Commands;
  std::vector<TextDraw> Texts;
  // The root canvases of the frame, in draw order, as SceneDrawer walks them.
  std::vector<Canvas*> RootCanvases;

  void Clear() {
    Commands.clear();
    RootCanvases.clear();
    // This frame's texts become the spares of the next, in their order, so that the next
    // frame's first text gets this one's first text's room; the spares it left unused follow.
    Texts.swap(spareTexts);
    for (std::size_t i = nextSpare; i < Texts.size(); ++i) spareTexts.push_back(std::move(Texts[i]));
    Texts.clear();
    nextSpare = 0;
  }
  // A new text at the end of Texts, made from the one an earlier frame had at that place
  // when there is one, so that its runs keep their room. Every field is the caller's to set.
  TextDraw& AddText() {
    if (nextSpare < spareTexts.size()) return Texts.emplace_back(std::move(spareTexts[nextSpare++]));
    return Texts.emplace_back();
  }

 private:
  std::vector<TextDraw> spareTexts;
  std::size_t nextSpare = 0;
};

}  // namespace engine
