// ProduceHint: what a generator row tells about tapping its product. The badge under the
// product reads "TAP" while a tap is what starts the next cycle and "AUTO" once the
// generator runs by itself; and while a manual generator waits for a tap, its empty
// progress bar says what one tap does: "Tap for 1 cycle (2.5 s)".
#pragma once

#include <string>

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
  static constexpr const char* ManualTextId = "row.tap";
  static constexpr const char* AutomaticTextId = "row.auto";

  engine::Ref<GeneratorEntry> Row;
  engine::Ref<engine::Label> Caption;
  engine::Ref<engine::Image> Badge;
  // Over the progress bar; shown while a manual generator waits for a tap.
  engine::Ref<engine::Label> WaitingCaption;
  engine::Color ManualColour;
  engine::Color AutomaticColour;

  // What the waiting caption reads for a cycle of that many seconds.
  static std::string WaitingText(float cycleSeconds);

  void LateUpdate() override;
};

}  // namespace game
