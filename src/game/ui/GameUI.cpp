/*
 * Builds the main screen from the configured tabs and the world's generators, then keeps its money
 * counter, tabs and hints current each frame. Initialize makes the tabs first, all of them locked,
 * then a row for each owned generator that may have one; making a row opens the generator's own
 * tab and the one its product unlocks. Later calls find tabs by name and rows by generator id in
 * two shared maps. ShowRoster fits the same screen to a changed set of generators. Until
 * Initialize has found a world with configurations and an economy, Update and ShowRoster do
 * nothing.
 */
#include "game/ui/GameUI.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/config/Configurations.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/support/Krel.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/DisplayNumber.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/TabButton.h"
#include "game/ui/Toast.h"
#include "game/world/World.h"
#include "game/support/Texts.h"

namespace game {

namespace {

// The object names that make the screen's buttons and rows easy to find by path.
std::string RowName(const std::string& generatorId) { return "Row_" + generatorId; }

// The position of a generator in the generator sheet, which is the order of the rows.
std::size_t SheetPosition(const Configurations& configs, const std::string& generatorId) {
  const std::vector<std::string>& order = configs.OrderedGenerators;
  // An id that is not in the sheet gets the sheet's length, which places it behind every listed
  // one.
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), generatorId) - order.begin());
}

// Moves a new row before the first row of its list that comes later in the sheet, so a row
// bought during play sits where the next start-up, which builds the rows in sheet order, puts it.
void PlaceInSheetOrder(engine::SceneObject& row, const std::string& generatorId, const Configurations* configs) {
  engine::SceneObject* rows = row.GetParent();
  if (!rows || !configs) return;
  const std::size_t position = SheetPosition(*configs, generatorId);
  for (int index = 0; index < rows->ChildCount(); ++index) {
    engine::SceneObject& other = rows->GetChild(index);
    // A destroyed row can still be among the children, and must not serve as the place to insert
    // before.
    if (&other == &row || other.IsDestroyed()) continue;
    const auto* entry = other.GetComponent<GeneratorEntry>();
    const Generator* shown = entry ? entry->BoundGenerator() : nullptr;
    // With a sheet of a, b, c and rows a, c, a new b is appended at index 2; c at index 1 has
    // position 2 > 1, so b moves to index 1. When no row comes later in the sheet, the new one
    // stays where it was made.
    if (shown && SheetPosition(*configs, shown->Id()) > position) {
      row.SetSiblingIndex(index);
      return;
    }
  }
}

engine::Button* TabButtonButton(const GameUI::TabData& tab) {
  TabButton* button = tab.Button.Get();
  return button ? button->Button.Get() : nullptr;
}

}  // namespace

float GameUI::CurrentUpgradeMultiplier() const {
  // Also covers an empty list. The 0 returned here is the ratio that buys a single level.
  if (currentUpgradeMultiplierIndex < 0 || currentUpgradeMultiplierIndex >= static_cast<int>(UpgradeMultipliers.size())) {
    return 0;
  }
  return UpgradeMultipliers[static_cast<std::size_t>(currentUpgradeMultiplierIndex)].Multiplier;
}

void GameUI::Initialize() {
  if (engine::EventSystem* events = EventSystem.Get(); events && Engine) {
    // A pointer may drift an eighth of an inch before it counts as a drag: 326 dots per inch give
    // 326 / 8 = 40 pixels in whole numbers.
    events->PixelDragThreshold = static_cast<int>(Engine->GetScreen().Dpi) / 8;
  }
  game::World* world = World.Get();
  if (!world || !world->Configs || !world->Economy) {
    engine::Log::Error("GameUI: the main screen was built without a world to show; it stays empty");
    return;
  }
  initialized = true;
  AllGenerators.clear();
  Tabs.clear();
  CurrentTab.reset();

  // Tabs come before rows, because SpawnGenerator looks its tab up by name and gives up on the row
  // when there is none.
  for (const TabDefinition& definition : CraftingTabDefinitions) {
    std::shared_ptr<TabData> tab = CreateTab(definition);
    engine::Canvas* canvas = tab->Canvas.Get();
    if (!canvas) continue;
    if (auto* crafting = canvas->GetComponent<CraftingCanvas>()) crafting->TabId = definition.Name;
    if (auto* scroll = canvas->GetSceneObject().GetComponentInChildren<engine::ScrollView>()) {
      tab->GeneratorRoot = scroll->Content;
    }
  }

  for (const std::string& id : world->Configs->OrderedGenerators) {
    Generator* gen = world->FindGenerator(id).Get();
    if (gen && gen->Base.DoSpawnGenerator && gen->PlayerOwns) SpawnGenerator(*gen);
  }

  if (!CraftingTabDefinitions.empty()) SwitchToTab(CraftingTabDefinitions.front().Name);
  // The counter starts at the balance itself, so it does not run up from zero when the screen
  // opens.
  CurrentVimbleLerp = world->Economy->Get(Economy::MoneyCurrency);
  // Only shown, not set: SetUpgradeMultiplier would write the preference that was just read, and a
  // fallback to the first entry would overwrite the stored one.
  ShowUpgradeMultiplier(StoredUpgradeMultiplierIndex());
}

int GameUI::StoredUpgradeMultiplierIndex() const {
  if (!Engine) return 0;
  const engine::PreferenceStore& store = Engine->GetPreferences();
  if (!store.HasKey(PlayerSettings::UpgradeMultiplierKey)) return 0;
  const float stored = store.GetFloat(PlayerSettings::UpgradeMultiplierKey, 0);
  for (std::size_t i = 0; i < UpgradeMultipliers.size(); ++i) {
    // The ratio is stored rather than its position, so the player's choice survives a reordering
    // of the list.
    if (UpgradeMultipliers[i].Multiplier == stored) return static_cast<int>(i);
  }
  Krel::LogWarning("The stored purchase multiplier under ", PlayerSettings::UpgradeMultiplierKey, " (", stored,
                   ") is none of the multiplier button's; it counts as x1");
  return 0;
}

std::shared_ptr<GameUI::TabData> GameUI::CreateTab(const TabDefinition& definition) {
  engine::Scene& scene = GetScene();
  auto tab = std::make_shared<TabData>();
  tab->Definition = definition;

  engine::SceneObject& page = scene.Instantiate(definition.Template, &GetSceneObject());
  if (auto* canvas = page.GetComponent<engine::Canvas>()) {
    canvas->WorldCamera = engine::Camera::Main(scene);
    // Every page starts switched off; SwitchToTab turns on the one that is current.
    canvas->SetEnabled(false);
    tab->Canvas = canvas;
    tab->CraftingCanvas = canvas->GetComponent<game::CraftingCanvas>();
    if (game::CraftingCanvas* crafting = tab->CraftingCanvas.Get()) crafting->Screen = this;
  }

  engine::SceneObject* buttonsParent = tabButtonsRoot ? &tabButtonsRoot->GetSceneObject() : &GetSceneObject();
  engine::SceneObject& made = scene.Instantiate(TabButtonTemplate, buttonsParent);
  // Named after its tab, so "Tabs/wood" finds the wood tab's button.
  made.Name = definition.Name;
  if (auto* button = made.GetComponent<TabButton>()) {
    tab->Button = button;
    // Held weakly, so the button's callback does not keep the tab's data alive after Tabs has
    // dropped it.
    std::weak_ptr<TabData> thisTab = tab;
    engine::Ref<GameUI> screen(this);
    button->IsCurrentTab = [screen, thisTab] {
      // CurrentTab is tested first because an expired tab locks to null, and two nulls would
      // otherwise compare as the same tab.
      return screen && screen->CurrentTab && screen->CurrentTab == thisTab.lock();
    };
    if (engine::Button* press = button->Button.Get()) {
      engine::Ref<GameUI> self(this);
      const std::string name = definition.Name;
      press->OnClick.AddListener([self, name] {
        if (self) self->SwitchToTab(name);
      });
    }
    if (engine::Button* locked = button->LockedButton.Get()) {
      engine::Ref<GameUI> self(this);
      const std::string name = definition.Name;
      locked->OnClick.AddListener([self, name] {
        if (self && self->Hint) self->Hint->Show(self->LockedTabHint(name));
      });
    }
  }
  LockTab(*tab);

  Tabs[definition.Name] = tab;
  return tab;
}

// Locking works on the button's enabled state, which is also what IsUnlocked reads. SwitchToTab
// uses the separate Interactable flag to mark the current tab, so neither overwrites the other.
// The page itself is left alone, which is why ShowRoster has to leave a current tab that ends up
// locked.
void GameUI::LockTab(const TabData& tab) {
  TabButton* button = tab.Button.Get();
  if (!button) return;
  if (engine::Button* press = button->Button.Get()) press->SetEnabled(false);
  if (engine::Image* icon = button->Icon.Get()) {
    icon->Sprite = TabLockedIcon;
    icon->Color = TabLockedIconColor;
  }
  if (engine::Button* locked = button->LockedButton.Get()) locked->GetSceneObject().SetActive(true);
}

void GameUI::UnlockTab(const TabData& tab) {
  TabButton* button = tab.Button.Get();
  if (!button) return;
  if (engine::Image* icon = button->Icon.Get()) {
    icon->Sprite = tab.Definition.Icon;
    icon->Color = engine::Color::White();
  }
  if (engine::Button* press = button->Button.Get()) press->SetEnabled(true);
  if (engine::Button* locked = button->LockedButton.Get()) locked->GetSceneObject().SetActive(false);
}

void GameUI::SwitchToTab(const std::string& tabName) {
  auto found = Tabs.find(tabName);
  if (found == Tabs.end()) {
    Krel::LogError("There is no tab to switch to named ", tabName);
    return;
  }
  // The old page goes off before the new one comes on, so switching to the tab that is already
  // current still ends with its page shown and its button not interactable.
  if (CurrentTab) {
    if (engine::Canvas* canvas = CurrentTab->Canvas.Get()) canvas->SetEnabled(false);
    if (engine::Button* button = TabButtonButton(*CurrentTab)) button->Interactable = true;
  }
  CurrentTab = found->second;
  if (engine::Canvas* canvas = CurrentTab->Canvas.Get()) canvas->SetEnabled(true);
  if (engine::Button* button = TabButtonButton(*CurrentTab)) button->Interactable = false;
}

std::shared_ptr<GameUI::TabData> GameUI::GetActiveCraftingTab(const std::string& tabName) {
  auto found = Tabs.find(tabName);
  if (found == Tabs.end()) {
    Krel::LogError("Unable to find tab for ", tabName);
    return nullptr;
  }
  // Looking a tab up here also opens it, so this is no plain query; UnlockTabsOf calls it for that
  // effect alone and drops the result.
  UnlockTab(*found->second);
  return found->second;
}

bool GameUI::IsUnlocked(const TabData& tab) {
  const engine::Button* press = TabButtonButton(tab);
  return press && press->IsEnabled();
}

std::string GameUI::TabCaption(const std::string& tabName) const {
  for (const TabDefinition& definition : CraftingTabDefinitions) {
    if (definition.Name == tabName && !definition.Caption.empty()) {
      return Texts::Current().Named("tab." + tabName + ".name", definition.Caption);
    }
  }
  return tabName;
}

std::string GameUI::LockedTabHint(const std::string& tabName) const {
  const std::string caption = TabCaption(tabName);
  // The first generator, in sheet order, whose product opens the tab.
  const game::World* world = World.Get();
  if (world && world->Configs) {
    for (const std::string& id : world->Configs->OrderedGenerators) {
      const Generator* gen = world->FindGenerator(id).Get();
      const SharedCurrencyValue& output = gen ? gen->CraftingOutput() : SharedCurrencyValue();
      if (!output || !output->Currency || output->Currency->UnlockedTab != tabName) continue;
      const std::string& product = output->Currency->DisplayName;
      // The article follows the first letter as spelled: "Iron" takes the text with "an", "Wood"
      // the one with "a", and an empty name also the one with "a".
      const bool vowel = !product.empty() && std::string("AEIOUaeiou").find(product.front()) != std::string::npos;
      return TextOf(vowel ? "tab.locked_make_an" : "tab.locked_make_a", {{"product", product}, {"tab", caption}});
    }
  }
  return TextOf("tab.locked_keep_crafting", {{"tab", caption}});
}

GeneratorEntry* GameUI::SpawnGenerator(Generator& gen) {
  // A generator has one row at most: asked again, its row is bound to it once more.
  GeneratorEntry* row = FindRow(gen.Id());
  if (row) {
    row->Initialize(gen);
  } else {
    row = MakeRow(gen);
    if (!row) return nullptr;
  }
  // RefreshTabs offers generators at level 0 as the next to buy, so one that has a row must be at
  // level 1 or higher, or its tab would go on offering it.
  if (gen.CurrentLevel() <= 0) gen.SetCurrentLevel(1);
  UnlockTabsOf(gen);
  return row;
}

GeneratorEntry* GameUI::MakeRow(Generator& gen) {
  std::shared_ptr<TabData> tab = GetActiveCraftingTab(gen.Base.Tab);
  // A generator whose tab is missing gets no row; the error line above says why, and the
  // caller goes on without one.
  if (!tab) return nullptr;

  engine::SceneObject* rows = tab->GeneratorRoot ? &tab->GeneratorRoot->GetSceneObject() : nullptr;
  // A page without a scroll view has no GeneratorRoot, and its rows then go directly under the
  // canvas object.
  if (!rows && tab->Canvas) rows = &tab->Canvas->GetSceneObject();
  if (!rows) return nullptr;
  engine::SceneObject& made = GetScene().Instantiate(GeneratorEntryTemplate, rows);
  made.Name = RowName(gen.Id());
  auto* row = made.GetComponent<GeneratorEntry>();
  if (!row) return nullptr;
  row->Screen = this;
  row->World = World;
  row->Initialize(gen);
  const game::World* world = World.Get();
  PlaceInSheetOrder(made, gen.Id(), world ? world->Configs.Get() : nullptr);
  AllGenerators[gen.Id()] = row;
  return row;
}

void GameUI::UnlockTabsOf(const Generator& gen) {
  GetActiveCraftingTab(gen.Base.Tab);
  const SharedCurrencyValue& output = gen.CraftingOutput();
  // One row can hold two tabs open: its own and the one its product's currency names.
  if (output && output->Currency && !output->Currency->UnlockedTab.empty()) {
    GetActiveCraftingTab(output->Currency->UnlockedTab);
  }
}

GeneratorEntry* GameUI::FindRow(const std::string& generatorId) const {
  auto found = AllGenerators.find(generatorId);
  // Null both for an id that never had a row and for an entry whose row no longer exists, so
  // SpawnGenerator makes a new row in either case.
  return found == AllGenerators.end() ? nullptr : found->second.Get();
}

void GameUI::ShowRoster() {
  game::World* world = World.Get();
  if (!initialized || !world || Tabs.empty() || !world->Configs) return;
  game::World& game = *world;
  // The rows that a restart would build stay, bound to the new generators; the others go,
  // with the tabs that only they kept open.
  std::vector<std::string> gone;
  for (const auto& [id, row] : AllGenerators) {
    GeneratorEntry* live = row.Get();
    Generator* gen = game.FindGenerator(id).Get();
    if (live && gen && gen->PlayerOwns && gen->Base.DoSpawnGenerator) {
      live->Initialize(*gen);
      continue;
    }
    if (live) engine::Destroy(live->GetSceneObject());
    gone.push_back(id);
  }
  // Erased after the loop, since erasing an entry while the range loop stands on it would
  // invalidate the loop's iterator.
  for (const std::string& id : gone) AllGenerators.erase(id);

  // Nothing records which row opened which tab, so all are locked and the remaining rows open
  // theirs again.
  for (const auto& [name, tab] : Tabs) LockTab(*tab);
  for (const auto& [id, row] : AllGenerators) {
    if (const GeneratorEntry* live = row.Get(); live && live->BoundGenerator()) UnlockTabsOf(*live->BoundGenerator());
  }
  // A generator the new roster owns from the start gets its row as at start-up.
  for (const std::string& id : game.Configs->OrderedGenerators) {
    Generator* gen = game.FindGenerator(id).Get();
    // FindRow skips the rows rebound above; an owned generator whose old row had vanished was
    // erased from the map and gets a new one here.
    if (gen && gen->Base.DoSpawnGenerator && gen->PlayerOwns && !FindRow(id)) SpawnGenerator(*gen);
  }

  // Checked last, because both loops above can open the current tab again.
  if (CurrentTab && !IsUnlocked(*CurrentTab) && !CraftingTabDefinitions.empty()) {
    SwitchToTab(CraftingTabDefinitions.front().Name);
  }
}

void GameUI::SnapToBalances() {
  const game::World* world = World.Get();
  if (!world || !world->Economy) return;
  // Jumps straight to the balance, where Update would glide there over several frames.
  CurrentVimbleLerp = world->Economy->Get(Economy::MoneyCurrency);
  for (const auto& [id, row] : AllGenerators) {
    GeneratorEntry* live = row.Get();
    Generator* gen = live ? live->BoundGenerator() : nullptr;
    if (gen) live->Initialize(*gen);
  }
}

std::string GameUI::UpgradeMultiplierCaption(float multiplier) {
  // Zero and NextStageRatio are markers, not shares of the balance, so they are tested before the
  // percentage is worked out. A share of 0.25 becomes 25 and reads "25" in the text.
  if (multiplier == 0) return TextOf("header.upgrade_one");
  if (multiplier == Generator::NextStageRatio) return TextOf("header.next_stage");
  const float percent = multiplier * 100.0f;
  return TextOf("header.upgrade_share", {{"percent", DisplayNumber::General(percent, 7)}});
}

void GameUI::SetUpgradeMultiplier(int index) {
  // An index that is refused leaves the stored preference as it was, and one that passes is known
  // to be in range for the unchecked access below.
  if (!ShowUpgradeMultiplier(index)) return;
  // The choice is the player's, and a restart keeps it.
  if (!Engine) return;
  Engine->GetPreferences().SetFloat(PlayerSettings::UpgradeMultiplierKey,
                                    UpgradeMultipliers[static_cast<std::size_t>(index)].Multiplier);
}

bool GameUI::ShowUpgradeMultiplier(int index) {
  if (index < 0 || index >= static_cast<int>(UpgradeMultipliers.size())) {
    Krel::LogError("Upgrade multiplier index out of range: ", index);
    return false;
  }
  currentUpgradeMultiplierIndex = index;
  const UpgradeMultiplier& selected = UpgradeMultipliers[static_cast<std::size_t>(index)];
  if (engine::Label* caption = UpgradeMultiplierText.Get()) caption->Text = UpgradeMultiplierCaption(selected.Multiplier);
  if (engine::Button* button = UpgradeMultiplierButton.Get()) {
    button->PressedSprite = selected.ButtonDownSprite;
    button->HighlightedSprite = selected.ButtonUpSprite;
    if (auto* image = dynamic_cast<engine::Image*>(button->ResolvedTarget())) image->Sprite = selected.ButtonUpSprite;
  }
  return true;
}

void GameUI::IncrementUpgradeMultiplier() {
  // Without this return, an empty list would make the remainder below divide by zero. With four
  // entries, index 3 goes to (3 + 1) % 4 = 0, back to the first.
  if (UpgradeMultipliers.empty()) return;
  SetUpgradeMultiplier((currentUpgradeMultiplierIndex + 1) % static_cast<int>(UpgradeMultipliers.size()));
}

float GameUI::FrameSeconds() const { return Engine ? Engine->GetTime().DeltaTime : 0.0f; }

float GameUI::CounterShare(float speed, float deltaTime) const {
  // The upper limit keeps a long frame from overshooting: speed 8 over 0.25 s gives 2, which would
  // carry a counter from 0 past a balance of 100 to 200; cut to 1 it lands on 100. Without gliding
  // the share is 1 in every frame.
  return CountersGlide ? std::clamp(speed * deltaTime, 0.0f, 1.0f) : 1.0f;
}

void GameUI::Update() {
  // Nothing to show before the start-up built the screen (or when it failed before that).
  if (!initialized) return;
  const game::World* world = World.Get();
  if (!world || !world->Economy) return;

  const float share = CounterShare(VimbleLerpSpeed, FrameSeconds());
  // Covers a share of the remaining gap, so the steps shrink: at a share of 0.5, a counter at 0
  // with a balance of 100 shows 50, then 75.
  CurrentVimbleLerp += (world->Economy->Get(Economy::MoneyCurrency) - CurrentVimbleLerp) * share;
  if (engine::Label* counter = VimblesText.Get()) {
    CurrencyText::WriteCurrencyString(counter->Text, Economy::MoneyCurrency, CurrentVimbleLerp);
  }
  RefreshTabs(*world);
}

std::string GameUI::EmptyTabHint(const Generator& first) {
  return TextOf("tab.empty_hint", {{"name", first.Name()}, {"price", CurrencyText::UpgradeCostText(first, 0)}});
}

void GameUI::RewordEmptyTabHints() {
  for (const auto& [name, tab] : Tabs) {
    // The empty id resets EmptyHintFor, so the next RefreshTabs sees a difference for each tab
    // that needs a hint and words it afresh.
    if (CraftingCanvas* crafting = tab ? tab->CraftingCanvas.Get() : nullptr) crafting->ShowEmptyHint("", "");
  }
}

void GameUI::RefreshTabs(const game::World& game) {
  const bool tutorialHasButton = AskTutorial(Tutorial).HoldsAddGeneratorButton;
  for (const auto& [name, tab] : Tabs) {
    Generator* candidate = nullptr;
    for (const auto& [id, held] : game.Generators) {
      Generator* gen = held.Get();
      // The first match in the order of the world's generators becomes the tab's offer; the
      // generator that bears the money currency's id is never offered.
      if (gen && gen->Base.Tab == name && gen->CurrentLevel() == 0 && gen->Id() != Economy::MoneyCurrency) {
        candidate = gen;
        break;
      }
    }
    CraftingCanvas* crafting = tab->CraftingCanvas.Get();
    engine::SceneObject* addButton =
        crafting && crafting->AddGeneratorButtonRoot ? &crafting->AddGeneratorButtonRoot->GetSceneObject() : nullptr;
    // A tab without rows says what to make first, where its rows would be.
    const engine::RectTransform* rows = tab->GeneratorRoot.Get();
    const bool empty = rows && rows->GetSceneObject().ChildCount() == 0 && candidate;
    // The conditional yields a temporary string, which lives as long as this reference, so it
    // stays valid when there is no candidate.
    const std::string& hinted = empty ? candidate->Id() : std::string();
    // Compared by id so that the text is not built every frame; the price in it is the one from
    // when the hint was worded.
    if (crafting && crafting->EmptyHintFor() != hinted) {
      crafting->ShowEmptyHint(hinted, empty ? EmptyTabHint(*candidate) : std::string());
    }
    if (!candidate) {
      if (addButton) addButton->SetActive(false);
      continue;
    }
    if (addButton) addButton->SetActive(!tutorialHasButton);
    // Ratio 0 asks about a single level, whatever multiplier the player has chosen. The answer
    // goes to the tab's button as well as to its page, so it can be seen from another tab.
    const bool alert = candidate->CanAffordUpgrade(0);
    if (crafting) crafting->SetAlert(alert);
    if (TabButton* button = tab->Button.Get()) button->SetAlert(alert);
  }
}

}  // namespace game
