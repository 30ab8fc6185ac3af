#include "app/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

}  // namespace

bool IsStandardOutput(const std::string& path) { return path == StandardOutputName; }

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
  const std::string temporary = target.string() + ".partial";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return std::strerror(errno);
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
