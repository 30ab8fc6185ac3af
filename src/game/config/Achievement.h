// Achievement: one goal of the achievements sheet: what the game counts for it, how much of
// that it asks, and the stars it pays once reached. Nothing here changes after loading.
#pragma once

#include <string>

namespace game {

struct Achievement {
  // What the goal counts.
  enum class Condition {
    Own,       // the level of one crafter (Target)
    Stage,     // one crafter (Target) at a stage that starts at Amount
    Earn,      // the money earned over the whole game
    Sell,      // the money goods were sold for over the whole game
    Managers,  // managers hired in the present run, over every list
    Prestige,  // the prestige level
    Automate,  // crafters owned and automated in the present run
    Days,      // days of play (the window open)
  };

  std::string Id;
  std::string Name;
  Condition What = Condition::Own;
  std::string Target;
  double Amount = 0;
  // Stars paid once, when the goal is reached.
  double Reward = 0;
  int SheetLine = 0;
};

}  // namespace game
