// The benchmark program: Google Benchmark's runner, followed by a summary that sets each
// figure beside its target, measured side by side in this one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps every run's real time (per iteration, in milliseconds) and counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      double milliseconds = run.GetAdjustedRealTime();
      if (run.time_unit == benchmark::kMicrosecond) milliseconds /= 1000.0;
      if (run.time_unit == benchmark::kNanosecond) milliseconds /= 1e6;
      if (run.time_unit == benchmark::kSecond) milliseconds *= 1000.0;
      // Names carry settings such as "/iterations:3"; the summary looks runs up without them.
      std::string name = run.benchmark_name();
      if (auto at = name.find("/iterations:"); at != std::string::npos) name.erase(at);
      Results[name] = {milliseconds, run.counters};
    }
  }
  struct Result {
    double Milliseconds;
    benchmark::UserCounters Counters;
  };
  std::map<std::string, Result> Results;
};

void PrintFloorRatio(const SummaryReporter& reporter, const std::string& state) {
  auto measured = reporter.Results.find("OfflineProgress/" + state);
  auto floor = reporter.Results.find("OfflineFloor/" + state);
  if (measured == reporter.Results.end() || floor == reporter.Results.end()) return;
  double ratio = measured->second.Milliseconds / floor->second.Milliseconds;
  double perSecond = measured->second.Counters.at("ms_per_sim_s");
  double allocations = measured->second.Counters.at("allocations");
  std::printf("offline progress, %-9s %8.1f ms for 21600 s  = %.5f ms per simulated s (target <= 0.01%s)\n",
              (state + ":").c_str(), measured->second.Milliseconds, perSecond, state == "LateGame" ? "" : ", late game");
  std::printf("                          floor %8.1f ms  ratio to floor %.2f (target <= 3%s)  allocations %.0f (target 0)\n",
              floor->second.Milliseconds, ratio, state == "LateGame" ? "" : ", late game", allocations);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nFigures beside their targets:\n");
  PrintFloorRatio(reporter, "NewGame");
  PrintFloorRatio(reporter, "LateGame");
  for (const auto& [name, result] : reporter.Results) {
    for (const auto& [counter, value] : result.Counters) {
      if (counter.rfind("summary_", 0) == 0) std::printf("%s %s: %.3f\n", name.c_str(), counter.c_str(), double(value));
    }
  }
  benchmark::Shutdown();
  return 0;
}
