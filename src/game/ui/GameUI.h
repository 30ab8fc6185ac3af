// GameUI: the main screen. It owns the money counter, one tab per crafting area with its
// tab button, a generator row for every generator the player owns, and the upgrade
// multiplier button that decides how many levels one press of a row's upgrade button buys.
// It builds the tabs and rows once at start-up, adds a row whenever a generator is bought,
// unlocks tab buttons, switches tabs, shows after a prestige what a restart would show, and
// every frame glides the money counter towards the balance and refreshes the tabs' alert
// markers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "engine/scene/Template.h"
#include "engine/storage/Sprite.h"
#include "game/ui/TutorialState.h"

namespace engine {
class Engine;
class Button;
class Canvas;
class EventSystem;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class AddGeneratorModal;
class CraftingCanvas;
class Game;
class Generator;
class GeneratorEntry;
class ManagerListPanel;
class TabButton;
class Toast;
class World;

class GameUI : public engine::Component {
 public:
  // The engine the component runs in (its clock, input, store and screen), handed in by the
  // scene that makes it; the engine outlives every object of its scene.
  engine::Engine* Engine = nullptr;
  struct TabDefinition {
    std::string Name;
    // What the player reads for the tab; the name when empty.
    std::string Caption;
    engine::Sprite Icon;
    // The tab's canvas: a Canvas and a CraftingCanvas on its root, and somewhere below a
    // scroll view whose content receives the rows.
    engine::Template Template;
  };

  struct TabData {
    TabDefinition Definition;
    engine::Ref<engine::Canvas> Canvas;
    engine::Ref<TabButton> Button;
    engine::Ref<game::CraftingCanvas> CraftingCanvas;
    engine::Ref<engine::RectTransform> GeneratorRoot;
  };

  struct UpgradeMultiplier {
    // 0 buys one level per press; any other value is the share of the balance one press
    // may spend.
    float Multiplier = 0;
    engine::Sprite ButtonUpSprite;
    engine::Sprite ButtonDownSprite;
  };

  // The world the screen shows, handed in by the scene before Initialize; the rows get it
  // from the screen.
  engine::Ref<game::World> World;
  engine::Ref<engine::Label> VimblesText;
  engine::Ref<engine::RectTransform> VimbleSprayLerpTarget;
  double CurrentVimbleLerp = 0;
  float VimbleLerpSpeed = 1;
  engine::Ref<game::AddGeneratorModal> AddGeneratorModal;
  // The dialog a row's manager list button opens, shared by every row.
  engine::Ref<ManagerListPanel> ManagerList;
  engine::Template TabButtonTemplate;
  engine::Ref<engine::EventSystem> EventSystem;
  engine::Template GeneratorEntryTemplate;
  engine::Ref<engine::RectTransform> tabButtonsRoot;
  engine::Sprite TabLockedIcon;
  engine::Color TabLockedIconColor;
  engine::Ref<engine::Label> UpgradeMultiplierText;
  engine::Ref<engine::Button> UpgradeMultiplierButton;
  std::vector<UpgradeMultiplier> UpgradeMultipliers;
  std::vector<TabDefinition> CraftingTabDefinitions;
  // The row of each generator that has one, by generator id: the one way from a generator
  // to its row. A row follows its generator by itself (see GeneratorEntry::Initialize); a
  // prestige takes away the rows of the generators it leaves unowned (ShowRoster).
  tsl::ordered_map<std::string, engine::Ref<GeneratorEntry>> AllGenerators;
  tsl::ordered_map<std::string, std::shared_ptr<TabData>> Tabs;
  std::shared_ptr<TabData> CurrentTab;
  // The tutorial's state, handed in by the scene; empty for a game without a tutorial.
  TutorialQuery Tutorial;
  // Where a press of a locked tab says what opens it.
  engine::Ref<Toast> Hint;
  // The small "Saved" mark in the top corner, shown after each autosave, and its connection
  // to the autosave (it ends with this component).
  engine::Ref<Toast> SavedMark;
  engine::Connection SavedMarkConnection;

  // False for a player who asked for less motion: the money counter and the rows' stock then
  // show each amount at once instead of counting towards it.
  bool CountersGlide = true;
  // The share of the gap to its amount that a counter gliding at `speed` (a share a second)
  // closes in a frame of deltaTime seconds: all of it when counters do not glide.
  float CounterShare(float speed, float deltaTime) const;
  // The scaled span of the current frame, in seconds; 0 for a screen without its engine.
  float FrameSeconds() const;

  int CurrentUpgradeMultiplierIndex() const { return currentUpgradeMultiplierIndex; }
  float CurrentUpgradeMultiplier() const;

  // Builds the screen: tabs, the rows of the owned generators, the first tab shown.
  void Initialize();
  // Creates and registers the row of a generator that has just become owned, and unlocks
  // its tab and the tab its product opens; a generator that has a row already keeps it,
  // bound to it again. A generator whose tab does not exist gets no row: the error line is
  // written and nothing is returned.
  GeneratorEntry* SpawnGenerator(Generator& gen);
  // The row of that generator id, or nullptr.
  GeneratorEntry* FindRow(const std::string& generatorId) const;
  // After the roster was rebuilt (a prestige), shows what a restart would show: a row for
  // each generator owned now, bound to the new generator of its id, and no other; only the
  // tabs those rows open stay unlocked, and a page that locked again gives way to the first.
  // Before Initialize, when the start-up builds the roster, there is nothing to show yet.
  void ShowRoster();
  // Shows the balances as they are now, without the glide of the money counter and of the
  // rows' stock: after a prestige emptied them, as a restart would show them.
  void SnapToBalances();
  // The tab of that name, unlocked; none (with an error line) when there is no such tab.
  std::shared_ptr<TabData> GetActiveCraftingTab(const std::string& tabName);
  std::shared_ptr<TabData> CreateTab(const TabDefinition& definition);
  void SwitchToTab(const std::string& tabName);
  void IncrementUpgradeMultiplier();
  // Selects a multiplier and keeps the choice in the store for the next start.
  void SetUpgradeMultiplier(int index);

  // The caption of the multiplier button for a multiplier: "Upgrade x1", "Next stage",
  // "Upgrade 25%".
  static std::string UpgradeMultiplierCaption(float multiplier);
  // Whether a tab's button is unlocked (shows its own icon and takes presses).
  static bool IsUnlocked(const TabData& tab);
  // What opens a locked tab, as a press of its button tells it: "Make a Wooden Mallet to
  // open Stone".
  std::string LockedTabHint(const std::string& tabName) const;
  // What the player reads for a tab.
  std::string TabCaption(const std::string& tabName) const;
  // What a tab without rows says: the crafter that opens it and its price.
  static std::string EmptyTabHint(const Generator& first);
  // Words the empty tabs' lines again in the next frame: after a change of notation.
  void RewordEmptyTabHints();
  // Writes the multiplier's caption again (in a new language, say).
  void RewordUpgradeMultiplier() {
    if (!UpgradeMultipliers.empty()) ShowUpgradeMultiplier(currentUpgradeMultiplierIndex);
  }

  // The money counter and the tab alerts.
  void Update() override;

 private:
  void RefreshTabs(const game::World& world);
  // Shows a multiplier as selected without storing it; false for an index out of range.
  bool ShowUpgradeMultiplier(int index);
  // The multiplier the player chose last, as the store keeps it; 0 (x1) when none is kept.
  int StoredUpgradeMultiplierIndex() const;
  // The row of a generator that has none yet, in its tab and in sheet order; none when the
  // tab is missing.
  GeneratorEntry* MakeRow(Generator& gen);
  void LockTab(const TabData& tab);
  void UnlockTab(const TabData& tab);
  // Unlocks the tab of a row's generator and the tab its product opens.
  void UnlockTabsOf(const Generator& gen);

  int currentUpgradeMultiplierIndex = 0;
  // Set once Initialize has built the tabs and rows; before that the screen shows nothing.
  bool initialized = false;
};

}  // namespace game
