/*
 * Checks how the window size, the scaler's settings and the camera decide a canvas's scale factor,
 * its size in layout units and its place in the world. The table tests build a new scene for each
 * window, set up the scaler, run a layout and only then read the results. The scale factor is
 * screen pixels per layout unit, so a canvas that fills the window measures the window size
 * divided by it. The later tests cover a resized window, a moved camera and nested canvases.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;
using engine::testing::RectNear;
using engine::testing::UiScene;

namespace {

struct ScalerCase {
  const char* Why;
  int Width;
  int Height;
  // Zero matches the reference width of 1080, one matches the reference height of 1920, and values
  // between blend the two ratios.
  float Match;
  float ScaleFactor;
  Vector2 LayoutSize;
};

// For a 1080 x 2340 screen the width ratio is 1 and the height ratio 2340 / 1920 = 1.21875.
// Halfway in log space is the square root of their product, about 1.10397, and not their mean of
// 1.109.
constexpr ScalerCase kScalers[] = {
    {"half the reference shows the reference layout", 540, 960, 0, 0.5f, {1080, 1920}},
    {"a taller phone matched on width gets more layout height", 1080, 2340, 0, 1, {1080, 2340}},
    {"the same phone matched on height gets less layout width", 1080, 2340, 1, 2340.0f / 1920, {1080 * 1920.0f / 2340, 1920}},
    {"a blend halfway in log space", 1080, 2340, 0.5f, 1.1039701f, {1080 / 1.1039701f, 2340 / 1.1039701f}},
};

}  // namespace

TEST(CanvasTest, ScalerMapsTheReferenceLayoutOntoTheScreen) {
  for (const ScalerCase& c : kScalers) {
    SCOPED_TRACE(c.Why);
    UiScene ui(c.Width, c.Height);
    SceneObject& canvasObject = ui.MakeCanvas("Canvas", c.Match);
    ui.Layout();
    auto* canvas = canvasObject.GetComponent<Canvas>();
    auto* rect = canvasObject.GetComponent<RectTransform>();
    EXPECT_NEAR(canvas->ScaleFactor(), c.ScaleFactor, 1e-4);
    EXPECT_NEAR(rect->Size().X, c.LayoutSize.X, 0.05);
    EXPECT_NEAR(rect->Size().Y, c.LayoutSize.Y, 0.05);

    // The canvas covers the camera's view: 10 world units high, centred on the origin.
    float halfWidth = 5.0f * c.Width / c.Height;
    // For 540 x 960 the half width is 5 * 540 / 960 = 2.8125, so the view runs from -2.8125 to
    // 2.8125 across and from -5 to 5 upwards.
    EXPECT_TRUE(RectNear(rect->WorldRect(), {-halfWidth, -5, 2 * halfWidth, 10}));

    // An element in the upper-left corner has its corner at the screen's corner.
    RectTransform& corner = ui.MakeRect(canvasObject, "corner", {100, 100});
    // Y grows upwards, so (0, 1) is the upper-left corner. With the pivot at the same point, the
    // element hangs from that corner whatever its size.
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetPivot({0, 1});
    // The element was added after the first layout, so it needs another one before its world
    // rectangle is read.
    ui.Layout();
    Rect world = corner.WorldRect();
    EXPECT_NEAR(world.X, -halfWidth, 1e-4);
    EXPECT_NEAR(world.YMax(), 5, 1e-4);
    // The layout height spans 10 world units, so 100 units of a 1920-unit layout are 100 * 10 /
    // 1920, about 0.52.
    EXPECT_NEAR(world.Width, 100 * 10.0f / c.LayoutSize.Y, 1e-4);
  }
}

namespace {

struct ColumnCase {
  const char* Why;
  int Width;
  int Height;
  float ScaleFactor;
  Vector2 LayoutSize;
  Rect PixelRect;  // where the column lies on the screen
};

// The scale is the smaller of width / 1080 and height / 1920. For 1280 x 720 that is 0.375, from
// the height, so the column is 1080 * 0.375 = 405 pixels wide and starts at (1280 - 405) / 2 =
// 437.5. For 1080 x 2340 the width decides with 1, and the spare height becomes layout height.
constexpr ColumnCase kColumns[] = {
    {"a phone of the reference shape is the column", 540, 960, 0.5f, {1080, 1920}, {0, 0, 540, 960}},
    {"a taller phone gets more rows, not narrower ones", 1080, 2340, 1, {1080, 2340}, {0, 0, 1080, 2340}},
    {"a landscape window shows the whole column in its middle", 1280, 720, 0.375f, {1080, 1920}, {437.5f, 0, 405, 720}},
    {"a full-HD monitor the same", 1920, 1080, 0.5625f, {1080, 1920}, {656.25f, 0, 607.5f, 1080}},
    {"a window a little wider than a phone keeps the column's width", 800, 960, 0.5f, {1080, 1920}, {130, 0, 540, 960}},
};

}  // namespace

TEST(CanvasTest, AColumnFitsBothSidesOfAnyWindowAndStandsInItsMiddle) {
  for (const ColumnCase& c : kColumns) {
    SCOPED_TRACE(c.Why);
    UiScene ui(c.Width, c.Height);
    SceneObject& canvasObject = ui.MakeCanvas("Canvas", 0);
    auto* scaler = canvasObject.GetComponent<CanvasScaler>();
    scaler->MatchMode = ScreenMatchMode::Column;
    ui.Layout();
    auto* canvas = canvasObject.GetComponent<Canvas>();
    auto* rect = canvasObject.GetComponent<RectTransform>();
    EXPECT_NEAR(canvas->ScaleFactor(), c.ScaleFactor, 1e-4);
    EXPECT_NEAR(rect->Size().X, c.LayoutSize.X, 0.05);
    EXPECT_NEAR(rect->Size().Y, c.LayoutSize.Y, 0.05);
    // The pixel rectangle is worked out from the screen, apart from the world rectangle checked
    // below, so the two must agree on a centred column.
    const Rect pixels = scaler->PixelRectFor(ui.engine.GetScreen());
    EXPECT_NEAR(pixels.X, c.PixelRect.X, 0.01);
    EXPECT_NEAR(pixels.Y, c.PixelRect.Y, 0.01);
    EXPECT_NEAR(pixels.Width, c.PixelRect.Width, 0.01);
    EXPECT_NEAR(pixels.Height, c.PixelRect.Height, 0.01);
    // The column is as tall as the view and centred on it.
    const Rect world = rect->WorldRect();
    EXPECT_NEAR(world.Height, 10, 1e-3);
    EXPECT_NEAR(world.X + world.Width / 2, 0, 1e-3);
  }
}

// With a wide width allowed, a window wider than 4:3 uses its width up to it; a narrower one
// keeps the column of the reference width.
TEST(CanvasTest, AWideColumnUsesTheWidthOfAWideWindow) {
  struct Case {
    const char* Why;
    int Width;
    int Height;
    // The most the column may take in this row. The check lowers it to the window's own width in
    // layout units where that is less.
    float LayoutWidth;
  };
  // At 1600 x 1000 the scale is 1000 / 1920, so the window is 3072 units wide and all of it is
  // used. At 1280 x 720 it would be about 3413 units, so the column stops at 3300. The 1440 x 1080
  // row is exactly 4:3 and stays at 1080, which shows that the limit itself does not count as
  // wide.
  const Case cases[] = {
      {"a phone keeps the column", 540, 960, 1080},
      {"4:3 is not wide yet", 1440, 1080, 1080},
      {"a 16:10 window uses its whole width, below the most", 1600, 1000, 3300},
      {"a 16:9 window stops at the most", 1280, 720, 3300},
      {"an ultra-wide monitor the same", 3440, 1080, 3300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    UiScene ui(c.Width, c.Height);
    SceneObject& canvasObject = ui.MakeCanvas("Canvas", 0);
    auto* scaler = canvasObject.GetComponent<CanvasScaler>();
    scaler->MatchMode = ScreenMatchMode::Column;
    scaler->WideMaximumWidth = 3300;
    ui.Layout();
    // The expected width uses the scale read back from the canvas. The height check below pins
    // that scale, since 1920 units must fill the window's height.
    const float scale = canvasObject.GetComponent<Canvas>()->ScaleFactor();
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().X,
                std::min(c.LayoutWidth, static_cast<float>(c.Width) / scale), 0.5f);
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().Y, 1920, 0.05) << "the height is still the column's";
  }
}

// A column with a smallest text keeps it at the screen's readable size where the screen is
// too short for the reference height, by growing shorter, never narrower than the reference
// and never shorter than its shortest height; elsewhere it is the plain column.
TEST(CanvasTest, AShortScreenGetsAShorterColumnRatherThanUnreadableText) {
  struct Case {
    const char* Why;
    int Width;
    int Height;
    // Zero asks for no readable size and leaves the plain column, as the last row shows.
    float MinimumTextPixels;
    float ScaleFactor;
    Vector2 LayoutSize;
  };
  // The smallest text is 30 units, the shortest column 960 units.
  const Case cases[] = {
      {"a phone held upright is the plain column", 1081, 2401, 31.5f, 1081 / 1080.0f, {1080, 2401 / (1081 / 1080.0f)}},
      {"the same phone held sideways keeps its text readable", 2401, 1081, 31.5f, 1.05f, {2401 / 1.05f, 1081 / 1.05f}},
      {"a phone sideways on an even shorter screen stops at the shortest column", 2401, 800, 31.5f, 800 / 960.0f,
       {2401 / (800 / 960.0f), 960}},
      {"a desktop monitor reads well as the plain (wide) column", 1920, 1080, 12, 0.5625f, {3300, 1920}},
      {"without a readable size the column is as before", 2401, 1081, 0, 1081 / 1920.0f, {3300, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    UiScene ui(c.Width, c.Height);
    // The readable size in pixels belongs to the screen, while the smallest text in units belongs
    // to the scaler. The scale needed is the first divided by the second.
    ui.engine.GetScreen().MinimumTextPixels = c.MinimumTextPixels;
    SceneObject& canvasObject = ui.MakeCanvas("Canvas", 0);
    auto* scaler = canvasObject.GetComponent<CanvasScaler>();
    scaler->MatchMode = ScreenMatchMode::Column;
    scaler->WideMaximumWidth = 3300;
    scaler->SmallestTextUnits = 30;
    scaler->ShortestHeight = 960;
    ui.Layout();
    EXPECT_NEAR(canvasObject.GetComponent<Canvas>()->ScaleFactor(), c.ScaleFactor, 1e-3);
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().X, std::min(c.LayoutSize.X, 3300.0f), 0.5f);
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().Y, c.LayoutSize.Y, 0.5f);
  }
}

TEST(CanvasTest, ResizingTheScreenReplacesTheCanvasOnTheNextLayout) {
  UiScene ui(540, 960);
  SceneObject& canvasObject = ui.MakeCanvas();
  RectTransform& bar = ui.MakeRect(canvasObject, "bar", {0, 100});
  // The anchors span the bottom edge and the size delta across is zero, so the bar is as wide as
  // the canvas and follows its changes.
  bar.SetAnchors({0, 0}, {1, 0});
  bar.SetPivot({0.5f, 0});
  ui.engine.RunFrame(0.016);
  EXPECT_NEAR(bar.Size().X, 1080, 1e-3);

  // Only the screen's fields change here. The next frame has to notice the new size without being
  // told.
  ui.engine.GetScreen().Width = 960;
  ui.engine.GetScreen().Height = 960;
  ui.engine.RunFrame(0.016);
  // Matched on width: the layout is 1080 wide whatever the window, and now 1080 high.
  EXPECT_NEAR(bar.Size().X, 1080, 1e-3);
  // A square window sees 10 x 10 world units, so the bar lies on the bottom edge at -5 and is 10
  // wide, where it was 5.625 before.
  EXPECT_NEAR(bar.WorldRect().Y, -5, 1e-4);
  EXPECT_NEAR(bar.WorldRect().Width, 10, 1e-4);
}

TEST(CanvasTest, ACanvasCoversTheViewOfAMovedCamera) {
  UiScene ui(500, 1000);
  SceneObject& cameraObject = ui.scene.CreateObject("Camera");
  cameraObject.SetLocalPosition({3, -2, -10});
  // The orthographic size is half the view's height, so the view is 20 units high and, in a 500 x
  // 1000 window, 10 wide.
  cameraObject.AddComponent<Camera>().OrthographicSize = 10;
  SceneObject& canvasObject = ui.MakeCanvas();
  ui.Layout();
  // The rectangle starts half a view to the left of and below the camera at (3, -2).
  EXPECT_TRUE(RectNear(canvasObject.GetComponent<RectTransform>()->WorldRect(), {3 - 5, -2 - 10, 10, 20}));

  CameraView view = CameraView::Of(Camera::Main(ui.scene));
  // Pixel (500, 1000) is the upper-right corner of the window, which lies at 3 + 5 = 8 and -2 + 10
  // = 8. Converting back must give the same pixel.
  Vector2 world = view.ScreenToWorld({500, 1000}, ui.engine.GetScreen());
  EXPECT_FLOAT_EQ(world.X, 8);
  EXPECT_FLOAT_EQ(world.Y, 8);
  Vector2 back = view.WorldToScreen({world.X, world.Y, 0}, ui.engine.GetScreen());
  EXPECT_FLOAT_EQ(back.X, 500);
  EXPECT_FLOAT_EQ(back.Y, 1000);
}

// Nests a canvas in another to tell apart the nearest canvas, which Canvas::Of finds for the row,
// and the root, which is the outermost one.
TEST(CanvasTest, OnlyTheOutermostCanvasIsARootAndAnyDisabledOneHidesWhatIsBelow) {
  UiScene ui;
  SceneObject& outer = ui.MakeCanvas();
  SceneObject& tab = ui.scene.CreateObject("tab", &outer);
  tab.AddComponent<RectTransform>();
  auto& tabCanvas = tab.AddComponent<Canvas>();
  SceneObject& row = ui.MakeRect(tab, "row", {10, 10}).GetSceneObject();

  EXPECT_TRUE(outer.GetComponent<Canvas>()->IsRootCanvas());
  EXPECT_FALSE(tabCanvas.IsRootCanvas());
  EXPECT_EQ(&tabCanvas.RootCanvas(), outer.GetComponent<Canvas>());
  EXPECT_EQ(Canvas::Of(row), &tabCanvas);
  EXPECT_TRUE(tabCanvas.IsShown());
  outer.GetComponent<Canvas>()->SetEnabled(false);
  // The inner canvas is still enabled itself, so IsShown has to take the canvases above it into
  // account.
  EXPECT_FALSE(tabCanvas.IsShown());
}
