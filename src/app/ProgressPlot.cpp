#include "app/ProgressPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

constexpr double Width = 960;
constexpr double Height = 540;
constexpr double Left = 90;
constexpr double Right = 70;
constexpr double Top = 60;
constexpr double Bottom = 70;

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A money amount as an axis label: 1, 10, 100, 1K, 10K, ... 1e+21 and beyond.
std::string PowerLabel(int exponent) {
  static const char* suffixes[] = {"", "K", "M", "B", "T"};
  if (exponent < 0) return "1e" + std::to_string(exponent);
  int group = exponent / 3;
  if (group < 5) {
    int digits = exponent % 3;
    std::string head = digits == 0 ? "1" : digits == 1 ? "10" : "100";
    return head + suffixes[group];
  }
  return "1e" + std::to_string(exponent);
}

}  // namespace

std::string MakeProgressPlot(const std::vector<ProgressSample>& samples, const std::vector<ProgressPurchase>& purchases,
                             const std::string& title) {
  double endTime = 1;
  double maxBalance = 10;
  int maxCount = 1;
  for (const auto& sample : samples) {
    endTime = std::max(endTime, sample.TimeSeconds);
    if (std::isfinite(sample.Balance)) maxBalance = std::max(maxBalance, sample.Balance);
    maxCount = std::max(maxCount, sample.GeneratorCount);
  }
  for (const auto& purchase : purchases) {
    endTime = std::max(endTime, purchase.TimeSeconds);
    maxCount = std::max(maxCount, purchase.GeneratorCount);
  }
  double hours = endTime / 3600.0;
  int topExponent = std::max(1, static_cast<int>(std::ceil(std::log10(maxBalance))));
  int countTop = std::max(5, ((maxCount + 4) / 5) * 5);

  double plotWidth = Width - Left - Right;
  double plotHeight = Height - Top - Bottom;
  auto x = [&](double seconds) { return Left + plotWidth * (seconds / endTime); };
  // Balances below 1 sit on the axis: a log scale has no place for 0.
  auto yMoney = [&](double balance) {
    double level = balance >= 1 && std::isfinite(balance) ? std::log10(balance) : 0.0;
    return Top + plotHeight * (1.0 - level / topExponent);
  };
  auto yCount = [&](double count) { return Top + plotHeight * (1.0 - count / countTop); };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(Width) + "\" height=\"" + Number(Height) +
         "\" viewBox=\"0 0 " + Number(Width) + " " + Number(Height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf8\"/>\n";
  svg += "<text x=\"" + Number(Width / 2) + "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\" font-weight=\"bold\">" +
         Escape(title) + "</text>\n";

  // Grid and the money axis on the left.
  int step = std::max(1, topExponent / 8);
  for (int exponent = 0; exponent <= topExponent; exponent += step) {
    double y = Top + plotHeight * (1.0 - static_cast<double>(exponent) / topExponent);
    svg += "<line x1=\"" + Number(Left) + "\" x2=\"" + Number(Left + plotWidth) + "\" y1=\"" + Number(y) + "\" y2=\"" +
           Number(y) + "\" stroke=\"#e6e0d4\"/>\n";
    svg += "<text x=\"" + Number(Left - 8) + "\" y=\"" + Number(y + 4) + "\" text-anchor=\"end\" fill=\"#b8860b\">" +
           PowerLabel(exponent) + "</text>\n";
  }
  // The generator count axis on the right.
  for (int count = 0; count <= countTop; count += std::max(1, countTop / 5)) {
    double y = yCount(count);
    svg += "<text x=\"" + Number(Left + plotWidth + 8) + "\" y=\"" + Number(y + 4) + "\" fill=\"#2e6fba\">" +
           std::to_string(count) + "</text>\n";
  }
  // Time axis in hours.
  int hourStep = hours <= 12 ? 1 : hours <= 48 ? 4 : 24;
  if (hours < 2) {
    for (int minute = 0; minute <= static_cast<int>(hours * 60); minute += 10) {
      double px = x(minute * 60.0);
      svg += "<text x=\"" + Number(px) + "\" y=\"" + Number(Top + plotHeight + 20) + "\" text-anchor=\"middle\">" +
             std::to_string(minute) + "m</text>\n";
    }
  } else {
    for (int hour = 0; hour <= static_cast<int>(hours); hour += hourStep) {
      double px = x(hour * 3600.0);
      svg += "<line x1=\"" + Number(px) + "\" x2=\"" + Number(px) + "\" y1=\"" + Number(Top) + "\" y2=\"" +
             Number(Top + plotHeight) + "\" stroke=\"#f0ebe0\"/>\n";
      svg += "<text x=\"" + Number(px) + "\" y=\"" + Number(Top + plotHeight + 20) + "\" text-anchor=\"middle\">" +
             std::to_string(hour) + "h</text>\n";
    }
  }
  svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(Top) + "\" width=\"" + Number(plotWidth) + "\" height=\"" +
         Number(plotHeight) + "\" fill=\"none\" stroke=\"#888\"/>\n";
  svg += "<text x=\"" + Number(Left + plotWidth / 2) + "\" y=\"" + Number(Height - 20) +
         "\" text-anchor=\"middle\">game time</text>\n";
  svg += "<text transform=\"translate(22 " + Number(Top + plotHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" fill=\"#b8860b\">money balance (vimble, log scale)</text>\n";
  svg += "<text transform=\"translate(" + Number(Width - 18) + " " + Number(Top + plotHeight / 2) +
         ") rotate(90)\" text-anchor=\"middle\" fill=\"#2e6fba\">generators owned</text>\n";

  auto polyline = [&](auto y, const char* colour) {
    std::string points;
    for (const auto& sample : samples) points += Number(x(sample.TimeSeconds)) + "," + Number(y(sample)) + " ";
    return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\" points=\"" + points +
           "\"/>\n";
  };
  svg += polyline([&](const ProgressSample& s) { return yMoney(s.Balance); }, "#d4a017");
  svg += polyline([&](const ProgressSample& s) { return yCount(s.GeneratorCount); }, "#2e6fba");
  for (const auto& purchase : purchases) {
    svg += "<circle cx=\"" + Number(x(purchase.TimeSeconds)) + "\" cy=\"" + Number(yCount(purchase.GeneratorCount)) +
           "\" r=\"4\" fill=\"#2e6fba\" stroke=\"#fff\"/>\n";
  }
  // Legend, in the lower right, where a rising curve leaves room.
  svg += "<g transform=\"translate(" + Number(Left + plotWidth - 256) + " " + Number(Top + plotHeight - 56) + ")\">"
         "<rect x=\"-6\" y=\"-12\" width=\"250\" height=\"58\" fill=\"#fffdf8\" stroke=\"#ccc\"/>"
         "<line x1=\"0\" x2=\"24\" y1=\"0\" y2=\"0\" stroke=\"#d4a017\" stroke-width=\"2\"/>"
         "<text x=\"30\" y=\"4\">money balance</text>"
         "<line x1=\"0\" x2=\"24\" y1=\"18\" y2=\"18\" stroke=\"#2e6fba\" stroke-width=\"2\"/>"
         "<text x=\"30\" y=\"22\">generators owned</text>"
         "<circle r=\"4\" cx=\"12\" cy=\"36\" fill=\"#2e6fba\"/><text x=\"30\" y=\"40\">a purchase</text></g>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace app
