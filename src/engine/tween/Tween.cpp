// Tween and sequence handles: each call finds its slot again, so a handle of a tween that
// has ended (or of a manager that is gone) does nothing.
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Settings of a sequence's own timing change its layout in an enclosing sequence, and a
// tween's timing its place in its sequence; both are fixed when the tween is placed.
bool CanRetime(bool started, bool nested) {
  // Started covers the tween's own playing; nested covers the time before that, when its span is
  // already part of the sequence's length.
  if (started || nested) {
    Log::Warning("Tweens: delay and loops are fixed once a tween plays or sits in a sequence; set them before");
    return false;
  }
  return true;
}

}  // namespace

// The lock keeps the manager alive for the length of the call. Killed is checked as well because a
// tween stopped inside a sequence keeps its slot until the sequence is freed.
bool Tween::IsActive() const {
  auto owner = manager.lock();
  if (!owner) return false;
  const auto* slot = owner->Find(this->slot, generation);
  return slot && !slot->Killed;
}

bool Tween::IsComplete() const {
  auto owner = manager.lock();
  if (!owner) return false;
  const auto* slot = owner->Find(this->slot, generation);
  return slot && !slot->Killed && slot->Completed;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto owner = manager.lock()) {
    // Not limited by CanRetime: the curve is looked up at each write, so a change during play
    // shows at the next one.
    if (auto* slot = owner->Find(this->slot, generation)) slot->Curve = ease;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto owner = manager.lock()) {
    auto* slot = owner->Find(this->slot, generation);
    if (slot && CanRetime(slot->Started, slot->Parent != TweenManager::None)) {
      // Written as a test for greater than 0, so negative numbers and NaN both become 0.
      slot->Delay = seconds > 0 ? seconds : 0;
    }
  }
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  if (auto owner = manager.lock()) {
    auto* slot = owner->Find(this->slot, generation);
    if (slot && CanRetime(slot->Started, slot->Parent != TweenManager::None)) {
      // 0 would play nothing, which no caller means; below -1 is read as endless.
      slot->Loops = loops == 0 ? 1 : std::max(loops, -1);
    }
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto owner = manager.lock()) {
    // Read only after the completion action has run, so that action can still change it. It has no
    // effect on a tween inside a sequence, which stays until the sequence is freed.
    if (auto* slot = owner->Find(this->slot, generation)) slot->AutoKill = autoKill;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (auto owner = manager.lock()) {
    // Replaces the earlier action. One set from inside the running action is kept, since Finish
    // puts the old one back only when the place is empty.
    if (auto* slot = owner->Find(this->slot, generation)) slot->OnComplete = std::move(action);
  }
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto owner = manager.lock()) {
    auto* slot = owner->Find(this->slot, generation);
    if (!slot) return *this;
    if (slot->Writes != TweenManager::Property::Custom) {
      // The target of a transform tween is what keeps its scene object from being touched
      // after it is gone, so it cannot be another object.
      Log::Error("Tweens: a transform tween keeps its scene object as its target");
      return *this;
    }
    slot->TargetToken = target.GetLifeToken();
  }
  return *this;
}

void Tween::Kill(bool complete) {
  auto owner = manager.lock();
  if (!owner) return;
  const auto* found = owner->Find(slot, generation);
  // KillSlot takes a bare index, so the generation must be checked here first; otherwise an old
  // handle could stop a newer tween in the same slot.
  if (found && !found->Killed) owner->KillSlot(slot, complete);
}

float Tween::Duration() const {
  auto owner = manager.lock();
  if (!owner) return 0;
  const auto* found = owner->Find(slot, generation);
  if (!found) return 0;
  return found->What == TweenManager::Kind::Sequence ? static_cast<float>(found->SequenceDuration) : found->Duration;
}

double Tween::Elapsed() const {
  auto owner = manager.lock();
  if (!owner) return 0;
  const auto* found = owner->Find(slot, generation);
  return found ? found->Position : 0;
}

// ---- Sequence ----------------------------------------------------------------------------

namespace {

enum Placement { AtEnd, WithLast, AtTime };

template <class SlotType>
bool IntervalAllowed(const SlotType* sequence, float seconds) {
  if (!sequence) return false;
  // Position is checked too, because a sequence still waiting out its delay has moved on without
  // being Started.
  if (sequence->Started || sequence->Position > 0) {
    Log::Error("Tweens: a sequence that has begun playing takes no new steps; build it in the frame it is made");
    return false;
  }
  return seconds > 0;
}

}  // namespace

Sequence& Sequence::Place(const Tween& tween, int how, float atSeconds) {
  auto owner = manager.lock();
  if (!owner) return *this;
  auto* sequence = owner->Find(slot, generation);
  if (!sequence) {
    Log::Error("Tweens: this sequence has ended; nothing can be placed in it");
    return *this;
  }
  auto placedOwner = tween.manager.lock();
  // Slot numbers mean something only within one manager, so a handle from another one is refused
  // before its number is looked up.
  const auto* placed = placedOwner == owner ? owner->Find(tween.slot, tween.generation) : nullptr;
  if (!placed || placed->Killed) {
    Log::Error("Tweens: the tween to place in a sequence has ended or belongs to another engine");
    return *this;
  }
  owner->AddToSequence(slot, tween.slot, how == WithLast, atSeconds, how == AtTime);
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(tween, AtEnd, 0); }
Sequence& Sequence::Join(const Tween& tween) { return Place(tween, WithLast, 0); }
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) { return Place(tween, AtTime, atSeconds); }

Sequence& Sequence::AppendInterval(float seconds) {
  auto owner = manager.lock();
  if (!owner) return *this;
  auto* sequence = owner->Find(slot, generation);
  if (!IntervalAllowed(sequence, seconds)) return *this;
  // Only the end moves. The next Append starts after the wait, while Join still lines up with the
  // last appended tween.
  sequence->SequenceDuration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto owner = manager.lock();
  if (!owner) return *this;
  auto* sequence = owner->Find(slot, generation);
  if (!IntervalAllowed(sequence, seconds)) return *this;
  // Every start, the join point and the end move by the same amount, which keeps the layout
  // intact. With starts 0 and 1 and a length of 3, a wait of 4 gives starts 4 and 5 and a length
  // of 7.
  for (auto& child : sequence->Children) child.Start += seconds;
  sequence->LastAppendStart += seconds;
  sequence->SequenceDuration += seconds;
  return *this;
}

}  // namespace engine
