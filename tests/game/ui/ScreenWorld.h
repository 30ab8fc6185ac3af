// A small world for the main screen's tests, on the scene's own tabs (wood, stone, metal,
// workshop): wood from nothing, sticks from wood that open the stone tab, pebbles and gears
// in the stone tab, and a ghost on a tab that the content declares (its own product opens
// the attic) but the screen does not have. Every generator is manual, so nothing runs unless
// a test makes it.
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"

namespace game::testing {

inline Sheets ScreenWorld() {
  return {
      CurrencyHeader + "\n"
                       "wood,Wood,1,,0\n"
                       "vimble,Vimble,1,,100\n"
                       "stick,Stick,4,stone,0\n"
                       "pebble,Pebble,2,,0\n"
                       "gear,Gear,10,metal,0\n"
                       "ghost,Ghost,1,attic,0\n",
      GeneratorHeader + "\n"
                        "wood,1,1,wood:1,,,,vimble:10,,,1,vimble:50,wood,false,true,false\n"
                        "vimble,1,2,vimble:1,,,,vimble:50,,,1,,wood,false,false,false\n"
                        "stick,1,2,stick:1,wood:3,,,vimble:20,,,1,vimble:200,wood,false,true,false\n"
                        "pebble,1,1,pebble:1,,,,vimble:500,,,1,,stone,false,true,true\n"
                        "gear,1,4,gear:1,stick:1,,,vimble:40,,,1,,stone,false,true,false\n"
                        "ghost,1,1,ghost:1,,,,vimble:5,,,1,,attic,false,true,false\n",
      ManagerHeader + "\n",
  };
}

inline const std::vector<std::string> ScreenWorldIcons{"wood", "vimble", "stick", "pebble", "gear", "ghost"};

// A store of a player who has finished the first-run tutorial, so that it neither hides
// buttons nor holds generators back, and who holds the given levels.
inline std::unique_ptr<engine::MemoryPreferenceStore> StoreWithLevels(
    std::initializer_list<std::pair<const char*, int>> levels) {
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt("FinishedTutorial", 1);
  for (const auto& [id, level] : levels) store->SetInt(Game::LevelKey(id), level);
  return store;
}

// The main screen's own rules are tested on a game past the first-run tutorial, which would
// otherwise hide the wood row's sell button and the add-generator button for a while.
inline std::unique_ptr<engine::PreferenceStore> PastTheTutorial(std::unique_ptr<engine::PreferenceStore> store) {
  if (!store) store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt("FinishedTutorial", 1);
  return store;
}

}  // namespace game::testing
