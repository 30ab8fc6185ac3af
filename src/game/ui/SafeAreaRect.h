// Keeps a rectangle inside the screen's safe area, the part no notch or rounded corner
// covers, by setting its anchors to that area whenever it changes (on rotation, say). The
// rectangle's offsets are left alone, so one with zero offsets fills exactly the safe area.
// On a canvas that is a column narrower than the screen, the anchors are the part of the
// column inside the safe area.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeAreaRect : public engine::Component {
 public:
  // The component's own rectangle, taken at creation.
  engine::Ref<engine::RectTransform> Panel;
  // In screen pixels; all zeros until the first refresh, which therefore always applies.
  engine::Rect LastSafeArea{0, 0, 0, 0};

  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  // Where the rectangle's canvas lay on the screen at the last refresh, in screen pixels.
  engine::Rect lastCanvasArea{0, 0, 0, 0};
};

}  // namespace game
