// Emitting a signal: the model emits in every level-up, and a level-up may come in any
// simulation step while the screen listens, so emitting must allocate nothing. Counted over
// a thousand emissions to three listeners.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "engine/scene/Signal.h"

namespace {

// The signal's owner, the one that may emit it.
struct Emitter {
  engine::Signal<Emitter, int> Changed;
  void Emit(int value) const { Changed.Emit(value); }
};

void SignalEmission(benchmark::State& state) {
  Emitter emitter;
  auto& changed = emitter.Changed;
  long long heard = 0;
  engine::Connection first = changed.Connect([&](int value) { heard += value; });
  engine::Connection second = changed.Connect([&](int value) { heard -= value / 2; });
  engine::Connection third = changed.Connect([&](int) { ++heard; });
  std::size_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    for (int emission = 0; emission < 1000; ++emission) emitter.Emit(emission);
    allocations = scope.Allocations();
  }
  benchmark::DoNotOptimize(heard);
  state.counters["allocations"] = static_cast<double>(allocations);
  bench::Record({35, "signal emission",
                 bench::Format("%zu heap allocations in 1000 emissions to 3 listeners", allocations), "0",
                 allocations == 0});
}

}  // namespace

BENCHMARK(SignalEmission)->Iterations(3);
