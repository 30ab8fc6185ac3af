/*
 * Runs ApplyEase over the eases by number and compares the results with hand-worked values, with
 * the shape shared by the in-out forms, and with the mirror rule that ties each out form to its in
 * form. The end points are compared exactly and inner points within a small tolerance. The
 * compile-time checks come first because the loops and casts below rely on the numbering they pin.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

// Scenes store eases by number, with 0 meaning "none chosen"; the numbering must not move.
static_assert(static_cast<int>(Ease::Unset) == 0);
// These pin points spread along the list, so an ease inserted early, say before OutQuad, pushes
// OutQuad off 6 and stops the build.
static_assert(static_cast<int>(Ease::Linear) == 1);
static_assert(static_cast<int>(Ease::InSine) == 2);
static_assert(static_cast<int>(Ease::OutQuad) == 6);
static_assert(static_cast<int>(Ease::InBack) == 23);
static_assert(static_cast<int>(Ease::InOutBounce) == 31);
// One past InOutBounce at 31, so a loop from 0 to EaseCount - 1 reaches the last ease and includes
// Unset.
static_assert(EaseCount == 32);

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < EaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Exact equality is meant here: a tween that ends on a curve value of 0.9999999 would stop
    // just short of its target.
    EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
    // Times outside the span are held at the ends rather than extrapolated.
    EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    // NaN fails both t < 0 and t > 1, so a plain range check would let it through into the result;
    // it has to count as the start.
    EXPECT_EQ(ApplyEase(ease, std::nanf("")), 0.0f);
  }
}

TEST(Ease, KnownValuesInsideTheSpan) {
  struct Case {
    Ease Curve;
    float Time;
    // May lie outside 0 to 1, as the back and elastic rows show, so results must not be clamped.
    float Expected;
    const char* Why;
  };
  // Each value can be worked by hand. InOutQuart at 0.75, for example, is 1 - 8 * 0.25^4 = 1 -
  // 0.03125 = 0.96875.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f, "linear is the identity"},
      {Ease::Unset, 0.5f, 0.75f, "no ease chosen plays as the default, OutQuad"},
      {Ease::InQuad, 0.5f, 0.25f, "t squared"},
      {Ease::OutQuad, 0.5f, 0.75f, "mirror of t squared"},
      {Ease::InOutQuad, 0.25f, 0.125f, "first half is 2 t squared"},
      {Ease::InCubic, 0.5f, 0.125f, "t cubed"},
      {Ease::OutCubic, 0.5f, 0.875f, "mirror of t cubed"},
      {Ease::InOutCubic, 0.25f, 0.0625f, "first half is 4 t cubed"},
      {Ease::InQuart, 0.5f, 0.0625f, "t to the fourth"},
      {Ease::InOutQuart, 0.75f, 0.96875f, "second half mirrors 8 t to the fourth"},
      {Ease::InQuint, 0.5f, 0.03125f, "t to the fifth"},
      {Ease::OutQuint, 0.5f, 0.96875f, "mirror of t to the fifth"},
      {Ease::InSine, 0.5f, 0.29289322f, "1 - cos(pi/4)"},
      {Ease::OutSine, 0.5f, 0.70710678f, "sin(pi/4)"},
      {Ease::InOutSine, 0.25f, 0.14644661f, "(1 - cos(pi/4)) / 2"},
      {Ease::InExpo, 0.5f, 0.03125f, "2 to the -5"},
      {Ease::OutExpo, 0.5f, 0.96875f, "1 - 2 to the -5"},
      {Ease::InCirc, 0.5f, 0.13397460f, "1 - sqrt(3/4)"},
      {Ease::OutCirc, 0.5f, 0.86602540f, "sqrt(3/4)"},
      {Ease::InBack, 0.5f, -0.0876975f, "dips below the start before leaving"},
      {Ease::OutBack, 0.5f, 1.0876975f, "overshoots the end before settling"},
      {Ease::OutElastic, 0.5f, 1.015625f, "a decaying swing around the end"},
      {Ease::OutBounce, 0.5f, 0.765625f, "on the second hop"},
      {Ease::InBounce, 0.5f, 0.234375f, "mirror of the second hop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.Curve)) + ": " + c.Why);
    // The sine, root and power curves round in float, and some expected values are cut decimals,
    // so equality would be too strict.
    EXPECT_NEAR(ApplyEase(c.Curve, c.Time), c.Expected, 1e-6);
  }
}

TEST(Ease, InOutFormsPassTheMiddleAtOneHalf) {
  // One half is where the two halves of the formula join. For the quad form the first gives 2 *
  // 0.25 = 0.5 and the second 1 - 2 * 0.25 = 0.5, so it doesn't matter which branch takes the
  // point.
  const Ease inOut[] = {Ease::InOutSine,  Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
  for (Ease ease : inOut) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_NEAR(ApplyEase(ease, 0.5f), 0.5f, 1e-6);
  }
}

TEST(Ease, OutFormMirrorsTheInFormOfEachFamily) {
  // Out(t) = 1 - In(1 - t) for every family: a wrong constant in either form breaks it.
  const Ease families[][2] = {
      {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},       {Ease::InElastic, Ease::OutElastic},
      {Ease::InBounce, Ease::OutBounce},
  };
  for (const auto& family : families) {
    SCOPED_TRACE(std::string(EaseName(family[0])));
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
      // For the quad pair at t = 0.25, the out form gives 0.4375 and the in form at 0.75 gives
      // 0.5625, which add up to 1. The tolerance is wider than above because 1 - t rounds as well
      // and steep curves magnify that.
      EXPECT_NEAR(ApplyEase(family[1], t), 1.0f - ApplyEase(family[0], 1.0f - t), 1e-5) << "t = " << t;
    }
  }
}

TEST(Ease, UnknownNumberPlaysAsTheDefault) {
  // This is 35, past the last ease. ApplyEase falls back to the default curve, while EaseName
  // still reports the number as unknown.
  const Ease unknown = static_cast<Ease>(EaseCount + 3);
  EXPECT_EQ(ApplyEase(unknown, 0.5f), ApplyEase(DefaultEase, 0.5f));
  EXPECT_EQ(EaseName(unknown), "Unknown");
}
