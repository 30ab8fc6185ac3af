/*
 * Formats a rectangle as text with two decimals, cut at 159 characters.
 */
#include "engine/scene/Math.h"

#include <cstdio>

namespace engine {

std::string Rect::ToString() const {
  char text[160];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", X, Y, Width, Height);
  return text;
}

}  // namespace engine
