/*
 * Splits label text into runs in one pass from left to right. Plain characters gather in a pending
 * buffer, which is flushed before a line break or sprite run and once more at the end, so the runs
 * keep the order of the text.
 */
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// Reads the name of a sprite tag that starts at text[0] == '<'; returns the length of the
// tag, or 0 when it is no sprite tag.
size_t ReadSpriteTag(std::string_view text, std::string& name) {
  constexpr std::string_view opening = "<sprite";
  if (text.substr(0, opening.size()) != opening) return 0;
  size_t close = text.find('>');
  if (close == std::string_view::npos) return 0;
  std::string_view inside = text.substr(opening.size(), close - opening.size());
  size_t at = inside.find("name=");
  // "name=" must come first or follow a space, so a tag whose first match is the tail of a word,
  // as in rename=, is shown as text.
  if (at == std::string_view::npos || (at > 0 && inside[at - 1] != ' ')) return 0;
  std::string_view value = inside.substr(at + 5);
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    char quote = value[0];
    size_t end = value.find(quote, 1);
    if (end == std::string_view::npos) return 0;
    // A quoted name may contain spaces but no '>', because the tag was cut at the first one.
    name = std::string(value.substr(1, end - 1));
  } else {
    size_t end = value.find(' ');
    name = std::string(value.substr(0, end));
  }
  if (name.empty()) return 0;
  return close + 1;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) runs.push_back({RichTextRun::Kind::Text, std::move(pending)});
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      flush();
      runs.push_back({RichTextRun::Kind::LineBreak, {}});
      ++i;
      continue;
    }
    // Dropped, so that "\r\n" makes a single line break.
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      std::string name;
      size_t length = ReadSpriteTag(text.substr(i), name);
      if (length > 0) {
        flush();
        runs.push_back({RichTextRun::Kind::Sprite, std::move(name)});
        i += length;
        continue;
      }
    }
    // A '<' that opens no sprite tag also ends up here: "a<b" stays one text run.
    pending.push_back(c);
    ++i;
  }
  flush();
  return runs;
}

}  // namespace engine
