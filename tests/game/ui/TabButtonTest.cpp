/*
 * Drives a tab button's alert marker through SetAlert and checks when it shows, when it wiggles
 * and where it rests. An alert counts only while the button's tab is not the current one, which
 * the button asks through a callback. Turning an alert on starts a looping sequence of a wait and
 * a wiggle; turning it off only hides the marker, and the next start replaces the old sequence.
 * Tests therefore watch both the marker's visibility and the sequence's identity.
 */
#include "game/ui/TabButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../engine/ui/UiTestScene.h"
#include "engine/tween/TweenManager.h"

using game::TabButton;

namespace {

// The scene is a base class, so the canvas exists before the members are made, and they are made
// in order: root first, then the marker as its child, then the component on root.
struct TabButtonFixture : ::testing::Test, engine::testing::WidgetScene {
  engine::RectTransform& root = MakeRect(canvas, "TabButton", {200, 120});
  engine::RectTransform& marker = MakeRect(root.GetSceneObject(), "Alert", {40, 40}, {80, 50});
  TabButton& tab = root.GetSceneObject().AddComponent<TabButton>();
  bool current = false;
  engine::Vector3 rest;

  TabButtonFixture() {
    tab.Root = root;
    tab.AlertIcon = marker.GetSceneObject();
    tab.AlertIconRect = marker;
    // Reads the flag at each call, so a test switches tabs by setting current, without telling the
    // button.
    tab.IsCurrentTab = [this] { return current; };
    marker.GetSceneObject().SetActive(false);
    // Taken before any wiggle has moved the marker; the later position checks compare against it.
    rest = marker.GetSceneObject().LocalPosition();
  }

  bool MarkerShown() const { return marker.GetSceneObject().ActiveSelf(); }
  bool MarkerAtRest() const { return marker.GetSceneObject().LocalPosition() == rest; }
};

}  // namespace

TEST_F(TabButtonFixture, AlertShowsTheMarkerAndWigglesItAfterEveryWait) {
  tab.SetAlert(true);
  EXPECT_TRUE(tab.IsAlerting());
  EXPECT_TRUE(MarkerShown());
  ASSERT_TRUE(tab.AlertWiggleSequence.IsActive());
  EXPECT_FLOAT_EQ(tab.AlertWiggleSequence.Duration(), 4.0f) << "3.5 s still, then a 0.5 s wiggle";
  // Each pass plays 3.5 + 0.125 + 0.375 = 4 s, one full loop. The second pass shows that the
  // sequence repeats and does not drift.
  for (int loop = 0; loop < 2; ++loop) {
    SCOPED_TRACE("loop " + std::to_string(loop));
    Play(3.5);
    EXPECT_TRUE(MarkerAtRest());
    Play(0.125);
    EXPECT_GT(marker.GetSceneObject().LocalPosition().Y, rest.Y) << "swings up first";
    EXPECT_EQ(marker.GetSceneObject().LocalPosition().X, rest.X);
    Play(0.375);
    EXPECT_TRUE(MarkerAtRest());
  }
}

TEST_F(TabButtonFixture, ShownTabNeverAlertsAndOthersFollowTheirAlert) {
  struct Step {
    bool Current;
    bool Alert;
    bool Alerting;
    bool NewWiggle;
    const char* Why;
  };
  // The rows run in order on one button, so each starts from the state the row before left.
  // Reordering them changes what they test.
  const Step steps[] = {
      {true, true, false, false, "the shown tab's button does not alert"},
      {false, true, true, true, "after a switch away the button alerts"},
      {false, true, true, false, "asked every frame, it starts the wiggle once"},
      {true, true, false, false, "switched to: the marker hides and no wiggle starts"},
      {false, false, false, false, "no candidate: stays quiet"},
      {false, true, true, true, "on again: a fresh wiggle"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Why);
    current = step.Current;
    // A copy of the handle from before the call: if it differs afterwards, a new sequence was
    // started.
    const engine::Sequence before = tab.AlertWiggleSequence;
    tab.SetAlert(step.Alert);
    EXPECT_EQ(tab.IsAlerting(), step.Alerting);
    EXPECT_EQ(MarkerShown(), step.Alerting);
    EXPECT_EQ(!(tab.AlertWiggleSequence == before), step.NewWiggle);
    if (step.NewWiggle) {
      EXPECT_FALSE(before.IsActive()) << "the old wiggle is gone";
    }
    Play(0.25);
  }
}

// The running sequence is harmless to the next alert, which begins a fresh one.
TEST_F(TabButtonFixture, TurningOffHidesTheMarkerWhileItsWiggleRunsOn) {
  tab.SetAlert(true);
  tab.SetAlert(false);
  EXPECT_FALSE(MarkerShown());
  EXPECT_TRUE(tab.AlertWiggleSequence.IsActive());
}

TEST_F(TabButtonFixture, RestartMidWiggleWaitsAfreshFromTheMarkersRestingPlace) {
  tab.SetAlert(true);
  // 3.5 s of waiting plus 0.125 s puts the marker in mid-swing.
  Play(3.625);
  ASSERT_FALSE(MarkerAtRest());
  tab.SetAlert(false);
  tab.SetAlert(true);
  EXPECT_TRUE(MarkerAtRest()) << "a wiggle cut short would leave the marker off its place";
  Play(3.5);
  EXPECT_TRUE(MarkerAtRest()) << "a fresh 3.5 s wait";
  Play(0.125);
  EXPECT_FALSE(MarkerAtRest());
  // The restart must end the old sequence; two at once would both move the marker.
  EXPECT_EQ(engine::TweenManager::Current().SequenceCount(), 1);
}

TEST_F(TabButtonFixture, DestroyedMarkerEndsTheWiggle) {
  tab.SetAlert(true);
  engine::Destroy(marker.GetSceneObject());
  // Longer than the 4 s loop, so the wiggle comes due after its target is gone.
  Play(4.5);
  EXPECT_FALSE(tab.AlertWiggleSequence.IsActive());
}
