// AchievementsPanel: the list of goals, opened from the next-goal line under the header: a
// row for every goal with what it asks, how far it is and the stars it pays, the goals
// reached marked as done. It also writes the next-goal line itself, every frame, so the
// line always names the unmet goal nearest to done.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/support/AmountNotation.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class World;

struct Achievement;
class Achievements;
class Modal;

class AchievementsPanel : public engine::Component {
 public:
  // The world the dialog shows and acts on, handed in by the scene that builds it.
  engine::Ref<game::World> World;
  // One goal's row, as the template made it.
  struct Row {
    std::string Id;
    engine::Ref<engine::Label> Name;
    engine::Ref<engine::Label> Detail;
    engine::Ref<engine::Label> Reward;
    engine::Ref<engine::Image> Mark;
  };

  engine::Ref<game::Modal> Modal;
  engine::Ref<engine::Label> Summary;
  engine::Ref<engine::Label> NextGoalText;
  engine::Template RowTemplate;
  engine::Ref<engine::RectTransform> RowParent;
  std::vector<Row> Rows;
  engine::Color ReachedColour;
  engine::Color OpenColour;

  // What the next-goal line says: "Next goal: Get Wood to level 25 (12/25)".
  static std::string NextGoalLine(const Achievements& goals, const Achievement* goal, double progress);

  void Show();
  void Refresh();
  bool IsOpen() const;

  void LateUpdate() override;

 private:
  void MakeRows();

  // What the next-goal line was last written from: the goal, its progress and the notation
  // of its numbers. The line is written again only when one of them changed.
  struct ShownGoal {
    const Achievement* Goal = nullptr;
    double Progress = 0;
    Notation Written = Notation::Letters;
    bool operator==(const ShownGoal&) const = default;
  };
  std::optional<ShownGoal> shownGoal;
};

}  // namespace game
