// Ease curves: how a tween's progress in time maps to progress in value. Each curve takes a
// time fraction in 0..1 and gives a value fraction that is exactly 0 at 0 and exactly 1 at 1;
// back and elastic curves leave 0..1 in between.
#pragma once

#include <string_view>

namespace engine {

// The numbering is stable: scenes and settings may store an ease as its number, and 0 is
// kept for "no ease chosen", which behaves like DefaultEase.
enum class Ease : int {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// One past the last ease, for walking all of them.
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses when no ease was chosen: it starts fast and settles gently, which reads
// well for moves and fades alike.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The value fraction of the curve at time fraction t. t is clamped to 0..1, so the end
// points are exact for every curve. An out-of-range ease number counts as DefaultEase.
float ApplyEase(Ease ease, float t);

// The enumerator's name ("OutBack"), for logs and test names.
std::string_view EaseName(Ease ease);

}  // namespace engine
