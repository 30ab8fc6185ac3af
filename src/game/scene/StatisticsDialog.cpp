/*
 * Lays out the inside of the statistics dialog as two stacked cards, a list of figures above and a
 * graph of money and crafters below. The entry point works out both cards' sizes from the panel's
 * size, and the builders then place every part by plain arithmetic on the band constants. Most
 * texts that change are created empty. Their labels are handed over through the StatisticsPanel
 * and its ProgressGraph, so building sets up the places and the values are written later.
 */
#include "game/scene/StatisticsDialog.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/ui/ProgressGraph.h"
#include "game/ui/StatisticsPanel.h"

namespace game {

namespace {

using engine::Vector2;

// The two series: warm gold for money, a clear blue for the crafters; the text of each scale
// in a deeper shade of its series, so a reader matches scale and series at a glance.
constexpr engine::Color MoneyArea = style::Hex(0xF2C46B);
constexpr engine::Color MoneyInk = style::Hex(0xA8641A);
constexpr engine::Color CraftersLine = style::Hex(0x2F78C4);
constexpr engine::Color CraftersInk = style::Hex(0x245E9C);
constexpr engine::Color Grid = style::Hex(0xD9C2A0);

// Kept free on both sides of the cards and below the graph's card.
constexpr float Inset = 40;
constexpr float TitleBand = 180;
constexpr float FigureRow = 88;
constexpr float CardPadding = 16;
constexpr float CardGap = 28;
// The graph's margins inside its card: the legend above, the scales beside, the times below.
constexpr float LegendBand = 100;
constexpr float MoneyScaleWidth = 150;
constexpr float CraftersScaleWidth = 80;
constexpr float TimeBand = 70;
constexpr float ScaleLabelHeight = 64;

// The shadow is a box of the same size set 8 lower, made before the card so that it lies behind
// it. The returned card is the parent for the content, whose offsets start from the card's own
// edges.
engine::RectTransform& Card(engine::SceneObject& parent, const char* name, float top, Vector2 size) {
  kit::Paint(kit::Box(parent, std::string(name) + "Shadow", kit::Top, {0, top + 8}, size), style::CardShadow, 32);
  engine::RectTransform& card = kit::Box(parent, name, kit::Top, {0, top}, size);
  kit::Paint(card, style::Card, 32).RaycastTarget = false;
  return card;
}

// Makes one row per entry of CaptionIds and appends its value label in the same order, so
// ValueLabels[i] belongs to CaptionIds[i] as long as the list was empty before. Caption and value
// each take half the row and cannot overlap.
void BuildFigures(engine::SceneObject& card, float width, StatisticsPanel& panel) {
  const float rowWidth = width - 2 * 36;
  for (std::size_t i = 0; i < StatisticsPanel::CaptionIds.size(); ++i) {
    const float top = CardPadding + static_cast<float>(i) * FigureRow;
    engine::SceneObject& row =
        kit::Box(card, std::string("Figure_") + std::to_string(i), kit::Top, {0, top}, {rowWidth, FigureRow}).GetSceneObject();
    // The rule sits on a row's top edge, so the first row has none and lines appear only between
    // rows.
    if (i > 0) kit::Paint(kit::Box(row, "Rule", kit::Top, {0, 0}, {rowWidth, 2}), style::PaperDeep).RaycastTarget = false;
    kit::Caption(kit::Box(row, "Caption", kit::Left, {0, 0}, {rowWidth * 0.5f, FigureRow - 12}), StatisticsPanel::CaptionIds[i],
              {style::BodyFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Left, 26, true});
    engine::Label& value =
        kit::Text(kit::Box(row, "Value", kit::Right, {0, 0}, {rowWidth * 0.5f, FigureRow - 12}), "",
                  {style::BodyFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Right, 26, true});
    value.SpriteScale = 1.0f;
    panel.ValueLabels.push_back(&value);
  }
}

// The text starts empty; callers either keep the label's address in the graph or write a fixed
// text at once.
engine::Label& ScaleLabel(engine::SceneObject& parent, const char* name, kit::Pin pin, Vector2 offset, float width,
                          engine::Color ink, engine::HorizontalAlignment align) {
  return kit::Text(kit::Box(parent, name, pin, offset, {width, ScaleLabelHeight}, {pin.X, 0.5f}), "",
                   {style::SmallFont, ink, engine::FontWeight::Bold, align, 20, true});
}

void LegendEntry(engine::SceneObject& legend, const char* name, float x, engine::Color swatch, Vector2 swatchSize,
                 const char* captionId, engine::Color ink) {
  engine::SceneObject& entry = kit::Box(legend, name, kit::Left, {x, 0}, {400, 60}).GetSceneObject();
  kit::Paint(kit::Box(entry, "Swatch", kit::Left, {0, 0}, swatchSize), swatch, 4).RaycastTarget = false;
  kit::Caption(kit::Box(entry, "Caption", kit::Left, {64, 0}, {330, 56}), captionId,
            {style::SmallFont, ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 20, true});
}

// The size must be the card's own, since the plot is what remains of it after the margins. A card
// 900 wide leaves a plot of 900 - 150 - 80 - 48 = 622.
void BuildGraph(engine::SceneObject& card, Vector2 size, StatisticsPanel& panel) {
  engine::SceneObject& legend = kit::Box(card, "Legend", kit::TopLeft, {36, 24}, {size.X - 72, 64}).GetSceneObject();
  // The swatches differ in shape as well as colour: a block for money, a thin bar for the
  // crafters.
  LegendEntry(legend, "MoneyKey", 0, MoneyArea, {44, 40}, "statistics.money_balance", MoneyInk);
  LegendEntry(legend, "CraftersKey", (size.X - 72) / 2, CraftersLine, {44, 10}, "statistics.crafters_owned", CraftersInk);

  const float plotWidth = size.X - MoneyScaleWidth - CraftersScaleWidth - 2 * 24;
  const float plotHeight = size.Y - LegendBand - TimeBand - 24;
  engine::RectTransform& plot =
      kit::Box(card, "Graph", kit::TopLeft, {24 + MoneyScaleWidth, LegendBand + 12}, {plotWidth, plotHeight});
  auto& graph = plot.GetSceneObject().AddComponent<ProgressGraph>();
  graph.MoneyColour = MoneyArea;
  graph.CraftersColour = CraftersLine;
  graph.GridColour = Grid;
  graph.LineThickness = 8;
  graph.GridThickness = 2;
  panel.Graph = &graph;

  // The scales, centred on the grid's lines: money on the left, crafters on the right.
  engine::SceneObject& graphObject = plot.GetSceneObject();
  // Negative offsets put the labels outside the plot: a box 150 wide starting at -158 ends 8 short
  // of the plot's left edge.
  const float moneyX = -MoneyScaleWidth - 8;
  // Named for the side of the plot, not the alignment: labels on the left align right, and the
  // reverse, so both scales' digits end up next to the graph.
  const auto left = engine::HorizontalAlignment::Right;
  const auto right = engine::HorizontalAlignment::Left;
  graph.MoneyTopLabel = &ScaleLabel(graphObject, "MoneyTop", kit::TopLeft, {moneyX, -ScaleLabelHeight / 2}, MoneyScaleWidth, MoneyInk, left);
  graph.MoneyMiddleLabel =
      &ScaleLabel(graphObject, "MoneyMiddle", kit::Left, {moneyX, 0}, MoneyScaleWidth, MoneyInk, left);
  // Zero stays the same whatever the data, so its text is set here and the graph keeps no pointer
  // to it.
  ScaleLabel(graphObject, "MoneyZero", kit::BottomLeft, {moneyX, -ScaleLabelHeight / 2}, MoneyScaleWidth, MoneyInk, left).Text = "0";
  const float craftersX = -CraftersScaleWidth - 12;
  graph.CraftersTopLabel =
      &ScaleLabel(graphObject, "CraftersTop", kit::TopRight, {craftersX, -ScaleLabelHeight / 2}, CraftersScaleWidth, CraftersInk, right);
  graph.CraftersMiddleLabel =
      &ScaleLabel(graphObject, "CraftersMiddle", kit::Right, {craftersX, 0}, CraftersScaleWidth, CraftersInk, right);
  ScaleLabel(graphObject, "CraftersZero", kit::BottomRight, {craftersX, -ScaleLabelHeight / 2}, CraftersScaleWidth, CraftersInk, right).Text =
      "0";

  // The times, under the base line.
  const kit::TextStyle time{style::SmallFont, style::InkSoft, engine::FontWeight::Regular,
                            engine::HorizontalAlignment::Left, 20, true};
  kit::TextStyle middle = time;
  middle.Align = engine::HorizontalAlignment::Center;
  kit::TextStyle now = time;
  now.Align = engine::HorizontalAlignment::Right;
  // The start and the middle each keep to their own third of the graph's width, so that at a
  // larger text neither runs into the other.
  const float timeWidth = plotWidth / 3 - 8;
  // With a plot 600 wide each box is 192: the start covers 0 to 192 and the centred middle 204 to
  // 396.
  graph.StartLabel = &kit::Text(kit::Box(graphObject, "Start", kit::BottomLeft, {0, -TimeBand}, {timeWidth, TimeBand - 10}), "", time);
  graph.MiddleLabel =
      &kit::Text(kit::Box(graphObject, "Middle", kit::Bottom, {0, -TimeBand}, {timeWidth, TimeBand - 10}), "", middle);
  kit::Caption(kit::Box(graphObject, "Now", kit::BottomRight, {0, -TimeBand}, {200, TimeBand - 10}), "statistics.now", now);

  engine::Label& hint = kit::Caption(kit::Fill(graphObject, "EmptyHint", 40, 0, 40, 0),
                                  "statistics.graph_empty",
                                  {style::BodyFont, style::InkSoft, engine::FontWeight::Regular,
                                   engine::HorizontalAlignment::Center, 26});
  graph.EmptyHint = &hint;
}

}  // namespace

// The graph's card gets the height the figures leave, so each further caption takes 88 from it.
// With five captions the figures are 32 + 440 = 472 high and the graph starts at 180 + 472 + 28 =
// 680; a panel 1600 high then leaves it 880.
void BuildStatisticsContent(StatisticsPanel& statistics, engine::SceneObject& panel, Vector2 size) {
  const float width = size.X - 2 * Inset;
  const float figuresHeight = 2 * CardPadding + static_cast<float>(StatisticsPanel::CaptionIds.size()) * FigureRow;
  engine::RectTransform& figures = Card(panel, "Figures", TitleBand, {width, figuresHeight});
  BuildFigures(figures.GetSceneObject(), width, statistics);
  const float graphTop = TitleBand + figuresHeight + CardGap;
  const Vector2 graphSize{width, size.Y - graphTop - Inset};
  BuildGraph(Card(panel, "Progress", graphTop, graphSize).GetSceneObject(), graphSize, statistics);
}

}  // namespace game
