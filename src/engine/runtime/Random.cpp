/*
 * Draws floats, ints and points in a disc from one shared generator, so each call shifts what
 * later calls get.
 */
#include "engine/runtime/Random.h"

#include <cmath>
#include <numbers>

namespace engine {

float Random::Range(float minimum, float maximum) {
  if (!(maximum > minimum)) return minimum;
  std::uniform_real_distribution<float> distribution(minimum, maximum);
  return distribution(generator);
}

int Random::Range(int minimum, int maximum) {
  if (maximum <= minimum) return minimum;
  std::uniform_int_distribution<int> distribution(minimum, maximum - 1);
  return distribution(generator);
}

Vector2 Random::InsideUnitCircle() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, whose circle holds a
  // quarter of the area.
  float radius = std::sqrt(unit(generator));
  float angle = unit(generator) * 2.0f * std::numbers::pi_v<float>;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
