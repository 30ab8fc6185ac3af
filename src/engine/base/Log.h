// The engine's log: four levels, any number of sinks. The terminal sink is on by default;
// a file sink writes into the data folder; a capture collects lines for tests. Debug lines
// are for whoever works on the game: the terminal and the log file show them only once
// debugging is switched on (the --dev runs), while a capture always collects them.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Information, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

struct LogLine {
  LogLevel Level;
  std::string Message;
};

class Log {
 public:
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Information, message); }
  // An information line for the log file alone, never the terminal: what a user may want
  // to look up afterwards but need not be told while playing.
  static void Record(std::string_view message) { Write(LogLevel::Information, message, Reach::SinksOnly); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  // A line longer than this is cut (see Excerpt): a damaged stored value or sheet cell
  // quoted in full could otherwise make a line of many megabytes.
  static constexpr std::size_t MaxLineBytes = 4096;
  // How much of an outside value a message quotes.
  static constexpr std::size_t ExcerptBytes = 120;
  enum class Reach { Everywhere, SinksOnly };
  static void Write(LogLevel level, std::string_view message, Reach reach = Reach::Everywhere);
  // The value itself when it is at most `limit` bytes long; otherwise its start (cut where a
  // character begins), an ellipsis and its full length: "aaaa… (52428800 bytes in all)".
  static std::string Excerpt(std::string_view value, std::size_t limit = ExcerptBytes);
  // An outside value as a message may quote it: each control character (a NUL, a line feed,
  // an escape) written as \x00, so that it can neither cut the line short nor start another
  // or steer the terminal, and the whole cut as Excerpt cuts it.
  static std::string Printable(std::string_view value, std::size_t limit = ExcerptBytes);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Turns the terminal sink on or off (tests and the simulation keep it quiet).
  static void SetTerminalEnabled(bool enabled);
  static bool IsTerminalEnabled();
  // Only lines at this level or above reach the terminal.
  static void SetTerminalLevel(LogLevel level);
  static LogLevel TerminalLevel();
  // Lets debug lines through to the terminal (at its level) and to the log files.
  static void SetDebugEnabled(bool enabled);
  static bool IsDebugEnabled();
};

// Writes each line to a file, flushed per line so a crash keeps what was logged.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool IsOpen() const { return file != nullptr; }
  void Write(LogLevel level, std::string_view message) override;

 private:
  std::FILE* file = nullptr;
};

// Collects every line while it lives. With Silence::Yes the terminal stays quiet meanwhile,
// so a test that expects an error line checks it instead of printing it.
class LogCapture final {
 public:
  enum class Silence { Yes, No };
  explicit LogCapture(Silence silence = Silence::Yes);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view message) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink;
  bool wasTerminalEnabled;
};

}  // namespace engine
