#include "game/ui/ProgressGraph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/ui/CurrencyText.h"

namespace game {

namespace {

struct Span {
  int Minutes;
  int Columns;
};
// The spans on offer, each with a whole number of minutes per column and a whole number of
// minutes at its middle; the shortest one that holds the history is shown, so a few
// minutes of play fill most of the width and a day fits too.
constexpr std::array<Span, 9> Spans{
    {{10, 10}, {20, 20}, {30, 30}, {60, 60}, {120, 60}, {180, 60}, {360, 72}, {720, 72}, {1440, 96}}};
constexpr int MostColumns = 96;

// The smallest of 1, 2 and 5 times a power of ten that is at least the value.
double NiceCeiling(double value) {
  if (!(value > 1)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 5.0, 10.0}) {
    const double top = step * power;
    if (top >= value) return std::isfinite(top) ? top : value;
  }
  return value;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* live = label.Get()) live->Text = text;
}

}  // namespace

ProgressGraph::Plot ProgressGraph::PlotOf(const ProgressHistory& history) {
  Plot plot;
  const int samples = static_cast<int>(history.Size());
  const Span span = *std::find_if(Spans.begin(), Spans.end() - 1, [samples](Span s) { return samples <= s.Minutes; });
  plot.SpanMinutes = span.Minutes;
  plot.Columns.resize(static_cast<std::size_t>(span.Columns));
  const int minutesPerColumn = span.Minutes / span.Columns;
  double mostMoney = 0;
  int mostCrafters = 0;
  // From the oldest sample to the newest, so each column keeps the newest of its minutes.
  for (int index = 0; index < samples; ++index) {
    const int age = samples - 1 - index;
    const int column = span.Columns - 1 - age / minutesPerColumn;
    if (column < 0) continue;
    const ProgressHistory::Sample& sample = history.At(static_cast<std::size_t>(index));
    plot.Columns[static_cast<std::size_t>(column)] = sample;
    mostMoney = std::max(mostMoney, sample.Money);
    mostCrafters = std::max(mostCrafters, sample.Crafters);
  }
  plot.MoneyTop = std::max(NiceCeiling(mostMoney), 10.0);
  // An even top, so the middle line is a whole number of crafters too.
  plot.CraftersTop = std::max(2, mostCrafters + mostCrafters % 2);
  return plot;
}

std::string ProgressGraph::AgoText(int minutes) {
  if (minutes >= 60 && minutes % 60 == 0) return std::to_string(minutes / 60) + " h ago";
  return std::to_string(minutes) + " min ago";
}

void ProgressGraph::MakeRow(Pieces& pieces, std::size_t count, const char* name, engine::Color colour) {
  engine::SceneObject& graph = GetSceneObject();
  for (std::size_t i = 0; i < count; ++i) {
    engine::SceneObject& object = graph.GetScene().CreateObject(name, &graph);
    auto& rect = object.AddComponent<engine::RectTransform>();
    auto& image = object.AddComponent<engine::Image>();
    image.Color = colour;
    image.RaycastTarget = false;
    object.SetActive(false);
    pieces.push_back(&rect);
  }
}

void ProgressGraph::MakePieces() {
  if (!grid.empty()) return;
  MakeRow(grid, 3, "Grid", GridColour);
  MakeRow(areas, MostColumns, "Money", MoneyColour);
  MakeRow(risers, MostColumns, "CraftersRise", CraftersColour);
  MakeRow(steps, MostColumns, "Crafters", CraftersColour);
}

void ProgressGraph::Place(engine::RectTransform* piece, engine::Vector2 from, engine::Vector2 to, engine::Vector2 grow) {
  if (!piece) return;
  piece->SetAnchors(from, to);
  piece->SetPivot({0.5f, 0.5f});
  piece->SetSizeDelta(grow);
  piece->SetAnchoredPosition({0, 0});
  piece->GetSceneObject().SetActive(true);
}

void ProgressGraph::Show(const ProgressHistory& history) {
  MakePieces();
  shown = PlotOf(history);
  for (const Pieces* row : {&grid, &areas, &risers, &steps}) {
    for (const engine::Ref<engine::RectTransform>& piece : *row) {
      if (engine::RectTransform* live = piece.Get()) live->GetSceneObject().SetActive(false);
    }
  }
  if (engine::Label* hint = EmptyHint.Get()) hint->GetSceneObject().SetActive(history.Empty());

  // The grid: the base line, the middle and the top of both scales. An empty graph has
  // nothing to measure, so it keeps its base line and leaves the room to its hint.
  const std::size_t lines = history.Empty() ? 1 : grid.size();
  for (std::size_t i = 0; i < lines; ++i) {
    const float y = static_cast<float>(i) / static_cast<float>(grid.size() - 1);
    Place(grid[i].Get(), {0, y}, {1, y}, {0, i == 0 ? GridThickness * 2 : GridThickness});
  }
  const bool scaled = !history.Empty();
  SetText(MoneyTopLabel, scaled ? CurrencyText::FormatCurrency(shown.MoneyTop) : "");
  SetText(MoneyMiddleLabel, scaled ? CurrencyText::FormatCurrency(shown.MoneyTop / 2) : "");
  SetText(CraftersTopLabel, scaled ? std::to_string(shown.CraftersTop) : "");
  SetText(CraftersMiddleLabel, scaled ? std::to_string(shown.CraftersTop / 2) : "");
  SetText(StartLabel, AgoText(shown.SpanMinutes));
  SetText(MiddleLabel, AgoText(shown.SpanMinutes / 2));

  const auto columns = static_cast<float>(shown.Columns.size());
  // The line's height in the column before, or below 0 where it has none.
  float previousHeight = -1;
  for (std::size_t i = 0; i < shown.Columns.size(); ++i) {
    const std::optional<ProgressHistory::Sample>& sample = shown.Columns[i];
    if (!sample) {
      previousHeight = -1;
      continue;
    }
    const float left = static_cast<float>(i) / columns;
    const float right = static_cast<float>(i + 1) / columns;
    const auto money = static_cast<float>(std::clamp(sample->Money / shown.MoneyTop, 0.0, 1.0));
    if (money > 0) Place(areas[i].Get(), {left, 0}, {right, money}, {0, 0});
    const float height = static_cast<float>(sample->Crafters) / static_cast<float>(shown.CraftersTop);
    // The step is as long as its column plus the line's width, so steps join without gaps.
    Place(steps[i].Get(), {left, height}, {right, height}, {LineThickness, LineThickness});
    if (previousHeight >= 0 && previousHeight != height) {
      Place(risers[i].Get(), {left, std::min(previousHeight, height)}, {left, std::max(previousHeight, height)},
            {LineThickness, LineThickness});
    }
    previousHeight = height;
  }
}

}  // namespace game
