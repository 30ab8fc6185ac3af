/*
 * Runs fades and colour changes on a canvas group, an image and a world sprite with fixed frame
 * times, and checks the values partway, at the end, after a kill and after the target is
 * destroyed.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/WorldSprite.h"

using namespace engine;
using engine::testing::UiScene;

namespace {

struct UiTweenFixture : ::testing::Test {
  UiScene ui;
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  Image& image = UiFactory::CreateImage(canvas.GetSceneObject(), "Image", Color{0.2f, 0.4f, 0.6f, 1});
  CanvasGroup& group = image.GetSceneObject().AddComponent<CanvasGroup>();
  WorldSprite& sprite = ui.scene.CreateObject("Icon").AddComponent<WorldSprite>();

  void Frames(int count) {
    // At 0.05 s a frame, a tween of 0.25 s takes five frames.
    for (int i = 0; i < count; ++i) ui.engine.RunFrame(0.05);
  }
};

}  // namespace

TEST_F(UiTweenFixture, FadesReachTheirEndAndLeaveTheOtherChannels) {
  group.Alpha = 0;
  UiTweens::Fade(group, 1, 0.25f).SetEase(Ease::Linear);
  UiTweens::Fade(image, 0, 0.25f).SetEase(Ease::Linear);
  UiTweens::Fade(sprite, 0.5f, 0.25f).SetEase(Ease::Linear);
  // Two frames are 0.1 of 0.25 s, or 40 percent: 0 to 1 gives 0.4, 1 to 0 gives 0.6, and 1 to 0.5
  // gives 0.8.
  Frames(2);
  EXPECT_NEAR(group.Alpha, 0.4f, 1e-4);
  EXPECT_NEAR(image.Color.A, 0.6f, 1e-4);
  EXPECT_NEAR(sprite.Color.A, 0.8f, 1e-4);
  // This makes 0.3 s, past the end, so the values must stop exactly at their targets.
  Frames(4);
  EXPECT_FLOAT_EQ(group.Alpha, 1);
  EXPECT_FLOAT_EQ(image.Color.A, 0);
  EXPECT_FLOAT_EQ(sprite.Color.A, 0.5f);
  EXPECT_EQ(image.Color.WithAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(sprite.Color.WithAlpha(1), Color::White());
}

TEST_F(UiTweenFixture, KillingTheComponentsTweensStopsTheFadeWhereItIs) {
  UiTweens::Fade(group, 0, 0.25f).SetEase(Ease::Linear);
  UiTweens::ColorTo(sprite, Color{1, 0, 0, 1}, 0.25f).SetEase(Ease::Linear);
  Frames(1);
  // Kill returns how many tweens it ended, one for each component here.
  EXPECT_EQ(Tweens::Kill(group), 1);
  EXPECT_EQ(Tweens::Kill(sprite), 1);
  float alpha = group.Alpha;
  Color colour = sprite.Color;
  Frames(10);
  EXPECT_FLOAT_EQ(group.Alpha, alpha);
  EXPECT_EQ(sprite.Color, colour);
  // Shows that the fade was stopped partway; a finished one would hold still as well.
  EXPECT_GT(alpha, 0);
}

TEST_F(UiTweenFixture, AFadeOfADestroyedComponentEndsQuietly) {
  UiTweens::Fade(image, 0, 1);
  Frames(1);
  Destroy(image.GetSceneObject());
  // That is 1.5 s, longer than the rest of the fade, so its end also falls after the image is
  // gone.
  Frames(30);
  EXPECT_EQ(ui.scene.UncaughtErrorCount(), 0);
}
