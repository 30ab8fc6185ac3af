/*
 * Checks that custom events end up as one JSON object per line, in the order they were sent, and
 * that no file appears without a data directory. CustomEvent is static and is given neither clock
 * nor folder, so these come from the Engine alive at the call, and the tests that send events
 * build one first. ToJson is tried directly for the formatting of numbers.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
  fs::path folder = fs::temp_directory_path() / ("crafter-analytics-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  {
    EngineOptions options;
    options.DataDirectory = folder.string();
    options.TimeSource = std::make_shared<FakeClock>(1800000000.5);
    Engine engine(std::move(options));
    Analytics::CustomEvent("generator_purchase", {{"id", std::string("stick")}, {"purchase_order", 3}});
    Analytics::CustomEvent("odd \"name\"", {{"text", "a\\b\n\x01"}, {"ratio", 0.25}, {"on", true}});
    Analytics::CustomEvent("bare");
  }
  auto lines = ReadLines(folder / Analytics::FileName);
  fs::remove_all(folder);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            R"({"event":"generator_purchase","utc":1800000000.5,"parameters":{"id":"stick","purchase_order":3}})");
  EXPECT_EQ(lines[1], R"({"event":"odd \"name\"","utc":1800000000.5,"parameters":{"text":"a\\b\n\u0001","ratio":0.25,"on":true}})");
  EXPECT_EQ(lines[2], R"({"event":"bare","utc":1800000000.5,"parameters":{}})");
}

TEST(Analytics, NothingIsWrittenWithoutADataDirectory) {
  Engine engine;
  fs::path before = fs::current_path() / Analytics::FileName;
  // An earlier run may have left such a file here, so presence is compared before and after
  // instead of absence being demanded.
  bool existed = fs::exists(before);
  Analytics::CustomEvent("generator_purchase", {{"id", "wood"}});
  EXPECT_EQ(fs::exists(before), existed) << "no file appears in the working folder";
}

TEST(Analytics, TheSpecialNumbersBecomeNull) {
  // JSON cannot write infinity, so null takes its place.
  EXPECT_EQ(Analytics::ToJson("n", {{"x", 1.0 / 0.0}}, 0), R"({"event":"n","utc":0,"parameters":{"x":null}})");
}

}  // namespace
}  // namespace engine
