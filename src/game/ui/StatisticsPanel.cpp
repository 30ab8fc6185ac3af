/*
 * Turns the play statistics into display strings and copies them, with the history graph, into the
 * dialog. Showing the dialog refreshes it first, and while it is open the per-frame update
 * refreshes it about once a second.
 */
#include "game/ui/StatisticsPanel.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/PlayStatistics.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/DisplayNumber.h"
#include "game/ui/Modal.h"
#include "game/ui/ProgressGraph.h"

namespace game {

namespace {

// A rate as the money counter would say it: letters (or the player's notation) from a
// thousand on, so a large best rate reads "1.50M/s" and not seven digits.
std::string RateText(double perSecond) {
  if (perSecond < 1000) return DisplayNumber::RatePerSecond(perSecond);
  return CurrencyText::FormatCurrency(perSecond) + "/s";
}

}  // namespace

std::vector<std::string> StatisticsPanel::Values(const PlayStatistics& statistics) {
  // The order is a contract: Refresh pairs these strings with ValueLabels by index alone.
  return {
      DisplayNumber::Duration(statistics.SecondsPlayed()),
      CurrencyText::MakeCurrencyString(Economy::MoneyCurrency, statistics.MoneyEarned()),
      CurrencyText::FormatCurrency(static_cast<double>(statistics.Purchases())),
      "<sprite name=" + std::string(Economy::MoneyCurrency) + "> " + RateText(statistics.BestRate()),
      CurrencyText::FormatCurrency(statistics.Prestiges()),
  };
}

bool StatisticsPanel::IsOpen() const {
  const game::Modal* modal = Modal.Get();
  return modal && modal->IsOpen();
}

void StatisticsPanel::Show() {
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

void StatisticsPanel::Refresh() {
  // Reset before the null check, so a panel without statistics tries again after a second, not
  // every frame.
  sinceRefresh = 0;
  const PlayStatistics* statistics = Statistics.Get();
  if (!statistics) return;
  const std::vector<std::string> values = Values(*statistics);
  // Stops at the shorter list, so surplus values or labels are left alone.
  for (std::size_t i = 0; i < values.size() && i < ValueLabels.size(); ++i) {
    if (engine::Label* label = ValueLabels[i].Get()) label->Text = values[i];
  }
  if (ProgressGraph* graph = Graph.Get()) graph->Show(statistics->History());
}

void StatisticsPanel::LateUpdate() {
  if (!IsOpen()) return;
  sinceRefresh += static_cast<double>(engine::Engine::Current().GetTime().UnscaledDeltaTime);
  // Refresh drops the overshoot: with 0.4 s frames it runs at 1.2 s, and counting restarts from 0,
  // not 0.2.
  if (sinceRefresh >= 1) Refresh();
}

}  // namespace game
