/*
 * Checks a dialog's opening and closing on a small widget scene, with time moved on by hand
 * through Play. Show and Hide switch the open state and the canvas group's input flags at once,
 * while the alpha follows only as time passes, so the tests look at the two separately. They also
 * cover a hide that interrupts a show, pointer hits, a missing canvas group and the announcement
 * shared by all modals.
 */
#include "game/ui/Modal.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../engine/ui/UiTestScene.h"
#include "engine/base/Log.h"
#include "game/ui/EmptyImage.h"

using game::Modal;

namespace {

// The widget scene is a base class, so its canvas exists before these members are made from it.
// They are references to objects the scene owns, and each needs the one before it.
struct ModalFixture : ::testing::Test, engine::testing::WidgetScene {
  engine::SceneObject& panel = MakeRect(canvas, "Dialog", {800, 600}).GetSceneObject();
  engine::CanvasGroup& group = panel.AddComponent<engine::CanvasGroup>();
  Modal& modal = panel.AddComponent<Modal>();

  ModalFixture() {
    // A closed dialog as the scene sets it up: invisible and letting presses through.
    group.Alpha = 0;
    group.Interactable = false;
    group.BlocksRaycasts = false;
    modal.CanvasGroup = group;
  }
};

}  // namespace

TEST_F(ModalFixture, ShowTakesInputAtOnceAndFadesIn) {
  modal.Show();
  EXPECT_TRUE(modal.IsOpen());
  EXPECT_TRUE(group.Interactable);
  EXPECT_TRUE(group.BlocksRaycasts);
  EXPECT_EQ(group.Alpha, 0) << "the alpha changes over time only";
  Play(0.125);
  EXPECT_GT(group.Alpha, 0);
  EXPECT_LT(group.Alpha, 1);
  // Now 0.25 s in all: the fade is still under way at half that time and complete here.
  Play(0.125);
  EXPECT_EQ(group.Alpha, 1);
}

TEST_F(ModalFixture, HideWithinATenthOfASecondOfShowFadesOutFromWhereTheShowGot) {
  modal.Show();
  Play(0.0625);
  // The hide has to start from this value; a jump to 1 first would break the comparison after the
  // next step.
  const float reached = group.Alpha;
  ASSERT_GT(reached, 0);
  modal.Hide();
  EXPECT_FALSE(modal.IsOpen());
  EXPECT_FALSE(group.BlocksRaycasts);
  EXPECT_FALSE(group.Interactable);
  Play(0.0625);
  EXPECT_GT(group.Alpha, 0);
  EXPECT_LT(group.Alpha, reached) << "the show's fade no longer runs";
  // 0.0625 + 0.125 is 0.1875 s since the hide, just past its end.
  Play(0.125);
  EXPECT_EQ(group.Alpha, 0) << "the hide takes 0.15 s";
  // Waits well beyond the time the show would have needed, in case its fade should raise the alpha
  // again.
  Play(0.5);
  EXPECT_EQ(group.Alpha, 0);
}

TEST_F(ModalFixture, OpenModalBlocksPressesBeneathItAndClosedOneLetsThemThrough) {
  // An invisible full-screen area that catches the pointer while the modal is open.
  panel.GetComponent<engine::RectTransform>()->StretchToParent();
  panel.AddComponent<game::EmptyImage>();
  engine::EventSystem& events = *engine::UiSystem::Of(engine).CurrentEventSystem();
  // The panel was just stretched, and the raycast needs its new rectangle.
  Layout();
  modal.Show();
  // No time has passed, so the alpha is still 0: an open dialog catches the pointer before it can
  // be seen.
  EXPECT_EQ(events.Raycast({270, 480}).Object.Get(), &panel);
  modal.Hide();
  EXPECT_FALSE(events.Raycast({270, 480}));
}

TEST_F(ModalFixture, WithoutACanvasGroupItStillOpensAndSaysWhyItCannotFade) {
  engine::LogCapture capture;
  modal.CanvasGroup = nullptr;
  modal.Show();
  EXPECT_TRUE(modal.IsOpen());
  // Compares the whole list, so the message must come exactly once and alone.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"Modal on Dialog has no canvas group; it cannot fade"});
}

TEST_F(ModalFixture, EveryOpeningIsAnnouncedOnceAndAShowOfAnOpenDialogIsNoOpening) {
  std::vector<Modal*> opened;
  // The signal belongs to the class and not to this modal. The connection is declared after the
  // vector and so is destroyed before it, while the callback writes into that vector.
  engine::Connection listening = Modal::AnyOpened().Connect([&](Modal& which) { opened.push_back(&which); });
  modal.Show();
  modal.Show();
  EXPECT_EQ(opened, std::vector<Modal*>{&modal}) << "already open: the second show opens nothing";
  modal.Hide();
  // A second hide changes nothing, so the show after it counts as one opening.
  modal.Hide();
  modal.Show();
  EXPECT_EQ(opened.size(), 2u) << "closed and opened again is a second opening";
}
