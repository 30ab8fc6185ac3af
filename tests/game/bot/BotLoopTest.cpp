// The balance bot's whole-loop play: taps on manual crafters at a bounded rate, automation
// under the saving rule, the manager that pays back soonest, prestige once nothing new is
// near, each decision recorded as an event; and none of it when the bot plays classic.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/bot/Bot.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::Sheets;
using testing::SmallWorldContent;

constexpr float Step = Game::TickRate;

// Wood and money owned and automatic from the start; stick and plank manual, each with a
// price of its own automation and a list of managers; chair, unowned, is what the bot saves
// for (its price is set per test). Prestige costs 1000 money unless a test frees it.
constexpr const char* PricedPrestige = "1,vimble:1000,,,\n";

Sheets LoopWorld(const std::string& chairPrice, const std::string& prestigeRows) {
  return {
      testing::CurrencyHeader + "\n"
                                "wood,Wood,1,,0\n"
                                "stick,Stick,4,,0\n"
                                "plank,Plank,10,,0\n"
                                "chair,Chair,50,,0\n"
                                "vimble,Vimble,1,,0\n",
      testing::GeneratorHeader + "\n"
                                 "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,true,true,false\n"
                                 "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,true,false,false\n"
                                 "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,vimble:50,wood,false,true,false\n"
                                 "plank,1,4,plank:1,wood:3,,,vimble:100,,,1.15,vimble:70,wood,false,true,false\n"
                                 "chair,1,4,chair:1,plank:1,,," +
                                     chairPrice + ",,,1.15,vimble:5000,wood,false,true,false\n",
      testing::ManagerHeader + "\n"
                               "stick,2,1,1,stick,Whittler,,vimble:100,,\n"
                               "stick,2,1,2,stick,Carver,,vimble:400,,\n"
                               "plank,1,1,3,plank,Sawyer,,vimble:150,,\n",
      testing::PrestigeHeader + "\n" + prestigeRows,
  };
}

class LoopGame {
 public:
  explicit LoopGame(const std::string& chairPrice = "vimble:100000", const std::string& prestigeRows = PricedPrestige)
      : content(LoopWorld(chairPrice, prestigeRows), {"wood", "stick", "plank", "chair", "vimble"}),
        harness(content.Path()) {
    EXPECT_FALSE(game().StartupFailed()) << game().StartupError();
    // Every product in surplus, so the original step levels nothing a test does not open up.
    for (const char* id : {"wood", "stick", "plank", "chair", "vimble"}) SetRate(id, 1);
    bot().Enabled = true;
    bot().Play = BotPlay::WholeLoop;
  }

  Game& game() { return harness.TheGame(); }
  Bot& bot() { return game().Bot; }
  Economy& economy() { return harness.TheEconomy(); }
  Generator& generator(const std::string& id) { return harness.GeneratorById(id); }
  void SetMoney(double amount) { economy().Account["vimble"] = amount; }
  void SetRate(const std::string& id, double rate) { game().Configs->Currencies.at(id)->Rate = rate; }
  void Own(const std::string& id) { generator(id).SetCurrentLevel(1); }
  void RunSeconds(double seconds) {
    for (double done = 0; done < seconds; done += Step) bot().Run(Step);
  }
  int CountEvents(BotEventKind kind) const {
    int count = 0;
    for (const BotEvent& event : harness.GameRef()->Bot.Events()) count += event.Kind == kind;
    return count;
  }

 private:
  engine::LogCapture quiet;
  SmallWorldContent content;
  GameHarness harness;
};

TEST(BotLoop, ManualCraftersArePressedAtMostFiveTimesASecondInAllAndAutomaticOnesNever) {
  LoopGame world;
  world.Own("stick");
  world.Own("plank");
  world.economy().Account["wood"] = 1e6;
  // The presses alone start cycles here; the generators' own update is not run, so a cycle
  // started stays running and every press shows as a started cycle. The span ends before
  // the first sale pass, which would sell the wood.
  int started = 0;
  for (int step = 0; step < static_cast<int>(4.9 / Step); ++step) {
    world.bot().Run(Step);
    for (const char* id : {"stick", "plank"}) {
      Generator& generator = world.generator(id);
      if (generator.Crafting) {
        ++started;
        generator.Crafting = false;
      }
    }
    EXPECT_FALSE(world.generator("wood").Crafting) << "an automatic crafter is never tapped";
  }
  EXPECT_GE(started, 23) << "a thumb tapping all the time";
  EXPECT_LE(started, 25) << "at most 5 taps a second over all manual crafters";
  EXPECT_EQ(world.CountEvents(BotEventKind::Generator), 0);
}

TEST(BotLoop, TapsFollowTheRosterAsCraftersAreBoughtAndAutomated) {
  // The bot knows which crafters are manual between two changes of the roster; each change
  // below must show in the very next second of taps.
  struct Phase {
    const char* What;
    void (*Change)(LoopGame&);
    bool StickTapped;
    bool PlankTapped;
  };
  const Phase phases[] = {
      {"the stick alone is manual", [](LoopGame& world) { world.Own("stick"); }, true, false},
      {"the plank is bought", [](LoopGame& world) { world.Own("plank"); }, true, true},
      {"the stick is automated", [](LoopGame& world) { world.generator("stick").SetManaged(true); }, false, true},
      {"the plank is sold back to level 0", [](LoopGame& world) { world.generator("plank").SetCurrentLevel(0); },
       false, false},
  };
  LoopGame world;
  world.economy().Account["wood"] = 1e6;
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.What);
    phase.Change(world);
    int stickTaps = 0;
    int plankTaps = 0;
    // As in the test above: the cycles a tap starts are stopped again, so each one counts.
    for (int step = 0; step < static_cast<int>(1.0 / Step); ++step) {
      world.bot().Run(Step);
      for (auto [id, taps] : {std::pair{"stick", &stickTaps}, std::pair{"plank", &plankTaps}}) {
        Generator& generator = world.generator(id);
        if (generator.Crafting) ++*taps;
        generator.Crafting = false;
      }
    }
    EXPECT_EQ(stickTaps > 0, phase.StickTapped) << stickTaps << " taps on the stick";
    EXPECT_EQ(plankTaps > 0, phase.PlankTapped) << plankTaps << " taps on the plank";
    if (phase.StickTapped && phase.PlankTapped) {
      EXPECT_LE(std::abs(stickTaps - plankTaps), 1) << "taps go round";
    }
  }
}

TEST(BotLoop, AutomationIsBoughtUnderTheSavingRuleOnly) {
  struct Case {
    double Money;
    bool Bought;
    const char* Why;
  };
  // The plank, the next generator to buy, costs 100: at 85 and above the bot saves for it.
  // The stick's automation costs 50.
  const Case cases[] = {
      {60, true, "60 is 60 % of the chair's price: automation is bought"},
      {84, true, "84 % is still below the saving threshold"},
      {86, false, "86 % of the chair: saving, nothing else is bought"},
      {40, false, "the automation's 50 is not held"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    LoopGame world;
    world.Own("stick");
    world.SetMoney(test.Money);
    world.SetRate("vimble", 0);
    world.RunSeconds(1.1);
    EXPECT_EQ(world.generator("stick").Managed, test.Bought);
    ASSERT_EQ(world.CountEvents(BotEventKind::Automation), test.Bought ? 1 : 0);
    if (!test.Bought) continue;
    const BotEvent& event = world.bot().Events().back();
    EXPECT_EQ(event.Id, "stick");
    EXPECT_EQ(event.Price, 50);
    EXPECT_EQ(event.BalanceBefore, test.Money);
    EXPECT_EQ(world.economy().Get("vimble"), test.Money - 50);
  }
}

TEST(BotLoop, TheManagerWithTheShortestPaybackIsHiredEvenWhenAnotherIsCheaper) {
  // The stick's first manager doubles the speed of 2 money a second for 100 (paid back in
  // 50 s); the plank's triples 2.5 a second for 150 (30 s). With 120 held the plank's is not
  // affordable, and the bot waits for it rather than take the cheaper one.
  struct Case {
    double Money;
    const char* Hired;
  };
  const Case cases[] = {{200, "plank"}, {120, nullptr}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Money);
    LoopGame world;
    world.Own("stick");
    world.Own("plank");
    world.Own("chair");
    world.generator("stick").Managed = true;
    world.generator("plank").Managed = true;
    world.generator("chair").Managed = true;
    world.SetMoney(test.Money);
    world.SetRate("vimble", 0);
    world.RunSeconds(1.1);
    ASSERT_EQ(world.CountEvents(BotEventKind::Manager), test.Hired ? 1 : 0);
    EXPECT_EQ(world.game().Managers->GetManagerLevel("stick"), 0);
    if (!test.Hired) continue;
    const BotEvent& event = world.bot().Events().back();
    EXPECT_EQ(event.Id, test.Hired);
    EXPECT_EQ(event.Level, 1) << "the rank now hired";
    EXPECT_EQ(event.Price, 150);
    EXPECT_EQ(world.game().Managers->GetManagerLevel("plank"), 1);
  }
}

TEST(BotLoop, PrestigeWaitsForThePriceAndForNoNewGeneratorWithinHalfAnHour) {
  // Income is 65 money a second at the rates of the fixture (every product but money sells
  // at 1 a second): the chair at 100000 is 25 minutes away with 1000 held, at 1000000 hours.
  // Everything else is bought already, so the price is all that is left to spend on.
  struct Case {
    std::string ChairPrice;
    double Money;
    bool Prestiged;
    const char* Why;
  };
  const Case cases[] = {
      {"vimble:1000000", 1000, true, "the price is met and nothing new is near"},
      {"vimble:1000000", 999, false, "the price is not met"},
      {"vimble:100000", 1000, false, "the chair can be bought within 30 minutes at the current rates"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    LoopGame world(test.ChairPrice);
    world.Own("stick");
    world.Own("plank");
    world.SetMoney(1e4);
    for (const char* list : {"stick", "stick", "plank"}) ASSERT_TRUE(world.game().Managers->PurchaseManager(list));
    world.SetMoney(test.Money);
    world.SetRate("vimble", 0);
    world.RunSeconds(1.1);
    ASSERT_EQ(world.CountEvents(BotEventKind::Prestige), test.Prestiged ? 1 : 0);
    EXPECT_EQ(world.game().Prestige->PrestigeLevel, test.Prestiged ? 1 : 0);
    if (!test.Prestiged) continue;
    const BotEvent& event = world.bot().Events().back();
    EXPECT_EQ(event.Id, "prestige");
    EXPECT_EQ(event.Level, 1);
    EXPECT_EQ(event.Price, 1000);
    EXPECT_EQ(event.BalanceBefore, 1000);
    // The roster was rebuilt; the bot goes on with the new generators.
    world.SetMoney(30);
    world.RunSeconds(0.05);
    EXPECT_EQ(world.generator("stick").CurrentLevel(), 1);
  }
}

// Without a price a prestige is a reset for nothing but the run itself: it pays only when
// the next purchase is further away than playing a new run back to here would take (the
// run so far times the multiplier), and at once when nothing is left to buy. The chair is
// 4.3 hours away at the fixture's 65 money a second with 1000 held.
TEST(BotLoop, AFreePrestigeWaitsUntilStartingOverPays) {
  struct Case {
    double HoursPlayed;  // with the chair a minute away, before the money is set
    bool OwnChair;
    int ManagersHired;   // of stick's two and plank's one
    double Money;
    bool Prestiged;
    const char* Why;
  };
  const Case cases[] = {
      {0, false, 3, 1000, true, "a young run: starting over and playing back is quicker than the wait"},
      {1, false, 3, 1000, true, "an hour played is still less than the wait"},
      {5, false, 3, 1000, false, "five hours played: playing back would take longer than the wait"},
      {0, true, 3, 1000, true, "everything bought and hired: nothing is left to wait for"},
      {0, true, 2, 300, false, "the Carver, at 400, is two seconds away"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    LoopGame world("vimble:1000000", "");
    ASSERT_TRUE(world.game().Prestige->GetPrestigeCosts().empty());
    world.Own("stick");
    world.Own("plank");
    if (test.OwnChair) world.Own("chair");
    world.SetMoney(1e4);
    const char* lists[] = {"stick", "plank", "stick"};
    for (int hired = 0; hired < test.ManagersHired; ++hired) ASSERT_TRUE(world.game().Managers->PurchaseManager(lists[hired]));
    world.SetRate("vimble", 0);
    world.SetMoney(1e6 - 65 * 60);
    for (int minute = 0; minute < test.HoursPlayed * 60; ++minute) world.bot().Run(60);
    ASSERT_EQ(world.CountEvents(BotEventKind::Prestige), 0) << "nothing prestiges while the chair is near";
    world.SetMoney(test.Money);
    world.RunSeconds(1.1);
    EXPECT_EQ(world.CountEvents(BotEventKind::Prestige), test.Prestiged ? 1 : 0);
    EXPECT_EQ(world.game().Prestige->PrestigeLevel, test.Prestiged ? 1 : 0);
  }
}

TEST(BotLoop, EventsCarryTheStepCountAndTheClassicBotMakesOnlyGeneratorEvents) {
  LoopGame loop;
  loop.RunSeconds(0.5);
  loop.SetMoney(30);
  loop.bot().Run(Step);
  ASSERT_EQ(loop.bot().Events().size(), 1u);
  const BotEvent& bought = loop.bot().Events().front();
  EXPECT_EQ(bought.Kind, BotEventKind::Generator);
  EXPECT_EQ(bought.Id, "stick");
  EXPECT_EQ(bought.Step, loop.bot().StepsRun() - 1) << "the steps run before the one that bought";
  EXPECT_EQ(bought.Price, 20);
  EXPECT_EQ(bought.BalanceBefore, 30);

  LoopGame classic("vimble:1000000");
  classic.bot().Play = BotPlay::Classic;
  classic.Own("stick");
  classic.SetMoney(5000);
  classic.economy().Account["wood"] = 1e6;
  classic.RunSeconds(3);
  EXPECT_FALSE(classic.generator("stick").Crafting) << "no taps";
  EXPECT_FALSE(classic.generator("stick").Managed);
  EXPECT_EQ(classic.game().Prestige->PrestigeLevel, 0);
  for (const BotEvent& event : classic.bot().Events()) EXPECT_EQ(event.Kind, BotEventKind::Generator);
}

}  // namespace
}  // namespace game
