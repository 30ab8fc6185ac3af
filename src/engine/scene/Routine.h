// Routines: C++20 coroutines that wait across frames. A routine runs its first stretch at
// once when it is made; `co_await NextFrame{}` resumes it on the next frame, and
// `co_await WaitUntil{condition}` on the first frame the condition holds (at once when it
// already holds). The runner resumes waiting routines once per frame.
//
// Keep temporaries that own something out of a co_await expression: GCC 12 destroys them a
// second time when a routine is dropped while waiting there (its owner destroyed, the engine
// gone). A condition that captures a Ref or a shared_ptr goes into a named wait first:
//   engine::WaitUntil opened{[modal] { return modal && modal->IsOpen(); }};
//   co_await opened;
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Coroutine.h"
#include "engine/scene/Object.h"

namespace engine {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> Condition;  // empty: resume on the next frame
    std::exception_ptr Failure;

    Routine get_return_object() { return Routine(coroutines::coroutine_handle<promise_type>::from_promise(*this)); }
    coroutines::suspend_never initial_suspend() noexcept { return {}; }
    coroutines::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Failure = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsDone() const { return !handle || handle.done(); }
  // Resumes the routine if its wait is over. Returns true when it has finished.
  bool Step();

 private:
  explicit Routine(coroutines::coroutine_handle<promise_type> handle) : handle(handle) {}
  void ReportFailure();
  coroutines::coroutine_handle<promise_type> handle;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coroutines::coroutine_handle<Routine::promise_type> waiting) const noexcept {
    waiting.promise().Condition = nullptr;
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> Condition;

  bool await_ready() const { return Condition(); }
  void await_suspend(coroutines::coroutine_handle<Routine::promise_type> waiting) const {
    waiting.promise().Condition = Condition;
  }
  void await_resume() const noexcept {}
};

// Holds the running routines, each tied to the life of its owner.
class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();
  // The runner of the engine that is running now.
  static RoutineRunner& Current();

  void Start(Routine routine, std::shared_ptr<LifeToken> owner = nullptr);
  // Resumes every routine whose wait is over; drops those whose owner is gone.
  void ResumeAll();
  int Count() const { return static_cast<int>(routines.size()); }

 private:
  struct Entry {
    Routine Body;
    std::weak_ptr<LifeToken> Owner;
    bool HasOwner;
  };
  std::vector<Entry> routines;
  RoutineRunner* previous;
};

}  // namespace engine
