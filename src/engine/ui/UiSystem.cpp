/*
 * Drives the UI from two frame hooks: pointer events and then navigation keys go in during the
 * Input phase, and layout and then button looks follow in the Layout phase. Buttons and the
 * current event system are held as Refs and tested before use, so an empty one is passed over.
 * Pressing by name joins these parts: it searches the registered buttons, brings the layout up to
 * date and sends the click through EventSystem.
 */
#include "engine/ui/UiSystem.h"

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine(engine) {
  // Both hooks capture this, so the system must live as long as the engine can run them. Inside
  // them, this->engine is needed because the constructor's parameter hides the member.
  engine.AddFrameHook(FramePhase::Input, [this] {
    EventSystem* events = CurrentEventSystem();
    if (!events) return;
    Input& input = this->engine.GetInput();
    events->ProcessFrame(input.PointerEvents());
    // The keys of navigation are answered before any component's Update reads them.
    if (FocusNavigator* focus = events->GetSceneObject().GetComponent<FocusNavigator>(); focus && focus->IsActiveAndEnabled()) {
      focus->ProcessFrame(input, this->engine.GetTime().UnscaledDeltaTime);
    }
  });
  engine.AddFrameHook(FramePhase::Layout, [this] {
    UpdateLayout();
    RefreshButtonLooks();
  });
}

UiSystem& UiSystem::Of(Engine& engine) { return engine.GetSystem<UiSystem>(); }

void UiSystem::UpdateLayout() { UiLayout::LayoutScene(engine.GetScene(), engine.GetScreen()); }

// Also drops empty Refs, keeping the order: A, empty, C becomes A, C with kept at 2. Since kept
// never passes i, no unread entry is overwritten.
void UiSystem::RefreshButtonLooks() {
  size_t kept = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* button = buttons[i].Get();
    if (!button) continue;
    button->RefreshLook();
    buttons[kept++] = buttons[i];
  }
  buttons.resize(kept);
}

EventSystem* UiSystem::CurrentEventSystem() {
  EventSystem* current = eventSystem.Get();
  if (current && current->IsActiveAndEnabled()) return current;
  // The one in use went away: the newest remaining one takes over.
  std::vector<EventSystem*> all = engine.GetScene().FindComponents<EventSystem>();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->IsActiveAndEnabled()) {
      eventSystem = Ref<EventSystem>(*it);
      return *it;
    }
  }
  // The old Ref stays, so an event system that was only disabled is current again once re-enabled.
  return nullptr;
}

void UiSystem::SetEventSystem(EventSystem& events) { eventSystem = Ref<EventSystem>(&events); }

void UiSystem::RegisterButton(Button& button) { buttons.emplace_back(&button); }

Button* UiSystem::FindButton(std::string_view id, std::string* problem) {
  PressOutcome outcome;
  return FindButton(id, problem, outcome);
}

// Read outcome only when the result is null: a successful search leaves it at NotFound.
Button* UiSystem::FindButton(std::string_view id, std::string* problem, PressOutcome& outcome) {
  outcome = PressOutcome::NotFound;
  if (id.empty()) {
    if (problem) *problem = "an empty button id";
    return nullptr;
  }
  // An object found here that has no button falls through to the search by path ending.
  if (SceneObject* exact = engine.GetScene().Find(id)) {
    if (Button* button = exact->GetComponent<Button>()) return button;
  }
  // The slash forces whole names: "Buy" matches "Canvas/Buy" but not "Canvas/QuickBuy".
  std::string suffix = "/" + std::string(id);
  std::vector<Button*> matches;
  for (const Ref<Button>& held : buttons) {
    Button* button = held.Get();
    if (!button) continue;
    std::string path = button->GetSceneObject().GetPath();
    bool endsWith = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (path == id || endsWith) matches.push_back(button);
  }
  // A lone inactive match is still returned, and PressButton then answers NotPressable.
  if (matches.size() > 1) {
    std::vector<Button*> active;
    for (Button* button : matches) {
      if (button->GetSceneObject().ActiveInHierarchy()) active.push_back(button);
    }
    if (!active.empty()) matches = active;
  }
  if (matches.size() == 1) return matches.front();
  if (matches.size() > 1) outcome = PressOutcome::Ambiguous;
  if (problem) {
    if (matches.empty()) {
      *problem = "no button matches '" + std::string(id) + "'";
    } else {
      *problem = "'" + std::string(id) + "' matches " + std::to_string(matches.size()) + " buttons, for example " +
                 matches[0]->GetSceneObject().GetPath() + " and " + matches[1]->GetSceneObject().GetPath();
    }
  }
  return nullptr;
}

PressOutcome UiSystem::PressButton(std::string_view id) {
  std::string problem;
  PressOutcome outcome;
  Button* button = FindButton(id, &problem, outcome);
  if (!button) {
    Log::Warning("UI: cannot press: " + problem);
    return outcome;
  }
  if (!button->CanBePressed()) {
    Log::Warning("UI: cannot press " + button->GetSceneObject().GetPath() +
                 ": it is not interactable, disabled, inactive or on a hidden canvas");
    return PressOutcome::NotPressable;
  }
  UpdateLayout();
  EventSystem::SendClick(button->GetSceneObject());
  return PressOutcome::Pressed;
}

}  // namespace engine
