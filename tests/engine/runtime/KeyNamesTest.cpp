/*
 * Checks the parsers that turn written key and pad button names into key strokes and buttons. A
 * table of names with their expected strokes drives the accepting test, and short lists of bad
 * names must each give an empty optional. The loops share their assertions, so each failure
 * message carries the name that caused it.
 */
#include "engine/runtime/KeyNames.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Case {
  const char* Name;
  Key Main;
  bool Control;
  // Rows that leave this out expect no Shift: "Shift+/" must come back as Key::Question with Shift
  // false, while "Shift+Tab" keeps it true.
  bool Shift = false;
};

constexpr Case Known[] = {
    {"Escape", Key::Escape, false}, {"Return", Key::Return, false}, {"enter", Key::Return, false},
    {"Space", Key::Space, false},   {"1", Key::Digit1, false},      {"9", Key::Digit9, false},
    {"M", Key::M, false},           {"n", Key::N, false},           {"F1", Key::F1, false},
    {"F2", Key::F2, false},         {"?", Key::Question, false},    {"Shift+/", Key::Question, false},
    {"Ctrl+S", Key::S, true},       {"control+s", Key::S, true},    {"Ctrl+Shift+/", Key::Question, true},
    // The keys that move the focus; Shift stays on the stroke except where it makes "?".
    {"Tab", Key::Tab, false},       {"Shift+Tab", Key::Tab, false, true},
    {"Up", Key::Up, false},         {"down", Key::Down, false},     {"Left", Key::Left, false},
    {"RIGHT", Key::Right, false},
};

}  // namespace

TEST(KeyNames, ReadsTheNamesSdlGivesAndTheirModifiers) {
  for (const Case& test : Known) {
    std::optional<KeyStroke> stroke = KeyStrokeFromName(test.Name);
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(stroke) << test.Name;
    EXPECT_EQ(stroke->Main, test.Main) << test.Name;
    EXPECT_EQ(stroke->Control, test.Control) << test.Name;
    EXPECT_EQ(stroke->Shift, test.Shift) << test.Name;
  }
}

TEST(KeyNames, RefusesWhatIsNoKeyOfTheGame) {
  // A name has to match whole: "10" is refused although "1" is a key, "Escape " for its trailing
  // space, and "Ctrl+" because no key follows the modifier.
  for (const char* name : {"", "0", "10", "Q", "Alt+S", "Ctrl+", "+", "Escape ", "F3"}) {
    EXPECT_FALSE(KeyStrokeFromName(name)) << "'" << name << "'";
  }
}

TEST(KeyNames, ReadsTheControllersButtonsInAnyCase) {
  constexpr std::pair<const char*, PadButton> Pads[] = {
      {"A", PadButton::A},           {"b", PadButton::B},         {"Start", PadButton::Start},
      {"BACK", PadButton::Back},     {"lb", PadButton::LeftShoulder}, {"RB", PadButton::RightShoulder},
      {"Up", PadButton::DpadUp},     {"left", PadButton::DpadLeft}, {"Y", PadButton::Y},
  };
  for (const auto& [name, button] : Pads) {
    std::optional<PadButton> read = PadButtonFromName(name);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(*read, button) << name;
  }
  for (const char* name : {"", "Tab", "L1", "Ctrl+A", "A "}) EXPECT_FALSE(PadButtonFromName(name)) << "'" << name << "'";
}
