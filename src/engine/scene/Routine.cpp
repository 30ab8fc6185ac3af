/*
 * Runs coroutines frame by frame. Start stores a routine whose first stretch left it unfinished;
 * ResumeAll then steps the stored ones once per pass, dropping those that finished or whose owner
 * died. An exception kept in the promise is logged here rather than passed on to the caller.
 */
#include "engine/scene/Routine.h"

#include <cassert>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {
RoutineRunner* currentRunner = nullptr;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

void Routine::ReportFailure() {
  auto& failure = handle.promise().Failure;
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    Log::Error(std::string("Routine stopped by an error: ") + error.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown error");
  }
  // Cleared so that a later Step on the finished routine does not log it again.
  failure = nullptr;
}

bool Routine::Step() {
  if (IsDone()) {
    if (handle) ReportFailure();
    return true;
  }
  auto& condition = handle.promise().Condition;
  if (condition && !condition()) return false;
  // Cleared before resuming, so a condition set while the body runs is kept for the next Step.
  condition = nullptr;
  handle.resume();
  if (handle.done()) {
    ReportFailure();
    return true;
  }
  return false;
}

RoutineRunner::RoutineRunner() : previous(currentRunner) { currentRunner = this; }

RoutineRunner::~RoutineRunner() {
  if (currentRunner == this) currentRunner = previous;
}

RoutineRunner& RoutineRunner::Current() {
  assert(currentRunner && "No engine is running: make an Engine before starting routines");
  return *currentRunner;
}

void RoutineRunner::Start(Routine routine, std::shared_ptr<LifeToken> owner) {
  if (routine.IsDone()) {
    routine.Step();  // reports an error raised in the first stretch
    return;
  }
  // Kept apart because an expired owner also locks to null, and a routine started without one must
  // go on running.
  bool hasOwner = owner != nullptr;
  routines.push_back({std::move(routine), owner, hasOwner});
}

void RoutineRunner::ResumeAll() {
  // Routines started during this pass wait for the next frame.
  size_t count = routines.size();
  std::vector<bool> finished(count, false);
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = routines[i];
    if (entry.HasOwner) {
      auto owner = entry.Owner.lock();
      if (!owner || !owner->Alive) {
        finished[i] = true;
        continue;
      }
    }
    // The vector may grow during Step, so take the routine out for the call.
    Routine body = std::move(routines[i].Body);
    bool done = body.Step();
    // Indexed afresh, since entry may dangle after a push_back during Step.
    routines[i].Body = std::move(body);
    finished[i] = done;
  }
  std::vector<Entry> kept;
  kept.reserve(routines.size());
  for (size_t i = 0; i < routines.size(); ++i) {
    // Indexes from count on have no element in finished, as those routines were added during the
    // pass.
    if (i < count && finished[i]) continue;
    kept.push_back(std::move(routines[i]));
  }
  routines = std::move(kept);
}

}  // namespace engine
