/*
 * Reads the system's wall and steady clocks as seconds, and lets a stopwatch add up finished spans
 * apart from the one still running.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

double SystemClock::UtcSecondsNow() const {
  using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;
  auto ticks = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
  return static_cast<double>(ticks) * 1e-7;
}

double SystemClock::MonotonicSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::Start() {
  // A repeated start keeps the first start time, so the span under way is not lost.
  if (running) return;
  running = true;
  startedAt = clock->MonotonicSeconds();
}

void Stopwatch::Stop() {
  if (!running) return;
  accumulated += clock->MonotonicSeconds() - startedAt;
  running = false;
}

void Stopwatch::Reset() {
  accumulated = 0;
  running = false;
}

double Stopwatch::ElapsedMilliseconds() const {
  // 2 s of finished spans plus 0.5 s running read as 2500.
  double seconds = accumulated + (running ? clock->MonotonicSeconds() - startedAt : 0);
  return seconds * 1000.0;
}

}  // namespace engine
