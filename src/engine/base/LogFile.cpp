#include "engine/base/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

LogFile::LogFile(std::string path, LogFileLimits limits, std::shared_ptr<const Clock> clock)
    : path(std::move(path)), limits(limits), clock(clock ? std::move(clock) : std::make_shared<SystemClock>()) {
  Open();
}

LogFile::~LogFile() {
  if (file) std::fclose(file);
}

bool LogFile::IsOpen() const {
  std::lock_guard lock(mutex);
  return file != nullptr;
}

std::string LogFile::OpenError() const {
  std::lock_guard lock(mutex);
  return openError;
}

void LogFile::Open() {
  std::error_code error;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  // Opened without blocking and kept only when it is a regular file: a named pipe in the
  // log's place would otherwise stop the game at its first line until someone reads it, and
  // a device is no log.
  const auto notAFile = [](const struct stat& status) {
    return S_ISFIFO(status.st_mode) ? "it is a named pipe, not a file"
           : S_ISDIR(status.st_mode) ? "it is a folder, not a file"
                                     : "it is not a regular file";
  };
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    openError = notAFile(status);
    return;
  }
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    openError = std::strerror(errno);
    return;
  }
  // Checked again on what was opened, in case the file was swapped in between.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    openError = notAFile(status);
    ::close(descriptor);
    return;
  }
  file = ::fdopen(descriptor, "a");
  if (!file) {
    openError = std::strerror(errno);
    ::close(descriptor);
    return;
  }
  openError.clear();
  bytes = static_cast<std::uintmax_t>(status.st_size);
}

void LogFile::Rotate() {
  if (file) std::fclose(file);
  file = nullptr;
  std::error_code error;
  auto older = [&](int index) { return path + "." + std::to_string(index); };
  fs::remove(older(limits.KeptOlderFiles), error);
  for (int index = limits.KeptOlderFiles - 1; index >= 1; --index) fs::rename(older(index), older(index + 1), error);
  if (limits.KeptOlderFiles > 0) {
    fs::rename(path, older(1), error);
  } else {
    fs::remove(path, error);
  }
  Open();
}

std::string LogFile::UtcStamp(double utcSeconds) {
  std::time_t seconds = static_cast<std::time_t>(std::floor(utcSeconds));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void LogFile::Write(LogLevel level, std::string_view message) {
  // The player's log holds what happened to the game, not the developers' measurements.
  if (level == LogLevel::Debug && !Log::IsDebugEnabled()) return;
  std::string line = UtcStamp(clock->UtcSecondsNow()) + " " + LogLevelName(level) + ": ";
  line.append(message);
  line += '\n';
  std::lock_guard lock(mutex);
  // A file that is not empty never grows past its limit; one longer line still gets written.
  if (bytes > 0 && bytes + line.size() > limits.MaxBytes) Rotate();
  if (!file) return;
  if (std::fwrite(line.data(), 1, line.size(), file) == line.size()) bytes += line.size();
  std::fflush(file);
}

}  // namespace engine
