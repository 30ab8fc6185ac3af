// ProduceHint: the badge under a generator row's product. It reads "MAKE" while a tap on
// the product is what starts the next cycle, and "AUTO" once the generator runs by itself,
// so the player knows whether tapping does anything.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class GeneratorEntry;

class ProduceHint : public engine::Component {
 public:
  static constexpr const char* ManualText = "MAKE";
  static constexpr const char* AutomaticText = "AUTO";

  engine::Ref<GeneratorEntry> Row;
  engine::Ref<engine::Label> Caption;
  engine::Ref<engine::Image> Badge;
  engine::Color ManualColour;
  engine::Color AutomaticColour;

  void LateUpdate() override;
};

}  // namespace game
