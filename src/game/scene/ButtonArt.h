// ButtonArt: the main screen's button faces, drawn in code so that every colour of the
// palette has a matching raised button (a rounded face over a darker lip) and a pressed
// one (the face sunk onto a thin lip). The pictures are small bitmaps meant to be drawn as
// nine slices, so one picture serves buttons of every size.
#pragma once

#include <string>

#include "engine/scene/Math.h"
#include "engine/storage/Sprite.h"

namespace game {

class ButtonArt {
 public:
  ButtonArt() = delete;

  // Side of the square bitmap, and the slice borders that keep the corners and the lip
  // whole, in the bitmap's pixels.
  static constexpr int Size = 96;
  static constexpr float SideBorder = 32;
  static constexpr float TopBorder = 32;
  static constexpr float BottomBorder = 40;

  enum class Look { Raised, Pressed };

  // A button face of the given colour; the lip is the same colour, darker.
  static engine::Sprite Make(const std::string& name, engine::Color face, Look look);
};

}  // namespace game
