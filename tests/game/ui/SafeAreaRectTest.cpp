/*
 * Checks that the component turns the screen's safe area, given in pixels, into panel anchors,
 * given as fractions of the screen. It does so once when it is added and again in a frame where
 * the safe area has changed, so tests either set the area before adding it or run a frame
 * afterwards. Only the anchors are its business: size delta and position stay as the panel had
 * them.
 */
#include "game/ui/SafeAreaRect.h"

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"

using game::SafeAreaRect;

namespace {

// Compares with float tolerance, since the expected fractions come from divisions that are rarely
// exact.
void ExpectAnchors(const engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
  EXPECT_FLOAT_EQ(rect.AnchorMin().X, min.X);
  EXPECT_FLOAT_EQ(rect.AnchorMin().Y, min.Y);
  EXPECT_FLOAT_EQ(rect.AnchorMax().X, max.X);
  EXPECT_FLOAT_EQ(rect.AnchorMax().Y, max.Y);
}

}  // namespace

TEST(SafeAreaRect, AnchorsCoverTheSafeAreaAtCreation) {
  struct Case {
    int Width;
    int Height;
    engine::Rect SafeArea;
    engine::Vector2 Min;
    engine::Vector2 Max;
    const char* Why;
  };
  // A safe area is x, y, width and height. For the notch and home bar, the lower anchor is 102 /
  // 2340 and the upper one (102 + 2148) / 2340 = 2250 / 2340.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, {0, 0}, {1, 1}, "the whole screen"},
      {540, 960, {}, {0, 0}, {1, 1}, "no safe area reported counts as the whole screen"},
      {1080, 2340, {0, 102, 1080, 2148}, {0, 102.0f / 2340}, {1, 2250.0f / 2340}, "a notch and a home bar"},
      {2340, 1080, {132, 0, 2076, 1080}, {132.0f / 2340, 0}, {2208.0f / 2340, 1}, "landscape, notch on the left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    engine::testing::WidgetScene ui(c.Width, c.Height);
    // Set before the component is added, because no frame runs here that could apply it later.
    ui.engine.GetScreen().SafeArea = c.SafeArea;
    engine::RectTransform& panel = ui.MakeRect(ui.canvas, "SafeArea", {0, 0});
    auto& safe = panel.GetSceneObject().AddComponent<SafeAreaRect>();
    EXPECT_EQ(safe.Panel.Get(), &panel);
    ExpectAnchors(panel, c.Min, c.Max);
  }
}

TEST(SafeAreaRect, ReappliesOnlyWhenTheSafeAreaChanges) {
  engine::testing::WidgetScene ui(1080, 2340);
  engine::RectTransform& panel = ui.MakeRect(ui.canvas, "SafeArea", {0, 0});
  panel.GetSceneObject().AddComponent<SafeAreaRect>();
  ExpectAnchors(panel, {0, 0}, {1, 1});

  // Anchors changed by hand stay while the safe area stays the same.
  panel.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  ui.engine.RunFrame(0.0625);
  ExpectAnchors(panel, {0.25f, 0.25f}, {0.75f, 0.75f});

  ui.engine.GetScreen().SafeArea = {0, 0, 1080, 2250};
  ui.engine.RunFrame(0.0625);
  ExpectAnchors(panel, {0, 0}, {1, 2250.0f / 2340});
}

TEST(SafeAreaRect, OffsetsAreLeftAloneSoAStretchedPanelFillsTheSafeArea) {
  engine::testing::WidgetScene ui(1080, 1920);
  ui.engine.GetScreen().SafeArea = {0, 120, 1080, 1680};
  engine::RectTransform& panel = ui.MakeRect(ui.canvas, "SafeArea", {0, 0});
  // Stretching zeroes the offsets, so the panel's size comes from its anchors alone: (1800 - 120)
  // / 1920 of the height is 1680.
  panel.StretchToParent();
  panel.GetSceneObject().AddComponent<SafeAreaRect>();
  ui.Layout();
  EXPECT_EQ(panel.SizeDelta(), (engine::Vector2{0, 0}));
  EXPECT_EQ(panel.AnchoredPosition(), (engine::Vector2{0, 0}));
  // At 1080 x 1920 a layout unit is one pixel.
  EXPECT_FLOAT_EQ(panel.Size().X, 1080);
  EXPECT_FLOAT_EQ(panel.Size().Y, 1680);
}
