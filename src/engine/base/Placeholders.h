// Placeholders: the named gaps of a translatable text, written in braces ("Sold for {amount}").
// A name is lower-case letters, digits and underscores; any other brace is plain text, so a
// translator's typography never breaks a line. Numbers are formatted before they are filled
// in, in the game's own notation, so a catalogue never needs to know how amounts are written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Placeholder {
  std::string_view Name;
  std::string Value;
};

// The names of the gaps of a text, each once, in the order they first appear.
std::vector<std::string> PlaceholderNames(std::string_view text);

// The text with every gap that has a value filled in; a gap without a value stays as it
// is written, so a missing value shows where it belongs rather than vanishing.
std::string FillPlaceholders(std::string_view text, std::initializer_list<Placeholder> values);
std::string FillPlaceholders(std::string_view text, const std::vector<Placeholder>& values);

}  // namespace engine
