// The browser build has no data folders: a page keeps its save in local storage
// (web/BrowserStorage.h), and under node a --data-dir is refused in one line, and so are the
// backups, which live in a data folder.
#include <cstdio>

#include "app/BackupSchedule.h"
#include "app/DataFolderStore.h"
#include "app/SaveCommand.h"

namespace app {

DataFolderStore OpenDataFolderStore(const std::string& folder) {
  DataFolderStore result;
  result.Error = "the browser build keeps no data folder; " + folder + " was not opened";
  return result;
}

namespace {

int NoBackups(const std::string& folder) {
  std::fprintf(stderr, "crafter: the browser build keeps no data folder, so no backups in %s\n", folder.c_str());
  return 1;
}

}  // namespace

int ListBackups(const std::string& dataDirectory) { return NoBackups(dataDirectory); }
int RestoreBackup(const std::string& dataDirectory, const std::string&, const std::string&, bool) { return NoBackups(dataDirectory); }

struct BackupSchedule::Worker {};

BackupSchedule::BackupSchedule(const std::string&, std::string, const engine::Clock&) {}
BackupSchedule::~BackupSchedule() = default;
void BackupSchedule::Start() {}
void BackupSchedule::Advance(double) {}
void BackupSchedule::Finish() {}

}  // namespace app
