// The keys under which the window's size and place are kept with the save, so the next
// start opens where the player left it.
#pragma once

namespace app {

inline constexpr const char* WindowKeys[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

}  // namespace app
