// The balance bot: what one step buys, levels and sells, what it records, the F2 switch
// once per frame, and the statistics file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/bot/Bot.h"
#include "game/world/StatModifiers.h"
#include "game/ui/GameUI.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::Sheets;
using testing::SmallWorldContent;
using testing::TemporaryFolder;

constexpr float Step = Game::TickRate;

// Four generators in sheet order: wood and money owned from the start, then stick (price 20)
// and plank (price 100), all with the coefficient 1.15. No money at the start, so nothing is
// affordable until a test says so.
Sheets BotWorld() {
  return {
      testing::CurrencyHeader + "\n"
                                "wood,Wood,1,,0\n"
                                "stick,Stick,4,,0\n"
                                "plank,Plank,10,,0\n"
                                "vimble,Vimble,1,,0\n",
      testing::GeneratorHeader + "\n"
                                 "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,true,true,false\n"
                                 "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,true,false,false\n"
                                 "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,vimble:200,wood,true,true,false\n"
                                 "plank,1,4,plank:1,wood:3,,,vimble:100,,,1.15,vimble:1000,wood,true,true,false\n",
      testing::ManagerHeader + "\n",
  };
}

// A started game of the bot world with the bot on and every product in surplus, so that
// only what a test opens up to levelling gets levelled.
class BotWorldGame {
 public:
  BotWorldGame() : content(BotWorld(), {"wood", "stick", "plank", "vimble"}), harness(content.Path()) {
    EXPECT_FALSE(game().StartupFailed()) << game().StartupError();
    for (const char* id : {"wood", "stick", "plank", "vimble"}) SetRate(id, 1);
    bot().Enabled = true;
  }

  Game& game() { return harness.TheGame(); }
  Bot& bot() { return game().Bot; }
  Economy& economy() { return harness.TheEconomy(); }
  Generator& generator(const std::string& id) { return harness.GeneratorById(id); }
  void SetMoney(double amount) { economy().Account["vimble"] = amount; }
  void SetRate(const std::string& id, double rate) { game().Configs->Currencies.at(id)->Rate = rate; }
  void Own(const std::string& id) { generator(id).SetCurrentLevel(1); }

 private:
  engine::LogCapture quiet;
  SmallWorldContent content;
  GameHarness harness;
};

class BotStep : public ::testing::Test, protected BotWorldGame {};

TEST_F(BotStep, ADisabledBotChangesNothing) {
  bot().Enabled = false;
  SetMoney(1e9);
  economy().Account["wood"] = 7;
  SetRate("wood", 0);
  const auto accountsBefore = economy().Account;
  for (int i = 0; i < 1000; ++i) bot().Run(Step);
  EXPECT_EQ(economy().Account, accountsBefore);
  for (const auto& [id, handle] : game().Generators) {
    EXPECT_EQ(handle->CurrentLevel(), id == "wood" || id == "vimble" ? 1 : 0) << id;
  }
  EXPECT_EQ(bot().TotalPlayTime(), 0);
  EXPECT_EQ(bot().TimeSinceSold(), 0);
  EXPECT_TRUE(bot().PurchasePlayTimes().empty());
}

TEST_F(BotStep, APurchaseRecordsTheBalanceBeforePaymentAndCountsTheBoughtGenerator) {
  for (int i = 0; i < 3; ++i) bot().Run(Step);  // nothing affordable: the clock runs
  SetMoney(30);
  bot().Run(Step);

  EXPECT_EQ(generator("stick").CurrentLevel(), 1);
  EXPECT_EQ(economy().Get("vimble"), 10);
  ASSERT_EQ(bot().PurchasePlayTimes().size(), 1u);
  const Bot::PurchaseEvent& bought = bot().PurchasePlayTimes()[0];
  EXPECT_EQ(bought.Balance, 30) << "the balance just before the price was paid";
  EXPECT_EQ(bought.generators, 3) << "wood, the money generator and the stick just bought";
  EXPECT_EQ(bought.PurchaseTime, static_cast<double>(Step + Step + Step)) << "the enabled time before this step's timers";
  ASSERT_TRUE(game().UI);
  EXPECT_TRUE(game().UI->AllGenerators.contains("stick")) << "the bought generator gets its row on the screen";

  SetMoney(100);
  bot().Run(Step);
  ASSERT_EQ(bot().PurchasePlayTimes().size(), 2u);
  EXPECT_EQ(bot().PurchasePlayTimes()[1].generators, 4);
  EXPECT_EQ(generator("plank").CurrentLevel(), 1) << "the next purchase follows the roster order";
}

// In the step that buys a generator, the saving test uses that generator's next price (the
// stick's level 2: 20 times the single-precision 1.15, rounded down, is 22), so what is left
// after the purchase decides whether anything else is levelled. Wood is the one generator
// open to levelling here (its product is not in surplus; its level 2 costs 11).
TEST(BotSaving, TheSavingTestComparesWithTheNextPriceOfTheGeneratorItWaitsFor) {
  struct Case {
    bool OwnStick;
    double Money;
    int WoodLevel;
    const char* Why;
  };
  const Case cases[] = {
      {false, 40, 1, "20 left after buying the stick is 91 % of its level-2 price: saving, wood waits"},
      {false, 38, 2, "18 left is 82 % of 22 (it would be 90 % of the level-1 price): wood gets its level"},
      {true, 85, 2, "85 for the plank at 100 is 0.85 in double, just below the single-precision 0.85"},
      {true, 86, 1, "86 of 100 is past the threshold: saving"},
      {true, 10, 1, "not saving, but wood's level for 11 cannot be paid"},
  };
  for (const Case& c : cases) {
    BotWorldGame world;
    world.SetRate("wood", 0);
    if (c.OwnStick) world.Own("stick");
    world.SetMoney(c.Money);
    world.bot().Run(Step);
    EXPECT_EQ(world.generator("wood").CurrentLevel(), c.WoodLevel) << c.Why;
    EXPECT_EQ(world.generator("plank").CurrentLevel(), 0) << c.Why;
  }
}

TEST_F(BotStep, TheUpgradePassLevelsWhatIsNotInSurplusLaterRowsFirstOneLevelEach) {
  Own("stick");
  Own("plank");  // every generator owned: no purchase, no saving, the pass runs every step
  SetRate("stick", 0);
  SetRate("plank", -0.5);
  SetRate("vimble", 0);  // the money generator is never levelled, whatever its rate
  // Level 2 of the stick costs 22 and of the plank 114: enough for the plank, then not for the stick.
  SetMoney(130);
  bot().Run(Step);
  EXPECT_EQ(generator("plank").CurrentLevel(), 2) << "the later sheet row goes first";
  EXPECT_EQ(generator("stick").CurrentLevel(), 1) << "16 left does not pay 22";
  EXPECT_EQ(generator("wood").CurrentLevel(), 1) << "wood is in surplus";
  EXPECT_EQ(generator("vimble").CurrentLevel(), 1);
  EXPECT_EQ(economy().Get("vimble"), 16);

  SetMoney(1e6);
  bot().Run(Step);
  EXPECT_EQ(generator("plank").CurrentLevel(), 3) << "one level per step, however much money there is";
  EXPECT_EQ(generator("stick").CurrentLevel(), 2);
  EXPECT_TRUE(bot().PurchasePlayTimes().empty());
}

TEST_F(BotStep, TheSalePassComesOnThe313thStepAndSellsEveryOwnedProductButMoney) {
  economy().Account["wood"] = 5;
  economy().Account["plank"] = 2;  // plank is not owned: its stock stays
  for (int i = 0; i < 312; ++i) bot().Run(Step);
  EXPECT_EQ(economy().Get("wood"), 5) << "312 steps are 4.992 s, not past 5 s";
  EXPECT_GT(bot().TimeSinceSold(), 4.99f);

  bot().Run(Step);
  EXPECT_EQ(bot().TimeSinceSold(), 0) << "the excess over 5 s is dropped";
  EXPECT_EQ(economy().Get("wood"), 0);
  EXPECT_EQ(economy().Get("plank"), 2);
  EXPECT_EQ(economy().Get("vimble"), 5) << "wood sells at 1; the money itself is not sold";

  float expected = 0;
  for (int i = 0; i < 313; ++i) expected += Step;
  EXPECT_EQ(bot().TotalPlayTime(), expected) << "the play time keeps running across the sale";
}

TEST_F(BotStep, InEachSimulationStepTheGeneratorsAdvanceBeforeTheBotActs) {
  // The money generator is one step from paying out 1; with 19 that makes the stick's 20.
  Generator& money = generator("vimble");
  money.Crafting = true;
  money.AccumulatedTime = money.CurrentStage.ProductionSpeed - Step / 2;
  SetMoney(19);
  game().Simulate(static_cast<double>(Step), Step);
  EXPECT_EQ(generator("stick").CurrentLevel(), 1);
  ASSERT_EQ(bot().PurchasePlayTimes().size(), 1u);
  EXPECT_EQ(bot().PurchasePlayTimes()[0].Balance, 20);
}

// A levelling pass that bought nothing is not repeated until something it depends on has
// changed. Each case lets a few idle steps go by, changes one thing, and expects the very
// next step to do what a full pass does.
TEST(BotLevelling, AnIdlePassWakesForEveryChangeThatLetsItBuy) {
  struct Case {
    const char* Why;
    double StickRate;  // 0 opens the stick (level 2 for 22) to levelling
    double Money;
    void (*Change)(BotWorldGame&);
    int StickLevel;
  };
  const Case cases[] = {
      {"the money reaches the price", 0, 10, [](BotWorldGame& w) { w.SetMoney(22); }, 2},
      {"the money stays below it in whole units", 0, 10, [](BotWorldGame& w) { w.SetMoney(21.99); }, 1},
      {"a product in surplus is used up", 1, 200, [](BotWorldGame& w) { w.SetRate("stick", 0); }, 2},
      {"a product goes into surplus", 0, 10,
       [](BotWorldGame& w) {
         w.SetRate("stick", 1);
         w.SetMoney(200);
       },
       1},
      {"a boost cuts the price to 11", 0, 15,
       [](BotWorldGame& w) { w.game().Stats->ApplyStatModifier("stick", "manager", {1, 2, 1}); }, 2},
      {"the accounts are reset and refilled", 0, 10,
       [](BotWorldGame& w) {
         w.economy().ResetAccounts();
         w.SetMoney(30);
       },
       2},
  };
  for (const Case& c : cases) {
    BotWorldGame world;
    world.Own("stick");
    world.Own("plank");  // every generator owned: the levelling pass runs in every step
    world.SetRate("stick", c.StickRate);
    world.SetMoney(c.Money);
    for (int i = 0; i < 5; ++i) world.bot().Run(Step);
    ASSERT_EQ(world.generator("stick").CurrentLevel(), 1) << c.Why << ": nothing affordable before the change";
    c.Change(world);
    world.bot().Run(Step);
    EXPECT_EQ(world.generator("stick").CurrentLevel(), c.StickLevel) << c.Why;
  }
}

// F2 is read once per frame, whatever the number of simulation steps the frame runs.
TEST(BotSwitch, AReleaseOfF2TogglesOncePerFrameWhateverTheStepCount) {
  struct Case {
    double FrameSeconds;
    int Steps;
  };
  const Case cases[] = {{0.04, 2}, {0.02, 1}, {0.005, 0}};
  for (const Case& c : cases) {
    engine::LogCapture log;
    SmallWorldContent content;
    GameHarness harness(content.Path());
    Game& game = harness.TheGame();
    harness.Frame(1);  // starts the clock
    harness.Engine().GetInput().QueueKeyDown(engine::Key::F2);
    harness.Frame(0.001);
    EXPECT_FALSE(game.Bot.Enabled) << "pressing is not releasing";
    log.Clear();

    harness.Engine().GetInput().QueueKeyUp(engine::Key::F2);
    game.SimulationAccumulator = 0;
    harness.Frame(c.FrameSeconds);
    EXPECT_TRUE(game.Bot.Enabled) << c.Steps << " steps";
    float ran = 0;
    for (int i = 0; i < c.Steps; ++i) ran += Game::TickRate;
    EXPECT_EQ(game.Bot.TotalPlayTime(), ran) << "on from the first step of the frame";
    EXPECT_EQ(log.Messages(engine::LogLevel::Information), std::vector<std::string>{"Bot: True"}) << c.Steps;

    log.Clear();
    harness.Frame(0.04);
    EXPECT_TRUE(game.Bot.Enabled) << "a key released once toggles once";
    harness.Engine().GetInput().QueueKeyUp(engine::Key::F2);
    harness.Frame(c.FrameSeconds);
    EXPECT_FALSE(game.Bot.Enabled);
    EXPECT_EQ(log.Messages(engine::LogLevel::Information), std::vector<std::string>{"Bot: False"});
  }
}

TEST(BotSwitch, TheFirstFrameTakesThePressToo) {
  engine::LogCapture log;
  SmallWorldContent content;
  GameHarness harness(content.Path());
  harness.Engine().GetInput().QueueKeyUp(engine::Key::F2);
  harness.Frame(0.02);
  EXPECT_TRUE(harness.TheGame().Bot.Enabled);
  EXPECT_TRUE(log.Contains("Bot: True"));
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BotStatistics, EachPurchaseIsOneLineOfTimeCountAndMoneyWithAtMostTwoDecimals) {
  struct Case {
    Bot::PurchaseEvent Purchase;
    const char* Line;
  };
  const Case cases[] = {
      {{12.5, 99.456, 4}, "12.5,4,99.46"},
      {{12.5, 300, 4}, "12.5,4,300"},
      {{0, 25, 3}, "0,3,25"},
      {{static_cast<double>(29.9845047f), 88, 4}, "29.98450469970703,4,88"},  // a single-precision clock, widened
      {{1, 12.3, 2}, "1,2,12.3"},
      {{1, 0.125, 2}, "1,2,0.13"},  // halves round away from zero
      {{1, 1.005, 2}, "1,2,1.01"},  // on the first 15 digits, not on the double just below 1.005
      {{1, 9.999, 2}, "1,2,10"},
      {{1, 0.004, 2}, "1,2,0"},
      {{1, 0, 2}, "1,2,0"},
      {{1, 84017338318.4, 29}, "1,29,84017338318.4"},
      {{1, 1e20, 29}, "1,29,100000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bot::FormatStatsLine(c.Purchase), c.Line);
}

TEST(BotStatistics, SaveWritesTheHeaderAndALinePerPurchase) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  GameHarness harness(content.Path());
  TemporaryFolder folder;
  Bot& bot = harness.TheGame().Bot;

  const std::string empty = folder / "empty.csv";
  ASSERT_TRUE(bot.Save(empty));
  EXPECT_EQ(ReadAll(empty), "Time,GeneratorCount,Balance\n");

  bot.Enabled = true;
  harness.TheEconomy().Account["vimble"] = 25;
  bot.Run(Game::TickRate);  // buys the stick of the small world for 20
  const std::string file = folder / "stats.csv";
  {
    std::ofstream old(file);
    old << "an older run\nwith more lines\nthan this one\n";
  }
  ASSERT_TRUE(bot.Save(file));
  EXPECT_EQ(ReadAll(file), "Time,GeneratorCount,Balance\n0,3,25\n") << "the file is replaced";
}

// The default place of the file is under the working directory, whose folders a fresh
// checkout or a copy of the game does not have yet.
TEST(BotStatistics, SaveMakesTheMissingFolderAndReportsAWriteThatFails) {
  engine::LogCapture log;
  SmallWorldContent content;
  GameHarness harness(content.Path());
  TemporaryFolder folder;
  Bot& bot = harness.TheGame().Bot;

  const std::string nested = folder / "Assets/Config/BotStats.csv";
  EXPECT_TRUE(bot.Save(nested));
  EXPECT_EQ(ReadAll(nested), "Time,GeneratorCount,Balance\n");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  std::ofstream(folder / "plain-file") << "x";
  const std::string cases[] = {
      folder / "plain-file/BotStats.csv",  // the folder cannot be made: a file is in its way
      folder / "Assets",                   // the path is a folder
  };
  for (const std::string& path : cases) {
    log.Clear();
    EXPECT_FALSE(bot.Save(path)) << path;
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << path;
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace game
