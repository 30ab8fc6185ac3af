// ScreenStyle: the main screen's look in one place: the warm palette, the sizes of the
// portrait layout at its 1080 x 1920 reference, the font sizes, and the tuning values the
// screen's components are given (how fast counters glide, how often a missing input nudges,
// the upgrade multipliers and the tabs). Everything here is a scene setting: change a value
// and the next start shows it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Math.h"
#include "game/world/Generator.h"

namespace game::style {

// A colour from its web form, 0xRRGGBB.
constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Palette: cream paper, chocolate wood, and clear button colours that each mean one thing.
inline constexpr engine::Color Paper = Hex(0xF7EBD7);
inline constexpr engine::Color PaperDeep = Hex(0xEAD7B7);
inline constexpr engine::Color Chocolate = Hex(0x6E4426);
inline constexpr engine::Color ChocolateDark = Hex(0x55331B);
// The sides of a window wider than the game's column: dim, so the eye stays on the column.
inline constexpr engine::Color Backdrop = Hex(0x3A2C22);
inline constexpr engine::Color HeaderButtonColour = Hex(0x8A5A36);
inline constexpr engine::Color Ink = Hex(0x4A2F1C);
inline constexpr engine::Color InkSoft = Hex(0x7A5B45);
inline constexpr engine::Color Cream = Hex(0xFFF6E6);
inline constexpr engine::Color Card = Hex(0xFFFCF6);
inline constexpr engine::Color CardShadow = Hex(0xD9C2A0);
inline constexpr engine::Color Shade = Hex(0x2A1A0E, 0.6f);
// Buttons: green buys, orange sells, violet hires, blue makes, gold opens the dialog.
inline constexpr engine::Color BuyGreen = Hex(0x2E7D3A);
inline constexpr engine::Color SellOrange = Hex(0xA85200);
inline constexpr engine::Color HireViolet = Hex(0x7449B0);
inline constexpr engine::Color MakeBlue = Hex(0x245E9C);
inline constexpr engine::Color AddGold = Hex(0x8C5F00);
inline constexpr engine::Color AlertRed = Hex(0xB8321F);
inline constexpr engine::Color Disabled = Hex(0xB9AFA4);
inline constexpr engine::Color CloseRed = Hex(0xB23A25);
inline constexpr engine::Color TabTile = Hex(0xF3E3C8);
inline constexpr engine::Color TabSelected = Hex(0xF6B64E);
inline constexpr engine::Color TrackBrown = Hex(0xE4D2B6);
inline constexpr engine::Color ProgressGreen = Hex(0x5CC46A);

// The generator row's state colours.
inline constexpr engine::Color HappyColor = Hex(0x1E6B30);
inline constexpr engine::Color SadColor = Hex(0xF08A7E);
// The same warning as a text's colour: dark enough to read on the cards and the paper.
inline constexpr engine::Color SadInk = Hex(0xB3261E);
inline constexpr engine::Color WarningColor = Hex(0xF3C453);
inline constexpr engine::Color NormalColor = Hex(0xF4E4C9);
// A locked tab's padlock.
inline constexpr engine::Color TabLockedIconColor = Hex(0x6F5B4A);

// Tuning.
inline constexpr float VimbleLerpSpeed = 6.0f;          // share of the gap per second
inline constexpr float OutputLerpSpeed = 8.0f;
inline constexpr float HardBlockedPunchUpDelay = 2.0f;  // seconds between nudges
inline constexpr float ProgressFadeLerpSpeed = 6.0f;
inline constexpr float ButtonPressiness = 8.0f;

struct MultiplierStyle {
  float Multiplier;
  engine::Color Colour;
};
// One press of an upgrade button buys one level, or as many as fit into a share of the
// balance. Each setting has its own colour, so the button shows at a glance which is on.
inline constexpr std::array<MultiplierStyle, 6> UpgradeMultipliers{{
    {0.0f, Hex(0x2D5590)},
    {Generator::NextStageRatio, Hex(0x7449B0)},
    {0.10f, Hex(0x1E7A73)},
    {0.25f, Hex(0x2E7D3A)},
    {0.50f, Hex(0xA85200)},
    {1.00f, Hex(0xB23A25)},
}};

struct TabStyle {
  const char* Name;     // the tab's key in the sheets
  const char* Caption;  // what the player reads under its icon
  const char* Icon;     // sprite path under sprites/
};
inline constexpr std::array<TabStyle, 4> Tabs{{
    {"wood", "Wood", "currencies/wood"},
    {"stone", "Stone", "currencies/stone"},
    {"metal", "Metal", "currencies/ingot"},
    {"workshop", "Workshop", "currencies/hammer"},
}};

// Layout, in reference units (the canvas is 1080 wide; its height follows the screen).
inline constexpr float ScreenWidth = 1080;
// A window wider than 4:3 uses its width up to this, with the rows in as many columns of
// the reference width as fit (three at 16:9); below that the column stays as it is.
inline constexpr float WideScreenWidth = 3300;
inline constexpr float WideFromAspect = 4.0f / 3.0f;
// On a screen too short for the whole column at a readable size (a phone held sideways) the
// column keeps the small text readable and grows shorter instead, down to the header, the
// tab bar and one whole row between them.
inline constexpr float ShortestColumnHeight = 960;
inline constexpr float TopBarHeight = 346;
// The header's second line, under the money counter and its buttons: the next goal on the
// left, then the buttons of the whole stock and of the prestige shop.
inline constexpr float HeaderStripTop = 236;
inline constexpr float HeaderStripHeight = 92;
inline constexpr float SellAllWidth = 230;
// At larger text the header takes a third line: the money counter and the multiplier widen
// on the first, the square buttons join Shop and Sell all on the second, and the next goal
// has the whole third to itself, in two lines where it needs them.
inline constexpr float LargeTextMultiplierWidth = 420;
inline constexpr float LargeTextMultiplierHeight = 170;
inline constexpr float LargeTextStripTop = 226;
inline constexpr float LargeTextStripHeight = 116;
inline constexpr float LargeTextGoalTop = LargeTextStripTop + LargeTextStripHeight + 16;
inline constexpr float LargeTextGoalHeight = 112;
inline constexpr float LargeTextTopBarHeight = LargeTextGoalTop + LargeTextGoalHeight + 18;
// How far the rows and the marks under the header move down at larger text.
inline constexpr float LargeTextHeaderExtra = LargeTextTopBarHeight - TopBarHeight;
inline constexpr float ShopButtonWidth = 180;
inline constexpr float TabBarHeight = 210;
inline constexpr float AddButtonBand = 160;
inline constexpr float Margin = 24;
inline constexpr float RowHeight = 352;
inline constexpr float RowSpacing = 22;
inline constexpr float CardRadius = 36;
// The header: the money counter on the left, the multiplier on the right, and between them
// square buttons that open the panels (settings, statistics, prestige). The buttons keep to the multiplier
// and the money counter takes the room that is left.
inline constexpr float MultiplierWidth = 304;
inline constexpr float HeaderButtonSize = 116;
inline constexpr float HeaderButtonGap = 14;
// The manager list button of a row while the automation button is beside it, and the rows
// of the manager list.
inline constexpr float ManagerListButtonWidth = 164;
// The automatic sale's price or switch beside the sell button.
inline constexpr float AutoSellButtonWidth = 150;
inline constexpr float ManagerRankHeight = 176;
// The settings panel's rows.
inline constexpr float SettingRowHeight = 150;

// Fonts.
inline constexpr float TitleFont = 60;
inline constexpr float MoneyFont = 84;
inline constexpr float NameFont = 46;
inline constexpr float BodyFont = 38;
inline constexpr float SmallFont = 30;
inline constexpr float TinyFont = 26;

}  // namespace game::style
