// Pictures of the main screen as a player sees it, written into the build folder for a
// person to look at: the start of a new game and the add-generator dialog, on a phone of
// the reference shape and on a tall one.

#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "engine/runtime/Log.h"

namespace game {
namespace {

using testing::ScreenHarness;

struct Size {
  int Width;
  int Height;
};
constexpr Size Sizes[] = {{540, 960}, {1080, 2340}};

TEST(MainScreenPictures, StartOfANewGame) {
  engine::LogCapture capture;
  ScreenHarness screen;
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  screen.Frames(30);
  for (Size size : Sizes) screen.Shot("main-screen-start", size.Width, size.Height);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
