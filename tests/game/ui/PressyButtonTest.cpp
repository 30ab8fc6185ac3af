/*
 * Checks that a button sinks when pressed and returns to its place on release. The table test
 * calls the pointer handlers directly to go through the settings and the states of the button, and
 * the last test sends a real pointer through the input queue, the layout and the event system. All
 * of them compare the size and position of the rectangle with its values at rest.
 */
#include "game/ui/PressyButton.h"

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using game::PressyButton;

namespace {

const engine::Vector2 RestSize{300, 120};
const engine::Vector2 RestPosition{40, -200};

// The members build on each other in this order. The button sits inside the holder, so that a
// canvas group can be put above it and not on it.
struct PressyButtonFixture : ::testing::Test, engine::testing::WidgetScene {
  engine::RectTransform& holder = MakeRect(canvas, "Holder", {600, 600});
  engine::RectTransform& rect = MakeRect(holder.GetSceneObject(), "Buy", RestSize, RestPosition);
  engine::SceneObject& object = rect.GetSceneObject();
  engine::Image& image = object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();

  // Made inside a build scope, as a template would, so its settings are in place when it wakes.
  PressyButton& MakePressy(bool pressWhileDisabled, bool shrink, float pressiness = 10) {
    scene.BeginBuild();
    auto& pressy = object.AddComponent<PressyButton>();
    pressy.PressWhileDisabled = pressWhileDisabled;
    pressy.ShrinkOnPress = shrink;
    pressy.Pressiness = pressiness;
    scene.EndBuild();
    return pressy;
  }
};

}  // namespace

TEST_F(PressyButtonFixture, PressSinksOrStaysAndReleaseAlwaysRestores) {
  struct Case {
    bool Interactable;
    bool Enabled;
    bool GroupInteractable;
    bool PressWhileDisabled;
    bool Shrink;
    float Pressiness;
    engine::Vector2 PressedSize;
    engine::Vector2 PressedPosition;
    const char* Why;
  };
  // A press takes the pressiness off the height and moves the centre down by half of it, which
  // keeps the bottom edge in place: 120 - 10 = 110 and -200 - 5 = -205. With 30 it is 90 and -215.
  const engine::Vector2 sunkSize{300, 110};
  const engine::Vector2 sunkPosition{40, -205};
  const Case cases[] = {
      {true, true, true, false, true, 10, sunkSize, sunkPosition, "defaults: 10 lower, centre down by 5"},
      {true, true, true, false, false, 10, RestSize, sunkPosition, "without shrink only the position drops"},
      {true, true, true, false, true, 30, {300, 90}, {40, -215}, "a deeper press"},
      {false, true, true, false, true, 10, RestSize, RestPosition, "not interactable: no sink"},
      {true, false, true, false, true, 10, RestSize, RestPosition, "button component disabled: no sink"},
      {true, true, false, false, true, 10, RestSize, RestPosition, "a canvas group above takes interaction away"},
      {false, true, true, true, true, 10, sunkSize, sunkPosition, "press while disabled sinks anyway"},
      {true, false, true, true, false, 10, RestSize, sunkPosition, "press while disabled, no shrink"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    button.Interactable = c.Interactable;
    button.SetEnabled(c.Enabled);
    auto& group = holder.GetSceneObject().AddComponent<engine::CanvasGroup>();
    group.Interactable = c.GroupInteractable;
    PressyButton& pressy = MakePressy(c.PressWhileDisabled, c.Shrink, c.Pressiness);

    pressy.OnPointerDown({});
    EXPECT_EQ(rect.SizeDelta(), c.PressedSize);
    EXPECT_EQ(rect.AnchoredPosition(), c.PressedPosition);
    pressy.OnPointerUp({});
    EXPECT_EQ(rect.SizeDelta(), RestSize);
    EXPECT_EQ(rect.AnchoredPosition(), RestPosition);

    // Both components go before the next round adds its own, or two of them would move the same
    // rectangle.
    engine::Destroy(pressy);
    engine::Destroy(group);
    engine.RunFrame(0.0625);
  }
}

TEST_F(PressyButtonFixture, ReleaseRestoresTheRestValuesEvenAfterTheyWereMoved) {
  PressyButton& pressy = MakePressy(false, true);
  pressy.OnPointerDown({});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({10, 10});
  // The release writes back the values remembered from rest. Merely undoing the press would add 10
  // and 5 to the moved values and end at a height of 20 and a position of 5.
  pressy.OnPointerUp({});
  EXPECT_EQ(rect.SizeDelta(), RestSize);
  EXPECT_EQ(rect.AnchoredPosition(), RestPosition);
}

TEST_F(PressyButtonFixture, OverrideMovesTheGivenRectangleInstead) {
  engine::RectTransform& face = MakeRect(object, "Face", {280, 100}, {0, 8});
  scene.BeginBuild();
  auto& pressy = object.AddComponent<PressyButton>();
  // Set before the build scope ends, so the component wakes with the face as its rectangle. The
  // face then goes from 100 to 90 in height and from 8 to 3 in position, while the button around
  // it keeps its size.
  pressy.SetTransformOverride(face);
  scene.EndBuild();
  pressy.OnPointerDown({});
  EXPECT_EQ(face.SizeDelta(), (engine::Vector2{280, 90}));
  EXPECT_EQ(face.AnchoredPosition(), (engine::Vector2{0, 3}));
  EXPECT_EQ(rect.SizeDelta(), RestSize);
  pressy.OnPointerUp({});
  EXPECT_EQ(face.AnchoredPosition(), (engine::Vector2{0, 8}));
}

TEST_F(PressyButtonFixture, RealPointerSinksTheButtonWhileHeld) {
  MakePressy(false, true);
  Layout();
  // Screen pixels of the button's centre: the canvas maps 1080 x 1920 onto 540 x 960.
  const engine::Vector3 centre = rect.WorldPointAt({0.5f, 0.5f});
  const engine::Rect world = canvas.GetComponent<engine::RectTransform>()->WorldRect();
  // Takes the centre as a share of the canvas and scales it to the screen, so two canvas units
  // make one pixel. This needs the layout pass above, as the world rectangles come from it.
  const engine::Vector2 pixel{(centre.X - world.X) / world.Width * 540, (centre.Y - world.Y) / world.Height * 960};
  engine.GetInput().QueuePointer({engine::PointerEventKind::Down, pixel});
  engine.RunFrame(0.0625);
  EXPECT_EQ(rect.SizeDelta(), (engine::Vector2{300, 110}));
  engine.GetInput().QueuePointer({engine::PointerEventKind::Up, pixel});
  engine.RunFrame(0.0625);
  EXPECT_EQ(rect.SizeDelta(), RestSize);
  EXPECT_EQ(rect.AnchoredPosition(), RestPosition);
}
