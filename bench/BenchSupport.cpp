/*
 * Gives the benchmarks their clocks, CPU pinning and text formatting, and gathers their results in
 * one list for the whole process. Benchmarks call Record as they finish, in whatever order they
 * run; PrintSummary then sorts a copy by Order and prints it, so it belongs after the last
 * benchmark.
 */
#include "BenchSupport.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace bench {

namespace {

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

// Joins whole seconds and nanoseconds into one double: 2 s and 500,000,000 ns give 2.5.
double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

double WallSeconds() { return Seconds(CLOCK_MONOTONIC); }

double ThreadCpuSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

int PinToCurrentCpu() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  // Pid 0 means the calling thread. Threads it starts later inherit the mask, so pinning before
  // any worker exists keeps them on this CPU too.
  return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

void Record(Figure figure) {
  auto& figures = Figures();
  // A benchmark run twice (a repeated filter) keeps its last figure.
  figures.erase(std::remove_if(figures.begin(), figures.end(),
                               [&](const Figure& known) { return known.Order == figure.Order && known.Name == figure.Name; }),
                figures.end());
  figures.push_back(std::move(figure));
}

const std::vector<Figure>& RecordedFigures() { return Figures(); }

void PrintSummary(int pinnedCpu) {
  std::vector<Figure> figures = Figures();
  std::stable_sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.Order < b.Order; });
  std::printf("\nFigures beside their targets (each the fastest of its repetitions; %s):\n",
              pinnedCpu >= 0 ? Format("pinned to CPU %d", pinnedCpu).c_str() : "not pinned to a CPU");
  int missed = 0;
  for (const Figure& figure : figures) {
    // Met has three states: unset leaves the verdict blank and counts as no miss, while false
    // prints MISSED and adds to the total.
    const char* verdict = !figure.Met ? "" : *figure.Met ? "met" : "MISSED";
    if (figure.Met && !*figure.Met) ++missed;
    std::printf("  %-36s %-72s %-30s %s\n", figure.Name.c_str(), figure.Measured.c_str(),
                figure.Target.empty() ? "" : ("target " + figure.Target).c_str(), verdict);
  }
  if (figures.empty()) std::printf("  (no benchmark ran)\n");
  std::printf("%d target%s missed.\n", missed, missed == 1 ? "" : "s");
}

std::string Format(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  // Output longer than 511 characters is cut to fit the buffer, not overrun.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace bench
