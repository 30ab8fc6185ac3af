// CraftingCanvas: the component on the root of each tab's canvas. It carries the tab's
// add-generator button, which opens the shared add-generator dialog for this tab, and the
// button's alert marker, which wiggles every few seconds while the tab has a generator the
// player can afford.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/storage/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class GameUI;

class CraftingCanvas : public engine::Component {
 public:
  // The marker's wiggle: a still marker for this long, then the tab buttons' short punch.
  static constexpr float WiggleWaitSeconds = 4.0f;

  engine::Ref<engine::RectTransform> AddGeneratorButtonRoot;
  engine::Ref<engine::Button> AddGeneratorButton;
  engine::Ref<engine::SceneObject> AlertIcon;
  engine::Ref<engine::RectTransform> AlertIconRect;
  engine::Sprite NormalUpButton;
  engine::Sprite NormalDownButton;
  engine::Sprite AlertUpButton;
  engine::Sprite AlertDownButton;
  std::string TabId;
  engine::Sequence AlertWiggleSequence;

  void Initialize(const std::string& tabId) { TabId = tabId; }
  // Opens the add-generator dialog for this tab; bound to AddGeneratorButton in the tab template.
  void ShowAddGeneratorModal();
  // Shows or hides the marker and restyles the button; switching on restarts the wiggle.
  void SetAlert(bool alert);
  bool IsAlerting() const { return alerting; }

  // The line a tab without rows shows where its rows would be, naming the crafter that
  // opens it; set in the scene.
  engine::Ref<engine::Label> EmptyHint;
  // The main screen the tab belongs to, set when the screen makes the tab; its add-generator
  // button opens the screen's dialog.
  engine::Ref<GameUI> Screen;
  // Shows the line for the generator of that id, or hides it for an empty id. The screen
  // words the line only when the generator it names changes.
  void ShowEmptyHint(const std::string& generatorId, const std::string& text);
  const std::string& EmptyHintFor() const { return emptyHintFor; }

 private:
  bool alerting = false;
  std::string emptyHintFor;
};

}  // namespace game
