// What shot and sim leave in a player's data folder: only times that have happened, kept
// files named with the real time, and a failed save said as a failure.
#include "app/GameSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ShotCommand.h"
#include "app/SimCommand.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Game.h"

namespace fs = std::filesystem;

namespace app {
namespace {

// Emptied on each call, since the loops below ask for the same name once per case and a store left
// by one case would change the next.
fs::path Scratch(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("crafter-session-" + std::to_string(::getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

double RealNow() { return engine::SystemClock().UtcSecondsNow(); }

double StoredShutdown(const fs::path& data) {
  auto opened = engine::SqlitePreferenceStore::Open((data / engine::PlayerStoreFileName).string());
  // EXPECT with an early return, because ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(opened.Store) << opened.Error;
  if (!opened.Store) return 0;
  // A store without the stamp gives 0, which then fails the caller's lower bound.
  return std::stod(opened.Store->GetString(game::Game::ClosedGameTimeKey, "0"));
}

// Without startUtc the shot runs on the real clock. The error is copied out on success too,
// replacing what was there.
int Shot(const fs::path& data, const fs::path& folder, std::optional<double> startUtc, int frames, std::string& error) {
  ShotSettings settings;
  settings.DataDirectory = data.string();
  settings.OutPath = (folder / "shot.png").string();
  settings.Frames = frames;
  settings.StartUtc = startUtc;
  ShotResult result = TakeShot(settings);
  error = result.Error;
  return result.Status;
}

// Fails in two places: at the start, or in the closing save that Finish makes. Both give status 1,
// with the matching error.
int Sim(const fs::path& data, double hours, double frameSeconds, std::string& error) {
  SimSettings settings;
  settings.DataDirectory = data.string();
  settings.FrameSeconds = frameSeconds;
  Simulation run(settings);
  if (!run.Started()) {
    error = run.StartError();
    return 1;
  }
  // Five hours in frames of 60 seconds are 18000 / 60 = 300 frames, over long before five real
  // hours pass.
  run.RunUntil(hours * 3600);
  if (run.Finish()) return 0;
  error = run.SaveError();
  return 1;
}

struct RunCase {
  const char* Name;
  std::function<int(const fs::path& data, const fs::path& folder, std::string& error)> Run;
};

// In each run the game's time gets ahead of real time, which is what could put a shutdown in the
// future. The failed-save test picks runs by index, so keep the order.
const RunCase Runs[] = {
    // Two seconds of frames run in far less than two seconds.
    {"shot on the real clock", [](const fs::path& data, const fs::path& folder,
                                  std::string& error) { return Shot(data, folder, std::nullopt, 120, error); }},
    {"shot told to start in a day",
     [](const fs::path& data, const fs::path& folder, std::string& error) {
       // The time is read when the case runs, not when the table is built, so the start is a full
       // day ahead of that moment.
       return Shot(data, folder, RealNow() + 86400, 2, error);
     }},
    {"sim of five hours", [](const fs::path& data, const fs::path&, std::string& error) { return Sim(data, 5, 60, error); }},
};

}  // namespace

TEST(GameSessionOnADataFolder, ShotAndSimNeverStampAShutdownLaterThanRealTime) {
  for (const RunCase& c : Runs) {
    SCOPED_TRACE(c.Name);
    fs::path folder = Scratch("stamp");
    fs::path data = folder / "data";
    engine::LogCapture quiet;
    std::string error;
    ASSERT_EQ(c.Run(data, folder, error), 0) << error;
    // Taken after the run has ended, so no real time stamped during it can be later.
    const double after = RealNow();
    const double stamped = StoredShutdown(data);
    EXPECT_LE(stamped, after);
    // Ten minutes leave room for a slow run and still rule out a missing stamp, which reads as 0.
    EXPECT_GT(stamped, after - 600) << "the stamp is a real time of this run";
  }
}

TEST(GameSessionOnADataFolder, ADamagedSaveIsKeptUnderTheRealTime) {
  fs::path folder = Scratch("damaged");
  fs::path data = folder / "data";
  fs::create_directories(data);
  // The stream is a temporary, closed at the end of this statement, so the damaged file is
  // complete on disk before the shot opens it.
  std::ofstream(data / engine::PlayerStoreFileName) << "not a database at all, and longer than a header would be. "
                                                       "not a database at all, and longer than a header would be.";
  engine::LogCapture quiet;
  // Together with the stamp taken after the shot, this brackets the kept file's name. The stamps
  // are compared as text, so the test relies on their sorting in time order.
  const std::string before = engine::UtcFileStamp(RealNow());
  std::string error;
  // The shot's own clock starts in 2030; the kept file's name must not.
  ASSERT_EQ(Shot(data, folder, 1'900'000'000.0, 1, error), 0) << error;
  const std::string after = engine::UtcFileStamp(RealNow());
  std::string kept;
  for (const auto& entry : fs::directory_iterator(data)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("preferences.sqlite.damaged-", 0) == 0) kept = name.substr(std::string("preferences.sqlite.damaged-").size());
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_GE(kept, before);
  EXPECT_LE(kept, after);
}

// Another program holding the store's write lock makes the closing save fail, as a full
// disk does: the run says so and ends with status 1.
TEST(GameSessionOnADataFolder, ASaveThatFailsEndsShotAndSimWithAnError) {
  for (const RunCase& c : {Runs[1], Runs[2]}) {
    SCOPED_TRACE(c.Name);
    fs::path folder = Scratch("failed-save");
    fs::path data = folder / "data";
    {
      // Made in a block of its own, so that this store is gone before the second connection takes
      // the lock, and the run finds a valid save to load.
      auto made = engine::OpenPlayerStore(data.string());
      ASSERT_TRUE(made.CanStart());
      made.Store->SetInt("wood_Level", 1);
      ASSERT_TRUE(made.Store->Save());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data / engine::PlayerStoreFileName).c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. Other connections
    // can still read, so the run starts normally and fails only when it saves.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture quiet;
    std::string error;
    EXPECT_EQ(c.Run(data, folder, error), 1);
    // Compared from the start only, so the message may go on after SQLite's reason.
    EXPECT_EQ(error.rfind("the game could not be saved: cannot save to " + (data / engine::PlayerStoreFileName).string() +
                              ": database is locked",
                          0),
              0u)
        << error;
    // Releases the lock before the next case, whose Scratch call deletes this folder.
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }
}

}  // namespace app
