#include "game/progression/PlayStatistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/storage/PreferenceStore.h"
#include "game/economy/Economy.h"
#include "game/progression/Prestige.h"
#include "game/support/Krel.h"
#include "game/support/NumberText.h"
#include "game/world/World.h"

namespace game {

namespace {

// A figure that only grows: a missing key reads 0, and text that is no such figure is
// ignored with a warning that names the key.
double ReadAmount(const engine::PreferenceStore& store, const char* key) {
  if (!store.HasKey(key)) return 0;
  const std::string text = store.GetString(key);
  double value = 0;
  if (!NumberText::TryParseStoredDouble(text, value) || !std::isfinite(value) || value < 0) {
    Krel::LogWarning("The stored statistic under ", key, " (", engine::Log::Excerpt(text), ") is unreadable; it starts at 0");
    return 0;
  }
  return value;
}

std::int64_t ReadCount(const engine::PreferenceStore& store, const char* key) {
  if (!store.HasKey(key)) return 0;
  const std::string text = store.GetString(key);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    Krel::LogWarning("The stored statistic under ", key, " (", engine::Log::Excerpt(text), ") is unreadable; it starts at 0");
    return 0;
  }
  return value;
}

// The crafters the player sees as rows: owned generators that get one.
std::int32_t CountCrafters(const game::World& game) {
  std::int32_t crafters = 0;
  for (const std::unique_ptr<Generator>& generator : game.GeneratorsList) {
    if (generator->PlayerOwns && generator->Base.DoSpawnGenerator) ++crafters;
  }
  return crafters;
}

}  // namespace

PlayStatistics::PlayStatistics(engine::Ref<game::World> world) : world(std::move(world)) {}

std::int32_t PlayStatistics::Prestiges() const {
  const game::World* game = world.Get();
  return game && game->Prestige ? game->Prestige->PrestigeLevel : 0;
}

void PlayStatistics::Awake() {
  game::World* game = world.Get();
  if (!game) return;
  Load(game->Store());
  purchaseCount = game->PurchaseMade.Connect([this] { ++purchases; });
}

void PlayStatistics::Load(const engine::PreferenceStore& store) {
  secondsPlayed = ReadAmount(store, SecondsPlayedKey);
  moneyEarned = ReadAmount(store, MoneyEarnedKey);
  purchases = ReadCount(store, PurchasesKey);
  bestRate = ReadAmount(store, BestRateKey);
  // The best rate read may be below the present income, which the next frame takes in again.
  rateEconomy.Reset();
  minuteSeconds = std::min(ReadAmount(store, MinuteSecondsKey), ProgressHistory::SecondsPerSample);
  history.Clear();
  if (store.HasKey(HistoryKey)) {
    std::string problem;
    if (std::optional<ProgressHistory> stored = ProgressHistory::Decode(store.GetString(HistoryKey), problem)) {
      history = std::move(*stored);
    } else {
      Krel::LogWarning("The stored progress graph under ", HistoryKey, " is ignored: ", problem);
    }
  }
}

void PlayStatistics::SavePlayerData(engine::PreferenceStore& store) const {
  store.SetString(SecondsPlayedKey, NumberText::RoundTrip(secondsPlayed));
  store.SetString(MoneyEarnedKey, NumberText::RoundTrip(moneyEarned));
  store.SetString(PurchasesKey, std::to_string(purchases));
  store.SetString(BestRateKey, NumberText::RoundTrip(bestRate));
  store.SetString(MinuteSecondsKey, NumberText::RoundTrip(minuteSeconds));
  store.SetString(HistoryKey, history.Encode());
}

void PlayStatistics::LateUpdate() {
  game::World* game = world.Get();
  const WorldHost* host = game ? game->Host() : nullptr;
  if (!host || host->StartupFailed()) return;
  const double now = game->Clock().MonotonicSeconds();
  const double last = lastMonotonic;
  lastMonotonic = now;
  // The first frame only starts the clock, as the game's own first frame does.
  Advance(*game, last < 0 ? 0 : std::min(now - last, static_cast<double>(game::World::MaximumSimulatedSpan)));
}

void PlayStatistics::OnApplicationPause(bool pause) {
  // The time in the background is away, not played: the clock starts again on the return.
  if (pause) lastMonotonic = -1;
}

void PlayStatistics::Advance(game::World& game, double seconds) {
  if (!(seconds > 0)) seconds = 0;
  secondsPlayed += seconds;
  if (Economy* economy = game.Economy.Get()) {
    const double received = economy->MoneyReceived();
    moneyEarned += std::max(received - moneyReceivedSeen, 0.0);
    moneyReceivedSeen = received;
    if (rateEconomy.Get() != economy || rateVersion != economy->RatesVersion()) {
      bestRate = std::max(bestRate, economy->IncomePerSecond());
      rateEconomy = economy;
      rateVersion = economy->RatesVersion();
    }
  }
  minuteSeconds += seconds;
  if (minuteSeconds < ProgressHistory::SecondsPerSample) return;
  // A frame as long as the longest span adds its minutes at once, never more than the ring holds.
  const double minutes = std::floor(minuteSeconds / ProgressHistory::SecondsPerSample);
  minuteSeconds -= minutes * ProgressHistory::SecondsPerSample;
  const auto samples = static_cast<std::size_t>(std::min(minutes, static_cast<double>(ProgressHistory::Capacity)));
  for (std::size_t i = 0; i < samples; ++i) TakeSample(game);
  Sampled.Emit();
}

void PlayStatistics::TakeSample(const game::World& game) {
  const double money = game.Economy ? game.Economy->Get(Economy::MoneyCurrency) : 0;
  history.Add({std::isfinite(money) && money > 0 ? money : 0, CountCrafters(game)});
}

}  // namespace game
