// Draws a balance run's progress curve as an SVG picture: the money balance on a log scale
// and the number of generators owned, against game time, with one mark per purchase.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ProgressSample {
  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
};

struct ProgressPurchase {
  double TimeSeconds = 0;
  double Balance = 0;
  int GeneratorCount = 0;
};

// The whole SVG document.
std::string MakeProgressPlot(const std::vector<ProgressSample>& samples, const std::vector<ProgressPurchase>& purchases,
                             const std::string& title);

}  // namespace app
