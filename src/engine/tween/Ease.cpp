// The ease curves, in double precision and clamped at both ends so that every curve lands
// exactly on 0 and 1.
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979323846;
// The overshoot of the back curves: about 10 % beyond the target.
constexpr double BackOvershoot = 1.70158;
// Larger than the plain overshoot because each half of the in-out curve covers only half the
// distance: 1.70158 * 1.525 is about 2.595.
constexpr double BackInOutOvershoot = BackOvershoot * 1.525;
// One elastic swing lasts a third of the span (in-out: 4.5ths).
constexpr double ElasticPeriod = 2 * Pi / 3;
constexpr double ElasticInOutPeriod = 2 * Pi / 4.5;

// The strength is the span squared, so the first hop reaches 1 exactly at t = 1 / 2.75. Each later
// hop shifts t to the hop's middle and adds a floor so that it starts and ends at 1: the second is
// 0.25 high on a floor of 0.75, the third 0.0625 on 0.9375.
double OutBounce(double t) {
  // Four parabolic hops, each lower than the last.
  constexpr double strength = 7.5625;
  constexpr double span = 2.75;
  if (t < 1 / span) return strength * t * t;
  if (t < 2 / span) {
    t -= 1.5 / span;
    return strength * t * t + 0.75;
  }
  if (t < 2.5 / span) {
    t -= 2.25 / span;
    return strength * t * t + 0.9375;
  }
  t -= 2.625 / span;
  return strength * t * t + 0.984375;
}

// The in-out form of a power curve t^n: the in form squeezed into the first half, the
// mirrored out form into the second.
double InOutPower(double t, int power) {
  // For power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875. Both
  // halves meet at 0.5.
  if (t < 0.5) return std::pow(2.0, power - 1) * std::pow(t, power);
  return 1 - std::pow(-2 * t + 2, power) / 2;
}

// Expects t strictly between 0 and 1, as ApplyEase passes it. The circular curves need that range
// to keep their square roots real.
double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Unset:
      return Evaluate(DefaultEase, t);
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
      return std::sin(t * Pi / 2);
    case Ease::InOutSine:
      return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return std::pow(t, 4);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return std::pow(t, 5);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // At t = 0 this formula gives 2^-10, about 0.001, and not 0; the exact end points of the
      // exponential curves come from ApplyEase, which does not call this there.
      return std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
      const double u = t - 1;
      return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    // At t = 0.5 the overshoot cancels out in both branches, so each gives 0.5 and the curve has
    // no jump.
    case Ease::InOutBack: {
      constexpr double c = BackInOutOvershoot;
      if (t < 0.5) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      const double u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * ElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * ElasticPeriod) + 1;
    // The phase 11.125 puts the sine at -1 when t = 0.5, so both halves give 0.5 there.
    case Ease::InOutElastic:
      if (t < 0.5) return -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * ElasticInOutPeriod)) / 2;
      return std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * ElasticInOutPeriod) / 2 + 1;
    case Ease::InBounce:
      // An in bounce is the out bounce turned round in time and value; the in-out form below does
      // the same at half size.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached by a number outside the enum, such as one from stored data. The recursion ends at once
  // because DefaultEase has a case of its own.
  return Evaluate(DefaultEase, t);
}

// Indexed by the enum's number, so the order must match Ease. A name missing at the end would
// still compile and leave an empty entry.
constexpr std::array<std::string_view, EaseCount> Names = {
    "Unset",      "Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",     "OutQuad",
    "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo",  "InCirc",
    "OutCirc",    "InOutCirc", "InBack",     "OutBack",      "InOutBack", "InElastic",  "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float ApplyEase(Ease ease, float t) {
  // The clamp also catches NaN: it fails both comparisons and ends up at 0.
  if (!(t > 0)) return 0;
  // Infinity and overshooting time fractions end here, so the formulas see neither.
  if (t >= 1) return 1;
  return static_cast<float>(Evaluate(ease, t));
}

std::string_view EaseName(Ease ease) {
  const int index = static_cast<int>(ease);
  if (index < 0 || index >= EaseCount) return "Unknown";
  return Names[index];
}

}  // namespace engine
