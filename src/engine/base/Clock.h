// Where the game reads the time of day and measures spans. The game never reads the system
// clock directly, so tests and the balance simulation can drive time exactly.
#pragma once

#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Current UTC time in seconds since 1970-01-01 00:00:00, with fraction, in 100 ns ticks.
  virtual double UtcSecondsNow() const = 0;
  // A monotonic reading in seconds for stopwatches; only differences mean anything.
  virtual double MonotonicSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  double UtcSecondsNow() const override;
  double MonotonicSeconds() const override;
};

// A clock that moves only when told to. Both readings advance together.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double utcSeconds = 1'800'000'000.0) : utc(utcSeconds) {}
  double UtcSecondsNow() const override { return utc; }
  double MonotonicSeconds() const override { return monotonic; }
  void SetUtcSeconds(double value) { utc = value; }
  void Advance(double seconds) {
    utc += seconds;
    monotonic += seconds;
  }

 private:
  double utc;
  double monotonic = 0;
};

// Measures elapsed time on a clock, like a stopwatch: start, stop, read.
class Stopwatch {
 public:
  explicit Stopwatch(const Clock& clock) : clock(&clock) {}
  void Start();
  void Stop();
  void Reset();
  double ElapsedMilliseconds() const;

 private:
  const Clock* clock;
  double startedAt = 0;
  double accumulated = 0;
  bool running = false;
};

}  // namespace engine
