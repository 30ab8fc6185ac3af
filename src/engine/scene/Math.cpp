/*
 * Formats rectangles as text, and instantiates the template for float and int here because the
 * header declares both extern.
 */
#include "engine/scene/Math.h"

#include <cstdio>

namespace engine {

template <class Number>
std::string BasicRect<Number>::ToString() const {
  char text[160];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(X),
                static_cast<double>(Y), static_cast<double>(Width), static_cast<double>(Height));
  return text;
}

template struct BasicRect<float>;
template struct BasicRect<int>;

}  // namespace engine
