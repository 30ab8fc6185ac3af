// The UI toolkit's part of the engine, one per engine (Engine::GetSystem): it runs the event
// system in the Input phase and the layout pass in the Layout phase, keeps the sprites that
// labels show inline, and presses buttons by name for tests and scripted runs.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "engine/ui/SpriteTable.h"

namespace engine {

class Button;
class Engine;
class EventSystem;

enum class PressOutcome { Pressed, NotFound, Ambiguous, NotPressable };

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  static UiSystem& Of(Engine& engine);

  // Every press that a button takes, by a pointer, a key or a script, just before its
  // listeners run: what wants to answer any press alike (a tap's sound) listens here.
  Signal<UiSystem, Button&> ButtonPressed;

  // Sprites for <sprite name=X> in every label that does not have its own table.
  SpriteTable& InlineSprites() { return inlineSprites; }

  // True the first time a name is reported missing, so a content mistake is logged once.
  bool FirstTimeMissing(const std::string& spriteName) { return missingSprites.insert(spriteName).second; }

  // Lays out the whole scene now, for the current screen.
  void UpdateLayout();
  // Puts every button's state look on its graphic.
  void RefreshButtonLooks();

  EventSystem* CurrentEventSystem();
  void SetEventSystem(EventSystem& eventSystem);
  void RegisterButton(Button& button);

  // A button by its object's path from the scene root ("Canvas/Panel/Buy"), or by the last
  // names of that path ("Buy", "wood/Upgrade") when exactly one button's path ends so.
  // Where several match, only the active ones count. Empty with a reason when none fits.
  Button* FindButton(std::string_view id, std::string* problem = nullptr);
  // Presses the button as a pointer would (down, up, click on its object), after checking
  // that it can be pressed. A failure writes one warning line that says why.
  PressOutcome PressButton(std::string_view id);

 private:
  // A button tells of its press, which only the system emits.
  friend class Button;
  void NotePressed(Button& button) const { ButtonPressed.Emit(button); }

  Button* FindButton(std::string_view id, std::string* problem, PressOutcome& outcome);

  Engine& engine;
  SpriteTable inlineSprites;
  Ref<EventSystem> eventSystem;
  std::vector<Ref<Button>> buttons;
  std::set<std::string> missingSprites;
};

}  // namespace engine
