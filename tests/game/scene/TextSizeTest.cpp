// Larger text as a player turns it on: at every text size, on a small phone and on the
// reference phone, every text the screen draws stays inside its box, which the screen lays
// inside its control. Pictures of each go to the tests' output folder.

#include <gtest/gtest.h>

#include <string>

#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "game/support/PlayerSettings.h"

namespace game {
namespace {

using testing::ScreenHarness;

struct Size {
  int Width;
  int Height;
};
constexpr Size Sizes[] = {{360, 640}, {540, 960}};

std::unique_ptr<engine::MemoryPreferenceStore> Workshop() {
  auto store = testing::StoreWithLevels({{"wood", 60}, {"stick", 30}, {"fiber", 12}, {"plank", 4}});
  store->SetString("vimble_Amount", "98765432");
  store->SetString("wood_Amount", "123456");
  return store;
}

TEST(TextSize, EveryTextStaysInsideItsBoxAtEverySize) {
  engine::LogCapture quiet;
  for (const int percent : {100, 125, 150}) {
    auto store = Workshop();
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    for (const Size size : Sizes) {
      SCOPED_TRACE(std::to_string(percent) + " % at " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
      screen.Shot("text-size-" + std::to_string(percent), size.Width, size.Height);
      for (const engine::DrawnText& text : screen.Texts()) EXPECT_TRUE(text.Fits) << "\"" << text.Text << "\" runs out of its box";
    }
  }
}

}  // namespace
}  // namespace game
