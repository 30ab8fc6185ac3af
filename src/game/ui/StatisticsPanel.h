// StatisticsPanel: the dialog behind the header's chart button. It shows the player's
// figures (time played, money earned, purchases, best rate, prestiges) and the graph of the
// last day of play. It reads PlayStatistics when it opens, every second while it is open
// (the time played runs on) and whenever a new sample is taken.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
}

namespace game {

class Modal;
class PlayStatistics;
class ProgressGraph;

class StatisticsPanel : public engine::Component {
 public:
  // The figures in the order they are shown, as text ids; the scene writes a caption beside each value.
  static constexpr std::array<const char*, 5> CaptionIds = {"statistics.time_played", "statistics.money_earned",
                                                            "statistics.purchases", "statistics.best_rate",
                                                            "statistics.prestiges"};
  // The values beside them, in the player's notation.
  static std::vector<std::string> Values(const PlayStatistics& statistics);

  // Set in the scene: one value label per caption, in their order.
  std::vector<engine::Ref<engine::Label>> ValueLabels;
  engine::Ref<ProgressGraph> Graph;
  engine::Ref<game::Modal> Modal;
  // Handed in where the scene connects the panel to the game.
  engine::Ref<PlayStatistics> Statistics;

  void Show();
  // Writes the figures and draws the graph again.
  void Refresh();
  bool IsOpen() const;

  void LateUpdate() override;

 private:
  double sinceRefresh = 0;
};

}  // namespace game
