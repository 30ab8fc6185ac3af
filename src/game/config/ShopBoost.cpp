#include "game/config/ShopBoost.h"

#include <algorithm>
#include <cmath>

namespace game {

double ShopBoost::PriceOfRank(std::int32_t owned) const {
  return std::floor(Cost * std::pow(Growth, static_cast<double>(owned < 0 ? 0 : owned)));
}

double PrestigeCurrencyRule::EarnedFor(double runEarnings) const {
  // Written so that not-a-number and any earnings of 0 or less pay nothing.
  if (!Present || !(runEarnings > 0) || !(Scale > 0)) return 0;
  // A root that should be whole can come out a hair below it (8000 ^ (1/3) is 19.99...),
  // which rounding down would cost a whole unit: a few parts in a trillion are forgiven.
  const double root = std::pow(runEarnings / Scale, Power);
  const double nearest = std::round(root);
  const double earned = std::fabs(root - nearest) <= 1e-9 * std::max(1.0, root) ? nearest : std::floor(root);
  return std::isfinite(earned) ? earned : 0;
}

}  // namespace game
