// The tutorial's pointer: where ShowPointer puts it (a button's own rectangle or the target
// its receiver names), what HidePointer leaves behind, and that the pointer never takes
// the press meant for the button under it.

#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/scene/EffectsScene.h"
#include "game/tutorial/TutorialPointerReceiver.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Ref;
using engine::SceneObject;

// The fixture's screen is 540 x 960 for the 1080 x 1920 layout: one pixel is two layout
// units, and the canvas centre is at pixel (270, 480).
engine::Vector2 ScreenOf(engine::Vector2 layout) { return {270 + layout.X / 2, 480 + layout.Y / 2}; }

// Gives each test its own canvas with two buttons and a manager. Members are initialised in
// declaration order, which matters here: the canvas needs the scene, the buttons need the canvas,
// and the constructor body uses all of them.
class TutorialPointerTest : public ::testing::Test {
 protected:
  TutorialPointerTest() {
    // Assigned by hand before any test calls ShowPointer, because this fixture starts no game.
    tutorial.PointerTemplate = MakeTutorialPointerTemplate(ui.engine.GetResources());
    upgrade.SetAnchoredPosition({-200, 300});
    sell.SetAnchoredPosition({250, -400});
    // Runs after both buttons have moved, so the tests compare positions from a finished layout.
    ui.Layout();
  }

  engine::testing::UiScene ui;
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(ui.scene, "Canvas");
  RectTransform& upgrade = *engine::UiFactory::CreateButton(canvas.GetSceneObject(), "Upgrade", engine::Color::White(),
                                                             "Upgrade")
                                .GetComponent<RectTransform>();
  RectTransform& sell = *engine::UiFactory::CreateButton(canvas.GetSceneObject(), "Sell", engine::Color::White(), "Sell")
                             .GetComponent<RectTransform>();
  TutorialManager& tutorial = ui.scene.CreateObject("Tutorial").AddComponent<TutorialManager>();
};

TEST_F(TutorialPointerTest, APointerSitsOnTheButtonsPivot) {
  tutorial.ShowPointer(upgrade);
  ASSERT_EQ(tutorial.PointerMap.size(), 1u);
  const TutorialManager::PointerEntry& entry = tutorial.PointerMap[0];
  EXPECT_EQ(entry.Target, &upgrade);
  ASSERT_TRUE(entry.Pointer);
  // The fixture sets no PointerLayer, and the pointer becomes a child of the button itself.
  EXPECT_EQ(entry.Pointer->GetParent(), &upgrade.GetSceneObject());
  EXPECT_EQ(entry.Pointer->Position(), upgrade.WorldPosition());
  EXPECT_EQ(entry.Pointer->Name, "TutorialPointer");
}

TEST_F(TutorialPointerTest, AReceiverChoosesWhereOnTheButtonThePointerGoes) {
  struct Case {
    bool HasReceiver;
    bool SetsTarget;
    bool DestroysTarget;
    bool OnTarget;  // else on the button's own rectangle
    const char* Why;
  };
  // DestroysTarget is combined with SetsTarget, so that the last case leaves the receiver with a
  // target that once existed, unlike the third, where none was ever set.
  const Case cases[] = {
      {false, false, false, false, "no receiver: the button itself"},
      {true, true, false, true, "a receiver with its target set: that target"},
      {true, false, false, false, "a receiver without a target: the button's own rectangle"},
      {true, true, true, false, "a receiver whose target is gone: the button's own rectangle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // Each round adds a new button and leaves the earlier ones on the canvas, so the map gains
    // entries and the lookup below has to pick the right one.
    engine::Button& button = engine::UiFactory::CreateButton(canvas.GetSceneObject(), "Buy", engine::Color::White(), "");
    RectTransform& rect = *button.GetComponent<RectTransform>();
    rect.SetAnchoredPosition({100, 100});
    // The offset of (40, -30) keeps the corner apart from the button's own position, so the
    // position check can tell the two outcomes apart.
    RectTransform& corner = ui.MakeRect(button.GetSceneObject(), "Corner", {20, 20}, {40, -30});
    if (c.HasReceiver) {
      auto& receiver = button.GetSceneObject().AddComponent<TutorialPointerReceiver>();
      if (c.SetsTarget) receiver.SetPointerTarget(corner);
    }
    // Must come after SetPointerTarget and before ShowPointer, which then meets a receiver whose
    // target has gone.
    if (c.DestroysTarget) engine::Destroy(corner.GetSceneObject());
    ui.Layout();

    tutorial.ShowPointer(rect);
    const TutorialManager::PointerEntry* entry = tutorial.FindPointer(&rect);
    ASSERT_NE(entry, nullptr) << "stored under the rectangle passed in, whoever holds the pointer";
    ASSERT_TRUE(entry->Pointer);
    // The corner is touched only when OnTarget is true, which is never the case in the round that
    // destroyed it.
    SceneObject& expected = c.OnTarget ? corner.GetSceneObject() : button.GetSceneObject();
    EXPECT_EQ(entry->Pointer->GetParent(), &expected);
    EXPECT_EQ(entry->Pointer->Position(), expected.Position());
  }
}

TEST_F(TutorialPointerTest, HidingDestroysThePointerAndKeepsTheEntry) {
  tutorial.ShowPointer(upgrade);
  // A Ref turns false once its object is destroyed, so this copy can show the pointer's end
  // independently of the map entry.
  Ref<SceneObject> first = tutorial.PointerMap[0].Pointer;
  tutorial.HidePointer(upgrade);
  EXPECT_FALSE(first);
  ASSERT_EQ(tutorial.PointerMap.size(), 1u);
  EXPECT_EQ(tutorial.PointerMap[0].Target, &upgrade);
  EXPECT_FALSE(tutorial.PointerMap[0].Pointer);

  tutorial.ShowPointer(upgrade);
  ASSERT_EQ(tutorial.PointerMap.size(), 1u) << "showing again replaces the entry";
  EXPECT_TRUE(tutorial.PointerMap[0].Pointer);
}

TEST_F(TutorialPointerTest, ShowingTwiceLeavesNoPointerBehindThatNothingCanHide) {
  tutorial.ShowPointer(upgrade);
  Ref<SceneObject> first = tutorial.PointerMap[0].Pointer;
  tutorial.ShowPointer(upgrade);
  // The second call has to destroy the first pointer itself: the single map entry now refers to
  // the new one, and HidePointer could no longer reach the old one.
  EXPECT_FALSE(first);
  tutorial.HidePointer(upgrade);
  ui.engine.RunFrame(0.1);
  // Searching by name under the button would also find a pointer that the map has lost track of.
  EXPECT_EQ(upgrade.GetSceneObject().FindChild("TutorialPointer"), nullptr);
}

TEST_F(TutorialPointerTest, HidingARectangleNeverPointedAtIsAFailedLookup) {
  tutorial.ShowPointer(upgrade);
  // Capturing starts after ShowPointer, so the list holds only what HidePointer logs. The key in
  // the message is the name of the rectangle's object.
  engine::LogCapture capture;
  tutorial.HidePointer(sell);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"Error getting value from dictionary. Key: Sell"});
  EXPECT_TRUE(tutorial.PointerMap[0].Pointer) << "the other pointer stays";
}

TEST_F(TutorialPointerTest, ThePointerLetsPressesThroughToItsButton) {
  engine::EventSystem& events = engine::UiFactory::CreateEventSystem(ui.scene);
  tutorial.ShowPointer(upgrade);
  ui.engine.RunFrame(0.1);
  ui.Layout();
  // The hand hangs below the pivot: a point inside the button that the hand covers.
  engine::RaycastHit hit = events.Raycast(ScreenOf({-200 + 20, 300 - 40}));
  // The layout point (-180, 260) becomes pixel (270 - 90, 480 + 130) = (180, 610).
  ASSERT_TRUE(hit);
  EXPECT_NE(hit.Object->Name, "Hand");
  // The hit may be a child of the button, such as its label, so the button is looked up through
  // the parents.
  EXPECT_EQ(hit.Object->GetComponentInParent<engine::Button>(), upgrade.GetComponent<engine::Button>());
}

TEST_F(TutorialPointerTest, ThePointerTapsAndComesBackToTheTarget) {
  tutorial.ShowPointer(upgrade);
  SceneObject& hand = *tutorial.PointerMap[0].Pointer->FindChild("Hand");
  // Starts at the resting height, so only downward movement changes it.
  float lowest = 0;
  // One loop lasts 1.05 s; watch a little more than two.
  for (int frame = 0; frame < 140; ++frame) {
    // 140 frames of 1/60 s make about 2.33 s, against 2.1 s for two loops.
    ui.engine.RunFrame(1.0 / 60);
    lowest = std::min(lowest, hand.LocalPosition().Y);
    EXPECT_LE(hand.LocalPosition().Y, 1e-4f) << "never past the target";
  }
  EXPECT_LT(lowest, -20) << "it moves visibly";
}

TEST_F(TutorialPointerTest, HidingARectangleThatIsGoneTakesAwayWhatItLeftBehind) {
  // The pointer of a button whose receiver points elsewhere outlives the button.
  engine::Button& offer = engine::UiFactory::CreateButton(canvas.GetSceneObject(), "Offer", engine::Color::White(), "");
  // A child of the canvas and not of the offer, so destroying the offer does not take the pointer
  // along.
  RectTransform& elsewhere = ui.MakeRect(canvas.GetSceneObject(), "Elsewhere", {20, 20});
  offer.GetSceneObject().AddComponent<TutorialPointerReceiver>().SetPointerTarget(elsewhere);
  // Held as a Ref because the rectangle is destroyed before HidePointer receives it; a plain
  // reference would dangle by then.
  Ref<RectTransform> offerRect(offer.GetComponent<RectTransform>());
  tutorial.ShowPointer(offerRect);
  tutorial.ShowPointer(upgrade);
  // Looked up while the offer still exists, since the Ref no longer yields the rectangle
  // afterwards.
  Ref<SceneObject> left = tutorial.FindPointer(offerRect.Get())->Pointer;
  engine::Destroy(offer.GetSceneObject());

  engine::LogCapture capture;
  tutorial.HidePointer(offerRect);
  // Unlike a live rectangle that was never pointed at, a destroyed one is no failed lookup and
  // logs nothing.
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(left);
  EXPECT_TRUE(tutorial.FindPointer(&upgrade)->Pointer) << "pointers of live rectangles stay";
}

}  // namespace
}  // namespace game
