// TabCaption: the word under a tab button's icon. The main screen names each tab button
// after its tab; the caption reads that name, shows the tab's title, and fades while the
// tab is still locked, so a player sees which areas are open and which are still to come.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class TabCaption : public engine::Component {
 public:
  engine::Ref<engine::Label> Caption;
  engine::Ref<engine::Button> Button;
  engine::Color OpenColour;
  engine::Color LockedColour;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
