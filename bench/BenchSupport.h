// What every benchmark of the program shares: the clocks it measures with, the fastest of
// several timings, the one CPU the program runs on, and the summary table in which each
// figure stands beside its target.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A steady wall clock and the calling thread's own CPU time, both in seconds. CPU time does
// not count the time another process held the CPU, which on a busy machine is most noise.
double WallSeconds();
double ThreadCpuSeconds();

// Keeps the smallest of the timings it is given: the run least disturbed by the rest of the
// machine, which is the closest reading of what the code itself costs.
class Fastest {
 public:
  void Add(double seconds) {
    if (seconds < best) best = seconds;
    ++count;
  }
  double Seconds() const { return count ? best : 0; }
  double Milliseconds() const { return Seconds() * 1000.0; }
  int Count() const { return count; }

 private:
  double best = std::numeric_limits<double>::infinity();
  int count = 0;
};

// Pins the program to the CPU it runs on now, so that repetitions keep their caches and
// the scheduler does not move them mid-measurement. Returns the CPU, or -1 when the system
// does not allow it (the program then runs unpinned).
int PinToCurrentCpu();

// One line of the summary.
struct Figure {
  int Order = 0;         // lines print in this order, whatever order the benchmarks ran in
  std::string Name;      // what was measured: "offline progress, late game"
  std::string Measured;  // the figure: "61.2 ms for 21600 s = 0.00283 ms per simulated s"
  std::string Target;    // "<= 0.01 ms per simulated s"; empty for a figure without a target
  std::optional<bool> Met;
};

void Record(Figure figure);
const std::vector<Figure>& RecordedFigures();
// Prints every recorded figure beside its target, in order.
void PrintSummary(int pinnedCpu);

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bench
