#include "game/ui/CatchUpOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CatchUpOverlay::SetProgress(float value) {
  progress = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  shown = progress < 1;
  if (engine::CanvasGroup* group = Group.Get()) {
    // Shown at once and gone at once: it stands for a second or two at most, and a fade
    // would only keep the dialog that follows it waiting.
    group->Alpha = shown ? 1.0f : 0.0f;
    group->Interactable = shown;
    group->BlocksRaycasts = shown;
  }
  if (engine::RectTransform* fill = Fill.Get()) {
    fill->SetSizeDelta({std::max(MinimumWidth, FullWidth * progress), fill->SizeDelta().Y});
  }
  if (engine::Label* percent = Percent.Get()) {
    // Rounded down, so the bar never claims 100 % while work is left.
    percent->Text = std::to_string(static_cast<int>(std::floor(progress * 100))) + " %";
  }
}

}  // namespace game
