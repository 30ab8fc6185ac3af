// Playing tweens. Every tween is driven by its position on its own timeline (time since it
// was made, delay included): a frame moves the position on and the tween writes the value
// for that position. A sequence moves its tweens' positions along with its own, loop by loop.
//
// Callbacks (OnComplete, setters) may make or stop tweens, which can move the slot array, so
// no slot reference is kept across a call that may run one: slots are found again by index
// and generation afterwards.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

}  // namespace

TweenManager::TweenManager(Engine& engine) {
  SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
  // The engine keeps its systems until after its last frame, so the hook never outlives this.
  Time& time = engine.GetTime();
  engine.AddFrameHook(FramePhase::Animate, [this, &time] { Advance(time.DeltaTime); });
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Engine::Current().GetSystem<TweenManager>(); }

void TweenManager::SetCapacity(int tweens, int sequences) {
  tweenCapacity = std::max(tweens, 0);
  sequenceCapacity = std::max(sequences, 0);
  const size_t room = static_cast<size_t>(tweenCapacity) + static_cast<size_t>(sequenceCapacity);
  // Reserving only grows the arrays, so lowering a capacity frees nothing; it only lowers the
  // count at which the warning appears.
  slots.reserve(room);
  freeSlots.reserve(room);
  playOrder.reserve(room);
  warnedTweens = false;
  warnedSequences = false;
}

// ---- Slots -------------------------------------------------------------------------------

TweenManager::Handle TweenManager::Allocate(Kind kind) {
  const bool sequence = kind == Kind::Sequence;
  int& live = sequence ? liveSequences : liveTweens;
  const int capacity = sequence ? sequenceCapacity : tweenCapacity;
  bool& warned = sequence ? warnedSequences : warnedTweens;
  // Counted before the check, so the warning comes with the first tween past the capacity. It is
  // given once until SetCapacity resets the flag.
  ++live;
  if (live > capacity && !warned) {
    warned = true;
    Log::Warning(std::string("Tweens: more than ") + std::to_string(capacity) +
                 (sequence ? " sequences" : " tweens") +
                 " at once; growing past the capacity (raise it with SetCapacity to avoid allocating)");
  }

  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slots.emplace_back();
    index = static_cast<std::uint32_t>(slots.size() - 1);
  }
  Slot& slot = slots[index];
  // The generation goes up with each use of the slot and survives the reset below, so handles to
  // the slot's earlier tween no longer match.
  const std::uint32_t generation = slot.Generation + 1;
  slot = Slot{};
  slot.Generation = generation;
  slot.InUse = true;
  slot.What = kind;
  // A new tween plays as a top-level one at first. If it is placed in a sequence, Advance drops
  // this entry and the sequence drives it.
  playOrder.push_back({index, generation});
  return {index, generation};
}

TweenManager::Slot* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
  // The bounds check also covers a default-constructed handle's number while there are no slots. A
  // match needs both a slot in use and the same generation.
  if (slot >= slots.size()) return nullptr;
  Slot& found = slots[slot];
  return found.InUse && found.Generation == generation ? &found : nullptr;
}

const TweenManager::Slot* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) const {
  return const_cast<TweenManager*>(this)->Find(slot, generation);
}

Tween TweenManager::MakeHandle(Handle handle) { return Tween(weak_from_this(), handle.Slot, handle.Generation); }

Tween TweenManager::MakeCustom(const Object& target, Kind kind, int channels, Values end, float durationSeconds,
                               std::function<Values()> getter, std::function<void(const Values&)> setter) {
  const Handle handle = Allocate(kind);
  // Taken only after Allocate, which may grow the array and move the slots.
  Slot& slot = slots[handle.Slot];
  slot.TargetToken = target.GetLifeToken();
  slot.Duration = durationSeconds > 0 ? durationSeconds : 0;
  slot.Channels = channels;
  slot.EndValue = end;
  slot.Getter = std::move(getter);
  slot.Setter = std::move(setter);
  if (kind == Kind::Punch) SetPunch(slot, 10, 1);
  return MakeHandle(handle);
}

Tween TweenManager::MakeTransform(SceneObject& object, Kind kind, Property property, int channels, Vector3 end,
                                  float durationSeconds) {
  const Handle handle = Allocate(kind);
  Slot& slot = slots[handle.Slot];
  // The object is its own target: its liveness guards every write through the raw pointer.
  slot.TargetToken = object.GetLifeToken();
  slot.Object = &object;
  slot.Writes = property;
  slot.Channels = channels;
  slot.Duration = durationSeconds > 0 ? durationSeconds : 0;
  slot.EndValue = Values::Of(end);
  if (kind == Kind::Punch) SetPunch(slot, 10, 1);
  return MakeHandle(handle);
}

void TweenManager::SetPunch(Slot& slot, int vibrato, float elasticity) {
  // A punch's shape is its own easing; in time it plays evenly unless told otherwise.
  slot.Curve = Ease::Linear;
  // At least one swing, and an elasticity held in 0..1, so a swing back is never larger than the
  // same swing forward would be.
  slot.Vibrato = vibrato > 0 ? vibrato : 1;
  slot.Elasticity = elasticity < 0 ? 0 : elasticity > 1 ? 1 : elasticity;
}

void TweenManager::Free(std::uint32_t index) {
  Slot& slot = slots[index];
  if (!slot.InUse) return;
  // The children are taken out first because the slot is cleared and offered for reuse before they
  // are freed.
  std::vector<Child> children = std::move(slot.Children);
  --(slot.What == Kind::Sequence ? liveSequences : liveTweens);
  slot.InUse = false;
  slot.Getter = nullptr;
  slot.Setter = nullptr;
  slot.OnComplete = nullptr;
  slot.TargetToken.reset();
  slot.Object = nullptr;
  slot.Children.clear();
  freeSlots.push_back(index);
  for (const Child& child : children) {
    // Recursion frees nested sequences with all their tweens. The generation check passes over a
    // child whose slot is no longer its own.
    if (Find(child.Slot, child.Generation)) Free(child.Slot);
  }
}

bool TweenManager::TargetAlive(const Slot& slot) const { return !slot.TargetToken || slot.TargetToken->Alive; }

void TweenManager::Drop(std::uint32_t index) {
  // A stop without a trace: no value is written and no callback runs.
  if (slots[index].Parent == None) {
    Free(index);
  } else {
    // Only marked: the slot is released together with its sequence, and until then the walks over
    // the children pass it by.
    slots[index].Killed = true;
  }
}

double TweenManager::Span(const Slot& slot) const {
  const double once = slot.What == Kind::Sequence ? slot.SequenceDuration : slot.Duration;
  // An endless tween counts as one pass here. A delay of 0.5 with 3 loops of 2 seconds gives 6.5,
  // so the delay is waited once and not per loop.
  return slot.Delay + once * std::max(slot.Loops, 1);
}

// ---- Values ------------------------------------------------------------------------------

TweenManager::Place TweenManager::PlaceOf(Property property) {
  switch (property) {
    case Property::Custom: break;
    // An axis of -1 stands for the whole vector; 0, 1 and 2 pick X, Y and Z.
    case Property::Position: return {Vector::Position, -1};
    case Property::PositionX: return {Vector::Position, 0};
    case Property::PositionY: return {Vector::Position, 1};
    case Property::PositionZ: return {Vector::Position, 2};
    case Property::LocalPosition: return {Vector::LocalPosition, -1};
    case Property::LocalPositionX: return {Vector::LocalPosition, 0};
    case Property::LocalPositionY: return {Vector::LocalPosition, 1};
    case Property::LocalPositionZ: return {Vector::LocalPosition, 2};
    case Property::LocalScale: return {Vector::LocalScale, -1};
  }
  assert(false && "a custom property has no place on a scene object");
  return {Vector::Position, -1};
}

Vector3 TweenManager::Get(const SceneObject& object, Vector which) {
  switch (which) {
    case Vector::Position:
      return object.Position();
    case Vector::LocalPosition:
      return object.LocalPosition();
    case Vector::LocalScale:
      return object.LocalScale();
  }
  return {};
}

void TweenManager::Set(SceneObject& object, Vector which, Vector3 value) {
  switch (which) {
    case Vector::Position:
      object.SetPosition(value);
      break;
    case Vector::LocalPosition:
      object.SetLocalPosition(value);
      break;
    case Vector::LocalScale:
      object.SetLocalScale(value);
      break;
  }
}

namespace {

float& AxisOf(Vector3& vector, int axis) { return axis == 0 ? vector.X : axis == 1 ? vector.Y : vector.Z; }

}  // namespace

TweenManager::Values TweenManager::Read(const Slot& slot) const {
  if (slot.Writes == Property::Custom) return slot.Getter ? slot.Getter() : Values{};
  const Place place = PlaceOf(slot.Writes);
  Vector3 vector = Get(*slot.Object, place.Of);
  // A single axis is returned as the first channel, which is where Write and ApplyAt expect it.
  return place.Axis < 0 ? Values::Of(vector) : Values::Of(AxisOf(vector, place.Axis));
}

void TweenManager::Write(Slot& slot, const Values& values) {
  if (slot.Writes == Property::Custom) {
    if (slot.Setter) slot.Setter(values);
    return;
  }
  const Place place = PlaceOf(slot.Writes);
  Vector3 vector = values.AsVector();
  if (place.Axis >= 0) {
    // One axis moves; the other two keep what they hold now.
    vector = Get(*slot.Object, place.Of);
    AxisOf(vector, place.Axis) = values.V[0];
  }
  Set(*slot.Object, place.Of, vector);
}

void TweenManager::ApplyAt(std::uint32_t index, float eased) {
  Slot& slot = slots[index];
  Values values;
  if (slot.What == Kind::Punch) {
    // A swing per vibrato step, shrinking linearly to nothing at the end; swings against
    // the punch's direction are scaled by the elasticity.
    double swing = std::sin(Pi * slot.Vibrato * eased) * (1.0 - eased);
    // With a vibrato of 10, eased 0.05 gives sin(π/2) × 0.95 = 0.95 of the punch. At 0.15 the sine
    // is -1, giving -0.85, which an elasticity of 0.5 reduces to -0.425.
    if (swing < 0) swing *= slot.Elasticity;
    for (int c = 0; c < slot.Channels; ++c) {
      values.V[c] = slot.StartValue.V[c] + static_cast<float>(slot.EndValue.V[c] * swing);
    }
  } else {
    for (int c = 0; c < slot.Channels; ++c) {
      // eased may lie outside 0..1 for back and elastic curves, so the value can pass its end:
      // from 2 to 6 at 1.1 gives 6.4.
      values.V[c] = slot.StartValue.V[c] + (slot.EndValue.V[c] - slot.StartValue.V[c]) * eased;
    }
  }
  Write(slot, values);
}

// ---- Playing -----------------------------------------------------------------------------

void TweenManager::Advance(float deltaSeconds) {
  assert(!advancing && "TweenManager::Advance runs once per frame and is not re-entrant");
  // Also turns NaN into 0. A step of 0 still visits every tween, so one without delay takes its
  // start value and one without duration completes.
  if (!(deltaSeconds > 0)) deltaSeconds = 0;
  advancing = true;
  // Tweens made by callbacks during this walk wait for the next frame.
  const size_t count = playOrder.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, not referenced, because a callback that makes a tween appends to playOrder and may
    // move it.
    const Handle handle = playOrder[i];
    Slot* slot = Find(handle.Slot, handle.Generation);
    // Tweens in a sequence are moved by that sequence, and completed ones that were kept must not
    // run their end again.
    if (!slot || slot->Parent != None || slot->Completed) continue;
    if (jumpToEnd) {
      // Far enough to play out any tween a game makes; an endless one is held at the start
      // of its first loop instead of being left wherever it was.
      GoTo(handle.Slot, slot->Loops >= 0 ? slot->Position + 1e12 : slot->Delay);
      continue;
    }
    GoTo(handle.Slot, slot->Position + deltaSeconds);
  }
  advancing = false;
  // Removal waits until the walk is over, so the indexes above stay valid. It drops ended tweens
  // and those now owned by a sequence.
  std::erase_if(playOrder, [this](const Handle& handle) {
    const Slot* slot = Find(handle.Slot, handle.Generation);
    return !slot || slot->Parent != None;
  });
}

void TweenManager::GoTo(std::uint32_t index, double position) {
  if (slots[index].What == Kind::Sequence) {
    GoToSequence(index, position);
  } else {
    GoToValue(index, position);
  }
}

TweenManager::Slot* TweenManager::Reach(std::uint32_t index, double position) {
  Slot& slot = slots[index];
  // Stored even while waiting, so the delay counts as elapsed time. The target is checked before
  // the delay, so a tween whose target has gone ends without waiting for its turn. A null result
  // means either dropped or not yet due.
  slot.Position = position;
  if (!TargetAlive(slot)) {
    Drop(index);
    return nullptr;
  }
  return position < slot.Delay ? nullptr : &slot;
}

bool TweenManager::PlayedOut(const Slot& slot, double local, double duration) {
  // A length of 0 is played out even when endless, which keeps the callers from dividing by zero.
  // With 3 loops of 0.5 the end is reached at 1.5 exactly.
  return duration <= 0 || (slot.Loops >= 0 && local >= duration * slot.Loops);
}

TweenManager::Slot* TweenManager::TakeStartValue(std::uint32_t index) {
  Slot* slot = &slots[index];
  if (slot->Started) return slot;
  const std::uint32_t generation = slot->Generation;
  // The start value is read at the first moment of play, not when the tween is made, so a delayed
  // or appended tween goes on from where earlier ones left the value.
  slot->Started = true;
  const Values start = Read(*slot);
  // A getter may make or stop tweens, so the slot is found again before it is written.
  slot = Find(index, generation);
  if (slot) slot->StartValue = start;
  return slot;
}

void TweenManager::GoToValue(std::uint32_t index, double position) {
  if (!Reach(index, position)) return;
  Slot* slot = TakeStartValue(index);
  if (!slot) return;
  const double local = position - slot->Delay;
  const double duration = slot->Duration;
  if (PlayedOut(*slot, local, duration)) {
    CompleteNow(index);
    return;
  }
  const double loop = std::floor(local / duration);
  // With a duration of 0.5 and 1.2 seconds played, two loops are done and the fraction is (1.2 -
  // 1.0) / 0.5 = 0.4.
  const float fraction = static_cast<float>((local - loop * duration) / duration);
  ApplyAt(index, ApplyEase(slot->Curve, fraction));
}

void TweenManager::GoToSequence(std::uint32_t index, double position) {
  Slot* slot = Reach(index, position);
  if (!slot) return;
  const std::uint32_t generation = slot->Generation;
  slot->Started = true;
  const double local = position - slot->Delay;
  const double duration = slot->SequenceDuration;
  if (PlayedOut(*slot, local, duration)) {
    CompleteNow(index);
    return;
  }
  const long long loop = static_cast<long long>(std::floor(local / duration));
  // A long frame may pass several loops, and each is played to its end so that its completion
  // actions still run. With a length of 2 and a local time of 4.5, loops 0 and 1 are finished and
  // rewound, then the children go to 0.5.
  while (slots[index].CurrentLoop < loop) {
    if (!ChildrenGoTo(index, generation, std::numeric_limits<double>::infinity())) return;
    Rewind(index);
    // Rewinding runs setters, which may stop the sequence; without this check the next line could
    // count a loop on another tween's slot.
    if (!Find(index, generation)) return;
    ++slots[index].CurrentLoop;
  }
  ChildrenGoTo(index, generation, local - static_cast<double>(loop) * duration);
}

bool TweenManager::ChildrenGoTo(std::uint32_t sequence, std::uint32_t generation, double time) {
  // An infinite time plays every child to its end, whatever rounding did to the timeline.
  const size_t count = slots[sequence].Children.size();
  for (size_t i = 0; i < count; ++i) {
    const Slot* owner = Find(sequence, generation);
    if (!owner) return false;
    // Copied because GoTo may run callbacks that move the slots. Children are visited in the order
    // of placement, so where two write the same value at once the later one wins.
    const Child child = owner->Children[i];
    const Slot* played = Find(child.Slot, child.Generation);
    // A completed child no longer writes its end value, which leaves the value free for the tweens
    // after it.
    if (!played || played->Killed || played->Completed) continue;
    // Before its start a child gets a negative position, which is below any delay, so Reach makes
    // it wait: time 1.5 with a start of 2 gives -0.5.
    GoTo(child.Slot, time - child.Start);
  }
  return Find(sequence, generation) != nullptr;
}

void TweenManager::Rewind(std::uint32_t sequence) {
  // Backwards, so that of several tweens on one value the earliest start value wins.
  const std::uint32_t generation = slots[sequence].Generation;
  // If one tween takes a value from 0 to 5 and the next from 5 to 8, going backwards writes 5 and
  // then 0, leaving 0. Forwards would leave 5.
  for (size_t i = slots[sequence].Children.size(); i-- > 0;) {
    if (!Find(sequence, generation)) return;
    const Child child = slots[sequence].Children[i];
    Slot* played = Find(child.Slot, child.Generation);
    if (!played || played->Killed) continue;
    if (played->What == Kind::Sequence) {
      Rewind(child.Slot);
    } else if (played->Started && TargetAlive(*played)) {
      Write(*played, played->StartValue);
    }
    // The write may have run a setter, so the earlier pointer can no longer be used.
    played = Find(child.Slot, child.Generation);
    if (!played) continue;
    // Clearing these lets the child play again in the next loop: it reads a fresh start value and
    // runs its completion action once more.
    played->Started = false;
    played->Completed = false;
    played->Position = 0;
    played->CurrentLoop = 0;
  }
}

void TweenManager::CompleteNow(std::uint32_t index) {
  Slot* slot = &slots[index];
  const std::uint32_t generation = slot->Generation;
  if (slot->What == Kind::Sequence) {
    slot->Started = true;
    // Plays the loops still due (an endless sequence: the current one) to their ends.
    const long long last = slot->Loops >= 0 ? slot->Loops - 1 : slot->CurrentLoop;
    while (true) {
      if (!ChildrenGoTo(index, generation, std::numeric_limits<double>::infinity())) return;
      if (slots[index].CurrentLoop >= last) break;
      Rewind(index);
      if (!Find(index, generation)) return;
      ++slots[index].CurrentLoop;
    }
  } else {
    // Needed even when the tween has not begun, since a punch ends on its start value.
    slot = TakeStartValue(index);
    if (!slot) return;
    // Exactly the end value (a punch's end is where it started), not start + change × 1,
    // which rounding could leave a hair off.
    const Values end = slot->What == Kind::Punch ? slot->StartValue : slot->EndValue;
    Write(*slot, end);
    // A setter may have stopped the tween; its completion action then does not run.
    if (!Find(index, generation)) return;
  }
  Finish(index);
}

void TweenManager::Finish(std::uint32_t index) {
  const std::uint32_t generation = slots[index].Generation;
  // Set before the action runs, so an action that completes its own tween does not come back here
  // a second time.
  slots[index].Completed = true;
  // The action is moved out while it runs, so that tweens it makes cannot move it.
  std::function<void()> action = std::move(slots[index].OnComplete);
  slots[index].OnComplete = nullptr;
  if (action) action();
  Slot* slot = Find(index, generation);
  if (!slot) return;
  // Put back for the next loop of an enclosing sequence, unless the action has set a new one in
  // the meantime.
  if (!slot->OnComplete) slot->OnComplete = std::move(action);
  // A tween in a sequence is kept even with AutoKill, because Rewind needs it for the next loop.
  if (slot->Parent == None && slot->AutoKill) Free(index);
}

// ---- Stopping ----------------------------------------------------------------------------

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
  const std::uint32_t generation = slots[index].Generation;
  // A tween that has already ended, was stopped or has lost its target is not completed again; it
  // is only stopped.
  if (complete && !slots[index].Completed && !slots[index].Killed && TargetAlive(slots[index])) {
    CompleteNow(index);
  }
  Slot* slot = Find(index, generation);
  // Completing a top-level tween with AutoKill has already freed it, so there may be nothing left
  // to stop.
  if (!slot) return;
  if (slot->Parent != None) {
    slot->Killed = true;
  } else {
    Free(index);
  }
}

int TweenManager::Kill(const Object& target, bool complete) {
  const LifeToken* token = target.GetLifeToken().get();
  int stopped = 0;
  // Tweens made by completion actions during this walk are left alone.
  const size_t count = slots.size();
  for (size_t i = 0; i < count; ++i) {
    const Slot& slot = slots[i];
    // The token is compared slot by slot, so a tween inside a sequence can be stopped alone while
    // the rest of the sequence plays on. Killed ones are passed over so that they are not counted
    // twice.
    if (!slot.InUse || slot.Killed || slot.TargetToken.get() != token) continue;
    KillSlot(static_cast<std::uint32_t>(i), complete);
    ++stopped;
  }
  return stopped;
}

void TweenManager::KillAll() {
  for (size_t i = 0; i < slots.size(); ++i) {
    // Freeing the top-level slots takes their children along. No end value is written and no
    // completion action runs.
    if (slots[i].InUse && slots[i].Parent == None) Free(static_cast<std::uint32_t>(i));
  }
}

// ---- Sequences ---------------------------------------------------------------------------

void TweenManager::AddToSequence(std::uint32_t sequence, std::uint32_t child, bool join, double at, bool useAt) {
  Slot& owner = slots[sequence];
  Slot& added = slots[child];
  if (owner.Started || owner.Position > 0) {
    Log::Error("Tweens: a sequence that has begun playing takes no new steps; build it in the frame it is made");
    return;
  }
  if (added.Parent != None || added.Started || added.Position > 0) {
    Log::Error("Tweens: only a tween that has not begun playing and is in no sequence can be placed in a sequence");
    return;
  }
  // Starts at the sequence itself and climbs to the outermost one, so both direct and deeper
  // nesting into itself are caught. A cycle would make playing and freeing recurse without end.
  for (std::uint32_t ancestor = sequence; ancestor != None; ancestor = slots[ancestor].Parent) {
    if (ancestor == child) {
      Log::Error("Tweens: a sequence cannot be placed inside itself");
      return;
    }
  }
  if (added.Loops < 0) {
    Log::Warning("Tweens: an endless tween placed in a sequence plays once per loop of the sequence");
    // An endless child would have no end to lay the next tween after, and playing it to an
    // infinite time could not finish it.
    added.Loops = 1;
  }
  const double span = Span(added);
  double start;
  if (useAt) {
    start = std::max(at, 0.0);
  } else if (join) {
    start = owner.LastAppendStart;
  } else {
    start = owner.SequenceDuration;
  }
  if (!useAt) owner.LastAppendStart = start;
  // Appending 1 second and then 2 seconds gives starts 0 and 1 and a length of 3. Joining 0.5
  // seconds then starts at 1 and leaves the length at 3. An inserted tween can lengthen the
  // timeline but does not move the join point.
  owner.SequenceDuration = std::max(owner.SequenceDuration, start + span);
  added.Parent = sequence;
  owner.Children.push_back({child, added.Generation, start});
}

}  // namespace engine
