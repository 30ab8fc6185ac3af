// A handle to one tween (or, through Sequence, to a sequence). Handles are small values that
// may be kept, copied and used after the tween has ended: they then read as inactive and
// every call does nothing. An empty handle (default-constructed) behaves the same.
//
// Settings chain: Tweens::Move(object, {0, 1, 0}, 0.25f).SetEase(Ease::OutBack).SetDelay(0.1f).
// Timing settings (delay, loops) take effect when set before the tween starts playing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenManager;

class Tween {
 public:
  Tween() = default;

  // The tween exists: waiting, running, or completed but kept (SetAutoKill(false)).
  bool IsActive() const;
  // Reached its end and was kept alive.
  bool IsComplete() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // How many times it plays; -1 plays forever. Each loop restarts from the start value.
  Tween& SetLoops(int loops);
  // With false the tween stays after its end (complete, its handle active) until killed.
  Tween& SetAutoKill(bool autoKill);
  // Runs once when the tween reaches its end (every loop of a sequence it plays in).
  Tween& OnComplete(std::function<void()> action);
  // Names the object the tween belongs to, for Tweens::Kill(target).
  Tween& SetTarget(const Object& target);

  // Stops the tween. With complete it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end value, runs OnComplete, and ends the tween.
  void Complete() { Kill(true); }

  // Length of one loop, without the delay; 0 for an inactive handle.
  float Duration() const;
  // Seconds played since the tween was made, its delay included.
  double Elapsed() const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.slot == b.slot && a.generation == b.generation && !a.manager.owner_before(b.manager) &&
           !b.manager.owner_before(a.manager);
  }

 protected:
  friend class TweenManager;
  friend class Tweens;
  friend class Sequence;
  Tween(std::weak_ptr<TweenManager> manager, std::uint32_t slot, std::uint32_t generation)
      : manager(std::move(manager)), slot(slot), generation(generation) {}

  std::weak_ptr<TweenManager> manager;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

}  // namespace engine
