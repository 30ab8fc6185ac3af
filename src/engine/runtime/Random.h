// Seedable uniform random numbers, one stream for the whole game so a seed repeats a run.
#pragma once

#include <cstdint>
#include <random>

#include "engine/scene/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u) : generator(seed) {}
  void Seed(std::uint64_t seed) { generator.seed(seed); }

  // A float in [minimum, maximum].
  float Range(float minimum, float maximum);
  // An int in [minimum, maximum); minimum itself when the range is empty.
  int Range(int minimum, int maximum);
  // A point inside the circle of radius 1 around the origin, uniform over its area.
  Vector2 InsideUnitCircle();

 private:
  std::mt19937_64 generator;
};

}  // namespace engine
