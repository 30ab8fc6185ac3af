// A rich-text label: text in one of the engine's fonts, at a size in layout units, aligned
// inside its rectangle, broken at line feeds and, with word wrap, at spaces where a line
// would leave the rectangle. Inline sprites (<sprite name=X>) are drawn at text height;
// their names are looked up in the label's own sprite table, else in the UI system's.
//
// Labels let the pointer through by default, so a caption never steals a press from the
// button under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteTable.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

enum class FontWeight { Regular, Bold };

class Label : public Graphic {
 public:
  Label() { RaycastTarget = false; }

  std::string Text;
  // The height of a line of text in layout units.
  float FontSize = 36;
  FontWeight Weight = FontWeight::Regular;
  HorizontalAlignment HorizontalAlign = HorizontalAlignment::Left;
  VerticalAlignment VerticalAlign = VerticalAlignment::Middle;
  bool WordWrap = true;
  // Distance between lines as a multiple of the font's line height.
  float LineSpacing = 1;
  // When set, the text shrinks (down to MinFontSize) until it fits its rectangle.
  bool AutoSize = false;
  float MinFontSize = 12;
  // Inline sprite height relative to the font size.
  float SpriteScale = 1.1f;
  // Looked up before the UI system's table, when set.
  std::shared_ptr<const SpriteTable> Sprites;

  // The text split into runs; parsed again only when the text changed.
  const std::vector<RichTextRun>& Runs() const;
  // The sprite a name stands for in this label (empty when unknown).
  Sprite FindSprite(const std::string& name) const;

 private:
  mutable std::string parsedText;
  mutable std::vector<RichTextRun> runs;
  mutable bool parsed = false;
};

}  // namespace engine
