// Larger text as a player turns it on: at every text size, on a small phone and on the
// reference phone, every text the screen draws stays inside its box, which the screen lays
// inside its control. Pictures of each go to the tests' output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

// Two texts overlap when their letters share more than a sliver of the screen. Texts of
// different canvases (a message over the screen) or clips (the list's rows scroll under the
// floating add button) lie in different layers on purpose, so only texts of one layer and
// clip are compared.
bool Overlap(const engine::DrawnText& a, const engine::DrawnText& b) {
  const engine::Rect& p = a.Ink;
  const engine::Rect& q = b.Ink;
  const float across = std::min(p.X + p.Width, q.X + q.Width) - std::max(p.X, q.X);
  const float down = std::min(p.Y + p.Height, q.Y + q.Height) - std::max(p.Y, q.Y);
  const bool sameClip = a.Clip.X == b.Clip.X && a.Clip.Y == b.Clip.Y && a.Clip.Width == b.Clip.Width &&
                        a.Clip.Height == b.Clip.Height;
  return a.Layer == b.Layer && sameClip && across > 1 && down > 1;
}

TEST(TextSize, NoTwoTextsRunIntoEachOther) {
  engine::LogCapture quiet;
  for (const int percent : {100, 150}) {
    auto store = Workshop();
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    for (const Size size : {Size{360, 640}, Size{540, 960}, Size{1920, 1080}}) {
      SCOPED_TRACE(std::to_string(percent) + " % at " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
      screen.Shot("text-overlap-" + std::to_string(percent), size.Width, size.Height);
      const std::vector<engine::DrawnText> texts = screen.Texts();
      for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
          EXPECT_FALSE(Overlap(texts[i], texts[j])) << "\"" << texts[i].Text << "\" runs into \"" << texts[j].Text << "\"";
        }
      }
    }
  }
}

// The size a text is drawn at, or 0 when the frame draws no such text.
int SizeOf(const std::vector<engine::DrawnText>& texts, const std::string& wanted) {
  for (const engine::DrawnText& text : texts) {
    if (text.Text == wanted) return text.PixelSize;
  }
  return 0;
}

TEST(TextSize, TheRowsAndTabsTextsAreDrawnLargerAt150) {
  engine::LogCapture quiet;
  // A crafter's name, its rate, a stock count on its tile and a tab's caption.
  const std::string texts[] = {"Stick x30", "60/s", "0", "Stone"};
  for (const Size size : Sizes) {
    SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
    int drawn[2][std::size(texts)] = {};
    for (int step = 0; step < 2; ++step) {
      auto store = Workshop();
      store->SetInt(PlayerSettings::TextSizeKey, step == 0 ? 100 : 150);
      ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
      screen.Frames(30);
      screen.Shot("text-larger-" + std::to_string(step == 0 ? 100 : 150), size.Width, size.Height);
      const std::vector<engine::DrawnText> seen = screen.Texts();
      for (std::size_t i = 0; i < std::size(texts); ++i) drawn[step][i] = SizeOf(seen, texts[i]);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      ASSERT_GT(drawn[0][i], 0) << "\"" << texts[i] << "\" is not drawn";
      // Well over a pixel or two: the row makes room, so the text is not shrunk back.
      EXPECT_GE(drawn[1][i], drawn[0][i] * 4 / 3) << "\"" << texts[i] << "\" at 150 %";
    }
  }
}

}  // namespace
}  // namespace game
