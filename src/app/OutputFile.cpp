#include "app/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "engine/base/Log.h"
#include "engine/storage/BackupSet.h"
#include "engine/storage/PlayerStore.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file a path leads to, links followed; empty when nothing is there.
std::optional<FileIdentity> IdentityOf(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

// One of the game's own files, by the folder it is in and its name there.
struct OwnFile {
  std::string Name;
  const char* What;
};

std::vector<OwnFile> OwnFilesOfAFolder() {
  const std::string store = engine::PlayerStoreFileName;
  std::vector<OwnFile> files = {{store, "the saved game"},
                                {store + "-journal", "the saved game's journal"},
                                {engine::PlayerStoreLockFileName, "the saved game's lock"},
                                {"crafter.log", "the game's log"}};
  for (int older = 1; older <= 3; ++older) files.push_back({"crafter.log." + std::to_string(older), "the game's log"});
  return files;
}

// What the output would overwrite of the game's own in one folder, or nullptr.
const char* OwnFileIn(const fs::path& folder, const std::optional<FileIdentity>& target, const fs::path& targetFolder,
                      const std::string& targetName) {
  static const std::vector<OwnFile> files = OwnFilesOfAFolder();
  const std::optional<FileIdentity> folderIdentity = IdentityOf(folder);
  const std::optional<FileIdentity> outputFolder = IdentityOf(targetFolder);
  for (const OwnFile& file : files) {
    // The same folder by inode and the same name: a file that is not there yet (a journal,
    // a log about to be made) is the game's all the same.
    if (folderIdentity && outputFolder == folderIdentity && targetName == file.Name) return file.What;
    if (target && IdentityOf(folder / file.Name) == target) return file.What;
  }
  // Under backups/, at any depth: the backups are the player's restore points.
  if (const auto backups = IdentityOf(folder / engine::BackupSet::FolderName)) {
    for (fs::path up = targetFolder; !up.empty(); up = up.parent_path()) {
      if (IdentityOf(up) == backups) return "in the saved game's backups";
      if (up == up.root_path()) break;
    }
    if (target) {
      std::error_code error;
      for (fs::directory_iterator it(folder / engine::BackupSet::FolderName, error), end; !error && it != end;
           it.increment(error)) {
        if (IdentityOf(it->path()) == target) return "in the saved game's backups";
      }
    }
  }
  return nullptr;
}

}  // namespace

OutputCheck CheckOutputFile(const std::string& path, const std::string& dataDirectory) {
  if (path.empty()) return {2, "an output file needs a name"};
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // A link is written through, even one that leads to nothing yet (a journal to come).
  std::error_code linkError;
  for (int hops = 0; !error && hops < 40 && fs::is_symlink(absolute, linkError); ++hops) {
    const fs::path leadsTo = fs::read_symlink(absolute, linkError);
    if (linkError) break;
    absolute = leadsTo.is_absolute() ? leadsTo : absolute.parent_path() / leadsTo;
  }
  if (!error) {
    // The folder with its links resolved, as far as it exists.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    const std::optional<FileIdentity> target = IdentityOf(absolute);
    std::vector<fs::path> folders;
    if (!dataDirectory.empty()) folders.emplace_back(dataDirectory);
    folders.emplace_back(DefaultDataDirectory());
    folders.emplace_back(DefaultLogDirectory());
    // A store that is a link keeps its journal beside the file it leads to.
    for (std::size_t i = 0, count = folders.size(); i < count; ++i) {
      std::error_code linkError;
      const fs::path store = folders[i] / engine::PlayerStoreFileName;
      if (fs::is_symlink(store, linkError)) folders.push_back(fs::canonical(store, linkError).parent_path());
    }
    for (const fs::path& own : folders) {
      if (const char* what = OwnFileIn(own, target, error ? absolute.parent_path() : folder, absolute.filename())) {
        return {2, "will not write " + engine::Log::Printable(path) + ": it is " + what + " (" +
                       engine::Log::Printable(own.string()) + "); name another file"};
      }
    }
  }
  if (std::string why = WhyCannotWrite(path); !why.empty()) {
    return {1, "cannot write " + engine::Log::Printable(path) + ": " + why};
  }
  return {};
}

std::string WhyCannotWrite(const std::string& path) {
  std::error_code error;
  fs::path file = fs::absolute(path, error);
  if (error) return error.message();
  const fs::file_status status = fs::status(file, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (::access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
  }
  // The nearest folder above that exists decides: everything below it will be made.
  fs::path folder = file.parent_path();
  while (!fs::exists(fs::status(folder, error)) && folder.has_relative_path()) folder = folder.parent_path();
  if (!fs::is_directory(fs::status(folder, error))) return folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  }
  return "";
}

}  // namespace app
