/*
 * Polls the bound generator once per late update and rewrites the badge and waiting caption from
 * its state, so nothing here has to be told of a change.
 */
#include "game/scene/ProduceHint.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/world/Generator.h"
#include "game/ui/DisplayNumber.h"
#include "game/ui/GeneratorEntry.h"
#include "game/support/Texts.h"

namespace game {

std::string ProduceHint::WaitingText(float cycleSeconds) {
  // Short cycles keep their tenths, which is what the player waits for; long ones read as
  // a span of time.
  const double seconds = static_cast<double>(cycleSeconds);
  // Exactly 60 already reads as a duration; the no-break space keeps the number and its unit on
  // one line.
  const std::string span = seconds < 60 ? DisplayNumber::General(seconds, 3) + DisplayNumber::NoBreakSpace + "s" : DisplayNumber::Duration(seconds);
  return "Tap for 1 cycle (" + span + ")";
}

void ProduceHint::LateUpdate() {
  const GeneratorEntry* row = Row.Get();
  const Generator* generator = row ? row->BoundGenerator() : nullptr;
  // Without a row or a bound generator, the captions keep what they last showed.
  if (!generator) return;
  const bool automatic = generator->Managed;
  if (engine::Label* caption = Caption.Get()) caption->Text = TextOf(automatic ? AutomaticTextId : ManualTextId);
  if (engine::Image* badge = Badge.Get()) badge->Color = automatic ? AutomaticColour : ManualColour;
  if (engine::Label* waiting = WaitingCaption.Get()) {
    const bool shown = !automatic && !generator->Crafting;
    waiting->GetSceneObject().SetActive(shown);
    // ProductionSpeed is taken as seconds per cycle, so a larger value means a slower generator.
    if (shown) waiting->Text = WaitingText(generator->CurrentStage.ProductionSpeed);
  }
}

}  // namespace game
