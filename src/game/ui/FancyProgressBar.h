// The progress bar of a production cycle. It owns two identical bars: one fills with the
// progress, and when a cycle completes (the progress drops back from beyond the middle) that
// bar stays full and fades out while the other fades in and fills from the new value, so a
// finished cycle reads as a full bar dissolving rather than one snapping back to empty.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

class FancyProgressBar : public engine::Component {
 public:
  // One bar: its width shows the progress, its highlight rides on the leading edge, and
  // its group fades it as a whole.
  class FillBar {
   public:
    // Set in the template.
    engine::Ref<engine::RectTransform> MainBar;
    engine::Ref<engine::RectTransform> Highlight;
    engine::Ref<engine::CanvasGroup> Group;
    // Width of a full bar in layout units; taken from the progress bar's own width.
    float MaxWidth = 0;

    // Never narrower than 5 % of the full width; progress 1 is exactly the full width.
    void Set(float progress);
  };

  // Set in the template.
  FillBar FillBarA;
  FillBar FillBarB;
  // How fast the bars' alphas follow their targets, per second.
  float FadeLerpSpeed = 0;

  // Shows a progress in 0..1.
  void Set(float progress);

  // The bar that shows the current progress and the one fading away (nullptr before the
  // first frame, unless Set came first).
  const FillBar* ActiveBar() const { return activeProgress; }
  const FillBar* FadingBar() const { return fadingAwayProgress; }

  void Start() override;
  void Update() override;

 private:
  void TakeWidth();

  FillBar* activeProgress = nullptr;
  FillBar* fadingAwayProgress = nullptr;
  float previousProgress = 0;
};

}  // namespace game
