/*
 * Start sets up what the label says, and LateUpdate then recolours it from the button's enabled
 * state, so a tab that opens later needs no notice.
 */
#include "game/scene/TabCaption.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/scene/ScreenStyle.h"
#include "game/support/Texts.h"
#include "game/ui/TranslatedLabel.h"

namespace game {

void TabCaption::Start() {
  engine::Label* caption = Caption.Get();
  if (!caption) return;
  const std::string tab = GetSceneObject().Name;
  std::string english = tab;
  for (const style::TabStyle& known : style::Tabs) {
    // A name not in style::Tabs stays its own English text.
    if (tab == known.Name) english = known.Caption;
  }
  TranslatedLabel::Follow(*caption, [tab, english] { return Texts::Current().Named("tab." + tab + ".name", english); });
}

void TabCaption::LateUpdate() {
  engine::Label* caption = Caption.Get();
  const engine::Button* button = Button.Get();
  if (caption && button) caption->Color = button->IsEnabled() ? OpenColour : LockedColour;
}

}  // namespace game
