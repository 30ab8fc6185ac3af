// The files a balance run leaves for scripts, and the comparison table of two runs.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/SimReport.h"

namespace app {
namespace {

TEST(SimReport, MinutesAreWrittenSoThatEveryNumberReadsBackExactly) {
  // Each sample starts with its game seconds, balance and owned count. The last holds one level
  // for two generators, so the missing vimble level is written as 0.
  const std::vector<ProgressSample> samples = {
      {0, 25, 2, 0, 0, {1, 1}}, {60.000000000000007, 0.1 + 0.2, 3, 1.0 / 3, 0, {2, 1}}, {90, 1e300, 3, 2.5, 1, {1}}};
  // The minute is the elapsed seconds divided by 60 with the fraction dropped, so 60 s and 90 s
  // both give 1. The other numbers take only as many digits as they need to read back as the same
  // double: 0.1 + 0.2 takes seventeen, 2.5 takes two.
  EXPECT_EQ(SimReport::MinutesCsv(samples, {"wood", "vimble"}),
            "minute,game_seconds,balance,owned,income_per_second,prestige_level,wood_level,vimble_level\n"
            "0,0,25,2,0,0,1,1\n"
            "1,60.00000000000001,0.30000000000000004,3,0.3333333333333333,0,2,1\n"
            "1,90,1e+300,3,2.5,1,1,0\n");
}

TEST(SimReport, TheSummaryIsJsonEvenForOddNamesAndAmounts) {
  SimSummary summary;
  summary.ContentDirectory = "my \"copy\"\\sheets";
  summary.Money = std::numeric_limits<double>::infinity();
  // The first purchase names no kind and is counted below as a generator, the default.
  summary.Purchases = {{10, 5, 3}, {20, 5, 3, PurchaseKind::Manager, "wood", "Lumberjack"}, {30, 9, 2, PurchaseKind::Prestige}};
  summary.NotOwned = {"plank"};
  const std::string json = SimReport::Json(summary);
  EXPECT_NE(json.find("\"content\": \"my \\\"copy\\\"\\\\sheets\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"money\": null"), std::string::npos) << "JSON has no infinity\n" << json;
  EXPECT_NE(json.find("\"purchases\": {\"generator\": 1, \"automation\": 0, \"manager\": 1, \"prestige\": 1, \"sale\": 0}"), std::string::npos) << json;
  EXPECT_NE(json.find("\"not_owned\": [\"plank\"]"), std::string::npos) << json;
  // With no goals the verdict is null rather than true, so a script can tell a run that was not
  // judged from one that passed. The match spans the line break, so it also fixes the order and
  // indentation of the two keys.
  EXPECT_NE(json.find("\"goals\": [],\n  \"goals_pass\": null"), std::string::npos) << "no pacing goals read\n" << json;
  // Unlike the JSON, which writes every kind with its zero, this text leaves out the kinds with no
  // purchases.
  EXPECT_EQ(SimReport::CountByKind(summary.Purchases), "1 generator, 1 manager, 1 prestige");
  EXPECT_EQ(SimReport::CountByKind({}), "none");
}

TEST(SimReport, TheComparisonListsEachGeneratorsFirstPurchaseInBothRuns) {
  const std::vector<ProgressPurchase> first = {{0, 0, 3, PurchaseKind::Generator, "stick"},
                                               {30, 0, 4, PurchaseKind::Generator, "plank"},
                                               {40, 0, 4, PurchaseKind::Automation, "plank"},
                                               {5000, 0, 5, PurchaseKind::Generator, "chair"}};
  const std::vector<ProgressPurchase> second = {{0, 0, 3, PurchaseKind::Generator, "stick"},
                                                {90, 0, 4, PurchaseKind::Generator, "plank"},
                                                {100, 0, 5, PurchaseKind::Generator, "rope"},
                                                // After a prestige the plank is bought again: the first purchase counts.
                                                {900, 0, 5, PurchaseKind::Generator, "plank"}};
  const auto rows = SimReport::CompareFirstPurchases(first, second);
  // Rows follow the first run's purchases, and a generator bought only in the second run comes
  // after them: rope is last although its 100 s is earlier than the chair's 5000 s (5000 / 60 =
  // 83.3 min). The difference is second minus first, 90 - 30 = +60 s, and a dash where either run
  // never bought it.
  EXPECT_EQ(SimReport::FormatComparison(rows, "shipped", "cheaper"),
            "  generator  shipped       cheaper       difference\n"
            "  stick      0 s           0 s           same\n"
            "  plank      30 s          90 s          +60 s\n"
            "  chair      83.3 min      never         -\n"
            "  rope       never         100 s         -\n");
}

}  // namespace
}  // namespace app
