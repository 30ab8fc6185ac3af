// What a balance run leaves for a spreadsheet or a script besides the bot's own statistics:
// the balance and owned count once a game minute, the summary with the pacing goals as JSON,
// and the side-by-side tables of a comparison of two versions of the content.
#pragma once

#include <string>
#include <vector>

#include "app/PacingGoals.h"
#include "app/ProgressPlot.h"

namespace app {

// A run's figures for the summary and the JSON file.
struct SimSummary {
  std::string ContentDirectory;  // empty: the shipped content
  std::vector<std::pair<std::string, std::string>> Cells;  // cells changed by --set, and their values
  double GameSeconds = 0;
  double WallSeconds = 0;
  double FrameSeconds = 0;
  unsigned long long Seed = 0;
  int GeneratorsOwned = 0;
  int GeneratorCount = 0;
  double Money = 0;
  int PrestigeLevel = 0;
  std::vector<ProgressPurchase> Purchases;  // every kind, in the order of the run
  std::vector<std::string> NotOwned;
  bool GoalsRead = false;  // the content has pacing goals
  std::vector<PacingResult> Goals;
};

class SimReport {
 public:
  SimReport() = delete;

  // minute,game_seconds,balance,owned,income_per_second,prestige_level, then one level
  // column a generator (named by the ids given, in the samples' order): one line a sample,
  // the last one at the run's end. Numbers are written so that they read back to the very
  // same double.
  static std::string MinutesCsv(const std::vector<ProgressSample>& samples, const std::vector<std::string>& levelIds = {});
  static std::string Json(const SimSummary& summary);
  // How many purchases of each kind, "3 generator, 1 manager", in the kinds' order.
  static std::string CountByKind(const std::vector<ProgressPurchase>& purchases);

  // The first purchase of each generator in two runs and the difference, in the order in
  // which the first run bought them, then what only the second bought.
  struct FirstPurchase {
    std::string Id;
    double FirstSeconds = -1;   // -1: never bought in that run
    double SecondSeconds = -1;
  };
  static std::vector<FirstPurchase> CompareFirstPurchases(const std::vector<ProgressPurchase>& first,
                                                          const std::vector<ProgressPurchase>& second);
  static std::string FormatComparison(const std::vector<FirstPurchase>& rows, const std::string& firstName,
                                      const std::string& secondName);

  // The comparison as a table for a script: one row a figure (game time, owned, money,
  // prestige level, purchases of each kind, each generator's first purchase, each goal's
  // figure), both runs' values, the second minus the first, and for goals both results.
  static std::string ComparisonCsv(const SimSummary& first, const SimSummary& second, const std::string& firstName,
                                   const std::string& secondName);
  static std::string ComparisonJson(const SimSummary& first, const SimSummary& second, const std::string& firstName,
                                    const std::string& secondName);
  // Two runs' CSV files as one: a first column `run` naming each line's run.
  static std::string BothRunsCsv(const std::string& firstName, const std::string& firstCsv, const std::string& secondName,
                                 const std::string& secondCsv);
  // Two runs' summaries as one JSON object, {"first": ..., "second": ...}, with their names.
  static std::string BothRunsJson(const std::string& firstName, const SimSummary& first, const std::string& secondName,
                                  const SimSummary& second);
};

}  // namespace app
