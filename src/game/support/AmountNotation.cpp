#include "game/support/AmountNotation.h"

#include <cmath>
#include <cstdio>

#include "game/support/Krel.h"
#include "game/support/Texts.h"

namespace game {

namespace {

// The mantissa and exponent of a positive value, the exponent a multiple of step. The
// mantissa keeps two decimals, cut rather than rounded as the letters are, so 999.999
// never reads as 1000.00.
std::string WithExponent(double magnitude, int step) {
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  exponent -= ((exponent % step) + step) % step;
  double mantissa = magnitude / std::pow(10.0, exponent);
  // log10 may land a hair below a power of ten; the mantissa then reads 10 (or 1000).
  if (mantissa >= std::pow(10.0, step)) {
    mantissa /= std::pow(10.0, step);
    exponent += step;
  }
  mantissa = std::floor(mantissa * 100 + 1e-9) / 100;
  char text[64];
  std::snprintf(text, sizeof text, "%.2fe%d", mantissa, exponent);
  return text;
}

}  // namespace

std::string AmountNotation::FormatWhole(double amount) { return Format(std::floor(amount)); }

std::string AmountNotation::Format(double value, Notation notation) {
  if (notation == Notation::Letters || !std::isfinite(value) || std::fabs(std::round(value)) < 1000) {
    return Krel::FormatDouble(value, 4, 2, "", false);
  }
  const std::string sign = value < 0 ? "-" : "";
  return sign + WithExponent(std::fabs(value), notation == Notation::Scientific ? 1 : 3);
}

std::string AmountNotation::Name(Notation notation) {
  switch (notation) {
    case Notation::Scientific: return TextOf("notation.scientific");
    case Notation::Engineering: return TextOf("notation.engineering");
    case Notation::Letters: break;
  }
  return TextOf("notation.letters");
}

std::string_view AmountNotation::Key(Notation notation) {
  switch (notation) {
    case Notation::Scientific: return "scientific";
    case Notation::Engineering: return "engineering";
    case Notation::Letters: break;
  }
  return "letters";
}

Notation AmountNotation::FromKey(std::string_view key) {
  if (key == "scientific") return Notation::Scientific;
  if (key == "engineering") return Notation::Engineering;
  return Notation::Letters;
}

}  // namespace game
