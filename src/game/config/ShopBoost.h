// ShopBoost: one permanent boost of the prestige shop, as its sheet describes it, and the
// rule by which a prestige pays the shop's currency. Nothing here changes after loading.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct ShopBoost {
  // What a rank of the boost does.
  enum class Kind {
    // The crafters of one tab (Target) work faster: each rank adds Effect to the divisor of
    // their cycle time, a whole number.
    TabSpeed,
    // Automation costs less: each rank multiplies its price by 1 - Effect.
    CheaperAutomation,
    // The time away counts longer: each rank adds Effect hours to the cap.
    LongerOffline,
    // One crafter (Target) starts every run automated; one rank.
    StartAutomated,
    // The automatic sale costs less, so it comes earlier in a run: each rank multiplies its
    // price by 1 - Effect.
    EarlierSelling,
  };

  std::string Id;
  std::string Name;
  Kind What = Kind::TabSpeed;
  std::string Target;
  double Effect = 0;
  // The price of the first rank in the shop's currency, and its growth from rank to rank.
  double Cost = 0;
  double Growth = 1;
  std::int32_t MaxRank = 1;
  int SheetLine = 0;

  // The price of the rank after `owned` ranks, in whole units.
  double PriceOfRank(std::int32_t owned) const;
};

// How much of the shop's currency a prestige pays: floor((run earnings / Scale) ^ Power).
struct PrestigeCurrencyRule {
  // False without the sheet: prestige then pays nothing and the shop sells nothing.
  bool Present = false;
  std::string Name;
  double Scale = 1;
  double Power = 0.5;

  double EarnedFor(double runEarnings) const;
};

}  // namespace game
