// The fixture world of the progression tests: a mill with two stages whose numbers are easy
// to follow through boosts, and two manager lists with an empty cost slot.
#pragma once

#include <string>

#include "../GameTestSupport.h"

namespace game::testing {

inline Sheets ProgressionWorld() {
  return {
      CurrencyHeader + "\n"
                       "wood,Wood,1,,0\n"
                       "plank,Plank,5,,0\n"
                       "stick,Stick,2,,0\n"
                       "vimble,Vimble,1,,1000\n",
      GeneratorHeader + "\n"
                        "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,false,true,false\n"
                        "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,false,false,false\n"
                        "mill,1,10,plank:5,wood:2,,,vimble:100,,,1.15,,wood,false,false,false\n"
                        "mill,5,8,plank:7,wood:3,,,vimble:300,stick:4,,1.2,,,,,\n",
      ManagerHeader + "\n"
                      "wood,2,1,1,wood,Lumberjack,,vimble:10,,wood:5\n"
                      "wood,1,1,3,wood,Forester,,vimble:20,,\n"
                      "mill,0,2,3,mill,Miller,,stick:5,,\n",
  };
}

inline const std::vector<std::string> ProgressionIcons = {"wood", "plank", "stick", "vimble"};

class ProgressionContent : public SmallWorldContent {
 public:
  ProgressionContent() : SmallWorldContent(ProgressionWorld(), ProgressionIcons) {}
};

}  // namespace game::testing
