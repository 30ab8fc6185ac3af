#include "game/scene/ProduceHint.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Generator.h"
#include "game/ui/GeneratorEntry.h"

namespace game {

void ProduceHint::LateUpdate() {
  const GeneratorEntry* row = Row.Get();
  const Generator* generator = row ? row->BoundGenerator() : nullptr;
  if (!generator) return;
  const bool automatic = generator->Managed;
  if (engine::Label* caption = Caption.Get()) caption->Text = automatic ? AutomaticText : ManualText;
  if (engine::Image* badge = Badge.Get()) badge->Color = automatic ? AutomaticColour : ManualColour;
}

}  // namespace game
