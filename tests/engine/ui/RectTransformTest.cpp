/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into
 * rectangles, and what becomes of those values when an element or its parent changes. Parents
 * without a canvas are used where plain numbers matter, so one layout unit is one world unit
 * unless a scale is set. A layout pass usually comes between a change and its check; the tests
 * that read a position without one do so to show that the value is already current.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Template.h"

using namespace engine;
using engine::testing::RectNear;
using engine::testing::UiScene;

namespace {

// The first five vectors are the inputs in the order the test applies them.
struct PlacementCase {
  const char* Why;
  Vector2 AnchorMin;
  Vector2 AnchorMax;
  Vector2 Pivot;
  Vector2 SizeDelta;
  Vector2 Anchored;
  Rect Expected;  // in the parent's space; the parent is 400 x 200 centred on the origin
};

// The size is the parent's size times the anchor span, plus the size delta. The pivot sits at the
// same fraction of the anchor area, moved by the anchored position. For the strip across the top:
// width 400 * 1 + 0, height 200 * 0 + 30, pivot height 100 - 5 = 95, so the lower edge is at 95 -
// 30 = 65.
constexpr PlacementCase kPlacements[] = {
    {"pointed at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}},
    {"pointed at the lower-left corner, pivot there too", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
     {-190, -80, 100, 50}},
    {"pointed at the upper-right corner, offsets go inwards", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
     {90, 30, 100, 50}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
    {"stretched with a negative size delta insets all edges", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
     {-190, -80, 380, 160}},
    {"stretched across the top, hanging from the pivot", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5},
     {-200, 65, 400, 30}},
    {"stretched with a corner pivot moves by the anchored position", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {5, 5},
     {-195, -95, 400, 200}},
};

}  // namespace

TEST(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.Why);
    UiScene ui;
    SceneObject& parent = ui.scene.CreateObject("parent");
    parent.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    RectTransform& child = ui.MakeRect(parent, "child", {0, 0});
    child.SetAnchors(c.AnchorMin, c.AnchorMax);
    child.SetPivot(c.Pivot);
    child.SetSizeDelta(c.SizeDelta);
    child.SetAnchoredPosition(c.Anchored);
    ui.Layout();
    EXPECT_TRUE(RectNear(child.WorldRect(), c.Expected));
    // Layout derives the place from the anchored position and must not alter it, or elements would
    // shift from pass to pass.
    EXPECT_FLOAT_EQ(child.AnchoredPosition().X, c.Anchored.X);
    EXPECT_FLOAT_EQ(child.AnchoredPosition().Y, c.Anchored.Y);
  }
}

TEST(RectTransformTest, NestedRectanglesFollowTheScaleAndPlaceOfTheirParents) {
  UiScene ui;
  SceneObject& outer = ui.scene.CreateObject("outer");
  outer.AddComponent<RectTransform>().SetSizeDelta({400, 200});
  outer.SetLocalPosition({100, 50, 0});
  outer.SetLocalScale({2, 2, 1});
  RectTransform& middle = ui.MakeRect(outer, "middle", {-40, -40});
  // Spanning the whole parent, the size delta of -40 works as an inset: 400 - 40 by 200 - 40.
  middle.SetAnchors({0, 0}, {1, 1});
  RectTransform& inner = ui.MakeRect(middle.GetSceneObject(), "inner", {30, 10});
  inner.SetAnchors({0, 1}, {0, 1});
  inner.SetPivot({0, 1});
  ui.Layout();

  // The middle one is 360 x 160 inside the outer one, which doubles everything.
  EXPECT_TRUE(RectNear(middle.WorldRect(), {100 - 360, 50 - 160, 720, 320}));
  // The inner one hangs from the middle one's upper-left corner.
  EXPECT_TRUE(RectNear(inner.WorldRect(), {100 - 360, 50 + 160 - 20, 60, 20}));
  // The local rectangle is measured from the pivot and ignores the parents' scale. With the pivot
  // at the top left, it extends downwards from 0 to -10.
  EXPECT_TRUE(RectNear(inner.LocalRect(), {0, -10, 30, 10}));
}

TEST(RectTransformTest, MovingTheObjectMovesTheElementAndLayoutKeepsItsAnchoredPosition) {
  UiScene ui;
  SceneObject& parent = ui.scene.CreateObject("parent");
  auto& parentRect = parent.AddComponent<RectTransform>();
  parentRect.SetSizeDelta({400, 200});
  RectTransform& child = ui.MakeRect(parent, "child", {50, 50});
  child.SetAnchors({1, 0.5f}, {1, 0.5f});
  ui.Layout();
  EXPECT_FLOAT_EQ(child.WorldPosition().X, 200);

  // A tween of the world position moves the element, as the slide-in of a row does.
  child.GetSceneObject().SetPosition({-10, 0, 0});
  // Read without a layout pass: the new offset is -10 minus the anchor's 200. If the move were not
  // taken into the anchored position, the next layout would put the element back at the edge.
  EXPECT_FLOAT_EQ(child.AnchoredPosition().X, -210);

  // The parent grows; the element keeps its offset from its anchor, so it moves with the edge.
  parentRect.SetSizeDelta({600, 200});
  ui.Layout();
  EXPECT_FLOAT_EQ(child.AnchoredPosition().X, -210);
  // The right edge is now at 300. Keeping the world position instead would have left the element
  // at -10.
  EXPECT_FLOAT_EQ(child.WorldPosition().X, 300 - 210);
}

TEST(RectTransformTest, ReparentingKeepsTheWorldPlacement) {
  UiScene ui;
  SceneObject& left = ui.scene.CreateObject("left");
  left.AddComponent<RectTransform>().SetSizeDelta({100, 100});
  left.SetLocalPosition({-300, 0, 0});
  SceneObject& right = ui.scene.CreateObject("right");
  right.AddComponent<RectTransform>().SetSizeDelta({100, 100});
  right.SetLocalPosition({300, 0, 0});
  RectTransform& child = ui.MakeRect(left, "child", {20, 20});
  // The anchor is the left parent's lower-left corner, at (-350, -50), and the right parent's is
  // at (250, -50). Keeping the anchored position across the move would therefore carry the child
  // 600 units to the right.
  child.SetAnchors({0, 0}, {0, 0});
  ui.Layout();
  Vector3 before = child.WorldPosition();

  child.GetSceneObject().SetParent(&right);
  ui.Layout();
  EXPECT_FLOAT_EQ(child.WorldPosition().X, before.X);
  EXPECT_FLOAT_EQ(child.WorldPosition().Y, before.Y);
}

TEST(RectTransformTest, ANewElementKnowsItsWorldPositionBeforeAnyFrame) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas();
  // The canvas needs its size before the template is instantiated, since there is no later pass to
  // supply it.
  ui.Layout();
  // A template sets its anchors while it is being built, before it knows its parent's size.
  Template corner("Corner", [](SceneObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({100, 100});
    rect.SetAnchoredPosition({-20, -20});
  });
  SceneObject& made = ui.scene.Instantiate(corner, &canvas);
  auto* rect = made.GetComponent<RectTransform>();
  // 540 x 960 shows the 1080 x 1920 layout; the screen is 5.625 by 10 world units.
  float worldPerUnit = 10.0f / 1920;
  // 540 and 960 are here half the layout's width and height, the distance from the centre to the
  // corner: 520 * 10 / 1920 = 2.708.
  EXPECT_NEAR(rect->WorldPosition().X, (540 - 20) * worldPerUnit, 1e-4);
  EXPECT_NEAR(rect->WorldPosition().Y, (960 - 20) * worldPerUnit, 1e-4);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().X, -20);
}

TEST(RectTransformTest, InsetFromAnEdgeKeepsThePivotInMind) {
  UiScene ui;
  SceneObject& parent = ui.scene.CreateObject("parent");
  parent.AddComponent<RectTransform>().SetSizeDelta({400, 200});
  RectTransform& child = ui.MakeRect(parent, "child", {10, 10});
  child.SetPivot({0.25f, 0.75f});
  // Each call sets one axis and must leave the other alone. The top edge lands at 100 - 30 = 70
  // and the bottom at 20, so the pivot goes to 20 + 0.75 * 50 = 57.5; placing it as if it were
  // central would shift the rectangle.
  child.SetInsetAndSizeFromParentEdge(RectEdge::Top, 30, 50);
  child.SetInsetAndSizeFromParentEdge(RectEdge::Right, 20, 80);
  ui.Layout();
  EXPECT_TRUE(RectNear(child.WorldRect(), {200 - 20 - 80, 100 - 30 - 50, 80, 50}));
}
