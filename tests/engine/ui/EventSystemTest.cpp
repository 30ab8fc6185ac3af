#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::CanvasFixture;

namespace {

// The fixture's screen is 540 x 960 for the 1080 x 1920 layout: one pixel is two layout
// units, and the canvas centre is at pixel (270, 480).
Vector2 ScreenOf(Vector2 layout) { return {270 + layout.X / 2, 480 + layout.Y / 2}; }

struct EventFixture : CanvasFixture {
  SceneObject& root = canvas.GetSceneObject();

  std::string HitName(Vector2 layout) {
    ui.Layout();
    RaycastHit hit = events.Raycast(ScreenOf(layout));
    return hit ? hit.Object->Name : "nothing";
  }
  void Pointer(PointerEventKind kind, Vector2 layout) { ui.engine.GetInput().QueuePointer({kind, ScreenOf(layout)}); }
};

// Records the pointer events it gets, for the handler interfaces.
class PointerLog : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  explicit PointerLog(std::vector<std::string>& journal) : journal(journal) {}
  void OnPointerDown(const PointerEventData& event) override {
    journal.push_back("down " + std::to_string(static_cast<int>(event.Position.X)));
  }
  void OnPointerUp(const PointerEventData& event) override {
    journal.push_back(std::string("up") + (event.Dragging ? " dragging" : ""));
  }

 private:
  std::vector<std::string>& journal;
};

}  // namespace

TEST_F(EventFixture, TheTopmostTargetWins) {
  UiFactory::CreateImage(root, "back", Color::White(), {600, 600});
  Image& front = UiFactory::CreateImage(root, "front", Color::White(), {200, 200});
  UiFactory::CreateImage(front.GetSceneObject(), "child", Color::White(), {50, 50});
  Image& caption = UiFactory::CreateImage(front.GetSceneObject(), "caption", Color::White(), {200, 200});
  caption.RaycastTarget = false;
  // A canvas made later but sorted lower lies below everything of the first one.
  Canvas& below = UiFactory::CreateCanvas(ui.scene, "Below", -1);
  UiFactory::CreateImage(below.GetSceneObject(), "underlay", Color::White(), {1000, 1000});
  Canvas& above = UiFactory::CreateCanvas(ui.scene, "Above", 5);
  UiFactory::CreateImage(above.GetSceneObject(), "corner", Color::White(), {100, 100}).Rect()->SetAnchoredPosition(
      {400, 400});

  EXPECT_EQ(HitName({0, 0}), "child");        // children lie on their parents
  EXPECT_EQ(HitName({80, 80}), "front");      // a graphic that takes no hits lets them through
  EXPECT_EQ(HitName({250, 250}), "back");     // later siblings lie on earlier ones
  EXPECT_EQ(HitName({450, 0}), "underlay");   // the lower canvas shows where the upper has nothing
  EXPECT_EQ(HitName({400, 400}), "corner");   // the higher sort order is on top
  EXPECT_EQ(HitName({530, 950}), "nothing");  // outside everything (1080 x 1920 centred: edge at 540)

  canvas.SetEnabled(false);
  EXPECT_EQ(HitName({0, 0}), "underlay");
  front.GetSceneObject().SetActive(false);
  canvas.SetEnabled(true);
  EXPECT_EQ(HitName({0, 0}), "back");
}

TEST_F(EventFixture, CanvasGroupsDecideWhetherAModalBlocksWhatIsBeneath) {
  Button& below = UiFactory::CreateButton(root, "below", Color::White(), "");
  int presses = 0;
  below.OnClick.AddListener([&] { ++presses; });
  RectTransform& modal = UiFactory::CreateStretched(root, "modal");
  auto& group = modal.GetSceneObject().AddComponent<CanvasGroup>();
  UiFactory::CreateImage(modal.GetSceneObject(), "shade", Color::Black(), {1080, 1920});
  RectTransform& inner = UiFactory::CreateRect(modal.GetSceneObject(), "inner", {50, 50});
  auto& innerGroup = inner.GetSceneObject().AddComponent<CanvasGroup>();
  UiFactory::CreateImage(inner.GetSceneObject(), "innerImage", Color::White(), {50, 50});

  EXPECT_EQ(HitName({100, 0}), "shade");
  group.BlocksRaycasts = false;
  EXPECT_EQ(HitName({100, 0}), "below");
  // The group's setting reaches everything below it...
  EXPECT_EQ(HitName({0, 0}), "below");
  // ...except under a group that ignores the groups above.
  innerGroup.IgnoreParentGroups = true;
  EXPECT_EQ(HitName({0, 0}), "innerImage");

  // A tap through the open modal reaches the button beneath once the modal lets hits pass.
  innerGroup.IgnoreParentGroups = false;
  Pointer(PointerEventKind::Down, {100, 0});
  Pointer(PointerEventKind::Up, {100, 0});
  Frame();
  EXPECT_EQ(presses, 1);
  group.BlocksRaycasts = true;
  Pointer(PointerEventKind::Down, {100, 0});
  Pointer(PointerEventKind::Up, {100, 0});
  Frame();
  EXPECT_EQ(presses, 1);
}

TEST_F(EventFixture, APressThatMovesPastTheThresholdIsADragAndNoClick) {
  struct Case {
    const char* Why;
    float MovePixels;
    bool Clicks;
  };
  const Case cases[] = {
      {"staying put clicks", 0, true},
      {"a wobble under the threshold still clicks", 9, true},
      {"reaching the threshold makes it a drag", 10, false},
      {"moving far makes it a drag", 60, false},
  };
  Button& button = UiFactory::CreateButton(root, "button", Color::White(), "", {400, 400});
  int presses = 0;
  button.OnClick.AddListener([&] { ++presses; });
  std::vector<std::string> journal;
  button.GetSceneObject().AddComponent<PointerLog>(journal);
  events.PixelDragThreshold = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    presses = 0;
    journal.clear();
    Pointer(PointerEventKind::Down, {0, 0});
    Pointer(PointerEventKind::Move, {0, c.MovePixels * 2});
    Pointer(PointerEventKind::Up, {0, c.MovePixels * 2});
    Frame();
    EXPECT_EQ(presses, c.Clicks ? 1 : 0);
    // The pressed element always hears the pointer go up, once: at the release, or as
    // soon as the press became a drag.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "down 270");
    EXPECT_EQ(journal[1], c.Clicks ? "up" : "up dragging");
  }
}

TEST_F(EventFixture, AReleaseOutsideThePressedButtonIsNoClick) {
  Button& left = UiFactory::CreateButton(root, "left", Color::White(), "", {200, 200});
  left.Rect()->SetAnchoredPosition({-300, 0});
  Button& right = UiFactory::CreateButton(root, "right", Color::White(), "", {200, 200});
  right.Rect()->SetAnchoredPosition({300, 0});
  int presses = 0;
  left.OnClick.AddListener([&] { ++presses; });
  right.OnClick.AddListener([&] { ++presses; });
  events.PixelDragThreshold = 1000;
  Pointer(PointerEventKind::Down, {-300, 0});
  Pointer(PointerEventKind::Up, {300, 0});
  Frame();
  EXPECT_EQ(presses, 0);
}

TEST_F(EventFixture, AHandlerThatThrowsIsReportedAndTheFrameGoesOn) {
  Button& button = UiFactory::CreateButton(root, "button", Color::White(), "");
  button.OnClick.AddListener([] { throw std::runtime_error("lookup failed"); });
  int later = 0;
  button.OnClick.AddListener([&] { ++later; });
  LogCapture capture;
  Pointer(PointerEventKind::Down, {0, 0});
  Pointer(PointerEventKind::Up, {0, 0});
  Frame();
  EXPECT_TRUE(capture.Contains("lookup failed"));
  EXPECT_EQ(ui.scene.UncaughtErrorCount(), 1);
  EXPECT_EQ(ui.engine.GetTime().FrameCount, 1);
}
