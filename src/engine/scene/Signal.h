// A signal: a synchronous list of callbacks that one object emits and others listen to.
// The model of a game emits what happened ("the level changed", "a sale was made") and
// the view connects to it, so the model never needs to know that a screen exists.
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
// connected during an emission is first called by the next one.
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

template <class... Args>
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

  // Calls every connected callback, in connection order.
  void Emit(Args... args) const {
    if (slots.empty()) return;
    // The list is copied, and each slot held, for the length of the emission: a callback
    // that changes the list or destroys the emitter never frees what is running.
    std::vector<std::shared_ptr<Slot>> calls = slots;
    for (const auto& slot : calls) {
      if (!slot->State->Connected) continue;
      if (slot->Alive && !slot->Alive->Alive) {
        slot->State->Connected = false;
        continue;
      }
      slot->Call(args...);
    }
  }

  // Callbacks that are still connected and whose listener, if any, still lives.
  int ConnectionCount() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const auto& slot) { return slot->IsLive(); }));
  }

  // Cuts every callback off; their handles then read as disconnected.
  void DisconnectAll() {
    for (const auto& slot : slots) slot->State->Connected = false;
    slots.clear();
  }

  ~Signal() { DisconnectAll(); }

 private:
  struct Slot {
    Callback Call;
    std::shared_ptr<SignalSlotState> State = std::make_shared<SignalSlotState>();
    std::shared_ptr<LifeToken> Alive;
    bool IsLive() const { return State->Connected && (!Alive || Alive->Alive); }
  };

  Connection Add(Callback callback, std::shared_ptr<LifeToken> alive) {
    // Slots cut off earlier are dropped here rather than during an emission, which may be
    // walking a copy of the list.
    std::erase_if(slots, [](const auto& slot) { return !slot->IsLive(); });
    auto slot = std::make_shared<Slot>();
    slot->Call = std::move(callback);
    slot->Alive = std::move(alive);
    Connection connection(slot->State);
    slots.push_back(std::move(slot));
    return connection;
  }

  std::vector<std::shared_ptr<Slot>> slots;
};

}  // namespace engine
