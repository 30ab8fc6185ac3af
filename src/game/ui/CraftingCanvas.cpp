/*
 * Keeps a tab page's add button, marker and empty line in step with what the screen last asked
 * for, remembering the last alert and hinted id so that a repeated call can be told from a change.
 */
#include "game/ui/CraftingCanvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/TabButton.h"

namespace game {

void CraftingCanvas::ShowAddGeneratorModal() {
  GameUI* ui = Screen.Get();
  if (!ui || !ui->AddGeneratorModal) return;
  ui->AddGeneratorModal->ShowAddGeneratorModal(TabId);
}

void CraftingCanvas::ShowEmptyHint(const std::string& generatorId, const std::string& text) {
  // Stored even when there is no label, so a caller that compares EmptyHintFor does not word the
  // same line again.
  emptyHintFor = generatorId;
  engine::Label* hint = EmptyHint.Get();
  if (!hint) return;
  hint->Text = text;
  hint->GetSceneObject().SetActive(!generatorId.empty());
}

void CraftingCanvas::SetAlert(bool alert) {
  // The screen calls this every frame; without this return the wiggle would restart each time and
  // never get past its wait.
  if (alert == alerting) return;
  alerting = alert;
  if (engine::SceneObject* icon = AlertIcon.Get()) icon->SetActive(alert);

  if (engine::Button* button = AddGeneratorButton.Get()) {
    const engine::Sprite& up = alert ? AlertUpButton : NormalUpButton;
    button->PressedSprite = alert ? AlertDownButton : NormalDownButton;
    button->HighlightedSprite = up;
    if (auto* image = dynamic_cast<engine::Image*>(button->ResolvedTarget())) image->Sprite = up;
  }

  if (!alert) return;
  // Switching off leaves the old wiggle running behind the hidden marker; switching on
  // replaces it, so the marker always starts from its full wait.
  if (engine::RectTransform* marker = AlertIconRect.Get()) {
    AlertWiggleSequence = TabButton::RestartWiggle(AlertWiggleSequence, *marker, WiggleWaitSeconds);
  }
}

}  // namespace game
