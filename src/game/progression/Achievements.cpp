/*
 * Restores goal flags and a running sales total from the store, then compares live game counts
 * with each goal's amount and pays out the ones that are met. Initialize has to run before the
 * first Update or SavePlayerData: with the reached set still empty, met goals would pay again and
 * stored flags would be overwritten with 0. After that, Update drives Check, which measures a goal
 * through Progress and hands a met one to Reach. The sales total grows through the economy's Sold
 * signal, while the other counts are read from the world on demand.
 */
#include "game/progression/Achievements.h"

#include <cmath>
#include <utility>

#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/AmountNotation.h"
#include "game/support/Krel.h"
#include "game/support/NumberText.h"
#include "game/world/World.h"
#include "game/support/Texts.h"

namespace game {

namespace {

constexpr double SecondsPerDay = 86400;

std::string Count(double amount) { return AmountNotation::Format(amount); }

}  // namespace

Achievements::Achievements(engine::Ref<game::World> world) : world(std::move(world)) {}

const Configurations* Achievements::SheetConfigs() const {
  const game::World* owner = world.Get();
  return owner ? owner->Configs.Get() : nullptr;
}

// Progress uses a goal's target id to find a generator; here the same id is looked up among the
// currencies for its display name. Without a sheet or a match, the raw id stands in, so Describe
// still has a name to show.
std::string Achievements::CrafterName(const std::string& id) const {
  const Configurations* configs = SheetConfigs();
  if (!configs) return id;
  auto found = configs->Currencies.find(id);
  return found == configs->Currencies.end() ? id : found->second->DisplayName;
}

void Achievements::Initialize() {
  reached.clear();
  soldTotal = 0;
  const game::World* owner = world.Get();
  if (!owner) return;
  const engine::PreferenceStore& store = owner->Store();
  if (const Configurations* configs = SheetConfigs()) {
    for (const Achievement& goal : configs->Achievements) {
      const std::int32_t stored = store.GetInt(ReachedKey(goal.Id), 0);
      if (stored != 0 && stored != 1) {
        Krel::LogWarning("The stored goal under ", ReachedKey(goal.Id), " (", stored, ") is neither 0 nor 1; it counts as not reached");
        continue;
      }
      if (stored == 1) reached.insert(goal.Id);
    }
  }
  const std::string text = store.GetString(SoldTotalKey, "");
  // Text such as "-5" parses and has already been written into soldTotal by the time the range
  // test rejects it, hence the reset to 0 below.
  if (!text.empty() && (!NumberText::TryParseStoredDouble(text, soldTotal) || !std::isfinite(soldTotal) || soldTotal < 0)) {
    Krel::LogWarning("The stored amount under ", SoldTotalKey, " (\"", engine::Log::Excerpt(text), "\") is not an amount; it counts as 0");
    soldTotal = 0;
  }
  game::World* game = world.Get();
  if (game && game->Economy) {
    sales = game->Economy->Sold.Connect([this](const Sale& sale) {
      // One infinite or not-a-number sale would spoil the sum for good, and the next load would
      // reject it and start from 0.
      if (sale.Value > 0 && std::isfinite(sale.Value)) soldTotal += sale.Value;
    });
  }
}

void Achievements::SavePlayerData() {
  const game::World* owner = world.Get();
  if (!owner) return;
  engine::PreferenceStore& store = owner->Store();
  if (const Configurations* configs = SheetConfigs()) {
    // Open goals are written as 0 too, and keys of goals that are not in the sheet are left
    // untouched.
    for (const Achievement& goal : configs->Achievements) store.SetInt(ReachedKey(goal.Id), IsReached(goal.Id) ? 1 : 0);
  }
  store.SetString(SoldTotalKey, NumberText::RoundTrip(soldTotal));
}

double Achievements::Progress(const Achievement& goal) const {
  const game::World* game = world.Get();
  if (!game) return 0;
  using Condition = Achievement::Condition;
  switch (goal.What) {
    case Condition::Own:
    // Both kinds are measured by the generator's level, so a stage goal's amount is also a level;
    // an unknown target counts as level 0.
    case Condition::Stage: {
      const Generator* generator = game->FindGenerator(goal.Target).Get();
      return generator ? generator->CurrentLevel() : 0;
    }
    case Condition::Earn:
      return game->Statistics ? game->Statistics->MoneyEarned() : 0;
    case Condition::Sell:
      return soldTotal;
    case Condition::Managers: {
      double hired = 0;
      if (game->Managers) {
        // Adds up the levels rather than the entries: two managers with counts 2 and 3 give 5.
        for (const auto& [id, count] : game->Managers->GetManagerLevels()) hired += count;
      }
      return hired;
    }
    case Condition::Prestige:
      return game->Prestige ? game->Prestige->PrestigeLevel : 0;
    case Condition::Automate: {
      double automated = 0;
      for (const auto& generator : game->GeneratorsList) {
        // The money allowance and the starting crafters run by themselves from the start;
        // only a crafter the player automated counts.
        if (generator->PlayerOwns && generator->Managed && !generator->Base.AutoManaged) ++automated;
      }
      return automated;
    }
    case Condition::Days:
      // Fractions are kept: 129600 seconds are 1.5 days, so a goal of 2 days is met at 172800
      // seconds.
      return game->Statistics ? game->Statistics->SecondsPlayed() / SecondsPerDay : 0;
  }
  return 0;
}

const Achievement* Achievements::NextGoal() const {
  const Configurations* configs = SheetConfigs();
  if (!configs) return nullptr;
  const Achievement* nearest = nullptr;
  // Starts below zero so that a goal with no progress at all can still be chosen.
  double nearestShare = -1;
  for (const Achievement& goal : configs->Achievements) {
    if (IsReached(goal.Id)) continue;
    const double share = Progress(goal) / goal.Amount;
    // The first of equals in sheet order, so the line does not flicker between them.
    if (share > nearestShare) {
      nearest = &goal;
      nearestShare = share;
    }
  }
  return nearest;
}

std::string Achievements::Describe(const Achievement& goal) const {
  using Condition = Achievement::Condition;
  switch (goal.What) {
    case Condition::Own:
      return TextOf("goals.own", {{"name", CrafterName(goal.Target)}, {"level", Count(goal.Amount)}});
    case Condition::Stage:
      // FIXME: in the player's language once the goals' list makes room for longer words.
      return "Reach the level-" + Count(goal.Amount) + " stage of " + CrafterName(goal.Target);
    case Condition::Earn:
      return TextOf("goals.earn", {{"amount", Count(goal.Amount)}});
    case Condition::Sell:
      return TextOf("goals.sell", {{"amount", Count(goal.Amount)}});
    case Condition::Managers:
      // The cast drops any fraction for choosing the plural form; the number shown comes from
      // Count.
      return PluralOf("goals.managers", static_cast<std::uint64_t>(goal.Amount), {{"count", Count(goal.Amount)}});
    case Condition::Prestige:
      return PluralOf("goals.prestige", static_cast<std::uint64_t>(goal.Amount), {{"count", Count(goal.Amount)}});
    case Condition::Automate:
      return PluralOf("goals.automate", static_cast<std::uint64_t>(goal.Amount), {{"count", Count(goal.Amount)}});
    case Condition::Days:
      return PluralOf("goals.days", static_cast<std::uint64_t>(goal.Amount), {{"count", Count(goal.Amount)}});
  }
  return goal.Name;
}

void Achievements::Reach(const Achievement& goal) {
  // Recorded before the signal goes out, so a listener that asks IsReached or ReachedCount already
  // finds this goal included.
  reached.insert(goal.Id);
  game::World* game = world.Get();
  if (game && game->Shop) game->Shop->AddToBalance(goal.Reward);
  Unlocked.Emit(goal);
}

void Achievements::Check() {
  const Configurations* configs = SheetConfigs();
  if (!configs) return;
  // Every frame, so which goals are still open is kept by their place in the sheet rather
  // than asked of the set by name.
  const std::vector<Achievement>& goals = configs->Achievements;
  // The open flags are rebuilt when the sheet's list has moved or changed length, or when the
  // number of reached goals differs from the one last noted here.
  if (openFor != goals.data() || open.size() != goals.size() || openReached != reached.size()) {
    open.assign(goals.size(), 0);
    for (std::size_t i = 0; i < goals.size(); ++i) open[i] = IsReached(goals[i].Id) ? 0 : 1;
    openFor = goals.data();
    openReached = reached.size();
  }
  for (std::size_t i = 0; i < goals.size(); ++i) {
    if (open[i] && Progress(goals[i]) >= goals[i].Amount) {
      open[i] = 0;
      Reach(goals[i]);
      // Takes in the goal just added, so that reaching it does not force a rebuild on the next
      // frame.
      openReached = reached.size();
    }
  }
}

void Achievements::Update() {
  const game::World* game = world.Get();
  // Goals are compared with current counts, not with events, so one met outside steady play is
  // reached on the next steady frame if its count still suffices.
  if (!game || !game->InSteadyPlay()) return;
  Check();
}

}  // namespace game
