// The pacing goals' grammar (what reads and the exact message of what does not) and how a
// run's record is judged against them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PacingGoals.h"
#include "game/config/SheetError.h"

namespace app {
namespace {

// Runs small goal sheets, written as text, through the parser and compares the goals or the exact
// error with literal expectations, then judges parsed goals against hand-made records of a run.
// Parse is the short way in for the tests that need goals alone; it passes the text under the
// goals' own sheet name, which is why the expected errors begin with that name. TenMinutes,
// ThreeRuns and ThreeRunsOfAPerson each build a fresh record, so a test may cut or extend its copy
// freely. The measured values and verdicts in the tables are worked out from the times in those
// records: moving one time there changes the expectations of the tests that use it.
std::vector<PacingGoal> Parse(const std::string& text) { return PacingGoals::Parse({PacingGoals::SheetName, text}); }

TEST(PacingGoals, EveryGoalOfTheGrammarReads) {
  struct Case {
    const char* Line;
    PacingMeasure Measure;
    PacingComparison Comparison;
    // Seconds of the time that belongs to the measure itself, as in "owned after,1 h" (3600); it
    // stays 0 for a measure that takes no such time.
    double Period;
    // Held in the measure's base unit, whatever the sheet wrote: seconds for a time (1.5min is
    // 90), a fraction for a share (60 % is 0.6), the bare number for a count or a factor.
    double Limit;
    // Above 0 in the "between" rows, where Limit is the lower bound; with one bound it must read
    // 0, even for "at most", whose bound sits in Limit.
    double UpperLimit;
    // The name carries the period as well, and the greedy row's name carries "greedy": its measure
    // equals that of the plain "shortest run", so in this table the name is what tells the two
    // apart.
    const char* Name;
    // Keeps the sheet's own spelling of number and unit, so "1.5min" is not rewritten as "1.5 min"
    // or "90 s"; the spaces around the cell are dropped.
    const char* LimitText;
  };
  const Case cases[] = {
      {"first purchase,at most,120 s", PacingMeasure::FirstPurchase, PacingComparison::AtMost, 0, 120, 0, "first purchase", "at most 120 s"},
      {"owned after,1 h,at least,5", PacingMeasure::OwnedAfter, PacingComparison::AtLeast, 3600, 5, 0, "owned after 1 h", "at least 5"},
      {"largest gap,at most,2 h", PacingMeasure::LargestGap, PacingComparison::AtMost, 0, 7200, 0, "largest gap", "at most 2 h"},
      // "within" reads better for a moment; it means at most.
      {"all owned,within,24 h", PacingMeasure::AllOwned, PacingComparison::AtMost, 0, 86400, 0, "all owned", "within 24 h"},
      {"first prestige,between,8 h,16 h", PacingMeasure::FirstPrestige, PacingComparison::Between, 0, 28800, 57600, "first prestige", "between 8 h and 16 h"},
      {"prestiges after,7 d,at least,3", PacingMeasure::PrestigesAfter, PacingComparison::AtLeast, 604800, 3, 0, "prestiges after 7 d", "at least 3"},
      {"purchases after,30 min,at least,10", PacingMeasure::PurchasesAfter, PacingComparison::AtLeast, 1800, 10, 0, "purchases after 30 min", "at least 10"},
      {"catch up,at most,60 %", PacingMeasure::CatchUp, PacingComparison::AtMost, 0, 0.6, 0, "catch up", "at most 60 %"},
      // Spaces around cells and between a number and its unit are the designer's to choose.
      {"  first purchase , at most , 1.5min", PacingMeasure::FirstPurchase, PacingComparison::AtMost, 0, 90, 0, "first purchase", "at most 1.5min"},
      {"catch up , between , 12.5% , 60 %", PacingMeasure::CatchUp, PacingComparison::Between, 0, 0.125, 0.6, "catch up", "between 12.5% and 60 %"},
      {"session decision,at most,1 min", PacingMeasure::SessionDecision, PacingComparison::AtMost, 0, 60, 0, "session decision", "at most 1 min"},
      {"idle in session,at most,5 min", PacingMeasure::IdleInSession, PacingComparison::AtMost, 0, 300, 0, "idle in session", "at most 5 min"},
      {"prestige gain,at least,1.5 x", PacingMeasure::PrestigeGain, PacingComparison::AtLeast, 0, 1.5, 0, "prestige gain", "at least 1.5 x"},
      {"prestiges per day,at most,4", PacingMeasure::PrestigesPerDay, PacingComparison::AtMost, 0, 4, 0, "prestiges per day", "at most 4"},
      {"shortest run,at least,2 h", PacingMeasure::ShortestRun, PacingComparison::AtLeast, 0, 7200, 0, "shortest run", "at least 2 h"},
      {"first run level,at least,50", PacingMeasure::FirstRunLevel, PacingComparison::AtLeast, 0, 50, 0, "first run level", "at least 50"},
      {"achievements per day,at least,1", PacingMeasure::AchievementsPerDay, PacingComparison::AtLeast, 0, 1, 0, "achievements per day", "at least 1"},
      // The same measures, judged on the greedy player's run.
      {"greedy shortest run,at least,30 min", PacingMeasure::ShortestRun, PacingComparison::AtLeast, 0, 1800, 0, "greedy shortest run", "at least 30 min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::vector<PacingGoal> goals = Parse(c.Line);
    // Has to stop the test on a wrong count, since goals[0] is read right after it.
    ASSERT_EQ(goals.size(), 1u);
    const PacingGoal& goal = goals[0];
    EXPECT_EQ(goal.Measure, c.Measure);
    EXPECT_EQ(goal.Comparison, c.Comparison);
    // Units and percentages are converted in floating point, so these comparisons allow for a
    // rounding difference in the last bits.
    EXPECT_DOUBLE_EQ(goal.PeriodSeconds, c.Period);
    EXPECT_DOUBLE_EQ(goal.Limit, c.Limit);
    EXPECT_DOUBLE_EQ(goal.UpperLimit, c.UpperLimit);
    EXPECT_EQ(goal.Name(), c.Name);
    EXPECT_EQ(goal.LimitText(), c.LimitText);
    EXPECT_EQ(goal.Line, 1);
  }
}

TEST(PacingGoals, CommentsAndEmptyLinesAreSkippedAndLinesKeepTheirNumbers) {
  const std::vector<PacingGoal> goals = Parse("# the shipped goals\r\n\r\nfirst purchase,at most,2 min\n   \nall owned,within,1 d\n");
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[0].Line, 3);
  EXPECT_EQ(goals[1].Line, 5);
  EXPECT_DOUBLE_EQ(goals[1].Limit, 86400);
}

TEST(PacingGoals, ALineThatDoesNotReadNamesTheLineTheCellAndTheCause) {
  struct Case {
    const char* Text;
    // The full text of the error, compared whole: sheet, line, column, then the cause with the
    // offending cell quoted. Rewording a message in the parser means changing it here too.
    const char* Message;
  };
  const Case cases[] = {
      {"first purchace,at most,120 s",
       "pacing.csv line 1, column Goal: unknown goal \"first purchace\" (known: first purchase, owned after, largest gap, "
       "all owned, first prestige, prestiges after, purchases after, catch up, session decision, idle in session, "
       "prestige gain, prestiges per day, shortest run, first run level, achievements per day)"},
      {"prestige gain,at least,1.5", "pacing.csv line 1, column Limit: \"1.5\" is not a factor (a number and x, for example \"1.5 x\")"},
      {"prestige gain,at least,0 x", "pacing.csv line 1, column Limit: \"0 x\" must be above 0"},
      {"sessions,8", "pacing.csv line 1, column Sessions: \"sessions\" needs two cells: sessions a day and their length, for example \"sessions,8,10 min\""},
      {"sessions,100,15 min", "pacing.csv line 1, column Sessions: \"100\" sessions of \"15 min\" do not fit a day: at least one session, each longer than 0, at most a day in all"},
      {"sessions,0,10 min", "pacing.csv line 1, column Sessions: \"0\" sessions of \"10 min\" do not fit a day: at least one session, each longer than 0, at most a day in all"},
      {"prestige speed-up,fast", "pacing.csv line 1, column Speed-up: \"fast\" is not a factor (a number and x, for example \"1.5 x\")"},
      {"first purchase,at most,120", "pacing.csv line 1, column Limit: \"120\" needs a unit: s, min, h or d"},
      {"first purchase,at most,2 hours", "pacing.csv line 1, column Limit: unknown unit \"hours\" in \"2 hours\" (use s, min, h or d)"},
      {"first purchase,at most,soon",
       "pacing.csv line 1, column Limit: \"soon\" is not a time (a number and s, min, h or d, for example \"90 s\")"},
      {"first purchase,at most,-5 s", "pacing.csv line 1, column Limit: \"-5 s\" must not be negative"},
      {"first purchase,below,120 s",
       "pacing.csv line 1, column Comparison: unknown comparison \"below\" (use at most, within, at least or between)"},
      {"first purchase", "pacing.csv line 1, column Comparison: the goal needs a comparison: at most, within, at least or between"},
      {"first purchase,at most", "pacing.csv line 1, column Limit: \"at most\" needs a limit after it"},
      {"first prestige,between,8 h", "pacing.csv line 1, column Limit: \"between\" needs two limits after it"},
      {"first prestige,between,16 h,8 h", "pacing.csv line 1, column Upper limit: \"8 h\" is below the lower limit \"16 h\""},
      {"first purchase,at most,120 s,oops", "pacing.csv line 1, column Limit: too many cells: \"oops\" follows the goal's last limit"},
      {"owned after,at least,5", "pacing.csv line 1, column Period: \"at least\" is not a time (a number and s, min, h or d, for example \"90 s\")"},
      {"owned after", "pacing.csv line 1, column Period: \"owned after\" needs a time after it, for example \"1 h\""},
      // A count is a whole number, a time is not a count.
      {"owned after,1 h,at least,5 s", "pacing.csv line 1, column Limit: \"5 s\" is not a whole number"},
      {"owned after,1 h,at least,2.5", "pacing.csv line 1, column Limit: \"2.5\" is not a whole number"},
      {"catch up,at most,60", "pacing.csv line 1, column Limit: \"60\" is not a share (a number and %, for example \"60 %\")"},
      {"catch up,at most,60 % of it", "pacing.csv line 1, column Limit: \"60 % of it\" is not a share (a number and %, for example \"60 %\")"},
      {"catch up,at most,-5 %", "pacing.csv line 1, column Limit: \"-5 %\" must not be negative"},
      {"# fine\nall owned,within,24 h\nlargest gap,at most,2 x", "pacing.csv line 3, column Limit: unknown unit \"x\" in \"2 x\" (use s, min, h or d)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      Parse(c.Text);
      // Without this a text that reads would leave the try block quietly and its row would pass.
      ADD_FAILURE() << "read without an error";
    } catch (const game::SheetError& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
      // The sheet is also a field of the error, so a caller can have it without taking the message
      // apart.
      EXPECT_EQ(error.Sheet, "pacing.csv");
    }
  }
}

// The horizon is the largest time that one of the goals needs, so the order of the goals in the
// sheet does not matter.
TEST(PacingGoals, TheRunLastsAsLongAsItsLongestGoalNeeds) {
  // The first purchase needs 120 s and the owned count its period of 3600 s; the larger one wins.
  EXPECT_DOUBLE_EQ(PacingGoals::Horizon(Parse("first purchase,at most,120 s\nowned after,1 h,at least,5\n")), 3600);
  // A "between" goal needs its upper limit, 16 h or 57600 s: until then a moment that has not come
  // may still come in time.
  EXPECT_DOUBLE_EQ(PacingGoals::Horizon(Parse("first prestige,between,8 h,16 h\n")), 57600);
  // The gap's 2 h are a length and not a moment, so the 24 h of the other goal decide.
  EXPECT_DOUBLE_EQ(PacingGoals::Horizon(Parse("largest gap,at most,2 h\nall owned,within,24 h\n")), 86400);
  EXPECT_DOUBLE_EQ(PacingGoals::Horizon(Parse("largest gap,at most,2 h\n")), PacingGoals::GapOnlyHorizonSeconds)
      << "a gap alone has no moment of its own";
  EXPECT_DOUBLE_EQ(PacingGoals::Horizon(Parse("largest gap,at most,2 h\ncatch up,at most,60 %\n")),
                   PacingGoals::GapOnlyHorizonSeconds)
      << "nor has a catch-up";
}

// A record of ten minutes: three generators to own, one owned at the start, purchases at
// 30 s (two owned), 100 s (a manager), 400 s (all three owned).
PacingRecord TenMinutes() {
  PacingRecord record;
  record.LengthSeconds = 600;
  record.GeneratorsToOwn = 3;
  // Counts towards GeneratorsToOwn, so two purchases of generators are enough to own all three.
  record.OwnedAtStart = 1;
  // The manager at 100 s ends a gap and counts as a purchase, yet has no entry in Owned, because
  // it is not a generator.
  record.Purchases = {{30, "generator", "stick"}, {100, "manager", "wood"}, {400, "generator", "plank"}};
  // Each entry is the total owned from that second on, with the one from the start included, not
  // the number added.
  record.Owned = {{30, 2}, {400, 3}};
  return record;
}

TEST(PacingGoals, ARunIsJudgedGoalByGoal) {
  struct Case {
    const char* Goal;
    const char* Measured;
    PacingVerdict Verdict;
  };
  // Bounds and moments are inclusive: 30 s passes "at most,30 s", and the purchase at 400 s counts
  // for "owned after,400 s". The gaps are 30, 70 and 300 s, so the largest shows as 5.0 min, and
  // 400 s shows as 6.7 min. The record ends at 600 s. A prestige wanted by 10 min has therefore
  // missed its time and fails, while one wanted within 1 h is still open. Likewise "owned after,1
  // h" is not reached even though the 3 owned so far would meet it.
  const Case cases[] = {
      {"first purchase,at most,30 s", "30 s", PacingVerdict::Pass},
      {"first purchase,at most,29 s", "30 s", PacingVerdict::Fail},
      {"owned after,5 min,at least,2", "2", PacingVerdict::Pass},
      {"owned after,5 min,at least,3", "2", PacingVerdict::Fail},
      {"owned after,400 s,at least,3", "3", PacingVerdict::Pass},
      {"largest gap,at most,300 s", "5.0 min", PacingVerdict::Pass},
      {"largest gap,at most,299 s", "5.0 min", PacingVerdict::Fail},
      {"all owned,within,10 min", "6.7 min", PacingVerdict::Pass},
      {"purchases after,2 min,at least,2", "2", PacingVerdict::Pass},
      // Nothing prestiged: a moment that never came misses every upper bound ...
      {"first prestige,between,1 min,10 min", "never", PacingVerdict::Fail},
      {"prestiges after,10 min,at least,1", "0", PacingVerdict::Fail},
      // ... and meets a lower one.
      {"first prestige,at least,10 min", "never", PacingVerdict::Pass},
      // A moment that came is final, however long its goal's horizon.
      {"all owned,within,1 d", "6.7 min", PacingVerdict::Pass},
      // A count or a gap whose moment is past the run's end cannot be judged yet.
      {"owned after,1 h,at least,3", "3", PacingVerdict::NotReached},
      {"first prestige,within,1 h", "never", PacingVerdict::NotReached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Goal);
    // The goal goes through the parser, so a row also depends on its units being read rightly.
    const std::vector<PacingResult> results = PacingGoals::Judge(Parse(c.Goal), TenMinutes());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].MeasuredText(), c.Measured);
    EXPECT_EQ(results[0].Verdict, c.Verdict);
  }
}

TEST(PacingGoals, TheWaitSinceTheLastPurchaseCountsAsAGapUntilEverythingIsOwned) {
  PacingRecord record = TenMinutes();
  // Purchases and Owned describe the same event at 400 s and have to be shortened together. With
  // the entry left in Owned, the record would still say that everything is owned and the wait at
  // its end would not count.
  record.Purchases.pop_back();
  record.Owned.pop_back();
  // The wait from 100 s to 600 s is 500 s, or 8.3 min, which is over the limit of 480 s; the
  // longest gap between purchases is just 70 s.
  const auto results = PacingGoals::Judge(Parse("largest gap,at most,8 min"), record);
  EXPECT_EQ(results[0].MeasuredText(), "8.3 min") << "from the manager at 100 s to the end at 600 s";
  EXPECT_EQ(results[0].Verdict, PacingVerdict::Fail);
  const auto finished = PacingGoals::Judge(Parse("largest gap,at most,8 min"), TenMinutes());
  EXPECT_EQ(finished[0].MeasuredText(), "5.0 min") << "everything owned at 400 s: nothing is awaited after it";
}

// Three runs with four generators to own, one owned at every start. The first owns three
// when it prestiges at 1000 s; the second owns three again 500 s into its run (half the
// first run's length), all four at 1700 s, and prestiges at 2000 s; the third owns four
// 700 s after that.
PacingRecord ThreeRuns() {
  PacingRecord record;
  record.LengthSeconds = 3000;
  record.GeneratorsToOwn = 4;
  record.OwnedAtStart = 1;
  // A prestige is recorded as a purchase of its own kind, and it is what divides the record into
  // runs: 0 to 1000 s, 1000 to 2000 s, and the one still going at 3000 s.
  record.Purchases = {{100, "generator", "a"}, {200, "generator", "b"},  {1000, "prestige", "prestige"},
                      {1100, "generator", "a"}, {1500, "generator", "b"}, {1700, "generator", "c"},
                      {2000, "prestige", "prestige"}, {2100, "generator", "a"}, {2300, "generator", "b"},
                      {2700, "generator", "c"}};
  // At each prestige the total falls back to the one owned at a start, so the count just before it
  // (3 at 1000 s, 4 at 2000 s) is what the next run has to reach again.
  record.Owned = {{100, 2},  {200, 3},  {1000, 1}, {1100, 2}, {1500, 3},
                  {1700, 4}, {2000, 1}, {2100, 2}, {2300, 3}, {2700, 4}};
  return record;
}

// A run's share is the time it takes to own as many as the run before it owned at its prestige,
// divided by that run's length. The second run reaches 3 after 500 s of 1000 s, 50 %; the third
// reaches 4 after 700 s of 1000 s, 70 %. The largest share is the one measured.
TEST(PacingGoals, CatchUpIsTheSlowestRunToReachWhereTheRunBeforeItPrestiged) {
  struct Case {
    const char* Why;
    double Length;  // the record is cut here
    const char* Goal;
    const char* Measured;
    PacingVerdict Verdict;
  };
  // Cut at 2600 s, the third run has had 600 s without owning four, so it counts as 60 % already;
  // at 2650 s it is 65 % and fails before it has caught up.
  const Case cases[] = {
      {"the third run needs 70 % of the second's 1000 s", 3000, "catch up,at most,70 %", "70.0 %", PacingVerdict::Pass},
      {"the third run needs 70 % of the second's 1000 s", 3000, "catch up,at most,69 %", "70.0 %", PacingVerdict::Fail},
      {"a run still on its way counts with the time it has had", 2600, "catch up,at most,60 %", "60.0 %", PacingVerdict::Pass},
      {"a run still on its way counts with the time it has had", 2650, "catch up,at most,60 %", "65.0 %", PacingVerdict::Fail},
      {"before the second prestige only the second run is judged", 1900, "catch up,at most,50 %", "50.0 %", PacingVerdict::Pass},
      {"nothing to judge without a prestige", 900, "catch up,at most,60 %", "never", PacingVerdict::NotReached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // A new record for each row, because the cut below removes entries for good.
    PacingRecord record = ThreeRuns();
    record.LengthSeconds = c.Length;
    // Shortening LengthSeconds alone would leave events after the end of the record, so both lists
    // are cut with it. An event exactly at the cut stays.
    std::erase_if(record.Purchases, [&](const PacingRecord::Purchase& p) { return p.GameSeconds > c.Length; });
    std::erase_if(record.Owned, [&](const PacingRecord::OwnedChange& o) { return o.GameSeconds > c.Length; });
    const std::vector<PacingResult> results = PacingGoals::Judge(Parse(c.Goal), record);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].MeasuredText(), c.Measured);
    EXPECT_EQ(results[0].Verdict, c.Verdict);
  }
}

// ThreeRuns, cut at 2950 s, with what a person's play adds: sessions of 200 s every 1000 s,
// the income now and then, and levels bought.
PacingRecord ThreeRunsOfAPerson() {
  PacingRecord record = ThreeRuns();
  // The later place is filled first. This puts 300 s between 200 s and the prestige at 1000 s, and
  // the insertion on the next line then puts 150 s between 100 s and 200 s. Swapped, the first
  // insertion would shift the places and 300 s would land before 200 s.
  record.Purchases.insert(record.Purchases.begin() + 2, {300, "level", "b", 12});
  record.Purchases.insert(record.Purchases.begin() + 1, {150, "level", "a", 25});
  // The last number is the level reached. This one is bought in the third run, so the first run's
  // best stays 25.
  record.Purchases.push_back({2800, "level", "a", 60});
  // Pairs of a time and the income per second from then on; it drops to 0 at both prestiges.
  record.Income = {{0, 1}, {900, 10}, {1000, 0}, {1500, 30}, {1950, 12}, {2000, 0}, {2900, 20}};
  // The third run is then 950 s old, 50 s short of the length of the run before it, which keeps it
  // out of the prestige gain.
  record.LengthSeconds = 2950;
  record.SessionStarts = {0, 1000, 2000};
  record.SessionSeconds = 200;
  // Given as a figure of its own and not derived from the purchases: the first session alone waits
  // 100 s for its first one.
  record.LongestIdleInSession = 45;
  return record;
}

TEST(PacingGoals, APersonsGoalsMeasureSessionsRunsPrestigesAndLevels) {
  struct Case {
    const char* Goal;
    const char* Measured;
    PacingVerdict Verdict;
  };
  // The prestiges per day are counted, not scaled up: two in 2950 s measure as 2. The shortest run
  // looks at runs that ended in a prestige, both 1000 s or 16.7 min long; the unfinished third, at
  // 950 s, would otherwise be shorter and fail the goal.
  const Case cases[] = {
      // The sessions at 0 and 2000 s start with a purchase after 100 s; the one at 1000 s at once.
      {"session decision,at most,100 s", "100 s", PacingVerdict::Pass},
      {"session decision,at most,99 s", "100 s", PacingVerdict::Fail},
      {"idle in session,at most,1 min", "45 s", PacingVerdict::Pass},
      // The first run prestiged at 10 a second; the second, 1000 s in (just before its own
      // prestige), made 12: a gain of 1.2. The third is not as far into its run yet.
      {"prestige gain,at least,1.2 x", "1.20 x", PacingVerdict::Pass},
      {"prestige gain,at least,1.5 x", "1.20 x", PacingVerdict::Fail},
      {"prestiges per day,at most,2", "2", PacingVerdict::Pass},
      {"prestiges per day,at most,1", "2", PacingVerdict::Fail},
      {"shortest run,at least,1000 s", "16.7 min", PacingVerdict::Pass},
      {"shortest run,at least,1001 s", "16.7 min", PacingVerdict::Fail},
      // Level 25 of a in the first run; level 60 comes in the third.
      {"first run level,at least,25", "25", PacingVerdict::Pass},
      {"first run level,at least,26", "25", PacingVerdict::Fail},
      // A game without achievements cannot be judged on them: not reached, never failed.
      {"achievements per day,at least,1", "never", PacingVerdict::NotReached},
      // Nothing of the greedy player's was run.
      {"greedy prestiges per day,at most,9", "never", PacingVerdict::NotReached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Goal);
    // No greedy record is handed over here, which is what leaves the greedy row without a verdict.
    const std::vector<PacingResult> results = PacingGoals::Judge(Parse(c.Goal), ThreeRunsOfAPerson());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].MeasuredText(), c.Measured);
    EXPECT_EQ(results[0].Verdict, c.Verdict);
  }
}

TEST(PacingGoals, GreedyGoalsAreJudgedOnTheGreedyRunAndAchievementsOnWholeDays) {
  PacingRecord person = ThreeRunsOfAPerson();
  PacingRecord greedy = ThreeRuns();
  // A third prestige, so that the two records differ in the measure: the same limit of 2 must fail
  // for the greedy run and pass for the person's.
  greedy.Purchases.push_back({2500, "prestige", "prestige"});
  // One call judges both kinds of goal, and the results come in the order of the sheet's lines.
  const auto results = PacingGoals::Judge(Parse("greedy prestiges per day,at most,2\nprestiges per day,at most,2\n"), person, &greedy);
  EXPECT_EQ(results[0].MeasuredText(), "3");
  EXPECT_EQ(results[0].Verdict, PacingVerdict::Fail);
  EXPECT_EQ(results[1].Verdict, PacingVerdict::Pass) << "the player's own run has two";

  PacingRecord week;
  week.LengthSeconds = 2.5 * 86400;
  // The first day holds one achievement (100 s) and the second two (90000 and 95000 s, between
  // 86400 and 172800 s). The measure is the poorest whole day, 1, and not the average of 1.5.
  week.Achievements = std::vector<double>{100, 90000, 95000, 200000};
  const auto spread = PacingGoals::Judge(Parse("achievements per day,at least,1\n"), week);
  EXPECT_EQ(spread[0].MeasuredText(), "1") << "days one and two; the half day that follows is not counted";
  EXPECT_EQ(spread[0].Verdict, PacingVerdict::Pass);
  // Both fall on the first day and the second has none, so the goal fails, although the average
  // over the two whole days would be exactly 1.
  week.Achievements = std::vector<double>{100, 200};
  EXPECT_EQ(PacingGoals::Judge(Parse("achievements per day,at least,1\n"), week)[0].Verdict, PacingVerdict::Fail);
}

TEST(PacingGoals, TheSheetAlsoSetsThePlayersSessionsAndPrestigeSpeedUp) {
  const PacingGoals::Sheet sheet =
      PacingGoals::ParseSheet({PacingGoals::SheetName, "sessions,6,15 min\nprestige speed-up,2 x\nfirst purchase,at most,2 min\n"});
  EXPECT_EQ(sheet.Settings.SessionsPerDay, 6);
  EXPECT_DOUBLE_EQ(sheet.Settings.SessionSeconds, 900);
  EXPECT_DOUBLE_EQ(sheet.Settings.PrestigeSpeedUp, 2);
  // Lines that set the player's play are not goals and must not turn up among them, yet they count
  // as lines: the goal keeps number 3.
  ASSERT_EQ(sheet.Goals.size(), 1u);
  EXPECT_EQ(sheet.Goals[0].Line, 3);
  const PacingSettings defaults = PacingGoals::ParseSheet({PacingGoals::SheetName, "first purchase,at most,2 min\n"}).Settings;
  // A sheet that says nothing of sessions gets 8 a day of 600 s each.
  EXPECT_EQ(defaults.SessionsPerDay, 8);
  EXPECT_DOUBLE_EQ(defaults.SessionSeconds, 600);
}

TEST(PacingGoals, TheTableListsGoalLimitMeasuredAndResult) {
  const auto results = PacingGoals::Judge(Parse("first purchase,at most,20 s\nall owned,within,10 min\n"), TenMinutes());
  // One failed goal is enough: the first purchase came at 30 s, over its 20 s, while the other
  // goal passes.
  EXPECT_FALSE(PacingGoals::AllPass(results));
  // Each column is as wide as its widest cell, heading included, plus two spaces: "within 10 min"
  // sets the width of the limits, "measured" that of its own column. The last column is not
  // padded, so no line ends in spaces.
  EXPECT_EQ(PacingGoals::FormatTable(results),
            "  goal            limit          measured  result\n"
            "  first purchase  at most 20 s   30 s      FAIL\n"
            "  all owned       within 10 min  6.7 min   pass\n");
}

}  // namespace
}  // namespace app
