// Draws a balance run's progress curve as an SVG picture: the money balance on a log scale
// and the number of generators owned, against game time, with one mark per purchase. Two
// runs can share one picture (a comparison of two versions of the content), told apart by
// colour and legend; the time axis can be logarithmic so that the first minutes read as
// well as the last hours; purchases can be numbered and named in a table under the plot.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

struct ProgressSample {
  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
  double IncomePerSecond = 0;  // money a second at the rates of the moment, goods at their sale value
  int PrestigeLevel = 0;
  std::vector<int> Levels = {};  // each generator's level, in the roster's order
};

// What a purchase bought; each kind has a mark of its own shape, but levels (which a
// person's play buys by the thousand) have none.
enum class PurchaseKind { Generator, Automation, Manager, Prestige, Level, AutoSale };

struct ProgressPurchase {
  ProgressPurchase() = default;
  ProgressPurchase(double timeSeconds, double balance, int generatorCount, PurchaseKind kind = PurchaseKind::Generator,
                   std::string id = {}, std::string label = {})
      : TimeSeconds(timeSeconds), Balance(balance), GeneratorCount(generatorCount), Kind(kind), Id(std::move(id)), Label(std::move(label)) {}

  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
  PurchaseKind Kind = PurchaseKind::Generator;
  std::string Id;     // what was bought: the generator's id, or empty for a prestige
  std::string Label;  // the name shown for a numbered mark; empty: the mark is not named
  int Level = 0;      // the generator's level after it, the manager's rank or the prestige level
};

// One run's curves.
struct ProgressSeries {
  std::string Name;  // the legend's name of the run; empty for a picture of one run
  std::vector<ProgressSample> Samples;
  std::vector<ProgressPurchase> Purchases;
};

enum class PlotTimeAxis { Linear, Logarithmic };

struct PlotOptions {
  PlotTimeAxis TimeAxis = PlotTimeAxis::Linear;
  // How many of the first labelled purchases get a number and a line in the table below
  // the plot; 0 leaves the table out.
  int NamedPurchases = 0;
};

// The name of a kind as the statistics files write it: "generator", "automation", ...
const char* PurchaseKindName(PurchaseKind kind);

// The whole SVG document.
std::string MakeProgressPlot(const std::vector<ProgressSeries>& series, const std::string& title, const PlotOptions& options);
std::string MakeProgressPlot(const std::vector<ProgressSample>& samples, const std::vector<ProgressPurchase>& purchases,
                             const std::string& title);

}  // namespace app
