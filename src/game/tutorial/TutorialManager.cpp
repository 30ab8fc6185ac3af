#include "game/tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/progression/Prestige.h"
#include "game/support/Krel.h"
#include "game/tutorial/TutorialPointerReceiver.h"

namespace game {

namespace {

using engine::RectTransform;
using engine::Ref;

}  // namespace

engine::WaitUntil TutorialManager::WaitUntil(std::function<bool()> check) { return engine::WaitUntil{std::move(check)}; }

bool TutorialManager::TryStartTutorial() {
  if (engine::Engine::Current().GetPreferences().HasKey(FinishedTutorialKey)) {
    DoneTutorial = true;
    return false;
  }
  // A player who has made a prestige knows the game: the lesson never comes back.
  const Game* game = Game::Running();
  if (game && game->Prestige && game->Prestige->PrestigeLevel > 0) {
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

void TutorialManager::ShowPointer(const Ref<RectTransform>& rect) {
  if (!rect) {
    engine::Log::Error("TutorialManager: ShowPointer needs a rectangle");
    return;
  }
  Ref<RectTransform> parent = rect;
  if (auto* receiver = rect->GetComponent<TutorialPointerReceiver>()) {
    if (Ref<RectTransform> target = receiver->PointerTarget()) parent = target;
  }
  engine::SceneObject& holder = parent->GetSceneObject();
  engine::SceneObject& pointer = engine::Instantiate(PointerTemplate, holder);
  pointer.SetPosition(holder.Position());

  if (PointerEntry* entry = FindPointer(rect.Get())) {
    // A pointer that was never hidden would otherwise stay on screen with nothing to remove it.
    if (entry->Pointer) engine::Destroy(*entry->Pointer);
    entry->Pointer = pointer;
  } else {
    PointerMap.push_back({rect, Ref<engine::SceneObject>(pointer)});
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
