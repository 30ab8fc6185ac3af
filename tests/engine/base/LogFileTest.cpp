#include "engine/base/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("crafter-log-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  // 2026-12-23 16:55:07.75 UTC.
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1'798'044'907.75);
};

TEST_F(LogFileTest, EveryLineStartsWithItsUtcTimeAndLevel) {
  // The folder does not exist yet: a first run under ~/.local/state makes it.
  LogFile file((folder / "state/crafter.log").string(), {}, clock);
  ASSERT_TRUE(file.IsOpen());
  file.Write(LogLevel::Information, "hello");
  clock->Advance(3600);
  file.Write(LogLevel::Warning, "careful");
  file.Write(LogLevel::Error, "broken");
  EXPECT_EQ(ReadAll(folder / "state/crafter.log"),
            "2026-12-23T16:55:07Z info: hello\n"
            "2026-12-23T17:55:07Z warning: careful\n"
            "2026-12-23T17:55:07Z error: broken\n");
}

TEST_F(LogFileTest, StampsAreUtcWhateverTheTimeZone) {
  const char* previous = std::getenv("TZ");
  std::string saved = previous ? previous : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(LogFile::UtcStamp(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(LogFile::UtcStamp(951'782'400), "2000-02-29T00:00:00Z");  // a leap day
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// A tiny limit shows the rotation: each line below is 34 bytes, so two fit in 70.
TEST_F(LogFileTest, FullFileMovesUpAndOnlyThreeOlderAreKept) {
  fs::create_directories(folder);
  fs::path path = folder / "crafter.log";
  LogFileLimits limits{70, 3};
  {
    LogFile file(path.string(), limits, clock);
    for (int line = 0; line < 10; ++line) file.Write(LogLevel::Information, "line " + std::to_string(line));
  }
  EXPECT_EQ(ReadAll(path), "2026-12-23T16:55:07Z info: line 8\n2026-12-23T16:55:07Z info: line 9\n");
  EXPECT_EQ(ReadAll(folder / "crafter.log.1"), "2026-12-23T16:55:07Z info: line 6\n2026-12-23T16:55:07Z info: line 7\n");
  EXPECT_NE(ReadAll(folder / "crafter.log.3").find("line 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "crafter.log.4"));

  // A later run goes on from the size already on disk.
  LogFile again(path.string(), limits, clock);
  again.Write(LogLevel::Error, "next run");
  EXPECT_EQ(ReadAll(path), "2026-12-23T16:55:07Z error: next run\n");
  EXPECT_NE(ReadAll(folder / "crafter.log.1").find("line 9"), std::string::npos);
}

TEST_F(LogFileTest, LineLongerThanTheLimitIsStillWritten) {
  fs::create_directories(folder);
  LogFile file((folder / "crafter.log").string(), {16, 1}, clock);
  file.Write(LogLevel::Information, "far longer than sixteen bytes");
  file.Write(LogLevel::Information, "again");
  EXPECT_EQ(ReadAll(folder / "crafter.log"), "2026-12-23T16:55:07Z info: again\n");
  EXPECT_EQ(ReadAll(folder / "crafter.log.1"), "2026-12-23T16:55:07Z info: far longer than sixteen bytes\n");
}

TEST_F(LogFileTest, UnwritableFolderIsClosedNotFatal) {
  fs::create_directories(folder);
  std::ofstream(folder / "file") << "x";
  LogFile file((folder / "file/crafter.log").string(), {}, clock);
  EXPECT_FALSE(file.IsOpen());
  file.Write(LogLevel::Error, "goes nowhere");
}

// Only a regular file is a log: a named pipe in its place would stop the game at its first
// line until something read it (and with it every later start, which found the folder held).
// Each is left as it is, and writing to the closed log is harmless.
TEST_F(LogFileTest, SomethingOtherThanAFileInItsPlaceIsRefusedAtOnce) {
  fs::create_directories(folder);
  struct Case {
    const char* Note;
    std::function<void(const fs::path&)> Make;
    const char* Says;
  };
  const Case cases[] = {
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "a named pipe"},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder"},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    const fs::path at = folder / (std::string(c.Note) + ".log");
    c.Make(at);
    LogFile file(at.string(), {}, clock);
    EXPECT_FALSE(file.IsOpen()) << c.Note;
    EXPECT_NE(file.OpenError().find(c.Says), std::string::npos) << c.Note << ": " << file.OpenError();
    file.Write(LogLevel::Warning, "goes nowhere");
    EXPECT_FALSE(fs::is_regular_file(at)) << c.Note;
  }
}

}  // namespace
