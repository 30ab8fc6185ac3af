// TutorialTexts: the text ids of every line the first-run tutorial shows beside its pointer,
// one per step, in one place; the words are in the catalogues.
#pragma once

namespace game::tutorial_texts {

inline constexpr const char* UpgradeWood = "tutorial.upgrade_wood";
inline constexpr const char* SellWood = "tutorial.sell_wood";
inline constexpr const char* OpenNewCrafter = "tutorial.open_new_crafter";
inline constexpr const char* BuyStick = "tutorial.buy_stick";

}  // namespace game::tutorial_texts
