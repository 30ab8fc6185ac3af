// The rich text of labels: plain text, line feeds and inline sprites written as
// <sprite name=X> (the name may also be quoted). Any other text between angle brackets is
// shown as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind Type = Kind::Text;
  // The text of a text run, the sprite's name of a sprite run.
  std::string Value;

  friend bool operator==(const RichTextRun& a, const RichTextRun& b) { return a.Type == b.Type && a.Value == b.Value; }
};

std::vector<RichTextRun> ParseRichText(std::string_view text);

}  // namespace engine
