/*
 * Turns the configured goals into dialog rows and keeps their texts, and the next-goal line, in
 * step with the player's progress. Rows are built once, on the first refresh that finds the world,
 * its configs and a parent; later refreshes only rewrite them, matching each row to its goal by
 * id. The next-goal line is handled apart from the rows, so it stays current while the dialog is
 * closed.
 */
#include "game/ui/AchievementsPanel.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Configurations.h"
#include "game/progression/Achievements.h"
#include "game/support/AmountNotation.h"
#include "game/ui/Modal.h"
#include "game/world/World.h"
#include "game/support/Texts.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* live = label.Get()) live->Text = text;
}

// "12/25", in the notation of amounts; a share of a day stays as it is counted.
std::string ProgressText(const Achievement& goal, double progress) {
  // Capped at the goal's amount, so progress of 31 towards 25 reads 25/25.
  const double shown = std::min(progress, goal.Amount);
  // Rounds down, so a goal is not shown as met too soon: 24.9 of 25 gives 24. Days keep one
  // decimal: 1.27 becomes 12.7, then 12, then 1.2.
  const double rounded = goal.What == Achievement::Condition::Days ? std::floor(shown * 10) / 10 : std::floor(shown);
  return AmountNotation::Format(rounded) + "/" + AmountNotation::Format(goal.Amount);
}

}  // namespace

std::string AchievementsPanel::NextGoalLine(const Achievements& goals, const Achievement* goal, double progress) {
  if (!goal) return TextOf("goals.all_reached");
  return TextOf("goals.next", {{"goal", goals.Describe(*goal)}, {"progress", ProgressText(*goal, progress)}});
}

bool AchievementsPanel::IsOpen() const {
  const game::Modal* modal = Modal.Get();
  return modal && modal->IsOpen();
}

void AchievementsPanel::Show() {
  // Filled before opening, so the dialog does not appear with old texts.
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

void AchievementsPanel::MakeRows() {
  const game::World* world = World.Get();
  engine::RectTransform* parent = RowParent.Get();
  // Filled rows mean the work is done. If something is missing, Rows stays empty and the next
  // refresh tries again.
  if (!world || !world->Configs || !parent || !Rows.empty()) return;
  for (const Achievement& goal : world->Configs->Achievements) {
    engine::SceneObject& object = GetScene().Instantiate(RowTemplate, &parent->GetSceneObject());
    object.Name = "Goal_" + goal.Id;
    Row row;
    row.Id = goal.Id;
    // A part the template lacks leaves its reference empty, and Refresh then skips that part.
    if (engine::SceneObject* name = object.Find("Name")) row.Name = name->GetComponent<engine::Label>();
    if (engine::SceneObject* detail = object.Find("Detail")) row.Detail = detail->GetComponent<engine::Label>();
    if (engine::SceneObject* reward = object.Find("Reward")) row.Reward = reward->GetComponent<engine::Label>();
    if (engine::SceneObject* mark = object.Find("Mark")) row.Mark = mark->GetComponent<engine::Image>();
    Rows.push_back(std::move(row));
  }
}

void AchievementsPanel::Refresh() {
  MakeRows();
  const game::World* world = World.Get();
  const Achievements* goals = world ? world->Achievements.Get() : nullptr;
  if (!goals || !world->Configs) return;
  const auto& all = world->Configs->Achievements;
  SetText(Summary, std::to_string(goals->ReachedCount()) + " of " + std::to_string(all.size()) +
                       " goals reached. Each pays its stars once, to spend in the prestige shop.");
  const std::string currency = world->Configs->Renown.Present ? world->Configs->Renown.Name : "Stars";
  for (const Row& row : Rows) {
    auto found = std::find_if(all.begin(), all.end(), [&](const Achievement& goal) { return goal.Id == row.Id; });
    // A row whose goal is no longer configured keeps its last texts.
    if (found == all.end()) continue;
    const bool done = goals->IsReached(found->Id);
    SetText(row.Name, found->Name);
    SetText(row.Detail, goals->Describe(*found) + (done ? "  (done)" : "  (" + ProgressText(*found, goals->Progress(*found)) + ")"));
    // A goal without a reward gets an empty text.
    SetText(row.Reward, found->Reward > 0 ? "+" + AmountNotation::Format(found->Reward) + " " + currency : "");
    if (engine::Image* mark = row.Mark.Get()) mark->Color = done ? ReachedColour : OpenColour;
  }
}

void AchievementsPanel::LateUpdate() {
  const game::World* world = World.Get();
  const Achievements* goals = world ? world->Achievements.Get() : nullptr;
  if (engine::Label* line = NextGoalText.Get()) {
    const bool any = goals && world->Configs && !world->Configs->Achievements.empty();
    line->GetSceneObject().SetActive(any);
    if (any) {
      const Achievement* next = goals->NextGoal();
      // With every goal reached, next is null and progress counts as 0. The first comparison
      // always differs, because shownGoal starts empty.
      const ShownGoal shown{next, next ? goals->Progress(*next) : 0, AmountNotation::Current()};
      if (shownGoal != shown) {
        shownGoal = shown;
        line->Text = NextGoalLine(*goals, next, shown.Progress);
      }
    }
  }
  // Progress moves while the player watches, so an open dialog is refreshed every frame.
  if (IsOpen()) Refresh();
}

}  // namespace game
