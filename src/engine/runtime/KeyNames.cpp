/*
 * Maps typed names to keys and pad buttons through two fixed tables, comparing the lowered input
 * with whole entries. A key name has its modifiers peeled off first, while a pad name is looked up
 * as it is. A name that matches no entry gives an empty result in both cases.
 */
#include "engine/runtime/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Entries must be lower case, or the lowered input never equals them; several names may share a
// key, as return and enter do.
constexpr std::array<std::pair<std::string_view, Key>, 25> Names = {{
    {"escape", Key::Escape}, {"return", Key::Return}, {"enter", Key::Return}, {"space", Key::Space},
    {"f1", Key::F1},         {"f2", Key::F2},         {"i", Key::I},          {"m", Key::M},
    {"n", Key::N},           {"s", Key::S},           {"?", Key::Question},    {"1", Key::Digit1},     {"2", Key::Digit2},
    {"3", Key::Digit3},      {"4", Key::Digit4},      {"5", Key::Digit5},     {"6", Key::Digit6},
    {"7", Key::Digit7},      {"8", Key::Digit8},      {"9", Key::Digit9},
    {"tab", Key::Tab},       {"up", Key::Up},         {"down", Key::Down},    {"left", Key::Left},
    {"right", Key::Right},
}};

constexpr std::array<std::pair<std::string_view, PadButton>, 12> PadNames = {{
    {"a", PadButton::A},          {"b", PadButton::B},           {"x", PadButton::X},
    {"y", PadButton::Y},          {"back", PadButton::Back},     {"start", PadButton::Start},
    {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder}, {"up", PadButton::DpadUp},
    {"down", PadButton::DpadDown}, {"left", PadButton::DpadLeft}, {"right", PadButton::DpadRight},
}};

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (const auto& [known, button] : PadNames) {
    if (lower == known) return button;
  }
  return std::nullopt;
}

std::string KnownPadNames() { return "A, B, X, Y, Back, Start, LB, RB, and the d-pad's Up, Down, Left, Right"; }

std::optional<KeyStroke> KeyStrokeFromName(std::string_view name) {
  KeyStroke stroke;
  bool shift = false;
  std::string rest = Lower(name);
  // Modifiers come first, each followed by "+"; the key itself may be "+" no more than any
  // other printable key, so the last part is always the key.
  for (;;) {
    const std::size_t plus = rest.find('+');
    // A trailing plus ends the loop and stays in the rest: "ctrl+s" gives Control and "s", while
    // "ctrl++" leaves "+", which no entry matches.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "ctrl" || modifier == "control") {
      stroke.Control = true;
    } else if (modifier == "shift") {
      shift = true;
    } else {
      return std::nullopt;
    }
    rest = rest.substr(plus + 1);
  }
  // On the keyboards the game is played with, "?" is Shift and "/".
  if (shift && rest == "/") {
    // Shift is used up here: "Shift+/" gives the same stroke as "?", with Shift false, whereas
    // "Shift+?" keeps it true.
    rest = "?";
    shift = false;
  }
  stroke.Shift = shift;
  for (const auto& [known, key] : Names) {
    if (rest == known) {
      stroke.Main = key;
      return stroke;
    }
  }
  return std::nullopt;
}

std::string KnownKeyNames() {
  return "Escape, Return (or Enter), Space, Tab, Up, Down, Left, Right, 1 to 9, M, N, S, ?, Shift+/, F1, F2, "
         "and Ctrl+ or Shift+ before any of them";
}

}  // namespace engine
