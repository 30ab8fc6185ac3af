// The log file a user reads: one line per event, stamped with its UTC time and its level,
// and kept small: when the file would pass its size limit it becomes crafter.log.1, the
// older ones move up by one, and the oldest beyond the kept count is removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {

struct LogFileLimits {
  std::uintmax_t MaxBytes = 1024 * 1024;
  int KeptOlderFiles = 3;
};

class LogFile final : public LogSink {
 public:
  // The time stamps come from the wall clock unless a clock is given (tests).
  explicit LogFile(std::string path, LogFileLimits limits = {}, std::shared_ptr<const Clock> clock = nullptr);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool IsOpen() const;
  // Why the file could not be opened, as the end of a sentence; empty when it is open.
  std::string OpenError() const;
  const std::string& Path() const { return path; }
  void Write(LogLevel level, std::string_view message) override;

  // "2026-12-23T16:55:07Z", the form every line starts with.
  static std::string UtcStamp(double utcSeconds);

 private:
  void Open();
  void Rotate();

  std::string path;
  LogFileLimits limits;
  std::shared_ptr<const Clock> clock;
  mutable std::mutex mutex;
  std::FILE* file = nullptr;
  std::string openError;
  std::uintmax_t bytes = 0;
};

}  // namespace engine
