/*
 * Titles a tab button once at start, then recolours the title every frame by whether the button is
 * enabled.
 */
#include "game/scene/TabCaption.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/scene/ScreenStyle.h"

namespace game {

void TabCaption::Start() {
  engine::Label* caption = Caption.Get();
  if (!caption) return;
  const std::string& tab = GetSceneObject().Name;
  // The object's name remains as the title when no style matches it.
  caption->Text = tab;
  for (const style::TabStyle& known : style::Tabs) {
    if (tab == known.Name) caption->Text = known.Caption;
  }
}

void TabCaption::LateUpdate() {
  engine::Label* caption = Caption.Get();
  const engine::Button* button = Button.Get();
  if (caption && button) caption->Color = button->IsEnabled() ? OpenColour : LockedColour;
}

}  // namespace game
