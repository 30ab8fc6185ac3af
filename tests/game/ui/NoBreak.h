// Expected texts with no-break spaces, written readably: "2_h 05_min" stands for the text
// whose numbers are joined to their units by U+00A0.
#pragma once

#include <string>

#include "game/ui/DisplayNumber.h"

namespace game::testing {

inline std::string NoBreak(std::string text) {
  for (std::size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at)) {
    text.replace(at, 1, DisplayNumber::NoBreakSpace);
  }
  return text;
}

}  // namespace game::testing
