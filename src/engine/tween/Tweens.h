// The tween library's front door: makes tweens and sequences on the running engine's
// manager, and stops them by target.
//
// Every tween has a target, the object it animates (a scene object for the transform
// shorthands, whatever object the caller names for getter/setter tweens). A tween whose
// target is destroyed stops silently on its next step, without writing a value or running
// OnComplete. Tweens start from the value they find when their delay has passed, advance with
// the engine's scaled frame time (time scale 0 freezes them) and, unless told otherwise, use
// DefaultEase.
#pragma once

#include <functional>

#include "engine/scene/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class SceneObject;

class Tweens {
 public:
  // Animates a value through its getter and setter towards end over duration seconds. The
  // getter and setter only read and write the value; making or stopping tweens is for
  // OnComplete actions.
  static Tween To(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float durationSeconds);
  static Tween To(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  Vector3 end, float durationSeconds);
  static Tween To(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float durationSeconds);

  // Moves in world space; the axis forms move one coordinate and leave the others alone.
  static Tween Move(SceneObject& object, Vector3 end, float durationSeconds);
  static Tween MoveX(SceneObject& object, float end, float durationSeconds);
  static Tween MoveY(SceneObject& object, float end, float durationSeconds);
  // Moves relative to the parent.
  static Tween LocalMove(SceneObject& object, Vector3 end, float durationSeconds);
  static Tween LocalMoveX(SceneObject& object, float end, float durationSeconds);
  static Tween LocalMoveY(SceneObject& object, float end, float durationSeconds);
  static Tween LocalMoveZ(SceneObject& object, float end, float durationSeconds);
  // Local scale, per axis or uniform.
  static Tween Scale(SceneObject& object, Vector3 end, float durationSeconds);
  static Tween Scale(SceneObject& object, float end, float durationSeconds);

  // A punch swings the value away by punch and back, vibrato times, each swing smaller
  // than the last, and ends exactly on the value it started from. Elasticity (0..1) is how
  // far the swings against the punch's direction go: 1 as far as the swings with it, 0 not
  // at all. Punches play linearly in time unless given another ease.
  static Tween PunchScale(SceneObject& object, Vector3 punch, float durationSeconds, int vibrato = 10,
                          float elasticity = 1);
  // Punches the local position.
  static Tween PunchPosition(SceneObject& object, Vector3 punch, float durationSeconds, int vibrato = 10,
                             float elasticity = 1);
  // Punches any vector value through its getter and setter.
  static Tween Punch(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     Vector3 punch, float durationSeconds, int vibrato = 10, float elasticity = 1);

  // An empty sequence, to be filled in this frame.
  static Sequence NewSequence();

  // Stops every tween and sequence of target (see TweenManager::Kill).
  static int Kill(const Object& target, bool complete = false);
  // Sizes the running engine's manager (see TweenManager::SetCapacity).
  static void SetCapacity(int tweens, int sequences);
};

}  // namespace engine
