// A manual row tells what a tap does, and automation bought from the row ends the need to
// tap, also after a restart.

#include "game/scene/ProduceHint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/NoBreak.h"
#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using testing::ScreenHarness;
using testing::SmallWorldContent;

// One store file and one clock value outlive the screen, so a test can call StartRun, Leave and
// StartRun again to play a restart. Members are destroyed in reverse order: the screen goes first,
// while its content, its store's folder and the log capture still exist.
class ProduceHintTest : public ::testing::Test {
 protected:
  // Each run is a new engine and game on the same store file, as a new process would be.
  void StartRun() {
    auto opened = engine::SqlitePreferenceStore::Open(folder.Path() / "preferences.db");
    ASSERT_TRUE(opened.Store) << opened.Error;
    // Starts at the UTC second at which the last run ended, so no time passes between two runs and
    // wood made after a restart comes from cycles, not from an absence.
    screen = std::make_unique<ScreenHarness>(content.Path(), testing::PastTheTutorial(std::move(opened.Store)),
                                             utc);
    ASSERT_FALSE(screen->TheGame().StartupFailed()) << screen->TheGame().StartupError();
    screen->Frames(1);
  }
  void Leave() {
    screen->Engine().SendPause(true);
    // Read before the reset below, because the clock belongs to the harness that the reset
    // destroys. The reset also lets go of the store before the next run opens the same file.
    utc = screen->Game().Clock().UtcSecondsNow();
    screen.reset();
  }
  // Looked up on each call, since a reference kept from one run would dangle after Leave.
  ProduceHint& Hint() { return *screen->UI().AllGenerators.at("wood")->GetComponent<ProduceHint>(); }
  bool WaitingShown() { return Hint().WaitingCaption->GetSceneObject().ActiveSelf(); }
  double Wood() { return screen->TheEconomy().Get("wood"); }

  engine::LogCapture capture;
  SmallWorldContent content{testing::ScreenWorld(), testing::ScreenWorldIcons};
  testing::TemporaryFolder folder;
  double utc = testing::GameHarness::StartUtc;
  std::unique_ptr<ScreenHarness> screen;
};

TEST(ProduceHintText, NamesTheCycleTimeThePlayerWaitsFor) {
  struct Case {
    float Seconds;
    const char* Expected;
  };
  // An underscore stands for the space that holds a number to its unit; NoBreak puts it in.
  constexpr Case cases[] = {
      {1, "Tap for 1 cycle (1_s)"},
      {2.5f, "Tap for 1 cycle (2.5_s)"},
      {0.333f, "Tap for 1 cycle (0.333_s)"},
      {720, "Tap for 1 cycle (12_min)"},  // long cycles read as a span of time
  };
  for (const Case& c : cases) EXPECT_EQ(ProduceHint::WaitingText(c.Seconds), testing::NoBreak(c.Expected)) << c.Seconds;
}

TEST_F(ProduceHintTest, AManualRowSaysATapMakesOneCycle) {
  StartRun();
  EXPECT_EQ(Hint().Caption->Text, game::TextOf(ProduceHint::ManualTextId));
  ASSERT_TRUE(WaitingShown());
  EXPECT_EQ(Hint().WaitingCaption->Text, testing::NoBreak("Tap for 1 cycle (1_s)"));

  ASSERT_TRUE(screen->Press("Row_wood/Card/ProduceButton"));
  screen->Frames(1);
  EXPECT_FALSE(WaitingShown()) << "the running cycle fills the bar";
  // 5 x 0.25 s is 1.25 s: enough to finish the 1 s cycle, too short for a second one.
  screen->Frames(5, 0.25);
  EXPECT_EQ(Wood(), 1) << "one tap, one cycle";
  EXPECT_TRUE(WaitingShown()) << "and the row waits for the next tap";
  // Another 2 s, in which a row that ran by itself would have made more wood.
  screen->Frames(8, 0.25);
  EXPECT_EQ(Wood(), 1) << "nothing runs without a tap";
}

TEST_F(ProduceHintTest, AutomationBoughtFromTheRowEndsTappingAndSurvivesARestart) {
  StartRun();
  ASSERT_TRUE(screen->Press("Row_wood/Card/Manager/ManagerButton"));
  screen->Frames(1);
  EXPECT_EQ(Hint().Caption->Text, game::TextOf(ProduceHint::AutomaticTextId));
  EXPECT_FALSE(WaitingShown());
  // 3 s hold about three cycles of 1 s; asking for two leaves room for where a cycle starts and
  // ends.
  screen->Frames(12, 0.25);
  EXPECT_GE(Wood(), 2) << "cycles run without a tap";
  Leave();

  StartRun();
  Generator& wood = screen->GeneratorById("wood");
  EXPECT_TRUE(wood.Managed);
  EXPECT_EQ(Hint().Caption->Text, game::TextOf(ProduceHint::AutomaticTextId));
  EXPECT_FALSE(screen->UI().AllGenerators.at("wood")->ManagerButtonRoot->ActiveSelf()) << "nothing left to buy";
  // Wood from the first run may have been loaded, so only the gain from here on counts.
  const double before = Wood();
  screen->Frames(12, 0.25);
  EXPECT_GE(Wood(), before + 2) << "still running by itself after the restart";
  // The capture spans both runs, so an error logged while leaving or loading fails the test too.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
