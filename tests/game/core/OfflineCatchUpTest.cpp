// The catch-up of time away in slices. Whatever the slices, the world after the last one is
// the world one call of Simulate makes, to the bit. While a catch-up spans frames, the game
// reports how far it is, runs no time of its own, refuses the player's purchases, and ends
// it at once before a save; start-up's last step and the report wait for its end.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/core/OfflineCatchUp.h"
#include "game/progression/Managers.h"
#include "game/support/NumberText.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::SmallWorldContent;

struct Reading {
  std::string Name;
  double Value;
};

std::vector<Reading> ReadWorld(const Game& game) {
  std::vector<Reading> readings;
  auto add = [&](const std::string& name, double value) { readings.push_back({name, value}); };
  for (const auto& [id, balance] : game.Economy->Account) add("balance of " + id, balance);
  add("accumulator", game.SimulationAccumulator);
  for (const auto& generator : game.GeneratorsList) {
    const std::string& id = generator->Id();
    add(id + " level", generator->CurrentLevel());
    add(id + " accumulated time", generator->AccumulatedTime);
    add(id + " crafting", generator->Crafting);
    add(id + " queued", generator->Queued);
    add(id + " managed", generator->Managed);
  }
  add("bot play time", game.Bot.TotalPlayTime());
  add("bot purchases", static_cast<double>(game.Bot.PurchasePlayTimes().size()));
  return readings;
}

void ExpectSameWorld(const std::vector<Reading>& expected, const std::vector<Reading>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(expected[i].Name, actual[i].Name);
    EXPECT_EQ(expected[i].Value, actual[i].Value) << expected[i].Name;
  }
}

// The small world in full swing: sticks made from wood, plenty of money, the bot buying.
void MakeBusy(Game& game) {
  game.Generators.at("wood")->SetCurrentLevel(3);
  game.Generators.at("stick")->SetCurrentLevel(2);
  game.Generators.at("stick")->SetManaged(true);
  game.Generators.at("wood")->SetManaged(true);
  game.Economy->Account.insert_or_assign("vimble", 5000.0);
  game.Bot.Enabled = true;
}

TEST(OfflineCatchUpSlices, EndInTheWorldOfOneCall) {
  struct Case {
    double Span;
    std::int64_t SliceSteps;
    const char* Why;
  };
  const double step = static_cast<double>(Game::TickRate);
  const Case cases[] = {
      {600, 1, "one step per slice"},
      {600, 7, "slices that do not divide the steps"},
      {600, 37499, "all steps but one in the first slice"},
      {600, 1'000'000, "one slice holds everything"},
      {10.0035, 64, "a span that ends mid-step leaves the same remainder"},
      {0.01, 5, "less than one step runs nothing"},
      {step * 20, 20, "whole steps only, in exactly one slice"},
  };
  SmallWorldContent content;
  engine::LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // The catch-up hands the span over in single precision, as the game narrows it.
    const float counted = static_cast<float>(c.Span);
    std::vector<Reading> oneCall;
    std::int64_t stepsInOneCall = 0;
    {
      GameHarness harness(content.Path());
      MakeBusy(harness.TheGame());
      stepsInOneCall = harness.TheGame().Simulate(static_cast<double>(counted), Game::TickRate);
      oneCall = ReadWorld(harness.TheGame());
    }
    GameHarness harness(content.Path());
    Game& game = harness.TheGame();
    MakeBusy(game);
    const std::vector<Reading> before = ReadWorld(game);
    OfflineCatchUp catchUp(game, c.Span, counted);
    EXPECT_EQ(catchUp.StepsRun(), 0) << "beginning runs no step";
    float progress = catchUp.Progress();
    int slices = 0;
    while (!catchUp.RunSlice(c.SliceSteps)) {
      ++slices;
      ASSERT_EQ(catchUp.StepsRun(), slices * c.SliceSteps);
      ASSERT_LT(catchUp.Progress(), 1.0f);
      ASSERT_GE(catchUp.Progress(), progress) << "the bar never goes back";
      progress = catchUp.Progress();
    }
    EXPECT_EQ(catchUp.Progress(), 1.0f);
    EXPECT_EQ(catchUp.StepsRun(), stepsInOneCall);
    EXPECT_TRUE(catchUp.RunSlice(c.SliceSteps)) << "a finished catch-up stays finished";
    EXPECT_EQ(catchUp.StepsRun(), stepsInOneCall);
    const std::vector<Reading> after = ReadWorld(game);
    ExpectSameWorld(oneCall, after);
    // Two runs that changed nothing would agree trivially.
    if (c.Span >= 10) {
      int changed = 0;
      for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i].Value != after[i].Value;
      EXPECT_GT(changed, 5);
    }
  }
  EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0);
}

constexpr double HourAway = 3600;

std::unique_ptr<engine::MemoryPreferenceStore> StoreLeftAnHourAgo() {
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt(Game::LevelKey("wood"), 4);
  store->SetInt(Game::LevelKey("stick"), 2);
  store->SetInt(Game::ManagedKey("wood"), 1);
  store->SetInt(Game::ManagedKey("stick"), 1);
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(GameHarness::StartUtc - HourAway));
  return store;
}

// An hour away is 225 000 steps: four frames of 60 000 steps each.
constexpr CatchUpPacing FourFrames{60'000, 0};

// What a game reports from its catch-up, in order.
struct Reports {
  std::vector<std::string> Order;
  OfflineProgress Made;
  std::vector<engine::Connection> Connections;

  explicit Reports(Game& game) {
    Connections.push_back(game.CatchUpProgressed.Connect([this](float progress) {
      Order.push_back(progress < 1 ? "progress" : "done");
    }));
    Connections.push_back(game.OfflineProgressMade.Connect([this](const OfflineProgress& made) {
      Order.push_back("made");
      Made = made;
    }));
    Connections.push_back(game.Started.Connect([this] { Order.push_back("started"); }));
  }
};

class CatchUpAcrossFrames : public ::testing::Test {
 protected:
  // The world and report of the same return caught up in one call, as shot and sim do.
  void SetUp() override {
    GameHarness harness(content.Path(), StoreLeftAnHourAgo());
    ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
    ASSERT_FALSE(harness.TheGame().IsCatchingUp()) << "without a pace the catch-up is over when start-up is";
    oneCall = ReadWorld(harness.TheGame());
  }

  engine::LogCapture capture;
  SmallWorldContent content;
  std::vector<Reading> oneCall;
};

TEST_F(CatchUpAcrossFrames, ReportsEachSliceThenTheResultThenTheLastStartupStep) {
  GameHarness harness(content.Path(), StoreLeftAnHourAgo(), GameHarness::StartUtc, engine::RunsInEditor::No, "",
                      FourFrames);
  Game& game = harness.TheGame();
  ASSERT_FALSE(game.StartupFailed()) << game.StartupError();
  ASSERT_TRUE(game.IsCatchingUp()) << "start-up ran the first slice only";
  Reports reports(game);
  int frames = 0;
  while (game.IsCatchingUp() && frames < 10) {
    // Long frames: the time they take is not the world's, as a single call's is not.
    harness.Frame(1.0);
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(reports.Order, (std::vector<std::string>{"progress", "progress", "done", "made", "started"}));
  ExpectSameWorld(oneCall, ReadWorld(game));
  EXPECT_DOUBLE_EQ(reports.Made.SecondsAway, HourAway);
  EXPECT_EQ(reports.Made.SecondsCounted, static_cast<float>(HourAway));
  EXPECT_GT(reports.Made.ItemsMade, 1);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);

  // From the next frame on the world runs with the clock again.
  const double accumulator = game.SimulationAccumulator;
  harness.Frame(0.5);
  EXPECT_NE(game.SimulationAccumulator, accumulator);
}

TEST_F(CatchUpAcrossFrames, ThePlayersPurchasesWaitForTheEnd) {
  GameHarness harness(content.Path(), StoreLeftAnHourAgo(), GameHarness::StartUtc, engine::RunsInEditor::No, "",
                      FourFrames);
  Game& game = harness.TheGame();
  ASSERT_TRUE(game.IsCatchingUp());
  game.Economy->Account.insert_or_assign("vimble", 1e9);
  const int woodLevel = game.Generators.at("wood")->CurrentLevel();
  int purchases = 0;
  engine::Connection counted = game.PurchaseMade.Connect([&purchases] { ++purchases; });

  EXPECT_FALSE(game.TakesPlayerPurchases());
  EXPECT_FALSE(game.Purchase("wood"));
  EXPECT_FALSE(game.Generators.at("wood")->PurchaseAutomation());
  EXPECT_FALSE(game.Managers->PurchaseManager("wood"));
  EXPECT_EQ(game.Generators.at("wood")->CurrentLevel(), woodLevel);
  EXPECT_EQ(game.Economy->Get("vimble"), 1e9) << "nothing was paid";
  EXPECT_EQ(purchases, 0);

  while (game.IsCatchingUp()) harness.Frame(1.0 / 60);
  EXPECT_TRUE(game.TakesPlayerPurchases());
  EXPECT_TRUE(game.Purchase("wood"));
  EXPECT_EQ(game.Generators.at("wood")->CurrentLevel(), woodLevel + 1);
  EXPECT_EQ(purchases, 1);
}

TEST_F(CatchUpAcrossFrames, APauseEndsItBeforeTheSave) {
  GameHarness harness(content.Path(), StoreLeftAnHourAgo(), GameHarness::StartUtc, engine::RunsInEditor::No, "",
                      FourFrames);
  Game& game = harness.TheGame();
  ASSERT_TRUE(game.IsCatchingUp());
  Reports reports(game);
  harness.Frame(1.0 / 60);
  ASSERT_TRUE(game.IsCatchingUp());

  harness.Engine().SendPause(true);
  EXPECT_FALSE(game.IsCatchingUp());
  EXPECT_EQ(reports.Order, (std::vector<std::string>{"progress", "done", "made", "started"}));
  ExpectSameWorld(oneCall, ReadWorld(game));
  // The save holds the caught-up world, not one halfway there.
  const Generator& stick = *game.Generators.at("stick");
  EXPECT_EQ(harness.Store().GetFloat(Game::ProgressKey("stick"), -1), stick.AccumulatedTime);
  EXPECT_EQ(harness.Store().GetString(Economy::AmountKey("stick")), NumberText::RoundTrip(game.Economy->Get("stick")));
}

}  // namespace
}  // namespace game
