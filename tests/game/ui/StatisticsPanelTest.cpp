// The statistics panel on the real screen: opened by its header button and by I, its figures
// in the player's notation, kept current while it is open, and closed like every dialog.
#include "game/ui/StatisticsPanel.h"

#include <gtest/gtest.h>

#include "../scene/ScreenHarness.h"
#include "NoBreak.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Label.h"
#include "game/progression/PlayStatistics.h"
#include "game/support/AmountNotation.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/Modal.h"
#include "game/ui/ProgressGraph.h"

namespace game {
namespace {

using testing::ScreenHarness;

std::unique_ptr<engine::MemoryPreferenceStore> StoreWithFigures(const char* notation) {
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  store->SetInt("FinishedTutorial", 1);
  store->SetString(PlayerSettings::NotationKey, notation);
  store->SetString(PlayStatistics::SecondsPlayedKey, "7500");
  store->SetString(PlayStatistics::MoneyEarnedKey, "1234567");
  store->SetString(PlayStatistics::PurchasesKey, "42");
  store->SetString(PlayStatistics::BestRateKey, "2500000");
  store->SetInt("PrestigeLevel", 3);
  return store;
}

std::vector<std::string> Shown(const StatisticsPanel& panel) {
  std::vector<std::string> texts;
  for (const engine::Ref<engine::Label>& label : panel.ValueLabels) texts.push_back(label ? label->Text : "(gone)");
  return texts;
}

class StatisticsPanelTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(StatisticsPanelTest, ShowsTheFiguresInThePlayersNotation) {
  struct Case {
    const char* Notation;
    std::vector<std::string> Values;
  };
  const Case cases[] = {
      {"letters", {testing::NoBreak("2_h 05_min"), "<sprite name=vimble> 1.23M", "42", "<sprite name=vimble> 2.50M/s", "3"}},
      {"scientific", {testing::NoBreak("2_h 05_min"), "<sprite name=vimble> 1.23e6", "42", "<sprite name=vimble> 2.50e6/s", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Notation);
    ScreenHarness screen(engine::build::ContentDirectory, StoreWithFigures(c.Notation));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    StatisticsPanel& panel = *screen.TheGame().UI->GetScene().FindComponents<StatisticsPanel>().front();
    ASSERT_EQ(panel.ValueLabels.size(), StatisticsPanel::CaptionIds.size());
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/StatisticsButton"));
    EXPECT_TRUE(panel.IsOpen());
    // The best rate reads 2.5M only while the game's own rate is lower, which a fresh start's is.
    EXPECT_EQ(Shown(panel), c.Values);
    ASSERT_TRUE(screen.Press("StatisticsDialog/Panel/CloseButton"));
    EXPECT_FALSE(panel.IsOpen());
  }
}

TEST_F(StatisticsPanelTest, StaysCurrentWhileOpenAndOpensWithI) {
  ScreenHarness screen(engine::build::ContentDirectory, StoreWithFigures("letters"));
  StatisticsPanel& panel = *screen.TheGame().UI->GetScene().FindComponents<StatisticsPanel>().front();
  screen.Frames(1);
  screen.Engine().GetInput().QueueKeyDown(engine::Key::I);
  screen.Frames(1);
  ASSERT_TRUE(panel.IsOpen()) << "I opens the statistics";
  EXPECT_TRUE(panel.Graph->Shown().Columns.back() == std::nullopt) << "no minute played yet";

  // A minute later the time played has moved on and the graph has its first sample.
  screen.Frames(61, 1.0);
  EXPECT_EQ(Shown(panel)[0], testing::NoBreak("2_h 06_min"));
  EXPECT_TRUE(panel.Graph->Shown().Columns.back().has_value());

  screen.Engine().GetInput().QueueKeyDown(engine::Key::Escape);
  screen.Frames(1);
  EXPECT_FALSE(panel.IsOpen()) << "Escape closes it like any dialog";
}

}  // namespace
}  // namespace game
