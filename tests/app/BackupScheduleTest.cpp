#include "app/BackupSchedule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

class BackupScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side in separate folders;
    // remove_all clears what an earlier run with the same id left.
    folder = fs::temp_directory_path() / ("crafter-schedule-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    engine::PlayerStoreResult opened = engine::OpenPlayerStore(folder.string(), clock);
    // A failed assertion here ends SetUp, and the test body is then skipped.
    ASSERT_TRUE(opened.CanStart()) << opened.Message;
    opened.Store->SetInt("wood_Level", 3);
    ASSERT_TRUE(opened.Store->Save());
    // Only the path is kept, as the schedule is given the save by its path.
    store = opened.Store->Path();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : engine::BackupSet(folder.string()).List()) names.push_back(entry.Name);
    return names;
  }
  // Frames of a minute each, the clock moving with them; each frame lasts until a backup it
  // started has ended, so the count does not depend on the disk's speed.
  void Play(engine::FakeClock& time, app::BackupSchedule& schedule, double seconds) {
    for (double played = 0; played < seconds; played += 60) {
      // The save changes as play goes on; a backup is made only of a save that changed.
      if (static_cast<long long>(played / 60) % 30 == 0) Save({{"wood_Level", ++level}});
      time.Advance(60);
      schedule.Advance(60);
      schedule.Finish();
    }
  }

  // Writes values into the save as the game would between two backups.
  void Save(const std::vector<std::pair<std::string, engine::PreferenceStore::Value>>& values) {
    auto opened = engine::SqlitePreferenceStore::Open(store);
    ASSERT_TRUE(opened.Store) << opened.Error;
    for (const auto& [key, value] : values) {
      if (const auto* whole = std::get_if<std::int32_t>(&value)) opened.Store->SetInt(key, *whole);
      else if (const auto* number = std::get_if<float>(&value)) opened.Store->SetFloat(key, *number);
      else opened.Store->SetString(key, std::get<std::string>(value));
    }
    ASSERT_TRUE(opened.Store->Save());
  }

  fs::path folder;
  std::string store;
  int level = 3;
  engine::FakeClock clock{1'800'000'000.0};  // 2027-01-15T08:00:00Z
};

}  // namespace

TEST_F(BackupScheduleTest, BacksUpAtTheStartAndAfterEachHourOfPlay) {
  engine::LogCapture log;
  app::BackupSchedule schedule(folder.string(), store, clock);
  schedule.Start();
  // Stops one minute short of the hour, so only the backup from Start may exist.
  Play(clock, schedule, 59 * 60);
  schedule.Finish();
  EXPECT_EQ(Names(), (std::vector<std::string>{"backup-20270115T080000Z.sqlite"}));
  Play(clock, schedule, 60);
  schedule.Finish();
  EXPECT_EQ(Names(), (std::vector<std::string>{"backup-20270115T090000Z.sqlite", "backup-20270115T080000Z.sqlite"}));
  // A day of play keeps the last eight, and the newest of the day before.
  Play(clock, schedule, 24 * 3600);
  schedule.Finish();
  // One at the start, one after the first hour and 24 in the day that followed.
  EXPECT_EQ(schedule.MadeCount(), 26);
  const std::vector<std::string> kept = Names();
  // The last backup is from 09:00 on the 16th, so the last eight reach back to 02:00, and 23:00 on
  // the 15th is the ninth.
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept.front(), "backup-20270116T090000Z.sqlite");
  EXPECT_EQ(kept[7], "backup-20270116T020000Z.sqlite");
  EXPECT_EQ(kept[8], "backup-20270115T230000Z.sqlite");
  // The final backup pushes only the one from 01:00 out of the last eight, hence one removal.
  EXPECT_TRUE(log.Contains("Backup: the save is backed up as " + (folder / "backups" / kept.front()).string() +
                           "; older backups removed: 1"));
}

TEST_F(BackupScheduleTest, AFailedBackupIsLoggedAndThePlayGoesOn) {
  // A plain file takes the path of the backup folder, so the folder cannot be made.
  std::ofstream(folder / "backups") << "a file where the folder should be";
  engine::LogCapture log;
  app::BackupSchedule schedule(folder.string(), store, clock);
  schedule.Start();
  schedule.Finish();
  EXPECT_EQ(schedule.MadeCount(), 0);
  EXPECT_EQ(schedule.FailedCount(), 1);
  ASSERT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
  // rfind from position 0 tests for a prefix, which leaves the rest of the message open.
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning)[0].rfind("Backup: the save could not be backed up: cannot make the backup folder ", 0), 0u);
}

// Starting and closing the game again and again makes no new restore points of a save that
// only time changed (the shutdown time, the balances and progress automation moved), so the
// eight distinct hourly backups outlive eight restarts in 25 s; a restart after a choice of
// the player's is one restore point of its own, for which the oldest hourly one gives way.
TEST_F(BackupScheduleTest, RestartsKeepTheHourlyBackupsUnlessTheSaveChangedByAChoice) {
  struct Case {
    const char* Note;
    std::vector<std::pair<std::string, engine::PreferenceStore::Value>> Restart;  // what the restarts changed
    bool Varies;  // each restart changes the values again, else they stay as the first left them
    int NewBackups;
  };
  const Case cases[] = {
      {"restarts that only time changed",
       {{"TimeShutdown_DoubleAsString", std::string("1800030000.5")}, {"vimble_Amount", std::string("1234.5")},
        {"wood_Progress", 0.25f}, {"StatisticsSecondsPlayed", std::string("61")}},
       true, 0},
      {"a purchase before the first restart", {{"stick_Level", 1}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Note);
    fs::remove_all(folder / "backups");
    engine::FakeClock time{1'800'000'000.0};
    {
      app::BackupSchedule schedule(folder.string(), store, time);
      schedule.Start();
      Play(time, schedule, 7 * 3600);
      schedule.Finish();
    }
    const std::vector<std::string> hourly = Names();
    ASSERT_EQ(hourly.size(), 8u);
    engine::LogCapture log;
    int made = 0;
    for (int restart = 0; restart < 8; ++restart) {
      auto changed = c.Restart;
      for (auto& [key, value] : changed) {
        if (!c.Varies) break;
        if (auto* whole = std::get_if<std::int32_t>(&value)) *whole += restart;
        if (auto* number = std::get_if<float>(&value)) *number += static_cast<float>(restart);
        if (auto* text = std::get_if<std::string>(&value); text && key != "vimble_Amount") *text += std::to_string(restart);
      }
      ASSERT_NO_FATAL_FAILURE(Save(changed));
      time.Advance(3);
      app::BackupSchedule schedule(folder.string(), store, time);
      schedule.Start();
      schedule.Finish();
      made += schedule.MadeCount();
    }
    const std::vector<std::string> after = Names();
    if (c.NewBackups == 0) {
      EXPECT_EQ(made, 0);
      EXPECT_EQ(after, hourly);
      EXPECT_EQ(log.Count(engine::LogLevel::Information), 8);
    } else {
      EXPECT_EQ(made, 1);
      ASSERT_EQ(after.size(), 8u);
      EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
                std::vector<std::string>(hourly.begin(), hourly.end() - 1))
          << "the newest restart and the seven newest hourly backups";
    }
  }
}
