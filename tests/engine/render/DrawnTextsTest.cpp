// The texts a frame draws, as a check of readable text measures them: at the size drawn,
// after auto size, and only those the player can see.

#include "engine/render/DrawnTexts.h"

#include <gtest/gtest.h>

#include <map>

#include "../ui/UiTestScene.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::testing::CanvasFixture;

namespace {

// On the 540 x 960 screen a layout unit of the 1080 x 1920 reference is half a pixel.
struct DrawnTextsFixture : CanvasFixture {
  FontCache fonts;

  std::map<std::string, int> SizesByText() {
    std::map<std::string, int> sizes;
    for (const DrawnText& text : ListDrawnTexts(ui.scene, ui.engine.GetScreen(), fonts)) sizes[text.Text] = text.PixelSize;
    return sizes;
  }
};

}  // namespace

TEST_F(DrawnTextsFixture, SizesAreThoseDrawnAndOnlyVisibleTextsCount) {
  UiFactory::CreateLabel(canvas.GetSceneObject(), "plain", "Plain", 40);
  Label& shrunk = UiFactory::CreateLabel(canvas.GetSceneObject(), "shrunk", "A caption far too long for its box", 40,
                                         {200, 80});
  shrunk.AutoSize = true;
  shrunk.WordWrap = false;
  shrunk.MinFontSize = 10;
  Label& offScreen = UiFactory::CreateLabel(canvas.GetSceneObject(), "off", "Off the screen", 40);
  offScreen.GetSceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({3000, 0});
  UiFactory::CreateLabel(canvas.GetSceneObject(), "blank", " ", 40);
  ScrollView& scroll = UiFactory::CreateScrollView(canvas.GetSceneObject(), "Scroll", {800, 300});
  UiFactory::CreateLabel(scroll.Content->GetSceneObject(), "shown", "In the list", 40, {800, 200});
  UiFactory::CreateLabel(scroll.Content->GetSceneObject(), "hidden", "Half in view", 40, {800, 200});
  UiFactory::CreateLabel(scroll.Content->GetSceneObject(), "gone", "Far below", 40, {800, 200});
  Frame();

  const std::map<std::string, int> sizes = SizesByText();
  ASSERT_TRUE(sizes.count("Plain"));
  EXPECT_EQ(sizes.at("Plain"), 20) << "40 layout units at half a pixel each";
  ASSERT_TRUE(sizes.count("A caption far too long for its box"));
  EXPECT_LT(sizes.at("A caption far too long for its box"), 20) << "the size it was shrunk to";
  EXPECT_TRUE(sizes.count("In the list"));
  EXPECT_TRUE(sizes.count("Half in view")) << "its top half shows in the viewport";
  EXPECT_FALSE(sizes.count("Far below")) << "clipped away by the list's viewport";
  EXPECT_FALSE(sizes.count("Off the screen"));
  EXPECT_FALSE(sizes.count(" "));
}

// A screen's smallest readable size lifts every smaller text to it, the auto-sized among
// them, and leaves larger ones as they are.
TEST_F(DrawnTextsFixture, NoTextIsDrawnBelowTheScreensSmallestSize) {
  UiFactory::CreateLabel(canvas.GetSceneObject(), "small", "Small", 16);
  UiFactory::CreateLabel(canvas.GetSceneObject(), "large", "Large", 60, {400, 100}).GetSceneObject()
      .GetComponent<RectTransform>()->SetAnchoredPosition({0, 300});
  Label& shrunk = UiFactory::CreateLabel(canvas.GetSceneObject(), "shrunk", "A caption far too long for its box", 40,
                                         {200, 80});
  shrunk.GetSceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
  shrunk.AutoSize = true;
  shrunk.WordWrap = false;
  shrunk.MinFontSize = 10;
  ui.engine.GetScreen().MinimumTextPixels = 12;
  Frame();
  const std::map<std::string, int> sizes = SizesByText();
  EXPECT_EQ(sizes.at("Small"), 12) << "8 pixels lifted to the floor";
  EXPECT_EQ(sizes.at("Large"), 30) << "above the floor, as laid out";
  EXPECT_EQ(sizes.at("A caption far too long for its box"), 12) << "auto size shrinks no further than the floor";
}

// A text's control is the nearest painted box at or above its label: the text that grows past
// the panel under it has left its control, though it still fits its own, larger box.
TEST_F(DrawnTextsFixture, ATextIsMeasuredAgainstThePaintedControlUnderIt) {
  Image& panel = UiFactory::CreateImage(canvas.GetSceneObject(), "Panel", Color::White(), {400, 100});
  UiFactory::CreateLabel(panel.GetSceneObject(), "inside", "On it", 40, {300, 80});
  Label& wide = UiFactory::CreateLabel(panel.GetSceneObject(), "wide", "Far wider than the panel under it", 40, {1000, 80});
  wide.GetSceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  RectTransform& plain = UiFactory::CreateRect(canvas.GetSceneObject(), "Plain", {400, 100});
  plain.SetAnchoredPosition({0, 400});
  UiFactory::CreateLabel(plain.GetSceneObject(), "bare", "Nothing painted", 40, {600, 80});
  Frame();

  std::map<std::string, DrawnText> drawn;
  for (const DrawnText& text : ListDrawnTexts(ui.scene, ui.engine.GetScreen(), fonts)) drawn[text.Text] = text;
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(drawn.at("On it").InsideFrame());
  EXPECT_TRUE(drawn.at("Far wider than the panel under it").Fits) << "its own box is wide enough";
  EXPECT_FALSE(drawn.at("Far wider than the panel under it").InsideFrame()) << "but not the panel";
  EXPECT_EQ(drawn.at("Far wider than the panel under it").Frame.Width, 200) << "the panel, 400 units at half a pixel";
  EXPECT_TRUE(drawn.at("Nothing painted").InsideFrame()) << "with no paint above it, its control is the screen";
  EXPECT_EQ(drawn.at("Nothing painted").Frame.Width, 540);
  EXPECT_TRUE(drawn.at("On it").OnScreen(540, 960));
}
