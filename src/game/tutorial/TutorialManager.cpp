#include "game/tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/progression/Prestige.h"
#include "game/support/Krel.h"
#include "game/tutorial/TutorialPointerReceiver.h"
#include "game/ui/TranslatedLabel.h"

namespace game {

namespace {

using engine::RectTransform;
using engine::Ref;

}  // namespace

engine::WaitUntil TutorialManager::WaitUntil(std::function<bool()> check) { return engine::WaitUntil{std::move(check)}; }

bool TutorialManager::TryStartTutorial() {
  if (!Engine) {
    engine::Log::Error("Tutorial: made without its engine; the lesson does not start");
    return false;
  }
  if (Engine->GetPreferences().HasKey(FinishedTutorialKey)) {
    DoneTutorial = true;
    return false;
  }
  // A player who has made a prestige knows the game: the lesson never comes back.
  const game::World* world = World.Get();
  if (world && world->Prestige && world->Prestige->PrestigeLevel > 0) {
    Finish();
    return false;
  }
  StartRoutine(TutorialSteps());
  return true;
}

TutorialManager::PointerEntry* TutorialManager::FindPointer(const RectTransform* rect) {
  auto found = std::find_if(PointerMap.begin(), PointerMap.end(),
                            [rect](const PointerEntry& entry) { return entry.Target.Get() == rect; });
  return found == PointerMap.end() ? nullptr : &*found;
}

void TutorialManager::ShowPointer(const Ref<RectTransform>& rect, const std::string& wordsId) {
  if (!rect) {
    engine::Log::Error("TutorialManager: ShowPointer needs a rectangle");
    return;
  }
  Ref<RectTransform> parent = rect;
  if (auto* receiver = rect->GetComponent<TutorialPointerReceiver>()) {
    if (Ref<RectTransform> target = receiver->PointerTarget()) parent = target;
  }
  engine::SceneObject& holder = parent->GetSceneObject();
  const engine::Canvas* targetCanvas = engine::Canvas::Of(holder);
  const engine::Canvas* layerCanvas = PointerLayer ? engine::Canvas::Of(PointerLayer->GetSceneObject()) : nullptr;
  const bool onLayer = layerCanvas && targetCanvas && targetCanvas->SortOrder <= layerCanvas->SortOrder;
  engine::SceneObject& pointer = engine::Instantiate(PointerTemplate, onLayer ? PointerLayer->GetSceneObject() : holder);
  pointer.SetPosition(holder.Position());
  if (engine::SceneObject* text = pointer.Find("Words/Text")) {
    // The words follow the player's language while they are shown.
    if (auto* label = text->GetComponent<engine::Label>()) {
      if (wordsId.empty()) {
        TranslatedLabel::Follow(*label, [] { return std::string(); });
      } else {
        TranslatedLabel::Follow(*label, wordsId);
      }
    }
  }
  if (engine::SceneObject* bubble = pointer.Find("Words")) bubble->SetActive(!wordsId.empty());

  if (PointerEntry* entry = FindPointer(rect.Get())) {
    // A pointer that was never hidden would otherwise stay on screen with nothing to remove it.
    if (entry->Pointer) engine::Destroy(*entry->Pointer);
    entry->Pointer = pointer;
    entry->OnLayer = onLayer;
  } else {
    PointerMap.push_back({rect, Ref<engine::SceneObject>(pointer), onLayer});
  }
  PlaceWords(pointer);
  // At the keyboard or the controller the lesson's button takes the focus, so the ring and
  // the hand show the same control and Enter or A does the step.
  if (engine::FocusNavigator* focus = engine::FocusNavigator::Of(GetScene())) {
    engine::Button* button = rect->GetSceneObject().GetComponentInParent<engine::Button>();
    focus->PreferredFocus = engine::Ref<engine::Button>(button);
    if (button && focus->IsRingVisible()) focus->SetFocus(button);
  }
}

void TutorialManager::PlaceWords(engine::SceneObject& pointer) {
  engine::SceneObject* bubble = pointer.Find("Words");
  auto* rect = bubble ? bubble->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // Below the hand in the upper half of the screen, above the button in the lower half; and
  // reaching towards the middle, so that the line stays on screen beside a button at an edge.
  const engine::Vector3 at = pointer.Position();
  const bool upper = at.Y > 0;
  const float towardsMiddle = at.X > 0.5f ? 0.85f : (at.X < -0.5f ? 0.15f : 0.5f);
  rect->SetPivot({towardsMiddle, upper ? 1.0f : 0.0f});
  rect->SetAnchoredPosition({0, upper ? -WordsBelowHand : WordsAboveTarget});
}

void TutorialManager::LateUpdate() {
  for (PointerEntry& entry : PointerMap) {
    engine::SceneObject* pointer = entry.Pointer.Get();
    if (!pointer || !entry.OnLayer) continue;
    RectTransform* target = entry.Target.Get();
    if (!target) {
      engine::Destroy(*pointer);
      continue;
    }
    Ref<RectTransform> followed = entry.Target;
    if (auto* receiver = target->GetComponent<TutorialPointerReceiver>()) {
      if (Ref<RectTransform> pointed = receiver->PointerTarget()) followed = pointed;
    }
    engine::SceneObject& holder = followed->GetSceneObject();
    // Seen only where its button is: a page not shown, or a button hidden, hides it too.
    const engine::Canvas* canvas = engine::Canvas::Of(holder);
    pointer->SetActive(holder.ActiveInHierarchy() && canvas && canvas->IsEnabled());
    pointer->SetPosition(holder.Position());
    PlaceWords(*pointer);
  }
}

void TutorialManager::HidePointer(const Ref<RectTransform>& rect) {
  if (!rect) {
    // The rectangle is gone (the dialog's entries go with a purchase). A pointer on the
    // rectangle itself went with it; one on a receiver's target elsewhere is taken away here.
    for (PointerEntry& entry : PointerMap) {
      if (!entry.Target && entry.Pointer) engine::Destroy(*entry.Pointer);
    }
    return;
  }
  PointerEntry* entry = FindPointer(rect.Get());
  if (!entry) {
    Krel::LogError("Error getting value from dictionary. Key: ", rect->GetSceneObject().Name);
    return;
  }
  if (entry->Pointer) engine::Destroy(*entry->Pointer);
}

}  // namespace game
