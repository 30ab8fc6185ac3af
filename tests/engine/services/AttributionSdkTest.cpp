/*
 * Checks that the attribution SDK records its calls in order with their arguments, logs an
 * information line for each without showing the key, and warns when Init gets an empty key or one
 * other than the key set before. A LogCapture is built ahead of the SDK in both tests, so the
 * counts start from zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/services/AttributionSdk.h"

using namespace engine;

namespace {

TEST(AttributionSdkTest, RecordsAndLogsEachCallWithoutPrintingTheKey) {
  LogCapture capture;
  AttributionSdk sdk;
  sdk.SetDeveloperKey("secret-key");
  sdk.SetAppId("com.example.game");
  sdk.Init("secret-key", "Receiver");
  const std::vector<SdkCall> expected = {
      {"SetDeveloperKey", {"secret-key"}}, {"SetAppId", {"com.example.game"}}, {"Init", {"secret-key", "Receiver"}}};
  EXPECT_EQ(sdk.Calls(), expected);
  EXPECT_TRUE(sdk.IsStarted());
  EXPECT_EQ(capture.Count(LogLevel::Information), 3);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  // The recorded calls hold the key in full, so this search covers the log lines alone.
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.Message.find("secret-key"), std::string::npos);
  EXPECT_TRUE(capture.Contains("Attribution SDK: application identifier set to com.example.game"));
}

TEST(AttributionSdkTest, StartingWithoutAKeyOrWithAnotherKeyWarns) {
  struct Case {
    const char* Why;
    const char* SetKey;
    const char* InitKey;
  };
  const Case cases[] = {
      {"no key at all", "", ""},
      {"a key that differs from the one set", "one", "two"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    LogCapture capture;
    AttributionSdk sdk;
    sdk.SetDeveloperKey(test.SetKey);
    sdk.Init(test.InitKey, "Receiver");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  }
}

}  // namespace
