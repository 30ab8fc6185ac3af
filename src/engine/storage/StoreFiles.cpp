/*
 * Handles the files of a store on disk with plain system calls. A store is treated as a group: the
 * main file and the companions named by StoreCompanionSuffixes are moved, copied and removed
 * together. A caller asks for a free name first and then passes that name to the move or the copy.
 * The functions share no state, and those returning int give 0 or the errno of the first failure.
 */
#include "engine/storage/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Looks at the entry itself without following links, so a dangling link counts as present. A path
// that cannot be inspected also counts as present, because only a definite "not found" gives
// false.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Writes all of the bytes, going on after short writes and interruptions.
int WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = ::write(descriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}

int CopyFileExactly(const std::string& from, const std::string& to) {
  // O_NONBLOCK lets the open of a named pipe without a writer return at once instead of waiting;
  // reading a regular file is not changed by it.
  int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) return errno;
  // O_EXCL: a copy never replaces anything, not even an earlier copy.
  int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (target < 0) {
    // Saved before close, which may overwrite errno.
    int failure = errno;
    ::close(source);
    return failure;
  }
  int failure = 0;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(source, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) failure = errno;
    if (count <= 0) break;
    if ((failure = WriteAll(target, buffer, static_cast<size_t>(count))) != 0) break;
  }
  // Synced before success is reported, since a caller may touch the original once the copy counts
  // as made. A close error counts only when nothing failed earlier.
  if (failure == 0 && ::fsync(target) != 0) failure = errno;
  if (::close(target) != 0 && failure == 0) failure = errno;
  ::close(source);
  return failure;
}

}  // namespace

std::string DescribeIfNotAFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "";
  if (S_ISLNK(info.st_mode)) {
    // Following the link refills info, so the checks below judge what the link points to.
    if (::stat(path.c_str(), &info) != 0) return "a link to something that does not exist";
  }
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a regular file";
}

bool HasCompanionToPlayBack(const std::string& store) {
  // The "-shm" file is left out: it is only SQLite's shared index of the write-ahead log and has
  // no content of its own to play back.
  for (const char* suffix : {"-journal", "-wal"}) {
    std::error_code error;
    auto size = fs::file_size(store + suffix, error);
    if (!error && size > 0) return true;
  }
  return false;
}

std::string FreeDamagedName(const std::string& file, const std::string& stamp) {
  std::string base = file + ".damaged-" + stamp;
  for (int attempt = 1;; ++attempt) {
    std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    bool taken = Exists(candidate);
    // The companions count too, because a move or copy will use candidate + suffix. If only
    // "x.damaged-S-wal" exists, the first name is refused and "x.damaged-S-2" is tried.
    for (const char* suffix : StoreCompanionSuffixes) taken = taken || Exists(candidate + suffix);
    if (!taken) return candidate;
  }
}

int MoveStoreAside(const std::string& file, const std::string& kept) {
  // The main file goes first, so a failure here leaves everything in place. A failure on a
  // companion comes after the main file already has its kept name.
  if (::rename(file.c_str(), kept.c_str()) != 0) return errno;
  for (const char* suffix : StoreCompanionSuffixes) {
    std::string companion = file + suffix;
    if (Exists(companion) && ::rename(companion.c_str(), (kept + suffix).c_str()) != 0) return errno;
  }
  return 0;
}

int CopyStoreAside(const std::string& file, const std::string& kept, std::vector<std::string>& copies) {
  if (Exists(file)) {
    if (int failure = CopyFileExactly(file, kept)) return failure;
    copies.push_back(kept);
  }
  for (const char* suffix : StoreCompanionSuffixes) {
    if (!Exists(file + suffix)) continue;
    if (int failure = CopyFileExactly(file + suffix, kept + suffix)) return failure;
    copies.push_back(kept + suffix);
  }
  return 0;
}

void RemoveStoreFiles(const std::string& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  for (const char* suffix : StoreCompanionSuffixes) fs::remove(file + suffix, ignored);
}

int CheckFolderWritable(const std::string& folder, long long bytes) {
  std::string pattern = (fs::path(folder) / ".preferences-write-check-XXXXXX").string();
  // mkstemp replaces the X characters in place, so pattern holds the real name for the unlink
  // below.
  int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return errno;
  // Real bytes, not an empty file: a full disk still has inodes for empty files.
  static const char Block[4096] = {};
  int failure = 0;
  // For 10000 bytes this writes 4096, 4096 and 1808. Zero or fewer bytes only tests that a file
  // can be created and synced.
  for (long long left = bytes; left > 0 && failure == 0; left -= static_cast<long long>(sizeof Block)) {
    size_t count = left < static_cast<long long>(sizeof Block) ? static_cast<size_t>(left) : sizeof Block;
    failure = WriteAll(descriptor, Block, count);
  }
  if (failure == 0 && ::fsync(descriptor) != 0) failure = errno;
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  ::unlink(pattern.c_str());  // our own probe, made a moment ago
  return failure;
}

std::string UtcFileStamp(double utcSeconds) {
  // Rounded down, not toward zero: -0.5 becomes -1 and gives 19691231T235959Z.
  std::time_t seconds = static_cast<std::time_t>(std::floor(utcSeconds));
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace engine
