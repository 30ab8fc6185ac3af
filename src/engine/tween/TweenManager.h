// The tween manager: owns every running tween and sequence and advances them once per
// frame with the scaled frame time. It is an engine system: the running engine makes it on
// first use, it hooks itself onto the engine's Animate phase, and it goes with the engine.
//
// Tweens live in slots of one array that is reserved up front (SetCapacity), so a frame in
// which no tween is created or ends allocates nothing. Handles (Tween, Sequence) name a
// slot and its generation, so a handle of a tween that has ended simply reads as inactive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Engine;
class SceneObject;
class Tween;
class Sequence;
class Tweens;

class TweenManager : public std::enable_shared_from_this<TweenManager> {
 public:
  static constexpr int DefaultTweenCapacity = 200;
  static constexpr int DefaultSequenceCapacity = 50;

  // An animated value: a float uses one channel, a vector three, a colour four.
  struct Values {
    float V[4] = {0, 0, 0, 0};

    static Values Of(float value) { return {{value, 0, 0, 0}}; }
    static Values Of(Vector3 value) { return {{value.X, value.Y, value.Z, 0}}; }
    static Values Of(Color value) { return {{value.R, value.G, value.B, value.A}}; }
    Vector3 AsVector() const { return {V[0], V[1], V[2]}; }
    Color AsColor() const { return {V[0], V[1], V[2], V[3]}; }
  };

  // Made by the engine (Engine::GetSystem); hooks itself onto the engine's Animate phase.
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of Engine::Current(), made on first use.
  static TweenManager& Current();
  // Room for this many tweens and sequences at once. More may run: the first tween (or
  // sequence) beyond the room writes one warning and the room grows.
  void SetCapacity(int tweens, int sequences);
  int TweenCapacity() const { return tweenCapacity; }
  int SequenceCapacity() const { return sequenceCapacity; }

  // Moves every running tween and sequence on by deltaSeconds (negative counts as 0).
  void Advance(float deltaSeconds);

  // For players who ask for less motion: every tween and sequence that ends jumps to its end
  // (running its completion) at the next advance, and an endless one holds its first pose.
  void SetJumpToEnd(bool jump) { jumpToEnd = jump; }
  bool JumpsToEnd() const { return jumpToEnd; }

  // Stops every tween and sequence whose target is this object, also those inside
  // sequences. With complete, each first jumps to its end value and runs its OnComplete.
  // Returns how many were stopped.
  int Kill(const Object& target, bool complete = false);
  // Stops everything without completing it.
  void KillAll();

  // Tweens and sequences that exist now (running, waiting, or completed but kept alive).
  int TweenCount() const { return liveTweens; }
  int SequenceCount() const { return liveSequences; }

 private:
  friend class Tween;
  friend class Sequence;
  friend class Tweens;

  static constexpr std::uint32_t None = 0xffffffffu;

  // What a tween writes. The built-in properties of a scene object need no callbacks.
  enum class Property : std::uint8_t {
    Custom,
    Position,
    PositionX,
    PositionY,
    PositionZ,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScale,
  };

  enum class Kind : std::uint8_t { Value, Punch, Sequence };

  // Where a built-in property lives on its object: the vector it belongs to and, for a
  // property of one axis, which axis (0 to 2; -1 for the whole vector).
  enum class Vector : std::uint8_t { Position, LocalPosition, LocalScale };
  struct Place {
    Vector Of;
    int Axis;
  };
  static Place PlaceOf(Property property);
  static Vector3 Get(const SceneObject& object, Vector which);
  static void Set(SceneObject& object, Vector which, Vector3 value);

  struct Child {
    std::uint32_t Slot;
    std::uint32_t Generation;
    double Start;
  };

  struct Slot {
    std::uint32_t Generation = 0;
    bool InUse = false;
    Kind What = Kind::Value;
    std::uint32_t Parent = None;  // the sequence this tween plays in
    // Life cycle.
    bool Started = false;    // past its delay; the start value is captured
    bool Completed = false;  // reached its end (kept only when auto-kill is off, or nested)
    bool Killed = false;     // stopped inside a sequence; the sequence skips it
    bool AutoKill = true;
    Ease Curve = Ease::Unset;
    int Loops = 1;  // -1: endless
    float Duration = 0;
    float Delay = 0;
    double Position = 0;  // time since the tween was created, delay included
    // Target: identity and liveness.
    std::shared_ptr<LifeToken> TargetToken;
    SceneObject* Object = nullptr;  // for the built-in properties
    // Values.
    Property Writes = Property::Custom;
    int Channels = 1;
    Values StartValue;
    Values EndValue;  // the punch vector for punches
    int Vibrato = 10;
    float Elasticity = 1;
    std::function<Values()> Getter;
    std::function<void(const Values&)> Setter;
    std::function<void()> OnComplete;
    // Sequences.
    std::vector<Child> Children;
    double SequenceDuration = 0;
    double LastAppendStart = 0;
    long long CurrentLoop = 0;
  };

  struct Handle {
    std::uint32_t Slot;
    std::uint32_t Generation;
  };

  // Creation, used by Tweens.
  Handle Allocate(Kind kind);
  Tween MakeCustom(const Object& target, Kind kind, int channels, Values end, float durationSeconds,
                   std::function<Values()> getter, std::function<void(const Values&)> setter);
  Tween MakeTransform(SceneObject& object, Kind kind, Property property, int channels, Vector3 end,
                      float durationSeconds);
  static void SetPunch(Slot& slot, int vibrato, float elasticity);
  Slot* Find(std::uint32_t slot, std::uint32_t generation);
  const Slot* Find(std::uint32_t slot, std::uint32_t generation) const;
  Tween MakeHandle(Handle handle);

  // Handle operations.
  void KillSlot(std::uint32_t slot, bool complete);
  void AddToSequence(std::uint32_t sequence, std::uint32_t child, bool join, double at, bool useAt);

  // Playing.
  void GoTo(std::uint32_t slot, double position);
  void GoToValue(std::uint32_t slot, double position);
  void GoToSequence(std::uint32_t slot, double position);
  // Moves the slot's position; the slot when it is past its delay with its target alive,
  // else null (a slot whose target is gone is dropped).
  Slot* Reach(std::uint32_t slot, double position);
  // Whether a time past the delay is at or beyond the last loop's end.
  static bool PlayedOut(const Slot& slot, double local, double duration);
  // Starts a value tween on its first play by reading its start value; the slot found again
  // afterwards, or null when the read stopped it.
  Slot* TakeStartValue(std::uint32_t slot);
  bool ChildrenGoTo(std::uint32_t sequence, std::uint32_t generation, double time);
  void Rewind(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void CompleteNow(std::uint32_t slot);
  bool TargetAlive(const Slot& slot) const;
  void Drop(std::uint32_t slot);
  void Free(std::uint32_t slot);
  double Span(const Slot& slot) const;

  // Reading and writing the animated value.
  Values Read(const Slot& slot) const;
  void Write(Slot& slot, const Values& values);
  void ApplyAt(std::uint32_t slot, float easedFraction);

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  // Top-level tweens and sequences in creation order: the order in which a frame plays them.
  std::vector<Handle> playOrder;
  int tweenCapacity = DefaultTweenCapacity;
  int sequenceCapacity = DefaultSequenceCapacity;
  int liveTweens = 0;
  int liveSequences = 0;
  bool warnedTweens = false;
  bool warnedSequences = false;
  bool advancing = false;
  bool jumpToEnd = false;
};

}  // namespace engine
