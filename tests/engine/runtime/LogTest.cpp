/*
 * Sends one message of each level to a capture and a file sink at once, then compares the text of
 * the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/runtime/Log.h"
#include "engine/storage/TextAsset.h"

using namespace engine;

TEST(LogTest, CaptureSeesEveryLevelAndFileSinkWritesLines) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // file.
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
  // Taken off before the last message, which must therefore be missing from the text below.
  Log::RemoveSink(file);
  Log::Info("not in the file");
  auto text = LoadTextAsset(path.string());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text, "[info] hello\n[warning] careful\n[error] broken\n");
}
