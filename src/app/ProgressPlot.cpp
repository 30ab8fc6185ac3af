/*
 * Turns the samples and purchases of one or more runs into one SVG text. A first pass over the
 * runs finds the axis ranges, the kinds of purchase present and the purchases to be numbered. The
 * sizes of the legend and table follow from that, and with them the height of the picture. Small
 * functions then map time, money and count to coordinates, and everything drawn later goes through
 * them, so curves, ticks and marks line up. The text is appended in painting order, because later
 * SVG elements cover earlier ones.
 */
#include "app/ProgressPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace app {

namespace {

// Sizes in SVG units. The margins leave a plot area of 960 - 90 - 70 = 800 by 540 - 60 - 70 = 410.
// Height is the part above the legend, not the whole picture, which grows with the legend and
// table.
constexpr double Width = 960;
constexpr double Height = 540;
constexpr double Left = 90;
constexpr double Right = 70;
constexpr double Top = 60;
constexpr double Bottom = 70;

// One decimal is enough for coordinates and keeps the file small: 12.34 becomes 12.3. A value too
// long for the buffer is cut short by snprintf, not written past its end.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Makes free text fit for element content and quoted attributes. Each input character is looked at
// once, so the ampersands written here are not escaped a second time.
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
  // Exponent 4 is group 1 with one digit over, so 10K. Exponent 14 gives 100T, the last with a
  // suffix; 15 would index past the array and is written 1e15.
  int group = exponent / 3;
  if (group < 5) {
    int digits = exponent % 3;
    std::string head = digits == 0 ? "1" : digits == 1 ? "10" : "100";
    return head + suffixes[group];
  }
  return "1e" + std::to_string(exponent);
}

struct SeriesColours {
  const char* Money;
  const char* Owned;
  const char* Dash;  // stroke-dasharray, empty for a solid line
};

// One entry per run, in the order money, owned, dash. The second run is dashed as well as
// recoloured, so the two can be told apart without colour.
constexpr SeriesColours Palette[] = {
    {"#d4a017", "#2e6fba", ""},
    {"#c0392b", "#16a085", "7 4"},
};

// The index is clamped to the last entry, so a third or later run shares the second run's look and
// does not read past the palette.
const SeriesColours& ColoursOf(std::size_t series) { return Palette[std::min(series, std::size(Palette) - 1)]; }

// Where the logarithmic axis puts its first decade: the first minute takes about a tenth of
// a day's width.
constexpr double LogTimeScaleSeconds = 60;

struct TimeTick {
  double Seconds;
  const char* Label;
};

// Round times, roughly evenly spread on a logarithmic axis. A run longer than thirty days gets no
// tick after the last one here.
constexpr TimeTick LogTicks[] = {{60, "1m"},     {300, "5m"},     {600, "10m"},     {1800, "30m"},
                                 {3600, "1h"},   {7200, "2h"},    {21600, "6h"},    {43200, "12h"},
                                 {86400, "1d"},  {172800, "2d"},  {345600, "4d"},   {604800, "7d"},
                                 {1209600, "14d"}, {2592000, "30d"}};

// Draws a mark centred on (px, py), so every shape is offset by half its size. The colour argument
// affects the generator's circle alone; the other shapes have fixed colours, whichever run they
// belong to. A level yields an empty string, which callers can append without a check.
std::string Mark(PurchaseKind kind, double px, double py, const char* colour) {
  switch (kind) {
    case PurchaseKind::Generator:
      return "<circle cx=\"" + Number(px) + "\" cy=\"" + Number(py) + "\" r=\"4\" fill=\"" + colour + "\" stroke=\"#fff\"/>\n";
    case PurchaseKind::Automation:
      return "<rect x=\"" + Number(px - 3.5) + "\" y=\"" + Number(py - 3.5) + "\" width=\"7\" height=\"7\" fill=\"#7d5ba6\" stroke=\"#fff\"/>\n";
    case PurchaseKind::Manager:
      return "<polygon points=\"" + Number(px) + "," + Number(py - 5) + " " + Number(px + 5) + "," + Number(py) + " " +
             Number(px) + "," + Number(py + 5) + " " + Number(px - 5) + "," + Number(py) + "\" fill=\"#e67e22\" stroke=\"#fff\"/>\n";
    case PurchaseKind::Prestige:
      return "<polygon points=\"" + Number(px) + "," + Number(py - 7) + " " + Number(px + 6) + "," + Number(py + 4) + " " +
             Number(px - 6) + "," + Number(py + 4) + "\" fill=\"#c0392b\" stroke=\"#fff\"/>\n";
    case PurchaseKind::AutoSale:
      // The square is turned by 45 degrees about its own centre; without the centre in rotate, SVG
      // would turn it about the origin and move it away.
      return "<rect x=\"" + Number(px - 3) + "\" y=\"" + Number(py - 3) + "\" width=\"6\" height=\"6\" fill=\"#27ae60\" stroke=\"#fff\" transform=\"rotate(45 " +
             Number(px) + " " + Number(py) + ")\"/>\n";
    case PurchaseKind::Level:
      break;
  }
  return "";
}

}  // namespace

const char* PurchaseKindName(PurchaseKind kind) {
  switch (kind) {
    case PurchaseKind::Generator:
      return "generator";
    case PurchaseKind::Automation:
      return "automation";
    case PurchaseKind::Manager:
      return "manager";
    case PurchaseKind::Prestige:
      return "prestige";
    case PurchaseKind::Level:
      return "level";
    case PurchaseKind::AutoSale:
      return "sale";
  }
  // Reached only by a value outside the enumeration.
  return "generator";
}

std::string MakeProgressPlot(const std::vector<ProgressSample>& samples, const std::vector<ProgressPurchase>& purchases,
                             const std::string& title) {
  // Wraps the data in a single unnamed run, which leaves the legend without a run suffix. The
  // default options give a linear time axis and no table.
  return MakeProgressPlot({ProgressSeries{"", samples, purchases}}, title, PlotOptions{});
}

std::string MakeProgressPlot(const std::vector<ProgressSeries>& series, const std::string& title, const PlotOptions& options) {
  // The starting values are lower bounds that keep the scales valid for empty input: a time span
  // of 0 would divide by zero, and a balance of 10 gives the money axis at least one decade.
  double endTime = 1;
  double maxBalance = 10;
  int maxCount = 1;
  // Indexed by the numeric value of PurchaseKind, so it must grow with the enumeration.
  bool kindsUsed[6] = {false, false, false, false, false, false};
  // The purchases that get a number and a line in the table, across every run in order.
  struct Named {
    std::size_t Series;
    // Points into the caller's series, which stay unchanged for the whole call.
    const ProgressPurchase* Purchase;
  };
  std::vector<Named> named;
  for (std::size_t s = 0; s < series.size(); ++s) {
    for (const auto& sample : series[s].Samples) {
      endTime = std::max(endTime, sample.TimeSeconds);
      // An infinite or NaN balance is passed over, since no axis could be scaled to it.
      if (std::isfinite(sample.Balance)) maxBalance = std::max(maxBalance, sample.Balance);
      maxCount = std::max(maxCount, sample.GeneratorCount);
    }
    int namedHere = 0;
    for (const auto& purchase : series[s].Purchases) {
      endTime = std::max(endTime, purchase.TimeSeconds);
      maxCount = std::max(maxCount, purchase.GeneratorCount);
      // Levels have already widened the time and count ranges above, but get no legend entry and
      // no number.
      if (purchase.Kind == PurchaseKind::Level) continue;
      kindsUsed[static_cast<int>(purchase.Kind)] = true;
      // The limit applies to each run separately. With NamedPurchases at 5, two runs can name ten
      // purchases, numbered 1 to 10 straight through.
      if (!purchase.Label.empty() && namedHere < options.NamedPurchases) {
        named.push_back({s, &purchase});
        ++namedHere;
      }
    }
  }
  const bool logTime = options.TimeAxis == PlotTimeAxis::Logarithmic;
  const double hours = endTime / 3600.0;
  // Rounds up to a whole decade: a highest balance of 2500 has a logarithm of about 3.4, so the
  // axis ends at exponent 4, or 10K.
  const int topExponent = std::max(1, static_cast<int>(std::ceil(std::log10(maxBalance))));
  // Rounds up to a multiple of five, at least 5: a count of 7 gives (7 + 4) / 5 = 2, so 10. The
  // tick loop relies on this for even steps.
  const int countTop = std::max(5, ((maxCount + 4) / 5) * 5);

  // The legend's entries.
  std::vector<std::string> entries;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const SeriesColours& colours = ColoursOf(s);
    const std::string suffix = series[s].Name.empty() ? "" : " (" + Escape(series[s].Name) + ")";
    const std::string dash = *colours.Dash ? " stroke-dasharray=\"" + std::string(colours.Dash) + "\"" : "";
    entries.push_back("<line x1=\"0\" x2=\"24\" y1=\"0\" y2=\"0\" stroke=\"" + std::string(colours.Money) +
                      "\" stroke-width=\"2\"" + dash + "/><text x=\"30\" y=\"4\">money balance" + suffix + "</text>");
    entries.push_back("<line x1=\"0\" x2=\"24\" y1=\"0\" y2=\"0\" stroke=\"" + std::string(colours.Owned) +
                      "\" stroke-width=\"2\"" + dash + "/><text x=\"30\" y=\"4\">generators owned" + suffix + "</text>");
  }
  // The generator's circle is also listed when no kind was used, so a picture without purchases
  // keeps this entry.
  if (kindsUsed[0] || std::none_of(std::begin(kindsUsed), std::end(kindsUsed), [](bool used) { return used; })) {
    entries.push_back("<circle r=\"4\" cx=\"12\" cy=\"0\" fill=\"#2e6fba\"/><text x=\"30\" y=\"4\">a purchase</text>");
  }
  // Indexed by kind like kindsUsed; the blank places belong to Generator, handled above, and
  // Level, which has no mark.
  const char* kindNames[] = {"", "automation bought", "manager hired", "prestige", "", "automatic sale bought"};
  for (int kind = 1; kind < 6; ++kind) {
    if (kind == static_cast<int>(PurchaseKind::Level)) continue;
    if (kindsUsed[kind]) {
      // The mark is drawn around the origin and moved 12 to the right, the middle of the 24 wide
      // line samples in the other entries.
      entries.push_back("<g transform=\"translate(12 0)\">" + Mark(static_cast<PurchaseKind>(kind), 0, 0, "#2e6fba") +
                        "</g><text x=\"30\" y=\"4\">" + kindNames[kind] + "</text>");
    }
  }
  constexpr std::size_t LegendColumns = 3;
  // Rows are rounded up: five entries in three columns need two rows, so 2 * 18 + 12 = 48.
  const double legendHeight = 18.0 * static_cast<double>((entries.size() + LegendColumns - 1) / LegendColumns) + 12;

  // The table of named purchases under the legend: four columns of lines.
  constexpr int TableColumns = 4;
  constexpr double TableLine = 17;
  const int tableRows = static_cast<int>((named.size() + TableColumns - 1) / TableColumns);
  const double tableHeight = named.empty() ? 0 : 24 + tableRows * TableLine;
  const double tableTop = Height + legendHeight;
  const double height = tableTop + tableHeight;

  const double plotWidth = Width - Left - Right;
  const double plotHeight = Height - Top - Bottom;
  // Adding 1 puts time 0 at logarithm 0, the left edge, and dividing by this span puts endTime at
  // the right edge. For a run of one day, an hour lies at log10(61) / log10(1441), about 0.57 of
  // the width. As endTime is at least 1, the span is above zero.
  const double logSpan = std::log10(1 + endTime / LogTimeScaleSeconds);
  auto x = [&](double seconds) {
    // Negative times are held at the left edge, which keeps the logarithm's argument at 1 or more.
    if (logTime) return Left + plotWidth * (std::log10(1 + std::max(0.0, seconds) / LogTimeScaleSeconds) / logSpan);
    return Left + plotWidth * (seconds / endTime);
  };
  // Balances below 1 sit on the axis: a log scale has no place for 0.
  auto yMoney = [&](double balance) {
    double level = balance >= 1 && std::isfinite(balance) ? std::log10(balance) : 0.0;
    // SVG's y grows downwards, hence the 1 minus. With topExponent 4 a balance of 100 has level 2
    // and lands halfway, at 60 + 410 * 0.5 = 265.
    return Top + plotHeight * (1.0 - level / topExponent);
  };
  auto yCount = [&](double count) { return Top + plotHeight * (1.0 - count / countTop); };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(Width) + "\" height=\"" + Number(height) +
         "\" viewBox=\"0 0 " + Number(Width) + " " + Number(height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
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
  auto timeTick = [&](double seconds, const std::string& label) {
    const double px = x(seconds);
    svg += "<line x1=\"" + Number(px) + "\" x2=\"" + Number(px) + "\" y1=\"" + Number(Top) + "\" y2=\"" +
           Number(Top + plotHeight) + "\" stroke=\"#f0ebe0\"/>\n";
    svg += "<text x=\"" + Number(px) + "\" y=\"" + Number(Top + plotHeight + 20) + "\" text-anchor=\"middle\">" + label +
           "</text>\n";
  };
  if (logTime) {
    timeTick(0, "0");
    for (const TimeTick& tick : LogTicks) {
      // A tick beyond the end would fall outside the frame.
      if (tick.Seconds <= endTime) timeTick(tick.Seconds, tick.Label);
    }
  } else if (hours < 2) {
    for (int minute = 0; minute <= static_cast<int>(hours * 60); minute += 10) timeTick(minute * 60.0, std::to_string(minute) + "m");
  } else {
    // Coarser steps for longer runs: 30 hours gets a tick every 4 hours, 100 hours one a day, 300
    // hours one a week. Above 48 hours the step is a multiple of 24, so hour / 24 in the label is
    // a whole day.
    const int hourStep = hours <= 12 ? 1 : hours <= 48 ? 4 : hours <= 240 ? 24 : 168;
    for (int hour = 0; hour <= static_cast<int>(hours); hour += hourStep) {
      timeTick(hour * 3600.0, hours <= 48 ? std::to_string(hour) + "h" : std::to_string(hour / 24) + "d");
    }
  }
  svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(Top) + "\" width=\"" + Number(plotWidth) + "\" height=\"" +
         Number(plotHeight) + "\" fill=\"none\" stroke=\"#888\"/>\n";
  svg += "<text x=\"" + Number(Left + plotWidth / 2) + "\" y=\"" + Number(Height - 20) + "\" text-anchor=\"middle\">game time" +
         std::string(logTime ? " (log scale)" : "") + "</text>\n";
  svg += "<text transform=\"translate(22 " + Number(Top + plotHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" fill=\"#b8860b\">money balance (vimble, log scale)</text>\n";
  svg += "<text transform=\"translate(" + Number(Width - 18) + " " + Number(Top + plotHeight / 2) +
         ") rotate(90)\" text-anchor=\"middle\" fill=\"#2e6fba\">generators owned</text>\n";

  for (std::size_t s = 0; s < series.size(); ++s) {
    const SeriesColours& colours = ColoursOf(s);
    // Takes the vertical mapping as a function of the sample, while time, colour and dash are
    // handled here.
    auto polyline = [&](auto y, const char* colour) {
      std::string points;
      for (const auto& sample : series[s].Samples) points += Number(x(sample.TimeSeconds)) + "," + Number(y(sample)) + " ";
      std::string dash = *colours.Dash ? " stroke-dasharray=\"" + std::string(colours.Dash) + "\"" : "";
      return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" + dash + " points=\"" +
             points + "\"/>\n";
    };
    svg += polyline([&](const ProgressSample& sample) { return yMoney(sample.Balance); }, colours.Money);
    // The owned count changes only at purchases and prestiges: drawn as steps through the
    // samples and every purchase, so the marks sit on it however sparse the samples are.
    {
      std::vector<std::pair<double, int>> counts;
      for (const auto& sample : series[s].Samples) counts.emplace_back(sample.TimeSeconds, sample.GeneratorCount);
      for (const auto& purchase : series[s].Purchases) {
        if (purchase.Kind != PurchaseKind::Level) counts.emplace_back(purchase.TimeSeconds, purchase.GeneratorCount);
      }
      // The sort is stable so that entries of equal time keep their order: samples first, then
      // purchases as listed. Several purchases in the same second therefore still step in the
      // order they were made.
      std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      std::string points;
      for (std::size_t i = 0; i < counts.size(); ++i) {
        // First runs level to the new time at the old count, then goes straight to the new count.
        // Counts 1 at 0 s and 2 at 60 s give the points (0, 1), (60, 1), (60, 2).
        if (i > 0) points += Number(x(counts[i].first)) + "," + Number(yCount(counts[i - 1].second)) + " ";
        points += Number(x(counts[i].first)) + "," + Number(yCount(counts[i].second)) + " ";
      }
      const std::string dash = *colours.Dash ? " stroke-dasharray=\"" + std::string(colours.Dash) + "\"" : "";
      svg += "<polyline fill=\"none\" stroke=\"" + std::string(colours.Owned) + "\" stroke-width=\"2\"" + dash +
             " points=\"" + points + "\"/>\n";
    }
    for (const auto& purchase : series[s].Purchases) {
      const double px = x(purchase.TimeSeconds);
      if (purchase.Kind == PurchaseKind::Prestige) {
        svg += "<line x1=\"" + Number(px) + "\" x2=\"" + Number(px) + "\" y1=\"" + Number(Top) + "\" y2=\"" +
               Number(Top + plotHeight) + "\" stroke=\"#c0392b\" stroke-dasharray=\"3 3\"/>\n";
      }
      // Uses the count stored with the purchase, the same value the steps above went through.
      svg += Mark(purchase.Kind, px, yCount(purchase.GeneratorCount), colours.Owned);
    }
  }
  // Numbers beside the named marks, matching the table's lines. A number that would run into
  // one placed before it moves up a line, and again, a few times; one that still finds no
  // room is left out (its line in the table remains).
  struct PlacedLabel {
    double X0, X1, Y0, Y1;
  };
  std::vector<PlacedLabel> placed;
  for (std::size_t i = 0; i < named.size(); ++i) {
    const ProgressPurchase& purchase = *named[i].Purchase;
    const std::string text = std::to_string(i + 1);
    const double lx = x(purchase.TimeSeconds) + 5;
    // An estimate of the text's width at font size 10: 6 units a digit plus 1, so 13 for a
    // two-digit number.
    const double width = 6.0 * static_cast<double>(text.size()) + 1;
    for (int shift = 0; shift < 6; ++shift) {
      // Each try is 11 higher than the last. A box is 10 high, so one shift is enough to clear a
      // number placed at the same height.
      const double ly = yCount(purchase.GeneratorCount) - 6 - 11.0 * shift;
      const PlacedLabel box{lx, lx + width, ly - 9, ly + 1};
      const bool clashes = std::any_of(placed.begin(), placed.end(), [&](const PlacedLabel& other) {
        // Two boxes overlap when they do so in both directions; boxes that just touch do not count
        // as a clash.
        return box.X0 < other.X1 && other.X0 < box.X1 && box.Y0 < other.Y1 && other.Y0 < box.Y1;
      });
      // A box above the frame is refused too, and further shifts only go higher, so such a number
      // ends up left out.
      if (clashes || box.Y0 < Top) continue;
      placed.push_back(box);
      svg += "<text x=\"" + Number(lx) + "\" y=\"" + Number(ly) + "\" font-size=\"10\" fill=\"" + ColoursOf(named[i].Series).Owned +
             "\">" + text + "</text>\n";
      break;
    }
  }

  // The legend, under the plot and its time axis, where it can cover no data: a money and an
  // owned line per run, then one mark per kind of purchase that the picture shows, in rows
  // of LegendColumns.
  const double legendTop = Height;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Fills row by row, with columns 300 apart. The fifth entry, i = 4, is in column 1 of row 1,
    // at x 342 and y 540 + 14 + 18 = 572.
    const double lx = 30 + 12 + static_cast<double>(i % LegendColumns) * ((Width - 60) / LegendColumns);
    const double ly = legendTop + 14 + 18.0 * static_cast<double>(i / LegendColumns);
    svg += "<g transform=\"translate(" + Number(lx) + " " + Number(ly) + ")\">" + entries[i] + "</g>\n";
  }

  if (!named.empty()) {
    const double columnWidth = (Width - 2 * 30) / TableColumns;
    svg += "<text x=\"30\" y=\"" + Number(tableTop + 4) + "\" font-weight=\"bold\">purchases</text>\n";
    for (std::size_t i = 0; i < named.size(); ++i) {
      const int row = static_cast<int>(i) / TableColumns;
      const int column = static_cast<int>(i) % TableColumns;
      const ProgressPurchase& purchase = *named[i].Purchase;
      // The unit follows the size of the time: 90 s stays 90.0 s, 600 s becomes 10.0 min and 7200
      // s becomes 2.0 h.
      const std::string when = purchase.TimeSeconds < 120  ? Number(purchase.TimeSeconds) + " s"
                               : purchase.TimeSeconds < 7200 ? Number(purchase.TimeSeconds / 60) + " min"
                                                             : Number(purchase.TimeSeconds / 3600) + " h";
      // The number is the index in named plus one, as beside the marks, which is what ties a line
      // to its mark.
      svg += "<text x=\"" + Number(30 + column * columnWidth) + "\" y=\"" + Number(tableTop + 24 + row * TableLine) +
             "\" font-size=\"12\" fill=\"" + ColoursOf(named[i].Series).Owned + "\">" + std::to_string(i + 1) + ". " +
             Escape(purchase.Label) + ", " + when + "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace app
