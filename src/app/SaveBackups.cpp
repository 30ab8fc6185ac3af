/*
 * Lists the backups of a data folder and puts one of them back as the current save. Both commands
 * report failure on stderr and return 1, or 0 on success. A restore goes in a fixed order: find
 * the backup, check its contents, open the current store, back that up, and then replace its
 * contents. Every check that can refuse comes before the replacement, so a refused restore does
 * not replace the current save.
 */
#include "app/SaveCommand.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/SaveTransfer.h"
#include "engine/base/Clock.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/core/SavedGameSummary.h"
#include "game/support/AmountNotation.h"

namespace app {

namespace {

// Rounds down to whole seconds, also for times before 1970. The text is 19 characters long for a
// four-digit year.
std::string UtcText(double utcSeconds) {
  std::time_t seconds = static_cast<std::time_t>(std::floor(utcSeconds));
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Text longer than the column is kept whole, so a long name pushes its row to the right and is not
// cut.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Works on the open store it is given, so the listing can describe a backup and a restore the live
// save with the same wording.
std::string DescribeSave(const engine::PreferenceStore& store) {
  const game::SavedGameSummary summary = game::SavedGameSummary::Read(store.Values());
  return "money " + game::AmountNotation::Format(summary.Money, game::Notation::Letters) + ", " +
         std::to_string(summary.GeneratorsOwned) + (summary.GeneratorsOwned == 1 ? " generator" : " generators") +
         " owned, prestige level " +
         std::to_string(summary.PrestigeLevel);
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "crafter: %s\n", message.c_str());
  return 1;
}

}  // namespace

int ListBackups(const std::string& dataDirectory) {
  engine::BackupSet backups(dataDirectory);
  std::string error;
  const std::vector<engine::BackupSet::Entry> entries = backups.List(error);
  // Must come before the test for an empty list, or a folder that could not be read would be
  // reported as having no backups.
  if (!error.empty()) return Fail(error);
  if (entries.empty()) {
    std::printf("No backups in %s yet; the game makes one at every start and every hour of play.\n",
                backups.Folder().c_str());
    return 0;
  }
  std::printf("Backups in %s, newest first:\n", backups.Folder().c_str());
  // The time column holds 19 characters of text and a gap of 4.
  constexpr std::size_t NameWidth = 36, TimeWidth = 23;
  std::printf("%s%s%s\n", Pad("NAME", NameWidth).c_str(), Pad("MADE (UTC)", TimeWidth).c_str(), "WHAT IT HOLDS");
  int status = 0;
  for (const engine::BackupSet::Entry& entry : entries) {
    std::string holds;
    // Opened read-only, as listing has no reason to change a backup.
    auto opened = engine::SqlitePreferenceStore::Open(entry.Path, engine::SqlitePreferenceStore::Access::ReadOnly);
    if (opened.Store) {
      holds = DescribeSave(*opened.Store);
    } else {
      holds = "cannot be read";
      // One unreadable backup does not end the listing. Its row is still printed, and since
      // nothing sets status back to 0, the command as a whole returns 1.
      status = Fail(opened.Error);
    }
    std::printf("%s%s%s\n", Pad(entry.Name, NameWidth).c_str(), Pad(UtcText(entry.UtcSeconds), TimeWidth).c_str(),
                holds.c_str());
  }
  return status;
}

int RestoreBackup(const std::string& dataDirectory, const std::string& name, const std::string& sheetsDirectory,
                  bool quiet) {
  engine::BackupSet backups(dataDirectory);
  // Only a name from the list becomes a path: anything else, a path or ".." included, is
  // a backup that does not exist.
  const std::optional<engine::BackupSet::Entry> chosen = backups.Find(name);
  if (!chosen) {
    return Fail("there is no backup " + QuoteOperand(name) + " in " + backups.Folder() +
                "; `crafter save list` shows the backups there are");
  }
  // The backup is checked before the current save is touched at all: that it reads, and
  // that every value of a key the game keeps passes the rules an import passes, so that a
  // restored save reads back as it is. Rows of kinds this version does not know are kept.
  {
    // This store lives in its own block, so it is closed again before the current save is opened.
    auto check = engine::SqlitePreferenceStore::Open(chosen->Path, engine::SqlitePreferenceStore::Access::ReadOnly);
    if (!check.Store) return Fail("cannot restore " + chosen->Path + ": " + check.Detail);
    game::SaveKeyRules rules;
    if (std::string error = LoadSaveKeyRules(sheetsDirectory, rules); !error.empty()) return Fail(error);
    if (std::string problem = rules.CheckKnown(check.Store->Values()); !problem.empty()) {
      return Fail("cannot restore " + chosen->Path + ": " + problem);
    }
  }
  engine::SystemClock clock;
  engine::PlayerStoreResult current = engine::OpenPlayerStore(dataDirectory, clock);
  // Handled apart from the other failures because the user can solve it by closing the game.
  if (current.Status == engine::PlayerStoreStatus::InUse) {
    return Fail("cannot restore while the game runs on the data folder " + dataDirectory + "; close it first");
  }
  if (!current.CanStart()) return Fail(current.Message);
  // A save recovered from damage can still be replaced, so this is a warning and the restore goes
  // on.
  if (current.Status == engine::PlayerStoreStatus::RecoveredFromDamage) std::fprintf(stderr, "crafter: %s\n", current.Message.c_str());
  // A reference into current, which therefore has to stay alive until the end of the function.
  engine::SqlitePreferenceStore& store = *current.Store;
  // This copy is the way back if the wrong backup was chosen. If it cannot be made, the function
  // returns before ReplaceWith.
  engine::BackupSet::Made before = backups.BackUpCurrentStore(store, clock, chosen->Name);
  if (!before.Ok) return Fail("cannot restore " + chosen->Name + ": the current save must be backed up first, but " + before.Error);
  std::string error;
  if (!store.ReplaceWith(chosen->Path, error)) return Fail(error);
  // The backup may come from an older layout, so the need for migration is asked after its
  // contents are in place. Migrate is not called when there is none.
  if (store.NeedsMigration() && !store.Migrate(error)) return Fail(error);
  if (quiet) return 0;
  // DescribeSave reads the store after the replacement and any migration, so the message shows
  // what the save now holds and not what the backup was expected to hold.
  std::printf("Restored %s (%s, made %s UTC).\nThe save as it was is backed up as %s.\n", chosen->Name.c_str(),
              DescribeSave(store).c_str(), UtcText(chosen->UtcSeconds).c_str(), before.Copy.Name.c_str());
  return 0;
}

}  // namespace app
