// The content the whole-loop balance bot was tuned to: the sheets in tests/data/loop, with
// the shipped pictures and sounds beside them. The shipped content now follows a person's
// week (the player bot of `crafter sim --check`); the loop bot keeps its own pace on the
// sheets it was made for, so a change to the bot still shows here.
#pragma once

#include <filesystem>

#include "../game/GameTestSupport.h"

namespace app {

// Builds the folder under `folder` and returns it, ready for SimSettings::ContentDirectory.
inline std::filesystem::path MakeLoopContent(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path content = folder / "loop";
  const fs::path shipped = fs::path(CRAFTER_SOURCE_DIR) / "content";
  fs::create_directories(content);
  fs::copy(fs::path(CRAFTER_SOURCE_DIR) / "tests/data/loop/sheets", content / "sheets", fs::copy_options::recursive);
  fs::copy(shipped / "sprites", content / "sprites", fs::copy_options::recursive);
  fs::copy(shipped / "sounds", content / "sounds", fs::copy_options::recursive);
  return content;
}

}  // namespace app
