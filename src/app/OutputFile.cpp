#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Writes everything to the descriptor, going on after a signal cuts a write short. Zero, or
// the error number of the write that failed.
int WriteAll(int descriptor, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    written += static_cast<std::size_t>(count);
  }
  return 0;
}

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

bool IsStandardOutput(const std::string& path) { return path == StandardOutputName; }

OutputCheck CheckOutputFile(const std::string& path, const std::string& dataDirectory) {
  if (path.empty()) return {2, "an output file needs a name"};
  if (IsStandardOutput(path)) return {};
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
  if (IsStandardOutput(path)) return "";
  std::error_code error;
  const fs::path file = fs::absolute(path, error);
  if (error) return error.message();
  const fs::file_status status = fs::status(file, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (::access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
  }
  // A folder that is not there is a mistake in the name more often than a wish for a new
  // folder, so it is said instead of made.
  const fs::path folder = file.parent_path();
  const fs::file_status folderStatus = fs::status(folder, error);
  if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  }
  return "";
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (IsStandardOutput(path)) {
    // What printf buffered goes first, so that the file's bytes are not split by it.
    std::fflush(stdout);
    if (const int failure = WriteAll(STDOUT_FILENO, bytes); failure != 0) {
      return std::string("cannot write to standard output: ") + std::strerror(failure);
    }
    return "";
  }
  if (std::string why = WhyCannotWrite(path); !why.empty()) return why;
  std::error_code error;
  const fs::path target = fs::absolute(path, error);
  if (error) return error.message();
  // The file beside it is a new one: a file of the player's that happens to have its name
  // is passed over, never truncated and then removed.
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 1; attempt <= 100 && descriptor < 0; ++attempt) {
    temporary = target.string() + ".partial" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno != EEXIST) return std::strerror(errno);
  }
  if (descriptor < 0) return "the names of a file beside it to write into are all taken";
  int failure = WriteAll(descriptor, bytes);
  if (!failure && ::fsync(descriptor) != 0) failure = errno;
  if (::close(descriptor) != 0 && !failure) failure = errno;
  if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure) {
    ::unlink(temporary.c_str());
    return std::strerror(failure);
  }
  return "";
}

std::string CheckOneStandardOutput(const std::vector<std::string>& paths, const std::vector<std::string>& names) {
  std::vector<std::string> named;
  for (std::size_t i = 0; i < paths.size() && i < names.size(); ++i) {
    if (IsStandardOutput(paths[i])) named.push_back(names[i]);
  }
  if (named.size() < 2) return "";
  std::string list;
  for (std::size_t i = 0; i < named.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
  }
  return list + (named.size() == 2 ? " both" : " all") + " name standard output ('-'); at most one can";
}

}  // namespace app
