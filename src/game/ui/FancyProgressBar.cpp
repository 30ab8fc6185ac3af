// Sizing and cross-fading the two bars of a progress bar.
#include "game/ui/FancyProgressBar.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Engine.h"

namespace game {

void FancyProgressBar::FillBar::Set(float progress) {
  const float fraction = progress * 0.95f + 0.05f;
  if (engine::RectTransform* bar = MainBar.Get()) {
    bar->SetSizeDelta({fraction * MaxWidth, bar->SizeDelta().Y});
  }
  if (engine::RectTransform* highlight = Highlight.Get()) {
    highlight->SetAnchoredPosition({fraction * MaxWidth, 0});
  }
}

void FancyProgressBar::Start() {
  if (!activeProgress) TakeWidth();
}

void FancyProgressBar::TakeWidth() {
  // The first-frame step. A Set that comes before the first frame runs it early, so the
  // bar never works without an active bar.
  const engine::RectTransform* own = GetComponent<engine::RectTransform>();
  const float width = own ? own->Size().X : 0;
  FillBarA.MaxWidth = width;
  FillBarB.MaxWidth = width;
  activeProgress = &FillBarA;
  fadingAwayProgress = &FillBarB;
}

void FancyProgressBar::Set(float progress) {
  if (!activeProgress) TakeWidth();
  if (previousProgress > progress && previousProgress > 0.5f) {
    std::swap(activeProgress, fadingAwayProgress);
    fadingAwayProgress->Set(1);
  }
  activeProgress->Set(progress);
  previousProgress = progress;
}

void FancyProgressBar::Update() {
  if (!activeProgress) return;
  const float step = std::clamp(engine::Engine::Current().GetTime().DeltaTime * FadeLerpSpeed, 0.0f, 1.0f);
  auto follow = [step](FillBar& bar, float target) {
    if (engine::CanvasGroup* group = bar.Group.Get()) group->Alpha += (target - group->Alpha) * step;
  };
  follow(*fadingAwayProgress, 0);
  follow(*activeProgress, 1);
}

}  // namespace game
