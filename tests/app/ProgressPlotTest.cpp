/*
 * Checks the SVG text that MakeProgressPlot returns by searching it for elements, labels and
 * escaped characters, once for a small run and once for a run without samples or purchases. No
 * picture is rendered or compared.
 */
#include <gtest/gtest.h>

#include "app/ProgressPlot.h"

using namespace app;

namespace {

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST(ProgressPlotTest, DrawsBothCurvesAMarkPerPurchaseAndLabelledAxes) {
  // The last sample has a balance of 0, which has no logarithm; the searches for nan and inf below
  // make sure that it leaves no such number in the picture. Its time, 7200 s, is behind the 2h
  // label.
  std::vector<ProgressSample> samples = {{0, 10, 2}, {1800, 1e4, 3}, {3600, 2.5e6, 5}, {7200, 0, 5}};
  std::vector<ProgressPurchase> purchases = {{60, 20, 3}, {2000, 1e5, 4}, {3000, 1e6, 5}};
  std::string svg = MakeProgressPlot(samples, purchases, "Balance run <shipped sheets>");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(Occurrences(svg, "<polyline"), 2);
  EXPECT_EQ(Occurrences(svg, "<circle cx"), 3) << "one mark per purchase; the legend draws its own mark differently";
  EXPECT_NE(svg.find("money balance (vimble, log scale)"), std::string::npos);
  EXPECT_NE(svg.find("generators owned"), std::string::npos);
  EXPECT_NE(svg.find(">2h<"), std::string::npos);
  EXPECT_NE(svg.find(">1M<"), std::string::npos);
  EXPECT_NE(svg.find("&lt;shipped sheets&gt;"), std::string::npos) << "the title is escaped";
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

// Without samples there is no range to scale the axes by, so a division by zero would show up as
// nan.
TEST(ProgressPlotTest, EmptyRunStillGivesAWellFormedPicture) {
  std::string svg = MakeProgressPlot({}, {}, "empty");
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
}
