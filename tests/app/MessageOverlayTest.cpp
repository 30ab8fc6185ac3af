// The message drawn over everything: every text of it lies inside its box, on the window's
// size and on a phone's, for the longest of the titles it is given.

#include "app/MessageOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/DrawnTexts.h"
#include "engine/render/FontCache.h"
#include "engine/runtime/Engine.h"

namespace app {
namespace {

TEST(MessageOverlay, EveryTextFitsItsBox) {
  struct Case {
    int Width;
    int Height;
    MessageKind Kind;
    const char* Why;
  };
  const Case cases[] = {
      {540, 960, MessageKind::Notice, "the window's size"},
      {1082, 2402, MessageKind::Notice, "a phone's pixels"},
      {540, 960, MessageKind::Fatal, "a start-up that failed"},
  };
  engine::FontCache fonts;
  for (const Case& test : cases) {
    engine::EngineOptions options;
    options.ScreenWidth = test.Width;
    options.ScreenHeight = test.Height;
    engine::Engine engine(std::move(options));
    ShowMessageOverlay(engine.GetScene(), "Your progress could not be saved",
                       "This browser does not let the page keep its data, so your progress lasts only while this page "
                       "stays open.",
                       test.Kind);
    engine.RunFrame(1.0 / 60);
    int texts = 0;
    for (const engine::DrawnText& text : engine::ListDrawnTexts(engine.GetScene(), engine.GetScreen(), fonts)) {
      ++texts;
      EXPECT_TRUE(text.Fits) << test.Why << ": \"" << text.Text << "\" at " << text.PixelSize << " px";
    }
    EXPECT_GE(texts, 2) << test.Why;
  }
}

}  // namespace
}  // namespace app
