#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/storage/TextAsset.h"

using namespace engine;

TEST(LogTest, CaptureSeesEveryLevelAndFileSinkWritesLines) {
  auto path = std::filesystem::temp_directory_path() / ("crafter-log-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  auto file = std::make_shared<FileLogSink>(path.string());
  ASSERT_TRUE(file->IsOpen());
  Log::AddSink(file);
  {
    LogCapture capture;
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(capture.Messages(LogLevel::Information), std::vector<std::string>{"hello"});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("broken"));
  }
  Log::RemoveSink(file);
  Log::Info("not in the file");
  auto text = LoadTextAsset(path.string());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text, "[info] hello\n[warning] careful\n[error] broken\n");
}

// A damaged stored value or sheet cell can be megabytes long; quoting it in full would make a
// line of that size in the terminal and in the log file.
TEST(LogTest, LongValuesAndLinesAreCutWithTheirFullLength) {
  struct Case {
    std::string Value;
    std::size_t Limit;
    std::string Expected;
    const char* Why;
  };
  const Case cases[] = {
      {"short", 8, "short", "within the limit, unchanged"},
      {"12345678", 8, "12345678", "exactly the limit"},
      {"123456789", 8, "12345678\u2026 (9 bytes in all)", "one byte over"},
      {"1234567\u00e9", 8, "1234567\u2026 (9 bytes in all)", "never half a character"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Log::Excerpt(c.Value, c.Limit), c.Expected) << c.Why;

  engine::LogCapture capture;
  const std::string message = "The stored amount under x (\"" + std::string(50'000'000, '7') + "\") is not a number";
  engine::Log::Warning(message);
  const std::vector<std::string> lines = capture.Messages(engine::LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LT(lines[0].size(), engine::Log::MaxLineBytes + 40);
  EXPECT_NE(lines[0].find("\u2026 (" + std::to_string(message.size()) + " bytes in all)"), std::string::npos);
}

// A quoted value can neither end a message early (a NUL cuts a C string), start a line of
// its own, nor steer the terminal; the rest of it, UTF-8 included, is left as it is.
TEST(LogTest, PrintableShowsControlCharactersEscaped) {
  struct Case {
    std::string Value;
    std::string Expected;
  };
  const Case cases[] = {
      {std::string("wood\0_Level", 11), "wood\\x00_Level"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"caf\u00e9 \"quoted\"", "caf\u00e9 \"quoted\""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Log::Printable(c.Value), c.Expected);
  EXPECT_EQ(engine::Log::Printable(std::string(10, '\n'), 8), "\\x0a\\x0a\u2026 (40 bytes in all)");
}

namespace {

// What `body` writes to standard error, which is sent to a file meanwhile.
std::string StandardErrorOf(const std::function<void()>& body) {
  const auto path = std::filesystem::temp_directory_path() / ("crafter-stderr-" + std::to_string(::getpid()));
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  std::FILE* file = std::fopen(path.c_str(), "w");
  ::dup2(::fileno(file), STDERR_FILENO);
  body();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::fclose(file);
  auto text = LoadTextAsset(path.string());
  std::filesystem::remove(path);
  return text ? text->Text : "";
}

}  // namespace

// Where each kind of line goes: the terminal shows its level and above on standard error
// (standard output stays the command's own), debug lines only once debugging is on, and a
// recorded line never; the log file takes every line but the debug ones unless debugging is
// on; a capture always sees everything.
TEST(LogTest, EachKindOfLineReachesWhereItBelongs) {
  auto path = std::filesystem::temp_directory_path() / ("crafter-log-reach-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  auto file = std::make_shared<FileLogSink>(path.string());
  Log::AddSink(file);
  const LogLevel level = Log::TerminalLevel();
  LogCapture capture(LogCapture::Silence::No);
  Log::SetTerminalLevel(LogLevel::Debug);
  const std::string terminal = StandardErrorOf([] {
    Log::Debug("measured while debugging is off");
    Log::Record("for the file alone");
    Log::Info("news");
    Log::SetDebugEnabled(true);
    Log::Debug("measured while debugging is on");
    Log::SetDebugEnabled(false);
    Log::SetTerminalLevel(LogLevel::Warning);
    Log::Info("below the terminal's level");
    Log::Warning("careful");
  });
  Log::SetTerminalLevel(level);
  Log::RemoveSink(file);
  EXPECT_EQ(terminal, "news\ndebug: measured while debugging is on\nwarning: careful\n");
  auto text = LoadTextAsset(path.string());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text,
            "[info] for the file alone\n[info] news\n[debug] measured while debugging is on\n"
            "[info] below the terminal's level\n[warning] careful\n");
  EXPECT_EQ(capture.Count(LogLevel::Debug), 2);
  EXPECT_TRUE(capture.Contains("for the file alone"));
  std::filesystem::remove(path);
}
