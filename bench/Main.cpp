// The benchmark program: Google Benchmark's runner, followed by a summary that sets each
// figure beside its target, all measured side by side in this one run.
//
// The program pins itself to one CPU first; --no-pin leaves the choice to the scheduler.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchSupport.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  bool pin = true;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-pin") == 0) {
      pin = false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  const int cpu = pin ? bench::PinToCurrentCpu() : -1;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The games the benchmarks start speak through the log; their lines would bury the table.
  engine::Log::SetTerminalEnabled(false);
  benchmark::RunSpecifiedBenchmarks();
  bench::PrintSummary(cpu);
  benchmark::Shutdown();
  return 0;
}
