// Draws a balance run's progress curve as an SVG picture: the money balance on a log scale
// and the number of generators owned, against game time, with one mark per purchase
// (a generator, an automation, a manager or a prestige).
#pragma once

#include <string>
#include <vector>

namespace app {

struct ProgressSample {
  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
};

// What a mark on the curve stands for; each kind has a shape and colour of its own.
enum class ProgressMark { Generator, Automation, Manager, Prestige };

struct ProgressPurchase {
  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
  ProgressMark Kind = ProgressMark::Generator;
};

// The whole SVG document.
std::string MakeProgressPlot(const std::vector<ProgressSample>& samples, const std::vector<ProgressPurchase>& purchases,
                             const std::string& title);

}  // namespace app
