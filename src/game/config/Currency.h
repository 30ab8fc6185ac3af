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

  // The currency's place in the sheet's currency map, given at load: the economy's accounts
  // are a vector indexed by it. NoIndex for a record made outside the sheet.
  static constexpr std::uint32_t NoIndex = UINT32_MAX;
  std::uint32_t Index = NoIndex;
};

}  // namespace game
