// Making tweens on the running engine's manager. Getter/setter tweens wrap the caller's
// callbacks once, at creation; transform tweens write the scene object directly.
#include "engine/tween/Tweens.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

using Values = TweenManager::Values;

// Callers pass each std::function converted to bool, so an empty one arrives as false. If either
// is missing, one error is logged and the caller returns a default-constructed Tween in place of a
// running one.
bool HasAccessors(bool getter, bool setter) {
  if (getter && setter) return true;
  Log::Error("Tweens: a tween needs both a getter and a setter");
  return false;
}

}  // namespace

// One-channel form: an end of 5 is stored as {5, 0, 0, 0}, and the setter is handed only V[0].
Tween Tweens::To(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float durationSeconds) {
  // This has to come before the wrapping below. The lambdas make non-empty std::functions even
  // around an empty callback, so a later check would pass and the first call would throw
  // std::bad_function_call. Returning here also leaves the manager untouched, so no slot is taken.
  if (!HasAccessors(bool(getter), bool(setter))) return {};
  // Both callbacks are moved into the lambdas, which then own them; whatever they capture by
  // reference must outlive the tween. The getter is not called in this function: wrapping it lets
  // the start value be read when the tween first plays, after any delay.
  return TweenManager::Current().MakeCustom(
      target, TweenManager::Kind::Value, 1, Values::Of(end), durationSeconds,
      [get = std::move(getter)] { return Values::Of(get()); },
      [set = std::move(setter)](const Values& v) { set(v.V[0]); });
}

// Three channels carry X, Y and Z; the fourth float of Values stays 0 and AsVector drops it.
Tween Tweens::To(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 Vector3 end, float durationSeconds) {
  if (!HasAccessors(bool(getter), bool(setter))) return {};
  return TweenManager::Current().MakeCustom(
      target, TweenManager::Kind::Value, 3, Values::Of(end), durationSeconds,
      [get = std::move(getter)] { return Values::Of(get()); },
      [set = std::move(setter)](const Values& v) { set(v.AsVector()); });
}

// All four channels are in use, so alpha is animated along with red, green and blue.
Tween Tweens::To(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float durationSeconds) {
  if (!HasAccessors(bool(getter), bool(setter))) return {};
  return TweenManager::Current().MakeCustom(
      target, TweenManager::Kind::Value, 4, Values::Of(end), durationSeconds,
      [get = std::move(getter)] { return Values::Of(get()); },
      [set = std::move(setter)](const Values& v) { set(v.AsColor()); });
}

// The punch vector travels in the parameter that holds the end value for other tweens. Kind::Punch
// is what marks it as a punch rather than a value to arrive at.
Tween Tweens::Punch(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 punch, float durationSeconds, int vibrato, float elasticity) {
  if (!HasAccessors(bool(getter), bool(setter))) return {};
  TweenManager& manager = TweenManager::Current();
  Tween tween = manager.MakeCustom(
      target, TweenManager::Kind::Punch, 3, Values::Of(punch), durationSeconds,
      [get = std::move(getter)] { return Values::Of(get()); },
      [set = std::move(setter)](const Values& v) { set(v.AsVector()); });
  // The slot is indexed directly, without the generation check that Find takes, so this must
  // directly follow the creation, while the handle is fresh. Don't keep the reference for later:
  // the array can reallocate when another tween is made.
  TweenManager::SetPunch(manager.slots[tween.slot], vibrato, elasticity);
  return tween;
}

// The object is both the target and the thing written, so no callbacks are needed.
Tween Tweens::Move(SceneObject& object, Vector3 end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value, TweenManager::Property::Position, 3,
                                               end, durationSeconds);
}

// Single-axis tweens put their number in the first component whatever the axis, since one channel
// means V[0]; the Property picks the axis.
Tween Tweens::MoveX(SceneObject& object, float end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value, TweenManager::Property::PositionX,
                                               1, {end, 0, 0}, durationSeconds);
}

// An end of 3 is passed as {3, 0, 0}, not {0, 3, 0}; PositionY directs it to Y.
Tween Tweens::MoveY(SceneObject& object, float end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value, TweenManager::Property::PositionY,
                                               1, {end, 0, 0}, durationSeconds);
}

Tween Tweens::LocalMove(SceneObject& object, Vector3 end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value,
                                               TweenManager::Property::LocalPosition, 3, end, durationSeconds);
}

Tween Tweens::LocalMoveX(SceneObject& object, float end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value,
                                               TweenManager::Property::LocalPositionX, 1, {end, 0, 0}, durationSeconds);
}

Tween Tweens::LocalMoveY(SceneObject& object, float end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value,
                                               TweenManager::Property::LocalPositionY, 1, {end, 0, 0}, durationSeconds);
}

Tween Tweens::LocalMoveZ(SceneObject& object, float end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value,
                                               TweenManager::Property::LocalPositionZ, 1, {end, 0, 0}, durationSeconds);
}

Tween Tweens::Scale(SceneObject& object, Vector3 end, float durationSeconds) {
  return TweenManager::Current().MakeTransform(object, TweenManager::Kind::Value, TweenManager::Property::LocalScale,
                                               3, end, durationSeconds);
}

// The number is the final scale on each axis, not a factor on the current one: 2 ends at {2, 2,
// 2}. Building a Vector3 explicitly selects the other overload; passing the float on would call
// this one again.
Tween Tweens::Scale(SceneObject& object, float end, float durationSeconds) {
  return Scale(object, Vector3{end, end, end}, durationSeconds);
}

Tween Tweens::PunchScale(SceneObject& object, Vector3 punch, float durationSeconds, int vibrato, float elasticity) {
  TweenManager& manager = TweenManager::Current();
  Tween tween = manager.MakeTransform(object, TweenManager::Kind::Punch, TweenManager::Property::LocalScale, 3, punch,
                                      durationSeconds);
  TweenManager::SetPunch(manager.slots[tween.slot], vibrato, elasticity);
  return tween;
}

// Works on LocalPosition, not Position, unlike Move.
Tween Tweens::PunchPosition(SceneObject& object, Vector3 punch, float durationSeconds, int vibrato,
                            float elasticity) {
  TweenManager& manager = TweenManager::Current();
  Tween tween = manager.MakeTransform(object, TweenManager::Kind::Punch, TweenManager::Property::LocalPosition, 3,
                                      punch, durationSeconds);
  TweenManager::SetPunch(manager.slots[tween.slot], vibrato, elasticity);
  return tween;
}

// A sequence takes a slot from the same array as tweens. It starts with no children and no target,
// and the slot and generation from Allocate become its handle.
Sequence Tweens::NewSequence() {
  TweenManager& manager = TweenManager::Current();
  return Sequence(manager.MakeHandle(manager.Allocate(TweenManager::Kind::Sequence)));
}

int Tweens::Kill(const Object& target, bool complete) { return TweenManager::Current().Kill(target, complete); }

void Tweens::SetCapacity(int tweens, int sequences) { TweenManager::Current().SetCapacity(tweens, sequences); }

}  // namespace engine
