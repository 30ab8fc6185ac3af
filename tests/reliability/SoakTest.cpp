// Long play: a week of game time on the shipped game with the balance bot on, headless, on
// a data folder, with a save at every hour of game time and a restart (the game left, a new
// engine and scene started on the saved folder) every day. Memory must stay flat after the
// first day, every balance finite, and the log free of error lines.
//
// The frames are a minute of game time each: the simulation still runs in its fixed steps,
// and the bot takes its step in every one of them, so only the per-frame work is spread.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if CRAFTER_SANITIZED_BUILD
// The address sanitizer's runtime keeps its own count of the bytes in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "Figures.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerStore.h"
#include "game/bot/Bot.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"
#include "game/ui/CurrencyText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int Days = 7;
constexpr int FramesPerHour = 60;
constexpr double FrameSeconds = 60;
// How much more memory than at the start of the second day the heap may hold at the start
// or the end of any later day. The first day is the warm-up: its restart builds the rows of
// every generator bought during it at once, which play builds only as tabs are shown.
constexpr long long GrowthBoundBytes = 256 * 1024;

// Bytes the program holds on the heap right now.
long long HeapInUse() {
#if CRAFTER_SANITIZED_BUILD
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// Counts error lines, keeping the first few, without storing every line of a week.
class ErrorCounter final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    if (level != LogLevel::Error) return;
    if (first.size() < 5) first.emplace_back(message);
    ++count;
  }
  int count = 0;
  std::vector<std::string> first;
};

std::string FirstNonFiniteBalance(const game::Game& game) {
  for (const auto& [id, balance] : game.Economy->Account) {
    if (!std::isfinite(balance)) return id + " = " + std::to_string(balance);
  }
  return "";
}

}  // namespace

TEST(SoakTest, AWeekOfPlayWithTheBotKeepsMemoryFlatAndBalancesFinite) {
  const fs::path folder = fs::path(CRAFTER_TEST_OUTPUT_DIR) / ("soak-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const bool terminal = Log::IsTerminalEnabled();
  Log::SetTerminalEnabled(false);
  auto errors = std::make_shared<ErrorCounter>();
  Log::AddSink(errors);

  auto clock = std::make_shared<FakeClock>(1'800'000'000.0);
  std::vector<long long> heapAtDayStart;  // after the start-up and the first frame
  std::vector<long long> heapAtDayEnd;    // after the last hour's save
  int saves = 0;
  double money = 0;
  int owned = 0;
  for (int day = 0; day < Days; ++day) {
    SCOPED_TRACE("day " + std::to_string(day + 1));
    auto opened = OpenPlayerStore(folder.string());
    ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << opened.Message;
    EngineOptions options;
    options.TimeSource = clock;
    options.Preferences = std::move(opened.Store);
    options.ContentDirectory = build::ContentDirectory;
    options.DataDirectory = folder.string();
    auto engine = std::make_unique<Engine>(std::move(options));
    Ref<game::Game> game = game::BuildGameScene(*engine, game::GameSceneOptions{build::ContentDirectory});
    ASSERT_TRUE(game && !game->StartupFailed()) << (game ? game->StartupError() : "no scene");
    game->Bot.Enabled = true;
    engine->RunFrame(0.016);
    heapAtDayStart.push_back(HeapInUse());
    for (int hour = 0; hour < 24; ++hour) {
      for (int frame = 0; frame < FramesPerHour; ++frame) {
        clock->Advance(FrameSeconds);
        engine->RunFrame(FrameSeconds);
      }
      engine->SendPause(true);
      engine->SendPause(false);
      ++saves;
      std::string bad = FirstNonFiniteBalance(*game);
      ASSERT_EQ(bad, "") << "hour " << hour + 1;
    }
    money = game->Economy->Get(game::Economy::MoneyCurrency);
    owned = static_cast<int>(std::count_if(game->GeneratorsList.begin(), game->GeneratorsList.end(),
                                           [](const auto& generator) { return generator->PlayerOwns; }));
    heapAtDayEnd.push_back(HeapInUse());
    engine->Quit();
    engine.reset();
  }
  Log::RemoveSink(errors);
  Log::SetTerminalEnabled(terminal);
  fs::remove_all(folder);

  EXPECT_EQ(errors->count, 0) << (errors->first.empty() ? "" : errors->first.front());
  long long latest = std::max(*std::max_element(heapAtDayStart.begin() + 1, heapAtDayStart.end()),
                              *std::max_element(heapAtDayEnd.begin() + 1, heapAtDayEnd.end()));
  const long long growth = latest - heapAtDayStart[1];
  EXPECT_LE(growth, GrowthBoundBytes) << "memory in use grew after the first day";
  std::string starts;
  for (long long bytes : heapAtDayStart) starts += (starts.empty() ? "" : ", ") + std::to_string(bytes / 1024);
  reliability::ReportFigure("soak", std::to_string(Days) + " days of game time with the bot, " + std::to_string(saves) +
                                        " hourly saves, " + std::to_string(Days - 1) + " restarts; " +
                                        std::to_string(owned) + " generators owned, money " + game::CurrencyText::FormatCurrency(money) +
                                        "; heap at each day's start " + starts + " KiB (most growth after day 1: " +
                                        std::to_string(growth / 1024) + " KiB); " + std::to_string(errors->count) +
                                        " error lines");
}
