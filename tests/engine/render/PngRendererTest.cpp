/*
 * Lays out small scenes, renders them into memory with PngRenderer and checks single pixels or
 * counts of matching pixels against positions worked out from the layout. A renderer either is
 * attached to the engine and draws when a frame runs, or is handed the scene directly through
 * DrawFrame. PixelAt and SavePng work on the last picture drawn, so a changed scene must be drawn
 * again before it is checked.
 */
#include "engine/render/PngRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ui/UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/WorldSprite.h"

using namespace engine;
using engine::testing::UiScene;

namespace {

// Pixels are stored as four bytes each in the order R, G, B, A, so a size of 8 gives 256 bytes.
Sprite SolidSprite(const char* name, int size, Rgba colour) {
  auto data = std::make_shared<Sprite::Data>();
  data->Name = name;
  data->Width = data->Height = size;
  for (int i = 0; i < size * size; ++i) data->Pixels.insert(data->Pixels.end(), {colour.R, colour.G, colour.B, colour.A});
  return Sprite(data);
}

// Maps bytes to the range 0 to 1 and always returns an opaque colour, whatever the alpha given.
Color ColorOf(Rgba c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1}; }

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
  // Each channel may differ by the tolerance, which leaves room for rounding between float and
  // byte colours. Alpha is not compared.
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.R, expected.R) && close(actual.G, expected.G) && close(actual.B, expected.B)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B)
                                       << "), expected (" << int(expected.R) << ", " << int(expected.G) << ", "
                                       << int(expected.B) << ")";
}

// Counts the pixels of a region that satisfy a test.
template <class Test>
int CountPixels(const PngRenderer& png, int x0, int y0, int x1, int y1, Test&& test) {
  // The right and lower bounds are excluded: x from 35 to 60 looks at 25 columns.
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += test(png.PixelAt(x, y)) ? 1 : 0;
  }
  return count;
}

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(CRAFTER_TEST_OUTPUT_DIR);
  return std::string(CRAFTER_TEST_OUTPUT_DIR) + "/" + name;
}

// Each colour is used both to build the scene and as the expected pixel, so a change here stays
// consistent. They lie much further apart than the tolerance of Near, so one cannot pass for
// another.
constexpr Rgba kBackground{25, 51, 102, 255};
constexpr Rgba kPanel{230, 230, 230, 255};
constexpr Rgba kButton{51, 204, 51, 255};
constexpr Rgba kTrack{77, 77, 77, 255};
constexpr Rgba kFill{255, 204, 0, 255};
constexpr Rgba kCoin{255, 0, 0, 255};
constexpr Rgba kSpark{255, 0, 255, 255};

}  // namespace

// The screen is 270 x 480 for the 1080 x 1920 layout: one pixel is four layout units, the
// layout's origin is at pixel (135, 240) counted from the top, and one world unit is 48
// pixels.
TEST(PngRendererTest, DrawsASmallSceneWithPanelLabelButtonAndProgressBar) {
  UiScene ui(270, 480);
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  SceneObject& root = canvas.GetSceneObject();
  Image& background = UiFactory::CreateImage(root, "Background", ColorOf(kBackground));
  background.Rect()->StretchToParent();

  Image& panel = UiFactory::CreateImage(root, "Panel", ColorOf(kPanel), {800, 600});
  // Its centre lands on row 240 - 100 = 140, and 800 x 600 units are 200 x 150 pixels, so the
  // panel spans 35 to 235 across and 65 to 215 down. The corner radius of 40 becomes 10 pixels.
  panel.Rect()->SetAnchoredPosition({0, 400});
  panel.CornerRadius = 40;
  // The label's text refers to the sprite by this name, so it has to be registered before the
  // frame is drawn.
  UiSystem::Of(ui.engine).InlineSprites().Add("coin", SolidSprite("coin", 8, kCoin));
  Label& label = UiFactory::CreateLabel(root, "Money", "<sprite name=coin> 12.5K", 60, {800, 100});
  // Centred on row 115 and 25 pixels high, the label spans about 102 to 128, the rows counted
  // below.
  label.Rect()->SetAnchoredPosition({0, 500});
  label.Color = Color::Black();

  Button& button = UiFactory::CreateButton(root, "Buy", ColorOf(kButton), "Buy", {400, 150});
  button.Rect()->SetAnchoredPosition({0, -200});

  Image& track = UiFactory::CreateImage(root, "Track", ColorOf(kTrack), {800, 60});
  // The track is centred on row 390 and spans 35 to 235 across.
  track.Rect()->SetAnchoredPosition({0, -600});
  Image& fill = UiFactory::CreateImage(track.GetSceneObject(), "Fill", ColorOf(kFill), {400, 0});
  // Anchored to the parent's left edge and stretched over its height, the fill gets its height
  // from the track, which is why its own is 0. With the pivot at the left, its 400 units reach
  // from pixel 35 to 135, the middle of the track.
  fill.Rect()->SetAnchors({0, 0}, {0, 1});
  fill.Rect()->SetPivot({0, 0.5f});

  SceneObject& spark = ui.scene.CreateObject("Spark");
  auto& sparkSprite = spark.AddComponent<WorldSprite>();
  sparkSprite.Sprite = SolidSprite("spark", 4, kSpark);
  sparkSprite.Size = {0.25f, 0.25f};
  // The centre falls on pixel 135 + 0.9 x 48 = 178 across and 240 + 50 = 290 down, and the size is
  // 12 pixels. That lies over the button's right end, so the check of the spark also proves the
  // drawing order.
  spark.SetPosition({0.9f, -50.0f / 48, 0});

  PngRenderer png;
  // The renderer must be attached before the frame runs, or that frame would leave it without a
  // picture.
  png.AttachTo(ui.engine);
  ui.engine.RunFrame(1.0 / 60);

  ASSERT_EQ(png.Width(), 270);
  ASSERT_EQ(png.Height(), 480);
  EXPECT_TRUE(Near(png.PixelAt(2, 2), kBackground));
  EXPECT_TRUE(Near(png.PixelAt(135, 190), kPanel));
  // The panel's rounded corner leaves its very corner to the background.
  EXPECT_TRUE(Near(png.PixelAt(36, 66), kBackground));
  // On the same row as the corner pixel but past the rounding, the panel's straight top edge is
  // already filled.
  EXPECT_TRUE(Near(png.PixelAt(60, 66), kPanel));

  // The label's line: the inline coin at its left end, dark text after it.
  int coinPixels = CountPixels(png, 35, 102, 60, 128, [](Rgba p) { return p.R > 200 && p.G < 60 && p.B < 60; });
  EXPECT_GT(coinPixels, 100);
  int textPixels = CountPixels(png, 55, 102, 235, 128, [](Rgba p) { return p.R < 80 && p.G < 80 && p.B < 80; });
  EXPECT_GT(textPixels, 20);
  // Nothing of the coin outside the text's height.
  EXPECT_EQ(CountPixels(png, 35, 80, 60, 100, [](Rgba p) { return p.R > 200 && p.G < 60; }), 0);

  // Near the button's upper left corner, clear of the caption in its middle.
  EXPECT_TRUE(Near(png.PixelAt(90, 275), kButton));
  int captionPixels = CountPixels(png, 110, 275, 160, 305, [](Rgba p) { return p.R < 60 && p.G < 60 && p.B < 60; });
  EXPECT_GT(captionPixels, 10);

  EXPECT_TRUE(Near(png.PixelAt(60, 390), kFill));
  // These two pixels lie either side of the fill's end at 135 and pin its width to within a few
  // pixels.
  EXPECT_TRUE(Near(png.PixelAt(133, 390), kFill));
  EXPECT_TRUE(Near(png.PixelAt(137, 390), kTrack));
  EXPECT_TRUE(Near(png.PixelAt(200, 390), kTrack));

  // World sprites lie above the canvases.
  EXPECT_TRUE(Near(png.PixelAt(178, 290), kSpark));

  // What was drawn is what is written.
  std::string path = OutputPath("png-renderer-scene.png");
  ASSERT_TRUE(png.SavePng(path));
  SDL_Surface* read = IMG_Load(path.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->w, 270);
  EXPECT_EQ(read->h, 480);
  SDL_FreeSurface(read);
}

TEST(PngRendererTest, ScrollViewsClipTheirRowsAndGroupsFadeWhatIsBelow) {
  UiScene ui(270, 480);
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  SceneObject& root = canvas.GetSceneObject();
  UiFactory::CreateImage(root, "Background", Color::Black()).Rect()->StretchToParent();
  ScrollView& scroll = UiFactory::CreateScrollView(root, "Scroll", {400, 400}, 0);
  // Each row is 75 pixels high and the viewport 100, so the second row crosses its lower edge and
  // three rows leave something to scroll.
  for (int i = 0; i < 3; ++i) {
    UiFactory::CreateImage(scroll.Content->GetSceneObject(), "Row", Color{1, 0, 0, 1}, {0, 300});
  }
  Image& faded = UiFactory::CreateImage(root, "Faded", Color::White(), {200, 200});
  faded.Rect()->SetAnchoredPosition({0, 600});
  // The alpha sits on a group beside the image, not in the image's colour, so the fading must come
  // from the group. White at 0.5 over black is 127.5, hence the expected 128.
  faded.GetSceneObject().AddComponent<CanvasGroup>().Alpha = 0.5f;

  PngRenderer png;
  png.AttachTo(ui.engine);
  ui.engine.RunFrame(1.0 / 60);

  // The viewport spans pixels 85..185 across and 190..290 down.
  EXPECT_TRUE(Near(png.PixelAt(135, 200), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(png.PixelAt(135, 285), {255, 0, 0, 255}));
  // The second row reaches further down, but the viewport cuts it off.
  EXPECT_TRUE(Near(png.PixelAt(135, 295), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(png.PixelAt(135, 400), {0, 0, 0, 255}));
  // Half-transparent white over black.
  EXPECT_TRUE(Near(png.PixelAt(135, 90), {128, 128, 128, 255}, 2));

  // Scrolled to the bottom, the last row fills the viewport.
  scroll.SetVerticalNormalizedPosition(0);
  ui.engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(Near(png.PixelAt(135, 285), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(png.PixelAt(135, 295), {0, 0, 0, 255}));
}

TEST(PngRendererTest, VectorSpritesAreDrawnAtTheirDrawnSize) {
  std::string path = OutputPath("square-for-test.svg");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is decoded below.
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                         "<rect x='0' y='0' width='5' height='10' fill='#00ff00'/>"
                         "<rect x='5' y='0' width='5' height='10' fill='#0000ff'/></svg>";
  Sprite sprite = Resources::DecodeImageFile(path);
  ASSERT_TRUE(sprite);

  UiScene ui(270, 480);
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  UiFactory::CreateImage(canvas.GetSceneObject(), "Icon", Color::White(), {800, 800}, sprite);
  PngRenderer png;
  // Drawing directly needs neither an attached renderer nor a running frame.
  png.DrawFrame(ui.scene, ui.engine.GetScreen());
  // 200 pixels wide from a 10-pixel picture: the halves meet sharply in the middle.
  EXPECT_TRUE(Near(png.PixelAt(133, 240), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(png.PixelAt(136, 240), {0, 0, 255, 255}));
}

TEST(PngRendererTest, ThePictureFollowsTheScreenSizeAndAMissingFrameIsReported) {
  UiScene ui(120, 200);
  UiFactory::CreateCanvas(ui.scene, "Canvas");
  PngRenderer png;
  {
    // This capture ends with its block, so the one further down counts only the errors of the
    // second failed save.
    LogCapture capture;
    EXPECT_FALSE(png.SavePng(OutputPath("never-drawn.png")));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  }
  png.DrawFrame(ui.scene, ui.engine.GetScreen());
  EXPECT_EQ(png.Width(), 120);
  // The same renderer is kept, so its picture must be resized to the new screen when drawn again.
  ui.engine.GetScreen().Width = 1080;
  ui.engine.GetScreen().Height = 2340;
  png.DrawFrame(ui.scene, ui.engine.GetScreen());
  EXPECT_EQ(png.Width(), 1080);
  EXPECT_EQ(png.Height(), 2340);
  LogCapture capture;
  // A frame exists by now, so this failure comes from the folder that is not there, and it too
  // must be logged exactly once.
  EXPECT_FALSE(png.SavePng("/nonexistent-folder/shot.png"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}
