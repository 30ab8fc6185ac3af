// ManagerListPanel: the dialog behind a generator row's manager list button. It shows the
// next manager of the generator's list on a card of its own (portrait, name, rank, what its
// boosts do in the player's words, its price and the hire button, which takes presses only
// while every part of the price is held), and under it every rank of the list, marked as
// hired, next or still to come.
//
// Hiring goes through the model (Managers::PurchaseManager); the panel shows the new state
// when the scene tells it that a manager was hired (Refresh), so a manager hired by the
// bot while the list is open shows the same way. The hire button follows the balance every
// frame while the dialog is open.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class World;

class ManagerRankEntry;
class Modal;
struct Manager;

class ManagerListPanel : public engine::Component {
 public:
  // The world the dialog shows and acts on, handed in by the scene that builds it.
  engine::Ref<game::World> World;
  static constexpr const char* HireButtonName = "ManagerHireButton";
  static constexpr const char* HiredTextId = "managers.hired";
  static constexpr const char* NextTextId = "managers.next";
  static constexpr const char* LaterTextId = "managers.later";

  engine::Ref<game::Modal> Modal;
  engine::Ref<engine::Label> Title;
  // The next manager's card.
  engine::Ref<engine::Image> NextPortrait;
  engine::Ref<engine::Label> NextName;
  engine::Ref<engine::Label> NextRank;
  engine::Ref<engine::Label> NextBoosts;
  // Under the boosts: that hiring also automates the generator, or that the list is done.
  engine::Ref<engine::Label> NextNote;
  engine::Ref<engine::SceneObject> HireButtonRoot;
  engine::Ref<engine::Button> HireButton;
  engine::Ref<engine::Label> HireCost;
  // The ranks: a template with a ManagerRankEntry, and where the rows go.
  engine::Template RankTemplate;
  engine::Ref<engine::RectTransform> RankParent;
  engine::Color HiredColour;
  engine::Color NextColour;
  engine::Color LaterColour;

  // Builds the list of that generator's managers and opens the dialog.
  void ShowFor(const std::string& listId);
  // Shows the list's state again: the hired count may have changed.
  void Refresh();
  // Hires the next manager of the shown list; bound to the hire button.
  void Hire();

  // The list shown last (empty before the first opening).
  const std::string& ShownListId() const { return shownListId; }
  bool IsOpen() const;
  // The rank rows, in the list's order.
  const std::vector<engine::Ref<ManagerRankEntry>>& Ranks() const { return ranks; }

  // What a manager's boosts do, one phrase per boost, joined by separator: "cycles 2x
  // faster", "upgrades 50 % cheaper", "makes 3x as much". A manager without boosts reads
  // "no boost".
  static std::string BoostText(const Manager& manager, const std::string& separator);
  // Every part of a price, as the amounts are written elsewhere, joined by two spaces.
  static std::string CostText(const Manager& manager);

  void LateUpdate() override;

 private:
  void RebuildRanks();
  void RefreshHireButton();

  std::string shownListId;
  std::vector<engine::Ref<ManagerRankEntry>> ranks;
};

}  // namespace game
