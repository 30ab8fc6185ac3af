/*
 * Sends each line to the terminal and to the added sinks, with the settings and the sink list in
 * one process-wide state behind a mutex. A write copies that state under the lock and delivers
 * after releasing it, so a sink may call back into the log, as the file sink does for the debug
 * switch. A capture is itself a sink, added on construction and removed on destruction.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
  std::mutex Mutex;
  std::vector<std::shared_ptr<LogSink>> Sinks;
  bool TerminalEnabled = true;
  LogLevel TerminalLevel = LogLevel::Information;
  bool DebugEnabled = false;
};

// Built on first use, so logging from another file's static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Information:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

std::string Log::Excerpt(std::string_view value, std::size_t limit) {
  if (value.size() <= limit) return std::string(value);
  // The value is longer than limit here, so value[cut] exists. If a three-byte character fills
  // bytes 3 to 5, a limit of 4 backs up to 3 and drops it whole.
  std::size_t cut = limit;
  // Bytes of the form 10xxxxxx continue a UTF-8 character; the cut goes before its start.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "\u2026 (" + std::to_string(value.size()) + " bytes in all)";
}

std::string Log::Printable(std::string_view value, std::size_t limit) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole; an escape byte becomes
    // \x1b.
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += Digits[byte >> 4];
      shown += Digits[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  // The limit applies to the escaped text, where one control byte takes four.
  return Excerpt(shown, limit);
}

void Log::Write(LogLevel level, std::string_view message, Reach reach) {
  std::string cut;
  if (message.size() > MaxLineBytes) {
    // The view is pointed at this string, which therefore has to live until the last sink has been
    // called.
    cut = Excerpt(message, MaxLineBytes);
    message = cut;
  }
  LogState& state = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool terminal;
  LogLevel terminalLevel;
  bool debug;
  {
    std::lock_guard lock(state.Mutex);
    // The copied shared pointers keep each sink alive through the delivery even if another thread
    // removes it meanwhile; such a sink may still get this line.
    sinks = state.Sinks;
    terminal = state.TerminalEnabled && reach == Reach::Everywhere;
    terminalLevel = state.TerminalLevel;
    debug = state.DebugEnabled;
  }
  if (terminal && level >= terminalLevel && (level != LogLevel::Debug || debug)) {
    // Standard output stays the command's own, for what it was asked to print.
    std::FILE* out = stderr;
    if (level == LogLevel::Information) {
      std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
      // A view need not end in a NUL, so its length is passed along.
      std::fprintf(out, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    std::fflush(out);
  }
  for (const auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().Mutex);
  State().Sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().Mutex);
  auto& sinks = State().Sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetTerminalEnabled(bool enabled) {
  std::lock_guard lock(State().Mutex);
  State().TerminalEnabled = enabled;
}

bool Log::IsTerminalEnabled() {
  std::lock_guard lock(State().Mutex);
  return State().TerminalEnabled;
}

void Log::SetTerminalLevel(LogLevel level) {
  std::lock_guard lock(State().Mutex);
  State().TerminalLevel = level;
}

LogLevel Log::TerminalLevel() {
  std::lock_guard lock(State().Mutex);
  return State().TerminalLevel;
}

void Log::SetDebugEnabled(bool enabled) {
  std::lock_guard lock(State().Mutex);
  State().DebugEnabled = enabled;
}

bool Log::IsDebugEnabled() {
  std::lock_guard lock(State().Mutex);
  return State().DebugEnabled;
}

// Appends to what the file already holds. If it cannot be opened, the pointer is null and each
// write is dropped.
FileLogSink::FileLogSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file) std::fclose(file);
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
  if (!file || (level == LogLevel::Debug && !Log::IsDebugEnabled())) return;
  std::fprintf(file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  std::fflush(file);
}

// Has its own mutex because lines arrive after the log's lock is released, possibly from several
// threads while a test reads them.
class LogCapture::Sink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    std::lock_guard lock(mutex);
    lines.push_back({level, std::string(message)});
  }
  std::mutex mutex;
  std::vector<LogLine> lines;
};

// The terminal setting is read before the body switches it off, so the destructor can put it back;
// nested captures restore it correctly when they end in reverse order.
LogCapture::LogCapture(Silence silence) : sink(std::make_shared<Sink>()), wasTerminalEnabled(Log::IsTerminalEnabled()) {
  if (silence == Silence::Yes) Log::SetTerminalEnabled(false);
  Log::AddSink(sink);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sink);
  Log::SetTerminalEnabled(wasTerminalEnabled);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(sink->mutex);
  return sink->lines;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  // Walks a copy, so lines logged meanwhile neither disturb the loop nor appear in it.
  for (const LogLine& line : Lines()) {
    if (line.Level == level) out.push_back(line.Message);
  }
  return out;
}

bool LogCapture::Contains(std::string_view message) const {
  for (const LogLine& line : Lines()) {
    // The whole message has to match, not a part of it.
    if (line.Message == message) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const { return static_cast<int>(Messages(level).size()); }

void LogCapture::Clear() {
  std::lock_guard lock(sink->mutex);
  sink->lines.clear();
}

}  // namespace engine
