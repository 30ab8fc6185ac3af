#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;
using engine::testing::RectNear;
using engine::testing::UiScene;

namespace {

struct LayoutFixture : ::testing::Test {
  UiScene ui;
  SceneObject& container = ui.scene.CreateObject("container");
  RectTransform& containerRect = container.AddComponent<RectTransform>();

  void SetUp() override {
    // 400 x 600 with its upper-left corner at the origin, so child rectangles read easily.
    containerRect.SetSizeDelta({400, 600});
    containerRect.SetPivot({0, 1});
  }
  RectTransform& Child(const char* name, Vector2 size) { return UiFactory::CreateRect(container, name, size); }
};

}  // namespace

// Two columns: the children fill each line left to right, a line as tall as its tallest,
// the columns share the width between the paddings, and the container fits the lines.
TEST_F(LayoutFixture, ColumnsLayTheChildrenOutAsAGrid) {
  auto& column = container.AddComponent<VerticalLayout>();
  column.Padding = {10, 20, 30, 0};
  column.Spacing = 10;
  column.Columns = 2;
  column.FitToContent = true;
  RectTransform& first = Child("first", {50, 100});
  RectTransform& second = Child("second", {50, 40});
  RectTransform& hidden = Child("hidden", {50, 1000});
  RectTransform& third = Child("third", {50, 60});
  hidden.GetSceneObject().SetActive(false);
  ui.Layout();
  // (400 - 10 - 20 - 10) / 2 = 180 a column.
  EXPECT_TRUE(RectNear(first.WorldRect(), {10, -130, 180, 100}));
  EXPECT_TRUE(RectNear(second.WorldRect(), {200, -70, 180, 40})) << "beside the first, at the line's top";
  EXPECT_TRUE(RectNear(third.WorldRect(), {10, -200, 180, 60})) << "the next line starts below the taller one";
  EXPECT_NEAR(containerRect.Size().Y, 30 + 100 + 10 + 60, 1e-3);

  column.Columns = 1;
  ui.Layout();
  EXPECT_TRUE(RectNear(second.WorldRect(), {10, -180, 370, 40})) << "one column is the plain list";

  // By width: as many columns of at least 120 as the 370 between the paddings hold, at most
  // three; a narrower container goes back to one column in the same layout.
  column.ColumnWidth = 120;
  column.MostColumns = 3;
  ui.Layout();
  EXPECT_EQ(column.ColumnsFor(370), 2) << "(370 + 10) / (120 + 10) = 2.9";
  EXPECT_TRUE(RectNear(second.WorldRect(), {200, -70, 180, 40}));
  EXPECT_EQ(column.ColumnsFor(1000), 3);
  containerRect.SetSizeDelta({150, 600});
  ui.Layout();
  EXPECT_TRUE(RectNear(second.WorldRect(), {10, -180, 120, 40}));
}

TEST_F(LayoutFixture, AColumnPlacesActiveChildrenInCreationOrder) {
  auto& column = container.AddComponent<VerticalLayout>();
  column.Padding = {10, 20, 30, 0};
  column.Spacing = 5;
  RectTransform& first = Child("first", {50, 100});
  RectTransform& hidden = Child("hidden", {50, 1000});
  RectTransform& second = Child("second", {50, 40});
  RectTransform& third = Child("third", {50, 60});
  hidden.GetSceneObject().SetActive(false);
  ui.Layout();

  // Stretched across between the side paddings; one after another below the top padding.
  EXPECT_TRUE(RectNear(first.WorldRect(), {10, -130, 370, 100}));
  EXPECT_TRUE(RectNear(second.WorldRect(), {10, -175, 370, 40}));
  EXPECT_TRUE(RectNear(third.WorldRect(), {10, -240, 370, 60}));

  // An inactive child takes no space; activated, it takes its place in sibling order.
  hidden.GetSceneObject().SetActive(true);
  hidden.SetSizeDelta({50, 10});
  ui.Layout();
  EXPECT_TRUE(RectNear(hidden.WorldRect(), {10, -145, 370, 10}));
  EXPECT_TRUE(RectNear(second.WorldRect(), {10, -190, 370, 40}));

  // Moving a child to the front puts it first.
  third.GetSceneObject().SetSiblingIndex(0);
  ui.Layout();
  EXPECT_TRUE(RectNear(third.WorldRect(), {10, -90, 370, 60}));
}

TEST_F(LayoutFixture, FittingGrowsTheContainerWithItsRows) {
  auto& column = container.AddComponent<VerticalLayout>();
  column.Spacing = 10;
  column.Padding.Top = 5;
  column.Padding.Bottom = 5;
  column.FitToContent = true;
  for (int i = 0; i < 3; ++i) Child("row", {0, 100});
  ui.Layout();
  EXPECT_FLOAT_EQ(containerRect.Size().Y, 5 + 3 * 100 + 2 * 10 + 5);
  Child("row", {0, 100});
  ui.Layout();
  EXPECT_FLOAT_EQ(containerRect.Size().Y, 5 + 4 * 100 + 3 * 10 + 5);
  // The top stays where it was, since the pivot is at the top.
  EXPECT_FLOAT_EQ(containerRect.WorldRect().YMax(), 0);
}

TEST_F(LayoutFixture, ARowCanShareItsWidth) {
  auto& row = container.AddComponent<HorizontalLayout>();
  row.Spacing = 20;
  row.Padding = {10, 10, 0, 0};
  row.ExpandChildrenAlong = true;
  RectTransform& a = Child("a", {50, 50});
  RectTransform& b = Child("b", {50, 50});
  ui.Layout();
  // (400 - 10 - 10 - 20) / 2 each, stretched over the full height.
  EXPECT_TRUE(RectNear(a.WorldRect(), {10, -600, 180, 600}));
  EXPECT_TRUE(RectNear(b.WorldRect(), {210, -600, 180, 600}));
}

TEST_F(LayoutFixture, ARowCanAlignChildrenThatKeepTheirSize) {
  auto& row = container.AddComponent<HorizontalLayout>();
  row.Spacing = 20;
  row.Padding = {10, 10, 0, 0};
  row.StretchChildrenAcross = false;
  row.ChildAlignment = LayoutAlignment::Center;
  row.CrossAlignment = LayoutAlignment::End;
  RectTransform& a = Child("a", {50, 50});
  RectTransform& b = Child("b", {50, 50});
  ui.Layout();
  // 50 + 20 + 50 = 120 wide, centred in the 380 between the paddings; at the bottom.
  EXPECT_TRUE(RectNear(a.WorldRect(), {10 + 130, -600, 50, 50}));
  EXPECT_TRUE(RectNear(b.WorldRect(), {10 + 130 + 70, -600, 50, 50}));
  // A second pass gives the same: a layout that runs every frame does not drift.
  ui.Layout();
  EXPECT_TRUE(RectNear(b.WorldRect(), {10 + 130 + 70, -600, 50, 50}));
}

TEST_F(LayoutFixture, LayoutElementsCanStepOutOrAskForASize) {
  auto& column = container.AddComponent<VerticalLayout>();
  RectTransform& floating = Child("floating", {30, 30});
  floating.GetSceneObject().AddComponent<LayoutElement>().IgnoreLayout = true;
  floating.SetAnchoredPosition({7, 7});
  RectTransform& tall = Child("tall", {0, 10});
  tall.GetSceneObject().AddComponent<LayoutElement>().PreferredHeight = 250;
  RectTransform& nested = Child("nested", {0, 0});
  auto& inner = nested.GetSceneObject().AddComponent<VerticalLayout>();
  inner.FitToContent = true;
  UiFactory::CreateRect(nested.GetSceneObject(), "leaf", {0, 70});
  UiFactory::CreateRect(nested.GetSceneObject(), "leaf", {0, 30});
  RectTransform& last = Child("last", {0, 10});
  ui.Layout();

  EXPECT_FLOAT_EQ(floating.AnchoredPosition().X, 7);
  EXPECT_TRUE(RectNear(tall.WorldRect(), {0, -250, 400, 250}));
  // A nested column that fits its content counts with its content's height.
  EXPECT_TRUE(RectNear(nested.WorldRect(), {0, -350, 400, 100}));
  EXPECT_TRUE(RectNear(last.WorldRect(), {0, -360, 400, 10}));
  (void)column;
}
