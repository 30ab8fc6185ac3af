// Pacing goals: what a balance run must show for the content to count as well paced, read
// from the content folder's pacing.csv and judged against a run's record of purchases.
//
// One goal a line, cells cut at commas like the other sheets, no header; empty lines and
// lines that start with # are skipped. A goal is a measure, for some measures a period,
// then a comparison and its limit:
//
//   first purchase,at most,120 s        when the first purchase of any kind came
//   owned after,1 h,at least,5          generators owned at a moment of the run
//   largest gap,at most,2 h             the longest wait between two purchases of any kind
//   all owned,within,24 h               when every generator was owned at once
//   first prestige,between,8 h,16 h     when the first prestige came
//   prestiges after,7 d,at least,3      how many prestiges there were by a moment
//   purchases after,1 h,at least,10     how many purchases of any kind by a moment
//   catch up,at most,60 %               the slowest run after a prestige: the time it took
//                                       to own as many generators as the run before owned
//                                       at its prestige, as a share of that run's length
//
// Comparisons: "at most", "within" (the same, read better for times), "at least",
// "between" (two limits, both included). Times are a number and a unit: s, min, h or d
// ("90 s", "1.5 h"); counts are whole numbers; shares are a number and % ("60 %"). A line that does not read is a SheetError
// naming pacing.csv, the line and the cell's role (Goal, Period, Comparison, Limit).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/TextAsset.h"

namespace app {

// What a run did, in the terms the goals speak of.
struct PacingRecord {
  struct Purchase {
    double GameSeconds = 0;
    std::string Kind;  // generator, automation, manager, prestige or level
    std::string Id;
    int Level = 0;     // the generator's level after it, the manager's rank, the prestige level
  };
  struct IncomeSample {
    double GameSeconds = 0;
    double PerSecond = 0;
  };
  // A change of the number of generators owned (a purchase raises it, a prestige lowers it).
  struct OwnedChange {
    double GameSeconds = 0;
    int Owned = 0;
  };
  double LengthSeconds = 0;
  int GeneratorsToOwn = 0;  // generators a player can own at once
  int OwnedAtStart = 0;
  std::vector<Purchase> Purchases;  // in the order of the run
  std::vector<OwnedChange> Owned;   // in the order of the run, a prestige's reset included
  std::vector<IncomeSample> Income; // money a second now and then, in the order of the run
  // The player's sessions: when each began and how long each lasts; none for a run played
  // without a break.
  std::vector<double> SessionStarts;
  double SessionSeconds = 0;
  // The longest stretch of session time in which nothing was affordable; empty when the bot
  // does not say.
  std::optional<double> LongestIdleInSession;
  // When each achievement came; empty when the game has none to reach.
  std::optional<std::vector<double>> Achievements;
};

// How the player bot plays, read from the same sheet as the goals.
struct PacingSettings {
  int SessionsPerDay = 8;
  double SessionSeconds = 600;
  // The player prestiges once the next run promises to be at least this many times faster.
  double PrestigeSpeedUp = 1.5;
};

enum class PacingMeasure {
  FirstPurchase,
  OwnedAfter,
  LargestGap,
  AllOwned,
  FirstPrestige,
  PrestigesAfter,
  PurchasesAfter,
  CatchUp,
  SessionDecision,
  IdleInSession,
  PrestigeGain,
  PrestigesPerDay,
  ShortestRun,
  FirstRunLevel,
  AchievementsPerDay
};
// What a goal's limits and measure are: game seconds, a count, a share (0.6 for 60 %), or a
// factor (1.5 for "1.5 x").
enum class PacingUnit { Time, Count, Share, Factor };
enum class PacingComparison { AtMost, AtLeast, Between };
enum class PacingVerdict { Pass, Fail, NotReached };

struct PacingGoal {
  PacingMeasure Measure = PacingMeasure::FirstPurchase;
  double PeriodSeconds = 0;  // the moment of "... after" measures
  PacingComparison Comparison = PacingComparison::AtMost;
  std::string ComparisonText;  // as written: "at most", "within", ...
  std::string PeriodText;      // the cells as written, for the table: "1 h"
  std::string LimitCell;
  std::string UpperLimitCell;
  double Limit = 0;            // seconds for times, a number for counts, a fraction for shares
  double UpperLimit = 0;       // the second limit of "between"
  int Line = 0;
  bool Greedy = false;         // judged on the greedy player's run ("greedy shortest run")

  // The goal as a designer wrote it, tidied: "owned after 1 h".
  std::string Name() const;
  // "at most 2 min", "between 8 h and 16 h".
  std::string LimitText() const;
  bool MeasuresTime() const;
  PacingUnit Unit() const;
  // How much game time a run needs before the goal can be judged.
  double HorizonSeconds() const;
};

struct PacingResult {
  PacingGoal Goal;
  std::optional<double> Measured;  // empty: it never happened in the run
  PacingVerdict Verdict = PacingVerdict::NotReached;

  std::string MeasuredText() const;
};

class PacingGoals {
 public:
  static constexpr const char* SheetName = "pacing.csv";
  // A run that judges only gaps still has to last this long.
  static constexpr double GapOnlyHorizonSeconds = 24 * 3600;

  // Reads the goals. Throws game::SheetError.
  static std::vector<PacingGoal> Parse(const engine::TextAsset& sheet);
  // Reads the goals and the player bot's settings (lines "sessions,8,10 min" and
  // "prestige speed-up,1.5 x"; what is not given keeps its default). Throws game::SheetError.
  struct Sheet {
    std::vector<PacingGoal> Goals;
    PacingSettings Settings;
  };
  static Sheet ParseSheet(const engine::TextAsset& sheet);
  // Whether any goal is judged on the greedy player's run.
  static bool NeedsGreedyRun(const std::vector<PacingGoal>& goals);
  // The game time a run must last to judge every goal.
  static double Horizon(const std::vector<PacingGoal>& goals);
  // The greedy goals are judged on `greedy`; without it they are not reached.
  static std::vector<PacingResult> Judge(const std::vector<PacingGoal>& goals, const PacingRecord& record,
                                         const PacingRecord* greedy = nullptr);
  static bool AllPass(const std::vector<PacingResult>& results);
  // How many results have this verdict: failures and goals not reached are counted apart,
  // since a goal the run could not judge yet is no failure.
  static int Count(const std::vector<PacingResult>& results, PacingVerdict verdict);
  // The table sim prints: goal, limit, measured, result.
  static std::string FormatTable(const std::vector<PacingResult>& results);
  // A game-time span as the goals write it: "45 s", "12.4 min", "12.37 h", "3.50 d".
  static std::string FormatSpan(double seconds);
};

const char* PacingVerdictName(PacingVerdict verdict);

}  // namespace app
