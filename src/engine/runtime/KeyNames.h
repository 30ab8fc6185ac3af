// Keys by name, as SDL names them and as a user types them on a command line: "Escape",
// "Return", "Space", "Tab", "Up", "1", "M", "F1", "?" (or "Shift+/"), "Ctrl+S", "Shift+Tab". A name with a
// modifier joins them with "+"; letters and modifiers are read in any letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Input.h"

namespace engine {

struct KeyStroke {
  Key Main = Key::Escape;
  bool Control = false;
  bool Shift = false;
};

// The stroke a name stands for; empty for a key the engine does not know.
std::optional<KeyStroke> KeyStrokeFromName(std::string_view name);
// Every name KeyStrokeFromName reads, for a usage message.
std::string KnownKeyNames();

// A game controller's button by name, in any letter case: "A", "B", "X", "Y", "Back",
// "Start", "LB", "RB", and the d-pad's "Up", "Down", "Left", "Right".
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string KnownPadNames();

}  // namespace engine
