/*
 * Fills the manager dialog from two sources: the configured managers under the shown list id and
 * the number already hired. That number is the whole state, since managers are hired in list
 * order: ranks below it are hired, the one at that index is next, the others come later. ShowFor
 * stores the id, makes the rows, fills them and then opens the dialog. Hire only passes the
 * purchase on, and the new number appears at the next Refresh. Between refreshes LateUpdate
 * touches just the hire button.
 */
#include "game/ui/ManagerListPanel.h"

#include <cmath>
#include <cstdint>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Configurations.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/ManagerRankEntry.h"
#include "game/ui/Modal.h"
#include "game/support/Texts.h"
#include "game/world/World.h"

namespace game {

namespace {

// Null when there is no world, no configuration or no list under the id. The pointer leads into
// the configuration itself, so callers fetch it anew for each use and do not keep it across a
// reload.
const std::vector<Manager>* ListOf(const game::World* world, const std::string& listId) {
  if (!world || !world->Configs) return nullptr;
  const auto& lists = world->Configs->Managers;
  auto found = lists.find(listId);
  return found == lists.end() ? nullptr : &found->second;
}

// Without a world or its managers the answer is 0, which shows every rank as not hired.
std::int32_t HiredCount(const game::World* world, const std::string& listId) {
  return world && world->Managers ? world->Managers->GetManagerLevel(listId) : 0;
}

// Each part of the price is checked against the balance by itself. Null parts are skipped, so a
// manager without any real part can be paid as long as there is an economy, which matches the
// "Free" of CostText. Costs itself must not be null, here and in CostText.
bool CanPay(const game::World* world, const Manager& manager) {
  if (!world || !world->Economy) return false;
  for (const SharedCurrencyValue& cost : *manager.Costs) {
    if (cost && !world->Economy->Has(*cost)) return false;
  }
  return true;
}

// The name the player knows the generator by, or its id when it is not in the roster.
std::string GeneratorName(const game::World* world, const std::string& id) {
  const Generator* generator = world ? world->FindGenerator(id).Get() : nullptr;
  return generator ? generator->Name() : id;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* live = label.Get()) live->Text = text;
}

}  // namespace

// A factor of 1 or less counts as no boost and adds no phrase. The separator goes in only between
// phrases, so the same text serves a rank row (commas) and the card (line breaks).
std::string ManagerListPanel::BoostText(const Manager& manager, const std::string& separator) {
  std::string text;
  auto add = [&text, &separator](const std::string& phrase) {
    if (!text.empty()) text += separator;
    text += phrase;
  };
  if (manager.SpeedBoost > 1) add(TextOf("managers.boost_speed", {{"factor", std::to_string(manager.SpeedBoost)}}));
  // A reduction of 3 leaves a third of the price: 100 - 100 / 3 = 66.67, shown as 67 percent. The
  // cast to double keeps the fraction until the rounding, and the test above 1 keeps a zero out of
  // the division.
  if (manager.CostReduction > 1) {
    // The boost divides every upgrade price; the player reads what share of it is saved.
    const long percent = std::lround(100.0 - 100.0 / static_cast<double>(manager.CostReduction));
    add(TextOf("managers.boost_cost", {{"percent", std::to_string(percent)}}));
  }
  if (manager.ProductionBoost > 1) add(TextOf("managers.boost_output", {{"factor", std::to_string(manager.ProductionBoost)}}));
  return text.empty() ? TextOf("managers.no_boost") : text;
}

std::string ManagerListPanel::CostText(const Manager& manager) {
  std::string text;
  for (const SharedCurrencyValue& cost : *manager.Costs) {
    if (!cost) continue;
    if (!text.empty()) text += "  ";
    text += CurrencyText::MakeCurrencyString(*cost);
  }
  return text.empty() ? "Free" : text;
}

bool ManagerListPanel::IsOpen() const {
  const game::Modal* modal = Modal.Get();
  return modal && modal->IsOpen();
}

// The id has to be stored first, because both following steps read it. The rows are filled before
// the dialog shows, so it does not open with the previous generator's managers.
void ManagerListPanel::ShowFor(const std::string& listId) {
  shownListId = listId;
  RebuildRanks();
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

// Makes empty rows only; Refresh writes their contents. The old rows are destroyed before the
// vector is cleared, since its references are how the panel finds them.
void ManagerListPanel::RebuildRanks() {
  engine::Scene& scene = GetScene();
  for (const engine::Ref<ManagerRankEntry>& rank : ranks) {
    if (ManagerRankEntry* live = rank.Get()) scene.Destroy(live->GetSceneObject());
  }
  ranks.clear();
  const std::vector<Manager>* list = ListOf(World.Get(), shownListId);
  if (!list) return;
  // Without a RankParent the rows go under the panel's own object.
  engine::SceneObject* parent = RankParent ? &RankParent->GetSceneObject() : &GetSceneObject();
  for (std::size_t index = 0; index < list->size(); ++index) {
    engine::SceneObject& made = scene.Instantiate(RankTemplate, parent);
    made.Name = "Rank_" + std::to_string(index + 1);
    ranks.emplace_back(made.GetComponent<ManagerRankEntry>());
  }
}

void ManagerListPanel::Refresh() {
  // A refresh can come before the list was ever opened, and then there is no id to look up.
  if (shownListId.empty()) return;
  const std::vector<Manager>* list = ListOf(World.Get(), shownListId);
  // An empty list that outlives the call, so that the reference below can stand for a missing list
  // without a copy and the rest needs no null check.
  static const std::vector<Manager> none;
  const std::vector<Manager>& managers = list ? *list : none;
  // The content may have changed under an open list (a reload of the sheets).
  if (ranks.size() != managers.size()) RebuildRanks();
  const std::int32_t hired = HiredCount(World.Get(), shownListId);
  const std::size_t total = managers.size();
  const std::string generatorName = GeneratorName(World.Get(), shownListId);
  SetText(Title, generatorName + " managers");

  for (std::size_t index = 0; index < ranks.size() && index < total; ++index) {
    ManagerRankEntry* rank = ranks[index].Get();
    if (!rank) continue;
    const Manager& manager = managers[index];
    const auto position = static_cast<std::int32_t>(index);
    // With 2 hired out of 4, indexes 0 and 1 are hired, 2 is next and 3 comes later. With all 4
    // hired no row is next.
    const bool isHired = position < hired;
    const bool isNext = position == hired;
    if (engine::Image* portrait = rank->Portrait.Get()) portrait->Sprite = manager.Icon;
    SetText(rank->NameText, manager.DisplayName);
    SetText(rank->BoostText, BoostText(manager, ", "));
    SetText(rank->CostText, isHired ? std::string() : CostText(manager));
    SetText(rank->StateText, TextOf(isHired ? HiredTextId : isNext ? NextTextId : LaterTextId));
    if (engine::Image* badge = rank->StateBadge.Get()) {
      badge->Color = isHired ? HiredColour : isNext ? NextColour : LaterColour;
    }
  }

  const game::World* world = World.Get();
  const Generator* generator = world ? world->FindGenerator(shownListId).Get() : nullptr;
  // Also true for an empty list (0 >= 0), which is why the branch below asks for total > 0 before
  // it uses the last manager. When it is false, hired is below total, so the other branch can
  // index with it.
  const bool allHired = hired >= static_cast<std::int32_t>(total);
  if (allHired) {
    // The card keeps the last manager, so the player still sees who works there.
    const Manager* last = total > 0 ? &managers.back() : nullptr;
    if (engine::Image* portrait = NextPortrait.Get()) portrait->Sprite = last ? last->Icon : engine::Sprite();
    SetText(NextName, last ? last->DisplayName : generatorName);
    SetText(NextRank, total > 0 ? PluralOf("managers.all_hired", total) : TextOf("managers.none"));
    SetText(NextBoosts, last ? BoostText(*last, "\n") : std::string());
    SetText(NextNote, TextOf(total > 0 ? "managers.all_working" : "managers.nobody", {{"name", generatorName}}));
  } else {
    const Manager& next = managers[static_cast<std::size_t>(hired)];
    if (engine::Image* portrait = NextPortrait.Get()) portrait->Sprite = next.Icon;
    SetText(NextName, next.DisplayName);
    // hired is the zero-based index of the next manager, so its rank is one more: with 2 of 4
    // hired, the card reads rank 3 of 4.
    SetText(NextRank, TextOf("managers.rank", {{"rank", std::to_string(hired + 1)}, {"total", std::to_string(total)}}));
    SetText(NextBoosts, BoostText(next, "\n"));
    // A generator that does not run by itself yet gets the note on automation. Otherwise the note
    // depends on whether an earlier manager is there to take over from. A generator that was not
    // found counts as not automated by this hire.
    const bool automates = generator && !generator->Managed;
    SetText(NextNote, TextOf(automates ? "managers.automates" : hired > 0 ? "managers.takes_over" : "managers.already_automatic",
                             {{"name", generatorName}}));
    SetText(HireCost, TextOf("managers.hire", {{"cost", CostText(next)}}));
  }
  if (engine::SceneObject* root = HireButtonRoot.Get()) root->SetActive(!allHired);
  RefreshHireButton();
}

// Runs each frame while the dialog is open, so it sets the button's state and writes no text. The
// order of the conditions matters: the list must exist and hired must lie inside it before it is
// used as an index.
void ManagerListPanel::RefreshHireButton() {
  engine::Button* button = HireButton.Get();
  if (!button) return;
  const std::vector<Manager>* list = ListOf(World.Get(), shownListId);
  const std::int32_t hired = HiredCount(World.Get(), shownListId);
  button->Interactable = list && hired < static_cast<std::int32_t>(list->size()) &&
                         CanPay(World.Get(), (*list)[static_cast<std::size_t>(hired)]);
}

void ManagerListPanel::Hire() {
  game::World* world = World.Get();
  // The panel changes nothing of its own here; whether the hire goes through is left to
  // PurchaseManager.
  if (shownListId.empty() || !world || !world->Managers) return;
  // The model tells the scene of the hire, which refreshes this panel and the row.
  world->Managers->PurchaseManager(shownListId);
}

// A closed dialog keeps its list id, so Refresh still updates it, but the per-frame price check
// rests until it is open again.
void ManagerListPanel::LateUpdate() {
  if (IsOpen()) RefreshHireButton();
}

}  // namespace game
