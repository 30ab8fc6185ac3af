// TutorialPointerReceiver: placed on a button the tutorial points at, it says where on the
// button the pointer goes. Without a target set, the pointer goes on the button's own
// rectangle.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TutorialPointerReceiver : public engine::Component {
 public:
  // The rectangle the pointer is placed on: the target the scene set, while it exists, else
  // this object's own rectangle (which is remembered from then on).
  engine::Ref<engine::RectTransform> PointerTarget();

  // A scene setting: the part of the button the pointer should sit on.
  void SetPointerTarget(engine::Ref<engine::RectTransform> target) { pointerTarget = std::move(target); }

 private:
  engine::Ref<engine::RectTransform> pointerTarget;
};

}  // namespace game
