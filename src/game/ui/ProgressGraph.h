// ProgressGraph: the statistics panel's picture of the last day of play. The money balance
// is a filled area, the crafters owned a thick stepped line over it, each against its own
// scale (money on the left, crafters on the right), with the time along the bottom, the
// newest minute at the right edge. The span grows with the history, from the last ten
// minutes to the last 24 hours, so a new player's first minutes fill the graph instead of
// a sliver.
//
// It is drawn with plain rectangles (one per column and per step of the line) pinned by
// their anchors to fractions of the graph's rectangle, so it is sharp at any window size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "game/progression/ProgressHistory.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class ProgressGraph : public engine::Component {
 public:
  // What the graph shows for a history, worked out without drawing.
  struct Plot {
    int SpanMinutes = 0;
    // One per column, oldest first: the newest sample that falls into it, or none.
    std::vector<std::optional<ProgressHistory::Sample>> Columns;
    // The values at the top of each scale; the bottom is 0.
    double MoneyTop = 0;
    int CraftersTop = 0;
  };
  static Plot PlotOf(const ProgressHistory& history);
  // "24 h ago", "30 min ago".
  static std::string AgoText(int minutes);

  // Set in the scene.
  engine::Color MoneyColour = engine::Color::White();
  engine::Color CraftersColour = engine::Color::Black();
  engine::Color GridColour = engine::Color::Black();
  // The crafters' line and the grid, in layout units.
  float LineThickness = 8;
  float GridThickness = 2;
  engine::Ref<engine::Label> MoneyTopLabel;
  engine::Ref<engine::Label> MoneyMiddleLabel;
  engine::Ref<engine::Label> CraftersTopLabel;
  engine::Ref<engine::Label> CraftersMiddleLabel;
  engine::Ref<engine::Label> StartLabel;
  engine::Ref<engine::Label> MiddleLabel;
  // Shown instead of the graph while the history is empty.
  engine::Ref<engine::Label> EmptyHint;

  void Show(const ProgressHistory& history);
  const Plot& Shown() const { return shown; }

 private:
  using Pieces = std::vector<engine::Ref<engine::RectTransform>>;
  // Makes every rectangle the widest plot needs, once, in drawing order: the grid behind the
  // money's area, the crafters' line on top.
  void MakePieces();
  void MakeRow(Pieces& pieces, std::size_t count, const char* name, engine::Color colour);
  // Shows the piece pinned between two points of the graph (0..1 on each axis), grown by
  // the given size; hides it when it is null.
  static void Place(engine::RectTransform* piece, engine::Vector2 from, engine::Vector2 to, engine::Vector2 grow);

  Plot shown;
  Pieces grid;
  Pieces areas;
  Pieces risers;
  Pieces steps;
};

}  // namespace game
