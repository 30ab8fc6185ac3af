#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::CanvasFixture;

namespace {

// A 800 x 1000 scroll view at the centre of the canvas with ten rows of 200 (plus spacing
// 10): 2090 units of content, so it scrolls 1090 units. On the 540 x 960 screen a pixel is
// two layout units; the viewport's top edge is at pixel 480 + 250 = 730.
struct ScrollFixture : CanvasFixture {
  Image& under = UiFactory::CreateImage(canvas.GetSceneObject(), "under", Color::White(), {1080, 1920});
  ScrollView& scroll = UiFactory::CreateScrollView(canvas.GetSceneObject(), "Scroll", {800, 1000});
  std::vector<Button*> rows;

  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      rows.push_back(&UiFactory::CreateButton(scroll.Content->GetSceneObject(), "row" + std::to_string(i),
                                              Color::White(), "", {0, 200}));
    }
    Frame();
  }
  float Offset() { return scroll.Content->AnchoredPosition().Y; }
  void Wheel(float steps) {
    ui.engine.GetInput().QueuePointer({PointerEventKind::Wheel, {270, 480}, steps});
    Frame();
  }
};

}  // namespace

TEST_F(ScrollFixture, ContentGrowsWithItsRowsAndStartsAtTheTop) {
  EXPECT_FLOAT_EQ(scroll.Content->Size().Y, 10 * 200 + 9 * 10);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollFixture, RowsOutsideTheViewportCannotBeHit) {
  ui.Layout();
  // Row 4 spans 840..1040 below the content's top and the viewport ends at 1000: the part
  // above the viewport's bottom edge can be hit.
  EXPECT_EQ(events.Raycast({270, 730 - 990 / 2.0f}).Object->Name, "row4");
  // Below that edge the same row is clipped away.
  EXPECT_EQ(events.Raycast({270, 730 - 1020 / 2.0f}).Object->Name, "under");
  // Row 5 (1050..1250) is entirely below the viewport: the point lies outside the clip.
  EXPECT_EQ(events.Raycast({270, 730 - 1100 / 2.0f}).Object->Name, "under");
}

TEST_F(ScrollFixture, TheWheelScrollsByStepsWithinTheEnds) {
  scroll.WheelStep = 100;
  Wheel(-2);  // towards the user: further down the list
  EXPECT_FLOAT_EQ(Offset(), 200);
  Wheel(3);
  EXPECT_FLOAT_EQ(Offset(), 0);  // held at the top
  Wheel(-50);
  EXPECT_FLOAT_EQ(Offset(), 1090);  // held at the bottom
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
  // The wheel over something else scrolls nothing.
  ui.engine.GetInput().QueuePointer({PointerEventKind::Wheel, {10, 10}, 5});
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 1090);
}

TEST_F(ScrollFixture, ADragOnARowScrollsGlidesOnAndPressesNothing) {
  int presses = 0;
  for (Button* row : rows) row->OnClick.AddListener([&] { ++presses; });
  Input& input = ui.engine.GetInput();
  input.QueuePointer({PointerEventKind::Down, {270, 600}});
  Frame();
  for (int i = 1; i <= 5; ++i) {
    input.QueuePointer({PointerEventKind::Move, {270, 600.0f + 20 * i}});
    Frame();
  }
  // 100 pixels up: the content follows the finger, 200 layout units.
  EXPECT_FLOAT_EQ(Offset(), 200);
  input.QueuePointer({PointerEventKind::Up, {270, 700}});
  Frame();
  float released = Offset();
  Frame();
  Frame();
  EXPECT_GT(Offset(), released);  // the glide goes on after the release
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_FLOAT_EQ(scroll.Velocity().Y, 0);
  EXPECT_LE(Offset(), 1090);
  EXPECT_EQ(presses, 0);
}

// A finger that rests before it lifts means "stop here"; one that lifts while it moves, or
// after a pause too short to be meant, sends the list on.
TEST_F(ScrollFixture, ARestBeforeTheReleaseStopsTheGlide) {
  struct Case {
    int RestFrames;  // frames of 1/60 s with the finger still, before it lifts
    bool Glides;
    const char* Why;
  };
  const Case cases[] = {
      {0, true, "lifted while moving"},
      {3, true, "a pause of 50 ms is part of the flick"},
      {18, false, "a rest of 300 ms stops the list where it is"},
  };
  Input& input = ui.engine.GetInput();
  for (const Case& c : cases) {
    scroll.SetVerticalNormalizedPosition(1);
    scroll.StopMovement();
    Frame();
    input.QueuePointer({PointerEventKind::Down, {270, 600}});
    Frame();
    for (int i = 1; i <= 5; ++i) {
      input.QueuePointer({PointerEventKind::Move, {270, 600.0f + 15 * i}});
      Frame();
    }
    for (int i = 0; i < c.RestFrames; ++i) Frame();
    const float atRest = Offset();
    input.QueuePointer({PointerEventKind::Up, {270, 675}});
    Frame();
    for (int i = 0; i < 120; ++i) Frame();
    if (c.Glides) {
      EXPECT_GT(Offset(), atRest + 50) << c.Why;
    } else {
      EXPECT_NEAR(Offset(), atRest, 2) << c.Why;
      EXPECT_FLOAT_EQ(scroll.Velocity().Y, 0) << c.Why;
    }
  }
}

TEST_F(ScrollFixture, ShrinkingContentIsBroughtBackWithinBounds) {
  scroll.SetVerticalNormalizedPosition(0);
  ui.Layout();
  EXPECT_FLOAT_EQ(Offset(), 1090);
  for (int i = 3; i < 10; ++i) Destroy(rows[i]->GetSceneObject());
  Frame();
  Frame();
  // Three rows fit: the content sits at the top again.
  EXPECT_FLOAT_EQ(Offset(), 0);
}
