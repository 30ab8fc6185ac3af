/*
 * Drives a progress bar made of two stacked fills through real engine frames. Set moves the active
 * fill, and a drop from above one half counts as a completed cycle, which swaps the two fills.
 * Frames then fade the new active fill in and the old one out. The tests therefore call Set first
 * and run a frame before they read an alpha, while widths and the active fill are read straight
 * after Set.
 */
#include "game/ui/FancyProgressBar.h"

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"

using game::FancyProgressBar;

namespace {

constexpr float FullWidth = 400;

struct ProgressBarFixture : ::testing::Test, engine::testing::WidgetScene {
  // The canvas comes from the WidgetScene base, which is constructed before these members, and bar
  // needs root, so the declaration order matters.
  engine::RectTransform& root = MakeRect(canvas, "ProgressBar", {FullWidth, 40});
  FancyProgressBar& bar = root.GetSceneObject().AddComponent<FancyProgressBar>();

  ProgressBarFixture() {
    MakeBar(bar.FillBarA, "A");
    MakeBar(bar.FillBarB, "B");
    // With frames of 0.0625 s this gives a fade share of 4 * 0.0625 = 0.25 per frame.
    bar.FadeLerpSpeed = 4;
  }

  void MakeBar(FancyProgressBar::FillBar& fill, const std::string& name) {
    engine::RectTransform& main = MakeRect(root.GetSceneObject(), name, {10, 40});
    // The widths 10 and 8 differ from FullWidth on purpose: a bar that measured its fills instead
    // of its own rectangle would fail the tests.
    fill.MainBar = main;
    fill.Highlight = MakeRect(main.GetSceneObject(), name + "Highlight", {8, 40});
    fill.Group = main.GetSceneObject().AddComponent<engine::CanvasGroup>();
    fill.Group->Alpha = name == "A" ? 1.0f : 0.0f;
  }

  static float Width(const FancyProgressBar::FillBar& fill) { return fill.MainBar->SizeDelta().X; }
  static float Alpha(const FancyProgressBar::FillBar& fill) { return fill.Group->Alpha; }
};

}  // namespace

TEST_F(ProgressBarFixture, FirstFrameTakesTheFullWidthFromItsOwnRectangle) {
  EXPECT_EQ(bar.ActiveBar(), nullptr);
  engine.RunFrame(0.0625);
  EXPECT_EQ(bar.FillBarA.MaxWidth, FullWidth);
  EXPECT_EQ(bar.FillBarB.MaxWidth, FullWidth);
  EXPECT_EQ(bar.ActiveBar(), &bar.FillBarA);
  EXPECT_EQ(bar.FadingBar(), &bar.FillBarB);
}

TEST_F(ProgressBarFixture, BarWidthRunsFromFivePercentToFull) {
  engine.RunFrame(0.0625);
  struct Case {
    float Progress;
    float Fraction;
  };
  // The fraction is progress * 0.95 + 0.05, so an empty bar still shows a stub: 0.5 gives 0.525,
  // or 210 of 400. The highlight sits at the fill's right end and moves with it.
  for (const Case& c : {Case{0, 0.05f}, Case{0.5f, 0.525f}, Case{1, 1}}) {
    SCOPED_TRACE(c.Progress);
    bar.FillBarA.Set(c.Progress);
    EXPECT_FLOAT_EQ(Width(bar.FillBarA), c.Fraction * FullWidth);
    EXPECT_EQ(bar.FillBarA.MainBar->SizeDelta().Y, 40) << "only the width changes";
    EXPECT_EQ(bar.FillBarA.Highlight->AnchoredPosition(), (engine::Vector2{c.Fraction * FullWidth, 0}));
  }
}

TEST_F(ProgressBarFixture, CompletedCycleSwapsTheBarsAndCrossFadesThem) {
  engine.RunFrame(0.0625);
  bar.Set(0.9f);
  // Falling from 0.9 to 0.1 is read as a wrap into the next cycle. The new fill takes 0.1 * 0.95 +
  // 0.05 = 0.145 of the width.
  bar.Set(0.1f);
  EXPECT_EQ(bar.ActiveBar(), &bar.FillBarB);
  EXPECT_EQ(bar.FadingBar(), &bar.FillBarA);
  EXPECT_FLOAT_EQ(Width(bar.FillBarA), FullWidth) << "the finished cycle's bar shows full";
  EXPECT_FLOAT_EQ(Width(bar.FillBarB), 0.145f * FullWidth);

  engine.RunFrame(0.0625);  // t = 0.25 of the way to each target
  EXPECT_FLOAT_EQ(Alpha(bar.FillBarA), 0.75f);
  EXPECT_FLOAT_EQ(Alpha(bar.FillBarB), 0.25f);

  // The next completed cycle swaps them back.
  bar.Set(0.8f);
  bar.Set(0.05f);
  EXPECT_EQ(bar.ActiveBar(), &bar.FillBarA);
  EXPECT_FLOAT_EQ(Width(bar.FillBarB), FullWidth);
}

TEST_F(ProgressBarFixture, DropFromTheFirstHalfOnlyShrinksTheActiveBar) {
  engine.RunFrame(0.0625);
  // Exactly 0.5 is still the first half, so the threshold is strict. Going from 0.1 back up to 0.5
  // between the passes is a rise and swaps nothing.
  for (float from : {0.4f, 0.5f}) {
    SCOPED_TRACE(from);
    bar.Set(from);
    bar.Set(0.1f);
    EXPECT_EQ(bar.ActiveBar(), &bar.FillBarA);
    EXPECT_FLOAT_EQ(Width(bar.FillBarA), 0.145f * FullWidth);
  }
}

TEST_F(ProgressBarFixture, FastFadeJumpsToTheTargetsInOneFrame) {
  engine.RunFrame(0.0625);
  bar.FadeLerpSpeed = 16;  // 16 × 1/16 s = 1
  bar.Set(0.9f);
  bar.Set(0.1f);
  engine.RunFrame(0.0625);
  EXPECT_EQ(Alpha(bar.FillBarA), 0);
  EXPECT_FLOAT_EQ(Alpha(bar.FillBarB), 1);
  // 1000 * 0.0625 is 62.5; unless the share were limited to one, the alphas would shoot far past 0
  // and 1.
  bar.FadeLerpSpeed = 1000;  // more than one step's worth is still just the target
  bar.Set(0.9f);
  bar.Set(0.2f);
  engine.RunFrame(0.0625);
  EXPECT_FLOAT_EQ(Alpha(bar.FillBarA), 1);
  EXPECT_EQ(Alpha(bar.FillBarB), 0);
}

TEST_F(ProgressBarFixture, SetBeforeTheFirstFrameStillHasAnActiveBar) {
  // No frame has run yet, so Set itself has to measure the width and choose the first fill.
  bar.Set(0.3f);
  EXPECT_EQ(bar.ActiveBar(), &bar.FillBarA);
  EXPECT_FLOAT_EQ(Width(bar.FillBarA), (0.3f * 0.95f + 0.05f) * FullWidth);
  engine.RunFrame(0.0625);
  EXPECT_EQ(bar.ActiveBar(), &bar.FillBarA) << "the first frame does not undo the early start";
}
