// A signal: a synchronous list of callbacks that one object emits and others listen to.
// The model of a game emits what happened ("the level changed", "a sale was made") and
// the view connects to it, so the model never needs to know that a screen exists.
//
// A signal names its owner, the one type that may emit it: Signal<Economy, const Sale&> is
// emitted by Economy alone, and everyone else can only connect to it. So a reader who wants
// to know when a signal fires reads its owner, and nothing else can fake an event.
//
// Emitting calls every connected callback at once, in the order they were connected,
// so anything the emitter does after Emit sees the listeners' work done.
//
// Connecting returns a Connection; the callback stays connected while that handle lives
// and is cut when the handle is destroyed or Disconnect is called. A listener keeps its
// connections as fields, so they end with it. Connecting with a Ref to the listener adds
// a second guard: a listener destroyed during a frame (it reads as destroyed at once, its
// memory goes at the end of the frame) is never called again, and its slot is dropped.
//
// A callback may connect, disconnect, destroy listeners or the emitter itself while the
// signal is emitting: the emission goes on over the callbacks connected when it began,
// skipping those disconnected since (all of them once the emitter is destroyed). A callback
// connected during an emission is first called by the next one. Emitting allocates nothing,
// so a signal can fire in every simulation step.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

// The part of a connected callback that its Connection can reach without knowing the
// callback's type.
struct SignalSlotState {
  bool Connected = true;
};

// The handle of one connection. Move-only; destroying it disconnects. An empty handle
// (default-constructed or moved from) is valid and does nothing.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<SignalSlotState> slot) : slot(std::move(slot)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : slot(std::exchange(other.slot, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      slot = std::exchange(other.slot, {});
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  // Cuts the callback off; safe to call twice, after the signal is gone, or mid-emission.
  void Disconnect() {
    if (auto live = slot.lock()) live->Connected = false;
    slot.reset();
  }
  // True while the callback is still connected to a live signal.
  bool IsConnected() const {
    auto live = slot.lock();
    return live && live->Connected;
  }

 private:
  std::weak_ptr<SignalSlotState> slot;
};

template <class Owner, class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  Signal() = default;
  // A signal belongs to its emitter: copying or moving the emitter gives a signal with no
  // listeners, never a second route to the first emitter's listeners.
  Signal(const Signal&) : Signal() {}
  Signal& operator=(const Signal&) { return *this; }

  // Connects a callback; it stays connected while the returned handle lives.
  Connection Connect(Callback callback) { return Add(std::move(callback), nullptr); }

  // Connects a member-like callback of a listener held by Ref. It is called only while the
  // listener lives, and the slot is dropped once the listener is destroyed, even when the
  // handle outlives it.
  template <class T, class Function>
  Connection Connect(Ref<T> listener, Function function) {
    auto alive = listener.IsValid() ? listener.Get()->GetLifeToken() : nullptr;
    if (!alive) return Connection();
    return Add(
        [listener, function = std::move(function)](Args... args) {
          if (T* live = listener.Get()) function(*live, args...);
        },
        std::move(alive));
  }

  // Callbacks that are still connected and whose listener, if any, still lives.
  int ConnectionCount() const {
    if (!state) return 0;
    return static_cast<int>(
        std::count_if(state->Slots.begin(), state->Slots.end(), [](const auto& slot) { return slot->IsLive(); }));
  }

  ~Signal() {
    if (!state) return;
    DisconnectAll();
    // An emission still running (a callback destroyed the emitter) holds the state and
    // stops at its next callback.
    state->Destroyed = true;
  }

 private:
  friend Owner;

  // Cuts every callback off; their handles then read as disconnected. The owner's to do, as
  // emitting is: a listener cuts only its own connection.
  void DisconnectAll() {
    if (!state) return;
    for (const auto& slot : state->Slots) slot->State->Connected = false;
    if (state->Emitting == 0) state->Slots.clear();
  }

  // Calls every connected callback, in connection order. Emitting allocates nothing: the
  // emission walks the list in place, over the callbacks it held when it began, and each
  // callback's slot is held while it runs. A callback connected meanwhile is appended
  // behind them, and slots cut off meanwhile are only dropped once no emission walks the
  // list, so the positions the emission walks never move.
  void Emit(Args... args) const {
    if (!state || state->Slots.empty()) return;
    // Held for the length of the emission, so that a callback destroying the emitter frees
    // nothing that is still running.
    const EmissionScope emission(state);
    const State& held = *emission.Held;
    const std::size_t count = held.Slots.size();
    for (std::size_t i = 0; i < count && !held.Destroyed; ++i) {
      std::shared_ptr<Slot> slot = held.Slots[i];
      if (!slot->State->Connected) continue;
      if (slot->Alive && !slot->Alive->Alive) {
        slot->State->Connected = false;
        continue;
      }
      slot->Call(args...);
    }
  }

  struct Slot {
    Callback Call;
    std::shared_ptr<SignalSlotState> State = std::make_shared<SignalSlotState>();
    std::shared_ptr<LifeToken> Alive;
    bool IsLive() const { return State->Connected && (!Alive || Alive->Alive); }
  };
  // The list and what the emissions walking it need to know; made with the first connection.
  struct State {
    std::vector<std::shared_ptr<Slot>> Slots;
    int Emitting = 0;  // emissions under way, nested ones included
    bool Destroyed = false;
    void DropCutSlots() {
      std::erase_if(Slots, [](const auto& slot) { return !slot->IsLive(); });
    }
  };

  // Counts an emission for as long as it runs, a callback's exception included, and drops
  // the cut slots when the last one ends.
  struct EmissionScope {
    std::shared_ptr<State> Held;
    explicit EmissionScope(const std::shared_ptr<State>& state) : Held(state) { ++Held->Emitting; }
    EmissionScope(const EmissionScope&) = delete;
    EmissionScope& operator=(const EmissionScope&) = delete;
    ~EmissionScope() {
      if (--Held->Emitting == 0 && !Held->Destroyed) Held->DropCutSlots();
    }
  };

  Connection Add(Callback callback, std::shared_ptr<LifeToken> alive) {
    if (!state) state = std::make_shared<State>();
    // Slots cut off earlier are dropped here, unless an emission is walking the list.
    if (state->Emitting == 0) state->DropCutSlots();
    auto slot = std::make_shared<Slot>();
    slot->Call = std::move(callback);
    slot->Alive = std::move(alive);
    Connection connection(slot->State);
    state->Slots.push_back(std::move(slot));
    return connection;
  }

  std::shared_ptr<State> state;
};

}  // namespace engine
