/*
 * Checks that backups are whole, correctly named copies of the store, that the retention rule
 * keeps the right ones, and that foreign files in the backup folder survive. The tests pass the
 * time into BackUp themselves, so days and weeks go by without waiting. They alter the store
 * between copies, then read the result through List, Find or a read-only opening of the copy. The
 * last test makes its copy on a worker thread and has to wait for it before collecting the
 * outcome.
 */
#include "engine/storage/BackupSet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr double Hour = 3600;
constexpr double Day = 86400;
// 2027-01-15T08:00:00Z
constexpr double Start = 1'800'000'000.0;

// Gives a test its own folder with a saved store in it: level 12, and an amount held as text whose
// digits must all come back from a copy.
class BackupSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of one another's folders.
    folder = fs::temp_directory_path() /
             ("crafter-backups-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since SetUp counts on
    // starting empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = (folder / "preferences.sqlite").string();
    auto opened = SqlitePreferenceStore::Open(store);
    ASSERT_TRUE(opened.Store) << opened.Error;
    opened.Store->SetInt("wood_Level", 12);
    opened.Store->SetString("vimble_Amount", "0.30000000000000004");
    ASSERT_TRUE(opened.Store->Save());
  }
  void TearDown() override { fs::remove_all(folder); }

  // The store as the next stretch of play leaves it: the rule keeps copies that differ.
  void Change(int level) {
    // Opens the store just for this change and lets it go on return, so what the next copy sees
    // has been saved to the file.
    auto opened = SqlitePreferenceStore::Open(store);
    ASSERT_TRUE(opened.Store) << opened.Error;
    opened.Store->SetInt("wood_Level", level);
    ASSERT_TRUE(opened.Store->Save());
  }

  // Keeps the order of List, which is newest first.
  std::vector<std::string> Names(const BackupSet& set) const {
    std::vector<std::string> names;
    for (const auto& entry : set.List()) names.push_back(entry.Name);
    return names;
  }

  fs::path folder;
  std::string store;
};

}  // namespace

TEST(BackupSetNames, OnlyTheSetsOwnNamesAreBackups) {
  struct Case {
    const char* Name;
    bool IsBackup;
  };
  const Case cases[] = {
      {"backup-20270115T080000Z.sqlite", true},
      {"backup-20270115T080000Z-2.sqlite", true},
      {"backup-20270115T080000Z-17.sqlite", true},
      {"backup-20270115T080000Z-1.sqlite", false},   // the first copy has no number
      {"backup-20270115T080000Z-02.sqlite", false},  // nor a padded one
      {"backup-20270115T080000Z-.sqlite", false},
      {"backup-20270231T080000Z.sqlite", false},  // no such day
      {"backup-20270115T250000Z.sqlite", false},
      {"backup-20270115T080000.sqlite", false},
      {"backup-20270115T080000Z.sqlite-journal", false},
      {".incomplete-backup-20270115T080000Z.sqlite", false},
      {"../backup-20270115T080000Z.sqlite", false},
      {"backups/backup-20270115T080000Z.sqlite", false},
      {"backup-2027011xT080000Z.sqlite", false},
      {"preferences.sqlite", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupSet::IsBackupName(c.Name), c.IsBackup) << c.Name;
  EXPECT_EQ(BackupSet::NameFor(Start), "backup-20270115T080000Z.sqlite");
  // The fraction of a second is dropped, so Start + 0.75 still gives 08:00:00, and the second
  // argument becomes the number at the end.
  EXPECT_EQ(BackupSet::NameFor(Start + 0.75, 3), "backup-20270115T080000Z-3.sqlite");
}

TEST_F(BackupSetTest, ACopyIsTheWholeStoreUnderItsUtcName) {
  BackupSet set(folder.string());
  BackupSet::Made made = set.BackUp(store, Start + 0.4);
  ASSERT_TRUE(made.Ok) << made.Error;
  EXPECT_EQ(made.Copy.Name, "backup-20270115T080000Z.sqlite");
  EXPECT_EQ(fs::path(made.Copy.Path), folder / "backups" / made.Copy.Name);
  auto copy = SqlitePreferenceStore::Open(made.Copy.Path, SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(copy.Store) << copy.Error;
  EXPECT_EQ(copy.Store->GetInt("wood_Level"), 12);
  EXPECT_EQ(copy.Store->GetString("vimble_Amount"), "0.30000000000000004");
  EXPECT_EQ(copy.Store->StoredSchemaVersion(), SqlitePreferenceStore::SchemaVersion);
  // A read-only copy takes no save.
  LogCapture quiet;
  copy.Store->SetInt("wood_Level", 13);
  EXPECT_FALSE(copy.Store->Save());

  // A second copy in the same second gets the next number and lists first.
  Change(14);
  // Start + 0.9 falls in the same second as Start + 0.4, so the plain name is already taken and
  // this copy has to become number 2.
  BackupSet::Made second = set.BackUp(store, Start + 0.9);
  ASSERT_TRUE(second.Ok) << second.Error;
  EXPECT_EQ(Names(set), (std::vector<std::string>{"backup-20270115T080000Z-2.sqlite", "backup-20270115T080000Z.sqlite"}));
  EXPECT_EQ(set.Find("backup-20270115T080000Z-2.sqlite")->Sequence, 2);
  // Seen from the backup folder this path leads to the store, which exists, so it is refused for
  // the form of the name and not for want of a file.
  EXPECT_FALSE(set.Find("../preferences.sqlite"));
  EXPECT_FALSE(set.Find("backup-20270115T080000Z-3.sqlite"));
}

// The retention rule, with the clock of a player who plays around the clock for twelve days
// and one who comes back after a fortnight away.
TEST_F(BackupSetTest, KeepsTheLastEightAndTheNewestOfEachOfTheLastSevenDays) {
  BackupSet set(folder.string());
  FakeClock clock(Start);
  const double end = Start + 12 * Day;
  // Both ends count, so this makes 12 * 24 + 1 = 289 hourly copies. The level is the hour's
  // number, which makes each copy differ from the one before.
  for (double now = Start; now <= end; now += Hour) {
    clock.SetUtcSeconds(now);
    Change(static_cast<int>((now - Start) / Hour));
    BackupSet::Made made = set.BackUp(store, clock.UtcSecondsNow());
    ASSERT_TRUE(made.Ok) << made.Error;
  }
  std::vector<BackupSet::Entry> entries = set.List();
  // Today's newest is among the last eight, so the six days before add one each.
  ASSERT_EQ(entries.size(), 8u + 6u);
  // The run ends at 08:00, so the last eight copies are those of 08:00 back to 01:00, all of the
  // final day. The midnight copy is the ninth and is dropped.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entries[i].UtcSeconds, end - i * Hour) << i;
  for (int day = 1; day <= 6; ++day) {
    // Rounding down gives midnight of the final day, 27 January. For day 1 that less one day plus
    // 23 hours is 26 January 23:00, the last copy of that day, found at index 8; day 6 gives 21
    // January 23:00 at index 13.
    const double newestOfDay = std::floor(end / Day) * Day - day * Day + 23 * Hour;
    EXPECT_EQ(entries[7 + day].UtcSeconds, newestOfDay) << "day " << day;
  }

  // A fortnight later only the last eight are left: no day of the past week has one.
  Change(1000);
  ASSERT_TRUE(set.BackUp(store, end + 14 * Day).Ok);
  entries = set.List();
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].UtcSeconds, end + 14 * Day);
  // The new copy takes index 0 and the seven before it follow from index 1, so index 7 is end - 6
  // hours, the 02:00 copy.
  EXPECT_EQ(entries[7].UtcSeconds, end - 6 * Hour);
}

TEST(BackupSetRule, KeptByRule) {
  // Midnight of Start's day. The cases are built from it because the rule counts by UTC day and
  // not by spans of 24 hours from now.
  const double today = std::floor(Start / Day) * Day;
  struct Case {
    const char* What;
    std::vector<double> NewestFirst;
    std::vector<bool> Kept;
  };
  const Case cases[] = {
      {"fewer than eight", {today + 3 * Hour, today + 2 * Hour}, {true, true}},
      {"two a day for a week and one the day before: the last eight and the newest of each day in the week",
       {today + 2, today + 1, today - Day + 2, today - Day + 1, today - 2 * Day + 2, today - 2 * Day + 1,
        today - 3 * Day + 2, today - 3 * Day + 1, today - 4 * Day + 2, today - 4 * Day + 1, today - 5 * Day + 2,
        today - 5 * Day + 1, today - 6 * Day + 2, today - 6 * Day + 1, today - 7 * Day + 2},
       {true, true, true, true, true, true, true, true, true, false, true, false, true, false, false}},
      {"a copy from after today (a clock put back) stays only among the newest",
       {today + 3 * Day, today + 2 * Day, today + Day, today + 10, today + 9, today + 8, today + 7, today + 6, today + 5,
        today - Day},
       {true, true, true, true, true, true, true, true, false, true}},
  };
  // In the second case indexes 0 to 7 fill the last eight and reach back three days. Indexes 8, 10
  // and 12 are the newest of the days four, five and six back, and index 14 lies seven days back,
  // outside the week. In the third case the three future copies use up places among the eight,
  // today + 5 is not the newest of today, and yesterday's copy stays as the newest of its day.
  for (const Case& c : cases) EXPECT_EQ(BackupSet::KeptByRule(c.NewestFirst, Start), c.Kept) << c.What;
}

TEST_F(BackupSetTest, FilesThatAreNotItsOwnAreLeftAloneAndAKilledCopyIsNeverListed) {
  BackupSet set(folder.string());
  fs::create_directories(folder / "backups");
  // What a backup killed halfway leaves, and a player's own files.
  const fs::path incomplete = folder / "backups" / ".incomplete-backup-20270101T000000Z.sqlite";
  std::ofstream(incomplete) << "half a database";
  std::ofstream(folder / "backups" / "notes.txt") << "mine";
  // The name alone would pass as a backup, so List has to look at the kind of entry too.
  fs::create_directories(folder / "backups" / "backup-20200101T000000Z.sqlite");  // a folder, not a copy
  EXPECT_TRUE(set.List().empty());
  for (int i = 0; i < 12; ++i) {
    Change(i);
    ASSERT_TRUE(set.BackUp(store, Start + i * Hour).Ok);
  }
  // The copies run from 08:00 to 19:00 of one day, so those from 12:00 on remain.
  EXPECT_EQ(set.List().size(), 8u) << "twelve copies of one day keep the last eight";
  // The unfinished copy was there when List came back empty above, so it is BackUp that clears it
  // away.
  EXPECT_FALSE(fs::exists(incomplete));
  EXPECT_TRUE(fs::exists(folder / "backups" / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(folder / "backups" / "backup-20200101T000000Z.sqlite"));
}

TEST_F(BackupSetTest, TheSpareOutlivesTheCopyThatWouldPushItOut) {
  BackupSet set(folder.string());
  for (int i = 0; i < 8; ++i) {
    Change(i);
    ASSERT_TRUE(set.BackUp(store, Start + i * Hour).Ok);
  }
  const std::string oldest = set.List().back().Name;
  Change(8);
  // This is the ninth copy of the day, so the rule would now drop the oldest. The third argument
  // exempts it for this one call.
  ASSERT_TRUE(set.BackUp(store, Start + 8 * Hour, oldest).Ok);
  EXPECT_TRUE(set.Find(oldest)) << "the backup about to be restored";
  Change(9);
  // No spare is named this time, and the oldest copy is beyond the last eight and not the newest
  // of its day.
  ASSERT_TRUE(set.BackUp(store, Start + 9 * Hour).Ok);
  EXPECT_FALSE(set.Find(oldest)) << "the next copy applies the rule to it again";
}

TEST_F(BackupSetTest, AFolderThatCannotTakeTheCopyIsNamed) {
  std::ofstream(folder / "backups") << "a file where the folder should be";
  BackupSet set(folder.string());
  BackupSet::Made made = set.BackUp(store, Start);
  EXPECT_FALSE(made.Ok);
  // A position of 0 from rfind means the message starts with this text. The reason after the colon
  // is left unchecked.
  EXPECT_EQ(made.Error.rfind("cannot make the backup folder " + (folder / "backups").string() + ": ", 0), 0u) << made.Error;

  fs::remove(folder / "backups");
  // The folder can be made now, so this failure comes from the missing store, and the message has
  // to name that file.
  BackupSet::Made missing = set.BackUp((folder / "nothing.sqlite").string(), Start);
  EXPECT_FALSE(missing.Ok);
  EXPECT_NE(missing.Error.find("nothing.sqlite"), std::string::npos) << missing.Error;
  EXPECT_TRUE(set.List().empty());
  EXPECT_FALSE(fs::exists(folder / "nothing.sqlite")) << "a backup never creates the store it copies";
}

// The worker thread's copy is the store as it was when it ran, whatever the game saves
// meanwhile; one runs at a time and its outcome is collected once.
TEST_F(BackupSetTest, ABackgroundCopyRunsBesideSavesAndIsCollectedOnce) {
  auto opened = SqlitePreferenceStore::Open(store);
  ASSERT_TRUE(opened.Store) << opened.Error;
  BackupSet set(folder.string());
  EXPECT_FALSE(set.CollectBackground());
  ASSERT_TRUE(set.BackUpInBackground(store, Start));
  // Nothing waits between the two calls, so the refusal has to hold whether the worker is still
  // copying or has already finished.
  EXPECT_FALSE(set.BackUpInBackground(store, Start + 1)) << "one at a time";
  // These 27 saves go through a connection that stays open while the worker reads the same file,
  // and not one of them may fail because of it.
  for (int level = 13; level < 40; ++level) {
    opened.Store->SetInt("wood_Level", level);
    ASSERT_TRUE(opened.Store->Save());
  }
  // Without this wait CollectBackground might find the copy unfinished and return nothing.
  set.WaitForBackground();
  std::optional<BackupSet::Made> made = set.CollectBackground();
  ASSERT_TRUE(made);
  ASSERT_TRUE(made->Ok) << made->Error;
  EXPECT_FALSE(set.CollectBackground());
  auto copy = SqlitePreferenceStore::Open(made->Copy.Path, SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(copy.Store) << copy.Error;
  const int level = copy.Store->GetInt("wood_Level");
  // The worker may have run before the first save, giving 12, or after the last, giving 39. Either
  // is right as long as the copy is one whole state of the store.
  EXPECT_TRUE(level >= 12 && level < 40) << level;
  EXPECT_EQ(copy.Store->GetString("vimble_Amount"), "0.30000000000000004");
}

}  // namespace engine
