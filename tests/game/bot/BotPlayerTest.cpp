// A person's play: the player bot buys what pays for itself soonest, the greedy player the
// cheapest step; both on a world small enough to price by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/bot/Bot.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::Sheets;
using testing::SmallWorldContent;

// Wood and gems are owned, automatic and made from nothing, one a second each at level 1.
// Wood sells for 1 and its next level costs 11; a gem sells for 5 and its next level costs
// 34: the gem's level pays back in 6.8 s, the wood's in 11 s, though the wood's is cheaper.
Sheets TwoMines() {
  return {
      testing::CurrencyHeader + "\n"
                                "wood,Wood,1,,0\n"
                                "gem,Gem,5,,0\n"
                                "vimble,Vimble,1,,0\n",
      testing::GeneratorHeader + "\n"
                                 "wood,1,1,wood:1,,,,vimble:10,,,1.15,,wood,true,true,false\n"
                                 "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,true,false,false\n"
                                 "gem,1,1,gem:1,,,,vimble:30,,,1.15,,wood,true,true,false\n"
                                 "wood,10,1,wood:2,,,,vimble:10,,,1.15,,,,,\n",
      testing::ManagerHeader + "\n",
      testing::PrestigeHeader + "\n1,vimble:1000000000,,,\n",
  };
}

class TwoMinesGame {
 public:
  explicit TwoMinesGame(BotPlay play) : content(TwoMines(), {"wood", "gem", "vimble"}), harness(content.Path()) {
    EXPECT_FALSE(game().StartupFailed()) << game().StartupError();
    harness.GeneratorById("gem").SetCurrentLevel(1);
    game().Bot.Enabled = true;
    game().Bot.Play = play;
  }
  Game& game() { return harness.TheGame(); }
  Bot& bot() { return game().Bot; }
  int Level(const std::string& id) { return harness.GeneratorById(id).CurrentLevel(); }
  void SetMoney(double amount) { harness.TheEconomy().Account["vimble"] = amount; }
  // One look at the shop comes after a second of play.
  void PlayASecond() {
    for (int step = 0; step < 63; ++step) bot().Run(Game::TickRate);
  }

 private:
  engine::LogCapture quiet;
  SmallWorldContent content;
  GameHarness harness;
};

TEST(BotPlayer, ThePlayerBuysTheShortestPaybackAndTheGreedyPlayerTheCheapestStep) {
  struct Case {
    BotPlay Play;
    int Wood;
    int Gem;
  };
  // 40 money pays for one of the two levels, not for both.
  const Case cases[] = {{BotPlay::Player, 1, 2}, {BotPlay::Greedy, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Play == BotPlay::Player ? "player" : "greedy");
    TwoMinesGame world(c.Play);
    world.SetMoney(40);
    world.PlayASecond();
    EXPECT_EQ(world.Level("wood"), c.Wood);
    EXPECT_EQ(world.Level("gem"), c.Gem);
    ASSERT_FALSE(world.bot().Events().empty());
    EXPECT_EQ(world.bot().Events().back().Kind, BotEventKind::Level);
  }
}

TEST(BotPlayer, ChoicesArePricedByPaybackAndOfferTheLevelsUpToTheNextStage) {
  TwoMinesGame world(BotPlay::Player);
  world.SetMoney(40);
  const std::vector<PlayerChoice> choices = world.bot().PlayerChoices();
  auto find = [&](const std::string& id, int levels) -> const PlayerChoice* {
    for (const PlayerChoice& choice : choices) {
      if (choice.Target && choice.Target->Id() == id && choice.Levels == levels) return &choice;
    }
    return nullptr;
  };
  const PlayerChoice* gem = find("gem", 1);
  const PlayerChoice* wood = find("wood", 1);
  ASSERT_TRUE(gem && wood);
  EXPECT_DOUBLE_EQ(gem->Price, 34);
  EXPECT_DOUBLE_EQ(gem->GainPerSecond, 5);
  EXPECT_DOUBLE_EQ(gem->Score, 34.0 / 5);
  EXPECT_DOUBLE_EQ(wood->Score, 11);
  // Levels 1 to 10 of wood in one purchase: nine prices, and a stage that makes twice as much
  // per level, so 20 a second instead of 1.
  const PlayerChoice* stage = find("wood", 9);
  ASSERT_TRUE(stage);
  EXPECT_DOUBLE_EQ(stage->GainPerSecond, 19);
  EXPECT_FALSE(stage->Affordable);
  EXPECT_GT(stage->Score, stage->Price / stage->GainPerSecond) << "the wait for the money counts";
}

}  // namespace
}  // namespace game
