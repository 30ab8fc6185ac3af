// PlayStatistics: what the player has done so far, kept across restarts and prestiges: the
// time played, the money earned in total, the purchases, the best income rate and the money
// and crafters of every minute of the last day of play (a ProgressHistory). Only the time
// the game runs counts as played; the time away is not, though what it made counts as earned.
//
// It reads the game after each frame's step and is written by the game's save chain, so an
// autosave keeps it with the rest. It knows nothing of the screen: a panel that shows it
// listens to Sampled.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/progression/ProgressHistory.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class Economy;
class World;

class PlayStatistics : public engine::Component {
 public:
  // The world whose play is counted, handed in by the scene; without one (the figures
  // tested on their own) they are only read, written and advanced by hand.
  explicit PlayStatistics(engine::Ref<game::World> world = {});

  static constexpr const char* SecondsPlayedKey = "StatisticsSecondsPlayed";
  static constexpr const char* MoneyEarnedKey = "StatisticsMoneyEarned";
  static constexpr const char* PurchasesKey = "StatisticsPurchases";
  static constexpr const char* BestRateKey = "StatisticsBestRate";
  static constexpr const char* HistoryKey = "StatisticsHistory";
  // The seconds of the minute under way, so a restart does not lose them.
  static constexpr const char* MinuteSecondsKey = "StatisticsMinuteSeconds";

  // A sample was added to the history (once a minute of play).
  engine::Signal<PlayStatistics> Sampled;

  double SecondsPlayed() const { return secondsPlayed; }
  double MoneyEarned() const { return moneyEarned; }
  std::int64_t Purchases() const { return purchases; }
  // The highest income per second seen, at sale value (see Economy::IncomePerSecond).
  double BestRate() const { return bestRate; }
  // The prestiges made, which the prestige level counts.
  std::int32_t Prestiges() const;
  const ProgressHistory& History() const { return history; }

  // Reads every figure from the store; a missing one starts at 0, a damaged one is ignored
  // with one warning.
  void Load(const engine::PreferenceStore& store);
  void SavePlayerData(engine::PreferenceStore& store) const;

  // Counts a span of play: the time, the money and the best rate the game shows now, and a
  // sample for every whole minute completed. A negative or not-a-number span counts as 0.
  void Advance(game::World& world, double seconds);

  void Awake() override;
  void LateUpdate() override;
  void OnApplicationPause(bool pause) override;

 private:
  void TakeSample(const game::World& world);

  engine::Ref<game::World> world;
  double secondsPlayed = 0;
  double moneyEarned = 0;
  std::int64_t purchases = 0;
  double bestRate = 0;
  double minuteSeconds = 0;
  ProgressHistory history;

  // What the economy had received when last read; its count starts at 0 with each run.
  double moneyReceivedSeen = 0;
  // The economy and its rates version when the best rate last took in the income: the
  // income only changes with the rates, and summing it in every frame cost a tenth of a
  // balance run.
  engine::Ref<Economy> rateEconomy;
  std::uint64_t rateVersion = 0;
  // The clock's reading at the last frame, or below 0 before the first and after a pause.
  double lastMonotonic = -1;
  engine::Connection purchaseCount;
};

}  // namespace game
