// A handle to a sequence: tweens laid out on one timeline that plays as a whole. Build it in
// the frame it is made (it starts playing with the next advance); a sequence that has begun
// playing takes no new steps.
//
//   Sequence wiggle = Tweens::NewSequence();
//   wiggle.Append(Tweens::PunchPosition(marker, {0, 15, 0}, 0.5f)).PrependInterval(4).SetLoops(-1);
//
// A tween's (or inner sequence's) length is taken when it is placed, so finish setting it up
// first. Every loop plays the whole timeline, leading and trailing intervals included, and restarts
// from the beginning: the tweens go back to their start values first.
#pragma once

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Places the tween after everything placed so far.
  Sequence& Append(const Tween& tween);
  // Places the tween at the start of the last appended (or joined) one, so both play together.
  Sequence& Join(const Tween& tween);
  // Places the tween at a fixed time on the timeline.
  Sequence& Insert(float atSeconds, const Tween& tween);
  // Adds a wait at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  // Adds a wait at the start: everything placed so far moves later by seconds.
  Sequence& PrependInterval(float seconds);

  // The settings of Tween, returning the sequence for chaining.
  Sequence& SetEase(Ease ease) = delete;  // a sequence plays its tweens with their own eases
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int loops) {
    Tween::SetLoops(loops);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> action) {
    Tween::OnComplete(std::move(action));
    return *this;
  }
  Sequence& SetTarget(const Object& target) {
    Tween::SetTarget(target);
    return *this;
  }

 private:
  friend class Tweens;
  Sequence(const Tween& tween) : Tween(tween) {}
  Sequence& Place(const Tween& tween, int how, float atSeconds);
};

}  // namespace engine
