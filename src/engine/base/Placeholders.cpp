/*
 * Finds the gaps of a text in one pass from left to right, either to list their names or to put
 * values in their place. GapLength alone decides what a gap is, so listing and filling agree.
 * Filled-in values are not scanned again, so braces inside a value stay plain text.
 */
#include "engine/base/Placeholders.h"

#include <algorithm>

namespace engine {

namespace {

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// The length of the gap that starts at `at` ("{name}"), or 0 where the brace is plain text.
std::size_t GapLength(std::string_view text, std::size_t at) {
  // Reads without a bounds check, so `at` must be below text.size(); the loops of both callers
  // keep it there.
  if (text[at] != '{') return 0;
  std::size_t end = at + 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  // "{}", "{am" and "{a b}" all end here: no name, no closing brace, a character no name may hold.
  if (end == at + 1 || end >= text.size() || text[end] != '}') return 0;
  return end - at + 1;
}

template <typename Values>
std::string Fill(std::string_view text, const Values& values) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = GapLength(text, at);
    if (length == 0) {
      filled += text[at++];
      continue;
    }
    const std::string_view name = text.substr(at + 1, length - 2);
    // When two values share a name, the first one wins.
    auto value = std::find_if(values.begin(), values.end(), [&](const Placeholder& p) { return p.Name == name; });
    if (value == values.end()) {
      filled += text.substr(at, length);
    } else {
      filled += value->Value;
    }
    at += length;
  }
  return filled;
}

}  // namespace

std::vector<std::string> PlaceholderNames(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t length = GapLength(text, at);
    if (length == 0) continue;
    std::string name(text.substr(at + 1, length - 2));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    // The loop's own ++at adds the last step: an 8-character gap at 0 moves on to 8.
    at += length - 1;
  }
  return names;
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<Placeholder> values) {
  return Fill(text, values);
}

std::string FillPlaceholders(std::string_view text, const std::vector<Placeholder>& values) {
  return Fill(text, values);
}

}  // namespace engine
