// The statistics graph's plot: how long a span it shows for a history, which column each
// minute falls into (the newest at the right edge), and the tops of its two scales.
#include "game/ui/ProgressGraph.h"

#include <gtest/gtest.h>

namespace game {
namespace {

ProgressHistory Minutes(int count, double money = 5, int crafters = 1) {
  ProgressHistory history;
  for (int i = 0; i < count; ++i) history.Add({money, crafters});
  return history;
}

}  // namespace

TEST(ProgressGraph, TheSpanGrowsWithTheHistoryUpToADay) {
  struct Case {
    int Samples;
    int SpanMinutes;
    std::size_t Columns;
    // The columns that hold a sample, all at the right end.
    int FilledColumns;
  };
  const Case cases[] = {
      {0, 10, 10, 0},       // a new game: ten empty minutes
      {1, 10, 10, 1},       // the first minute at the right edge
      {6, 10, 10, 6},       // six minutes fill most of the graph, not a tenth of an hour
      {11, 20, 20, 11},     // the span steps up before the history runs out of room
      {25, 30, 30, 25},
      {31, 60, 60, 31},
      {60, 60, 60, 60},     // a whole hour fills the graph
      {61, 120, 60, 31},    // two minutes a column: 61 minutes fill 31 of them
      {400, 720, 72, 40},   // ten minutes a column
      {1440, 1440, 96, 96}, // a full day, fifteen minutes a column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Samples);
    const ProgressGraph::Plot plot = ProgressGraph::PlotOf(Minutes(c.Samples));
    EXPECT_EQ(plot.SpanMinutes, c.SpanMinutes);
    ASSERT_EQ(plot.Columns.size(), c.Columns);
    int filled = 0;
    for (const auto& column : plot.Columns) filled += column ? 1 : 0;
    EXPECT_EQ(filled, c.FilledColumns);
    if (c.Samples > 0) {
      EXPECT_TRUE(plot.Columns.back()) << "the newest minute is at the right edge";
    }
  }
}

TEST(ProgressGraph, AColumnShowsItsNewestMinuteAndTheScalesFitTheMost) {
  ProgressHistory history;
  // Two minutes a column: (10, 1) and (30, 3) share the last but one, (20, 2) and (7, 5) the last.
  for (int i = 0; i < 57; ++i) history.Add({1, 1});
  history.Add({10, 1});
  history.Add({30, 3});
  history.Add({20, 2});
  history.Add({7, 5});
  const ProgressGraph::Plot plot = ProgressGraph::PlotOf(history);
  ASSERT_EQ(plot.SpanMinutes, 120);
  EXPECT_EQ(plot.Columns[59], (ProgressHistory::Sample{7, 5}));
  EXPECT_EQ(plot.Columns[58], (ProgressHistory::Sample{30, 3}));
  EXPECT_EQ(plot.MoneyTop, 50) << "the next of 1, 2 and 5 times a power of ten";
  EXPECT_EQ(plot.CraftersTop, 6) << "even, so the middle line is a whole number";

  struct Case {
    double Money;
    double Top;
  };
  const Case tops[] = {{0, 10}, {3, 10}, {10, 10}, {11, 20}, {201, 500}, {5e15, 5e15}, {1.7e308, 1.7e308}};
  for (const Case& c : tops) {
    SCOPED_TRACE(c.Money);
    EXPECT_DOUBLE_EQ(ProgressGraph::PlotOf(Minutes(3, c.Money)).MoneyTop, c.Top);
  }
  EXPECT_EQ(ProgressGraph::PlotOf(Minutes(3, 1, 0)).CraftersTop, 2);
}

TEST(ProgressGraph, TimesReadAsAPlayerSaysThem) {
  EXPECT_EQ(ProgressGraph::AgoText(1440), "24 h ago");
  EXPECT_EQ(ProgressGraph::AgoText(60), "1 h ago");
  EXPECT_EQ(ProgressGraph::AgoText(30), "30 min ago");
  EXPECT_EQ(ProgressGraph::AgoText(90), "90 min ago");
}

}  // namespace game
