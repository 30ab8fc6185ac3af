// Currency: one resource type of the game. There is exactly one object per currency id,
// owned by Configurations; every amount and record refers to that object, so a change of
// its rate or of its "ever had" flag is seen everywhere at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/Sprite.h"

namespace game {

struct Currency {
  std::string ID;
  std::string DisplayName;
  engine::Sprite Icon;  // empty when no sprite of the id's name exists
  double SellValue = 0;
  std::string UnlockedTab;  // empty: selling its maker opens no tab
  double StartingBalance = 0;
  double Rate = 0;          // net production per second, recomputed every frame
  bool HasEverHad = false;  // something was deposited once; saved

  // Where the accounts last found this currency: its position in an account map and in the
  // sheet's currency map, and the rate round that last set Rate back to 0. Economy keeps
  // them so that a production cycle need not hash the id; they are hints only, checked
  // against the map before every use, so a stale one costs a look-up and nothing else.
  mutable std::uint32_t AccountHint = 0;
  mutable std::uint32_t RecordHint = 0;
  mutable std::uint64_t RateRound = 0;
};

}  // namespace game
