// TutorialTexts: every line the first-run tutorial shows beside its pointer, one per step,
// in one place so that they can be translated without touching the steps.
#pragma once

namespace game::tutorial_texts {

inline constexpr const char* UpgradeWood = "Tap Upgrade to make wood faster";
inline constexpr const char* SellWood = "Sell your wood for vimble";
inline constexpr const char* OpenNewCrafter = "Open the list of new crafters";
inline constexpr const char* BuyStick = "Buy the stick: it turns wood into sticks";

}  // namespace game::tutorial_texts
