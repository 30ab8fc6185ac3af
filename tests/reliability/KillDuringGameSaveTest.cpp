// The kill test on the game itself: a child process plays the shipped game (wood is
// automated by the content; the child sells and buys as it goes) and runs the real save
// chain, the pause notice followed by the store's write, over and over. It is killed with
// SIGKILL at random moments; after each kill the game is started again on the same data
// folder. The store must open as it is and hold exactly the save that was last committed, or
// the one whose commit the kill interrupted, byte for byte, with every key a complete save
// writes; and the game must start on it without an error line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerStore.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/scene/GameScene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int Kills = 250;
// A start of the game takes a few milliseconds, each round of play and save one or more;
// half the kills come at any moment up to this long after the start.
constexpr int LongestDelayMicroseconds = 30000;
// A write of the game's save takes one to a few tens of milliseconds, with the disk's syncs.
constexpr int LongestWriteMicroseconds = 20000;
constexpr double StartUtc = 1'800'000'000.0;

// Waits until the playing process has something to say, or has gone quiet for too long.
bool WaitForReport(int descriptor) {
  pollfd poll{descriptor, POLLIN, 0};
  return ::poll(&poll, 1, 10000) == 1;
}

// A fingerprint of everything a store holds, keys, types and values in order.
std::uint64_t Digest(const PreferenceStore& store) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t index = 0; index < size; ++index) {
      hash ^= bytes[index];
      hash *= 1099511628211ull;
    }
  };
  for (const auto& [key, value] : store.Values()) {
    mix(key.data(), key.size() + 1);
    const std::size_t kind = value.index();
    mix(&kind, sizeof kind);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) mix(integer, sizeof *integer);
    if (const auto* real = std::get_if<float>(&value)) mix(real, sizeof *real);
    if (const auto* text = std::get_if<std::string>(&value)) mix(text->data(), text->size() + 1);
  }
  return hash;
}

// What the playing process tells the test: a save about to be written, and a save written.
struct Report {
  char What;  // 'A' announced, 'C' committed
  std::uint64_t Digest;
};

void Send(int descriptor, char what, std::uint64_t digest) {
  Report report{what, digest};
  if (::write(descriptor, &report, sizeof report) != sizeof report) ::_exit(6);
}

// The playing process. It never returns.
[[noreturn]] void PlayAndSaveForever(const std::string& folder, double utc, int reportTo) {
  Log::SetTerminalEnabled(false);
  auto opened = OpenPlayerStore(folder);
  if (opened.Status != PlayerStoreStatus::Opened) ::_exit(3);
  auto clock = std::make_shared<FakeClock>(utc);
  EngineOptions options;
  options.TimeSource = clock;
  options.Preferences = std::move(opened.Store);
  options.ContentDirectory = build::ContentDirectory;
  Engine engine(std::move(options));
  Ref<game::Game> game = game::BuildGameScene(engine, game::GameSceneOptions{build::ContentDirectory});
  if (!game || game->StartupFailed()) ::_exit(4);
  engine.RunFrame(0.016);
  for (int round = 0;; ++round) {
    clock->Advance(1.0);
    engine.RunFrame(1.0);
    if (round % 5 == 0) game->Economy->SellCurrency("wood");
    if (round % 7 == 0) game->Purchase(round % 2 ? "wood" : game::Economy::MoneyCurrency);
    // Engine::SendPause, taken apart so that the save can be announced before it is written.
    engine.GetScene().SendApplicationPause(true);
    Send(reportTo, 'A', Digest(engine.GetPreferences()));
    if (!engine.GetPreferences().Save()) ::_exit(5);
    Send(reportTo, 'C', Digest(engine.GetPreferences()));
    engine.GetScene().SendApplicationPause(false);
  }
}

// The keys a complete save of this game writes that the store lacks.
std::vector<std::string> MissingKeys(const game::Game& game, const PreferenceStore& store) {
  std::vector<std::string> wanted = {game::Game::ClosedGameTimeKey, "PrestigeLevel"};
  for (const auto& [id, generator] : game.Generators) {
    for (const std::string& key : {game::Game::LevelKey(id), game::Game::ProgressKey(id), game::Game::ManagedKey(id),
                                   game::Managers::ManagerLevelKey(id)})
      wanted.push_back(key);
  }
  for (const auto& [id, currency] : game.Configs->Currencies) {
    wanted.push_back(game::Economy::AmountKey(id));
    wanted.push_back(game::Economy::HasHadKey(id));
  }
  std::vector<std::string> missing;
  for (const std::string& key : wanted) {
    if (!store.HasKey(key)) missing.push_back(key);
  }
  return missing;
}

}  // namespace

TEST(KillDuringGameSaveTest, TheGameRestartsOnTheLastCompleteSaveAfterEveryKill) {
  fs::path folder = fs::path(CRAFTER_TEST_OUTPUT_DIR) / ("kill-during-game-save-" + std::to_string(::getpid()));
  fs::remove_all(folder);

  std::random_device entropy;
  const unsigned seed = entropy();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> anyMoment(0, LongestDelayMicroseconds);
  std::uniform_int_distribution<int> duringWrite(0, LongestWriteMicroseconds);
  SCOPED_TRACE("random seed " + std::to_string(seed));

  std::optional<std::uint64_t> committed;  // the save last reported written
  int survived = 0;
  int interruptedWrites = 0;  // kills between an announced save and its report
  int saves = 0;
  size_t keysInASave = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // Every run starts a little later than the one before, as a player coming back soon
    // would; a long absence would only add offline simulation to every start.
    const double utc = StartUtc + 100.0 * kill;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      PlayAndSaveForever(folder.string(), utc, channel[1]);
    }
    ::close(channel[1]);
    bool writing = false;  // a save was announced and not reported written
    std::uint64_t announced = 0;
    auto take = [&](const Report& report) {
      if (report.What == 'A') {
        writing = true;
        announced = report.Digest;
      } else {
        committed = report.Digest;
        writing = false;
        ++saves;
      }
    };
    if (kill % 2 == 0) {
      // Any moment: during the start, the play, the chain or the write.
      std::this_thread::sleep_for(std::chrono::microseconds(anyMoment(random)));
    } else {
      // Aimed at the write: a moment shortly after a save was announced.
      Report report;
      bool announcedOne = false;
      while (!announcedOne && WaitForReport(channel[0]) && ::read(channel[0], &report, sizeof report) == sizeof report) {
        take(report);
        announcedOne = report.What == 'A';
      }
      std::this_thread::sleep_for(std::chrono::microseconds(duringWrite(random)));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the playing process exited with status "
                                     << WEXITSTATUS(status);
    Report report;
    while (::read(channel[0], &report, sizeof report) == sizeof report) take(report);
    ::close(channel[0]);
    if (writing) ++interruptedWrites;

    LogCapture capture;
    auto opened = OpenPlayerStore(folder.string());
    ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << "kill " << kill << ": " << opened.Message;
    const std::uint64_t held = Digest(*opened.Store);
    if (opened.Store->Values().empty()) {
      ASSERT_FALSE(committed) << "kill " << kill << ": a committed save is gone";
    } else {
      ASSERT_TRUE((committed && held == *committed) || (writing && held == announced))
          << "kill " << kill << ": the store holds neither the last committed save nor the one being written";
      committed = held;
    }

    // The game starts again on what is there.
    EngineOptions options;
    options.TimeSource = std::make_shared<FakeClock>(utc + 1);
    options.Preferences = std::move(opened.Store);
    options.ContentDirectory = build::ContentDirectory;
    Engine engine(std::move(options));
    Ref<game::Game> game = game::BuildGameScene(engine, game::GameSceneOptions{build::ContentDirectory});
    ASSERT_TRUE(game && !game->StartupFailed()) << "kill " << kill << ": " << (game ? game->StartupError() : "");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "kill " << kill;
    if (committed) {
      std::vector<std::string> missing = MissingKeys(*game, engine.GetPreferences());
      ASSERT_TRUE(missing.empty()) << "kill " << kill << ": the save lacks " << missing.front() << " and "
                                   << missing.size() - 1 << " more keys";
      keysInASave = engine.GetPreferences().Values().size();
    }
    ++survived;
  }
  fs::remove_all(folder);

  EXPECT_GT(saves, 0);
  reliability::ReportFigure("kill-during-game-save",
                            std::to_string(survived) + " of " + std::to_string(Kills) +
                                " kills of the playing game survived (" + std::to_string(interruptedWrites) +
                                " while a save was being written); " + std::to_string(saves) + " saves of " +
                                std::to_string(keysInASave) + " keys committed; random seed " + std::to_string(seed));
}
