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

namespace fs = std::filesystem;

namespace {

class BackupScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("crafter-schedule-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    engine::PlayerStoreResult opened = engine::OpenPlayerStore(folder.string(), clock);
    ASSERT_TRUE(opened.CanStart()) << opened.Message;
    opened.Store->SetInt("wood_Level", 3);
    ASSERT_TRUE(opened.Store->Save());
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
      time.Advance(60);
      schedule.Advance(60);
      schedule.Finish();
    }
  }

  fs::path folder;
  std::string store;
  engine::FakeClock clock{1'800'000'000.0};  // 2027-01-15T08:00:00Z
};

}  // namespace

TEST_F(BackupScheduleTest, BacksUpAtTheStartAndAfterEachHourOfPlay) {
  engine::LogCapture log;
  app::BackupSchedule schedule(folder.string(), store, clock);
  schedule.Start();
  Play(clock, schedule, 59 * 60);
  schedule.Finish();
  EXPECT_EQ(Names(), (std::vector<std::string>{"backup-20270115T080000Z.sqlite"}));
  Play(clock, schedule, 60);
  schedule.Finish();
  EXPECT_EQ(Names(), (std::vector<std::string>{"backup-20270115T090000Z.sqlite", "backup-20270115T080000Z.sqlite"}));
  // A day of play keeps the last eight, and the newest of the day before.
  Play(clock, schedule, 24 * 3600);
  schedule.Finish();
  EXPECT_EQ(schedule.MadeCount(), 26);
  const std::vector<std::string> kept = Names();
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept.front(), "backup-20270116T090000Z.sqlite");
  EXPECT_EQ(kept[7], "backup-20270116T020000Z.sqlite");
  EXPECT_EQ(kept[8], "backup-20270115T230000Z.sqlite");
  EXPECT_TRUE(log.Contains("Backup: the save is backed up as " + (folder / "backups" / kept.front()).string() +
                           "; older backups removed: 1"));
}

TEST_F(BackupScheduleTest, AFailedBackupIsLoggedAndThePlayGoesOn) {
  std::ofstream(folder / "backups") << "a file where the folder should be";
  engine::LogCapture log;
  app::BackupSchedule schedule(folder.string(), store, clock);
  schedule.Start();
  schedule.Finish();
  EXPECT_EQ(schedule.MadeCount(), 0);
  EXPECT_EQ(schedule.FailedCount(), 1);
  ASSERT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning)[0].rfind("Backup: the save could not be backed up: cannot make the backup folder ", 0), 0u);
}
