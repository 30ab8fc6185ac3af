// The keys under which the window's size and place are kept with the save, so the next
// start opens where the player left it.
#pragma once

namespace app {

inline constexpr const char* WindowKeys[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};
// What each may hold, in the same order: a place within a million pixels of the first
// display's corner, and a size from 1 to 32768, beyond any display made.
inline constexpr int WindowKeyLow[] = {-(1 << 20), -(1 << 20), 1, 1};
inline constexpr int WindowKeyHigh[] = {1 << 20, 1 << 20, 1 << 15, 1 << 15};

}  // namespace app
