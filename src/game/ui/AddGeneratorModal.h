// AddGeneratorModal: the dialog, shared by every tab, that lists the generators of one tab
// the player may buy now and buys one of them. Buying gives the generator its row on the
// main screen, which slides in from the left, and closes the dialog.
//
// The list is a fixed picture taken when the dialog opens; only the buy buttons follow the
// balance while it stays open.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/ui/TutorialState.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class World;

class AddGeneratorEntry;
class GameUI;
class Generator;
class Modal;

class AddGeneratorModal : public engine::Component {
 public:
  // The world the dialog shows and acts on, handed in by the scene that builds it.
  engine::Ref<game::World> World;
  // The new row's slide-in: it starts this far left in world units, waits, then glides home.
  static constexpr float SlideInFromWorldX = -10.0f;
  static constexpr float SlideInDelaySeconds = 0.25f;
  static constexpr float SlideInSeconds = 0.25f;
  // The id under which a generator row's template registers the part that slides in.
  static constexpr const char* SlidingRootId = "root";

  engine::Ref<engine::SceneObject> AddGeneratorModalRoot;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Template AddGeneratorEntryTemplate;
  engine::Ref<engine::RectTransform> EntryParent;
  engine::Ref<game::Modal> Modal;
  // The main screen, whose row of a bought generator slides in.
  engine::Ref<GameUI> Screen;
  std::vector<engine::Ref<AddGeneratorEntry>> Entries;
  // The tutorial's state, handed in by the scene; empty for a game without a tutorial.
  TutorialQuery Tutorial;
  // The line under the list: what is coming, or, when the list is empty, what is missing.
  engine::Ref<engine::Label> Hint;

  static constexpr const char* MoreToComeHintId = "add_crafter.more_to_come";

  // Rebuilds the list for the tab and opens the dialog (also when nothing can be listed).
  void ShowAddGeneratorModal(const std::string& tabId);
  // Buys the generator offered by entry; bound to each row's buy button.
  void TryPurchase(Generator& gen, AddGeneratorEntry& entry);
  // What an empty list of the tab waits for: "Make Plank to find Rope", in the way a
  // locked tab tells what opens it.
  std::string EmptyListHint(const std::string& tabId) const;
  // The tab whose list was built last (empty before the first opening).
  const std::string& ShownTabId() const { return shownTabId; }

 private:
  std::string shownTabId;
  bool IsOffered(const Generator& gen, const std::string& tabId) const;
};

}  // namespace game
