// A dialog's panel keeps its height where the screen has room and shrinks to the screen's
// height less its margin where it has not, growing back when the room returns.
#include "engine/ui/FitToParentHeight.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using engine::testing::UiScene;

TEST(FitToParentHeightTest, APanelTallerThanTheScreenShrinksToItAndGrowsBack) {
  struct Case {
    const char* Why;
    int Width;
    int Height;
    float PanelHeight;
  };
  // A 1600-unit panel with a 24-unit margin on a column canvas (1080 wide, height as it comes).
  const Case cases[] = {
      {"an upright phone has room for the whole panel", 1080, 2340, 1600},
      {"a phone held sideways gets a panel of the screen's height less the margins", 2400, 1080, 1080 - 48},
      {"upright again, the panel is whole again", 1080, 2340, 1600},
  };
  UiScene ui(cases[0].Width, cases[0].Height);
  ui.engine.GetScreen().MinimumTextPixels = 30;
  SceneObject& canvas = ui.MakeCanvas();
  auto* scaler = canvas.GetComponent<CanvasScaler>();
  scaler->MatchMode = ScreenMatchMode::Column;
  scaler->SmallestTextUnits = 30;
  scaler->ShortestHeight = 960;
  RectTransform& panel = ui.MakeRect(canvas, "Panel", {1000, 1600});
  panel.GetSceneObject().AddComponent<FitToParentHeight>().Margin = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ui.engine.GetScreen().Width = c.Width;
    ui.engine.GetScreen().Height = c.Height;
    ui.Play(0.125);
    ui.Layout();
    EXPECT_NEAR(panel.Size().Y, c.PanelHeight, 0.5f);
    EXPECT_NEAR(panel.Size().X, 1000, 0.01f) << "the width is the panel's own";
  }
}

// A panel that its content sizes anew (a larger text size) keeps that height as its wish:
// the fit never puts back the builder's height over it, and still keeps it on the screen.
TEST(FitToParentHeightTest, AHeightSetLaterIsTheNewWish) {
  UiScene ui(1080, 2340);
  ui.engine.GetScreen().MinimumTextPixels = 30;
  SceneObject& canvas = ui.MakeCanvas();
  auto* scaler = canvas.GetComponent<CanvasScaler>();
  scaler->MatchMode = ScreenMatchMode::Column;
  scaler->SmallestTextUnits = 30;
  scaler->ShortestHeight = 960;
  RectTransform& panel = ui.MakeRect(canvas, "Panel", {1000, 1600});
  auto& fit = panel.GetSceneObject().AddComponent<FitToParentHeight>();
  fit.Margin = 24;
  ui.Play(0.125);
  panel.SetSizeDelta({1000, 1800});
  ui.Play(0.125);
  ui.Layout();
  EXPECT_NEAR(panel.Size().Y, 1800, 0.5f);
  ui.engine.GetScreen().Width = 2400;
  ui.engine.GetScreen().Height = 1080;
  ui.Play(0.125);
  ui.Layout();
  EXPECT_NEAR(panel.Size().Y, 1080 - 48, 0.5f);
  EXPECT_NEAR(fit.WantedHeight, 1800, 0.5f) << "the wish outlasts the short screen";
}
