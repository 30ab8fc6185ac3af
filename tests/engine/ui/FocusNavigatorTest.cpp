/*
 * Runs a whole UI scene through queued keys, pad buttons, stick tilts and taps, and checks which
 * button has the focus, whether the ring shows and which clicks came out. Input takes effect when
 * a frame runs, so the helpers queue a press and its release, run one frame, and the test then
 * reads the focus back as a path. GoogleTest builds a new fixture for each test, so each starts
 * with the list unscrolled, the dialog closed, nothing focused and no click recorded.
 */
#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/PngRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::testing::CanvasFixture;

namespace {

// A screen like a game's: three buttons in a header line, a list of six rows that scrolls
// (each row a Left and a Right button; two rows and a bit fit in view), a footer button, and
// a dialog above it all that keeps the focus while open.
//
// Layout units are twice the 540 x 960 screen's pixels; the list's viewport spans y -300 to
// 300 around the screen's middle.
struct FocusFixture : CanvasFixture {
  // CanvasFixture has already built the event system when this runs. The navigator is looked up on
  // that same object and dereferenced at once, so it must be there from the start.
  FocusNavigator& focus = *events.GetSceneObject().GetComponent<FocusNavigator>();
  ScrollView& list = UiFactory::CreateScrollView(canvas.GetSceneObject(), "List", {800, 600});
  Canvas& dialog = UiFactory::CreateCanvas(ui.scene, "Dialog", 10);
  CanvasGroup& dialogGroup = dialog.GetSceneObject().AddComponent<CanvasGroup>();
  FocusScope& dialogScope = dialog.GetSceneObject().AddComponent<FocusScope>();
  std::vector<std::string> pressed;

  // The listener copies the name, since the parameter may be a temporary that is gone by the time
  // of a click. Each row uses the same two names, so the record of clicks cannot tell rows apart;
  // the focus path can.
  Button& Make(SceneObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    Button& button = UiFactory::CreateButton(parent, name, Color::White(), "", size);
    button.Rect()->SetAnchoredPosition(at);
    button.OnClick.AddListener([this, name] { pressed.push_back(name); });
    return button;
  }

  void SetUp() override {
    // The first entry spells out std::pair because the list's type is deduced from it; the bare
    // braces after it then convert to that type.
    for (const auto& [name, x] : {std::pair{"A", -300.0f}, {"B", 0.0f}, {"C", 300.0f}}) {
      Make(canvas.GetSceneObject(), name, {200, 100}, {x, 800});
    }
    for (int row = 0; row < 6; ++row) {
      // With rows 250 tall in a viewport of 600, row 2 starts 500 or more below the top and its
      // button ends past 600, so reaching it needs a scroll.
      RectTransform& line = UiFactory::CreateRect(list.Content->GetSceneObject(), "Row" + std::to_string(row), {0, 250});
      Make(line.GetSceneObject(), "Left", {300, 150}, {-200, 0});
      Make(line.GetSceneObject(), "Right", {300, 150}, {200, 0});
    }
    Make(canvas.GetSceneObject(), "Footer", {400, 100}, {0, -800});

    Button& backdrop = Make(dialog.GetSceneObject(), "Backdrop", {1080, 1920}, {0, 0});
    // The backdrop is a button as large as the screen; left focusable, it would become a stop of
    // Tab inside the dialog.
    backdrop.Focusable = false;
    Make(dialog.GetSceneObject(), "Ok", {300, 120}, {-200, 0});
    Button& cancel = Make(dialog.GetSceneObject(), "Cancel", {300, 120}, {200, 0});
    // Cancel is chosen although Ok is made first and lies further left, so a focus on Cancel shows
    // that this callback was asked. The capture refers to the button itself and stays valid after
    // SetUp returns.
    dialogScope.InitialFocus = [&cancel] { return &cancel; };
    SetDialogOpen(false);
    Frame();
  }

  // The dialog's objects stay active either way; the group alone opens and closes it. Without
  // BlocksRaycasts off, the closed dialog's invisible backdrop would take the taps meant for the
  // screen below. Run a frame afterwards for the navigator to notice the change.
  void SetDialogOpen(bool open) {
    dialogGroup.Alpha = open ? 1.0f : 0.0f;
    dialogGroup.Interactable = open;
    dialogGroup.BlocksRaycasts = open;
  }
  // Down and up fall in the same frame, so no key is held into the next one. The parameter type
  // needs its namespace because this method's name hides the enum's.
  void Key(engine::Key key, bool shift = false) {
    ui.engine.GetInput().QueueKeyDown(key, false, shift);
    ui.engine.GetInput().QueueKeyUp(key);
    Frame();
  }
  void Pad(PadButton button) {
    ui.engine.GetInput().QueuePadButton(button, true);
    ui.engine.GetInput().QueuePadButton(button, false);
    Frame();
  }
  // The focused button's path below its canvas: "B", "List/Viewport/Content/Row2/Left", "Ok".
  std::string Focused() {
    Button* button = focus.Focused();
    if (!button) return "(none)";
    const std::string path = button->GetSceneObject().GetPath();
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    return path.substr(path.find('/') + 1);
  }
  std::string InList(const std::string& path) { return "List/Viewport/Content/" + path; }
  Rect ViewportRect() { return list.Viewport->WorldRect(); }
  // Needs a focused button: the pointer is not checked for null here.
  Rect FocusedRect() { return focus.Focused()->Rect()->WorldRect(); }
};

}  // namespace

TEST_F(FocusFixture, TabStepsInReadingOrderWithTheListAsOneBlockAndWrapsAround) {
  EXPECT_FALSE(focus.IsRingVisible()) << "nothing shows a ring before a key of navigation";
  std::vector<std::string> order;
  // There are 3 header buttons, 6 x 2 row buttons and the footer, 16 stops in all; the 17th Tab
  // shows the wrap back to A.
  for (int step = 0; step < 17; ++step) {
    Key(Key::Tab);
    order.push_back(Focused());
  }
  std::vector<std::string> expected = {"A", "B", "C"};
  for (int row = 0; row < 6; ++row) {
    expected.push_back(InList("Row" + std::to_string(row) + "/Left"));
    expected.push_back(InList("Row" + std::to_string(row) + "/Right"));
  }
  expected.push_back("Footer");
  expected.push_back("A");
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(focus.IsRingVisible());

  Key(Key::Tab, true);
  EXPECT_EQ(Focused(), "Footer") << "Shift+Tab goes back, past the first to the last";
  Key(Key::Tab, true);
  EXPECT_EQ(Focused(), InList("Row5/Right"));
  EXPECT_TRUE(ViewportRect().Contains(FocusedRect())) << "the list scrolled to the last row";
}

TEST_F(FocusFixture, ArrowsMoveByPlaceAndTheListScrollsToKeepTheFocusInView) {
  Key(Key::Down);
  EXPECT_EQ(Focused(), "A") << "the first arrow shows the ring on the first control";
  Key(Key::Right);
  EXPECT_EQ(Focused(), "B");
  Key(Key::Down);
  EXPECT_EQ(Focused(), InList("Row0/Left")) << "down from the middle of the header: the nearest row button in view";
  Key(Key::Right);
  EXPECT_EQ(Focused(), InList("Row0/Right"));
  Key(Key::Right);
  EXPECT_EQ(Focused(), InList("Row0/Right")) << "right stays within the line: nothing further right";
  // From x 200 in the row, C at 300 is 100 to the side and B at 0 is 200, so C is the nearer one.
  Key(Key::Up);
  EXPECT_EQ(Focused(), "C");
  Key(Key::Down);
  // Read while row 0 has the focus, before any later row needs a scroll; Y grows as the list moves
  // down.
  const float top = list.Content->AnchoredPosition().Y;
  for (int row = 1; row < 6; ++row) {
    Key(Key::Down);
    EXPECT_EQ(Focused(), InList("Row" + std::to_string(row) + "/Right"));
    EXPECT_TRUE(ViewportRect().Contains(FocusedRect())) << "row " << row << " is scrolled into view";
  }
  EXPECT_GT(list.Content->AnchoredPosition().Y, top) << "the list scrolled down";
  Key(Key::Down);
  EXPECT_EQ(Focused(), "Footer") << "past the last row, the footer";
  Key(Key::Up);
  EXPECT_EQ(Focused(), InList("Row5/Left")) << "from the footer's middle both row buttons are as near; the left one comes first";
}

TEST_F(FocusFixture, EnterAndSpacePressTheFocusedControlOnlyWhileTheRingShows) {
  Input& input = ui.engine.GetInput();
  // This press must not bring up the ring either: if it did, the focus would be on A already and
  // the two Tabs below would end on C instead of B.
  Key(Key::Return);
  EXPECT_TRUE(pressed.empty()) << "with no ring, Enter keeps its other meanings";
  Key(Key::Tab);
  Key(Key::Tab);
  ASSERT_EQ(Focused(), "B");
  // Queued by hand with no key-up, so the checks below read the state of the very frame in which
  // the navigator took the key.
  input.QueueKeyDown(Key::Return);
  ui.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(pressed, std::vector<std::string>{"B"});
  EXPECT_FALSE(input.GetKeyDown(Key::Return)) << "the key it answered is taken from the frame";
  // Taking the key hides that one key; a question about any key at all still gets yes.
  EXPECT_TRUE(input.AnyKeyDown());
  Key(Key::Space);
  EXPECT_EQ(pressed, (std::vector<std::string>{"B", "B"}));

  // Contrast with deactivating the object, which loses the focus altogether.
  focus.Focused()->Interactable = false;
  Key(Key::Return);
  EXPECT_EQ(pressed.size(), 2u) << "a greyed control keeps the focus and takes no press";
  EXPECT_EQ(Focused(), "B");
}

TEST_F(FocusFixture, ThePointerMovesTheFocusAndHidesTheRingUntilTheNextKey) {
  Key(Key::Tab);
  ASSERT_TRUE(focus.IsRingVisible());
  ui.Layout();
  // The footer's middle, at (0, -800) in layout units: pixel (270, 480 - 400) from below.
  EventSystem::QueueTap(ui.engine.GetInput(), {270, 80});
  Frame();
  EXPECT_EQ(pressed, std::vector<std::string>{"Footer"});
  EXPECT_EQ(Focused(), "Footer") << "the click moved the focus";
  EXPECT_FALSE(focus.IsRingVisible()) << "the ring hides while the mouse is used";
  EXPECT_FALSE(focus.VisibleRing());
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "Footer") << "the first key only shows where the focus is";
  EXPECT_TRUE(focus.IsRingVisible());
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusFixture, AnOpenDialogKeepsTheFocusAndGivesItBackWhenItCloses) {
  Key(Key::Tab);
  Key(Key::Tab);
  ASSERT_EQ(Focused(), "B");
  SetDialogOpen(true);
  // No key is pressed here: the open scope pulls the focus in by itself during the frame.
  Frame();
  EXPECT_EQ(Focused(), "Cancel") << "the dialog's own first focus";
  std::vector<std::string> seen;
  // Starting from Cancel, four steps make two full rounds, so the wrap from the last button to the
  // first is passed twice.
  for (int step = 0; step < 4; ++step) {
    Key(Key::Tab);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Ok", "Cancel", "Ok", "Cancel"}))
      << "Tab never leaves the dialog and never stops on its backdrop";
  // Ok and Cancel sit at the same height, so neither arrow has a target inside the dialog, while
  // the header and footer behind would be targets if the scope let them through.
  for (engine::Key arrow : {Key::Up, Key::Down}) {
    Key(arrow);
    EXPECT_EQ(Focused(), "Cancel") << "nothing of the screen behind is above or below";
  }
  EXPECT_FALSE(focus.SetFocus(UiSystem::Of(ui.engine).FindButton("Footer"))) << "the screen behind cannot take the focus";

  SetDialogOpen(false);
  Frame();
  EXPECT_EQ(Focused(), "B") << "closing gives the focus back where it was";
}

TEST_F(FocusFixture, TheFocusThatWasLostStartsAgainAtTheFirstControl) {
  Key(Key::Tab);
  Key(Key::Tab);
  ASSERT_EQ(Focused(), "B");
  // Had the navigator gone on from B's old place, the next Tab would give C; A shows a fresh
  // start.
  focus.Focused()->GetSceneObject().SetActive(false);
  Frame();
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusFixture, TheControllerMovesWithTheDpadAndTheStickAndPressesWithA) {
  // Unlike Enter, the pad's A button does bring up the ring, but that first press is used up by it
  // and clicks nothing.
  Pad(PadButton::A);
  EXPECT_EQ(Focused(), "A") << "the first button of the controller shows the ring";
  EXPECT_TRUE(pressed.empty());
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focused(), "B");
  Pad(PadButton::A);
  EXPECT_EQ(pressed, std::vector<std::string>{"B"});

  Input& input = ui.engine.GetInput();
  // The tilt has a length of 0.5, since 0.3 and 0.4 are the sides of a 3-4-5 triangle, and must
  // still count as rest.
  input.QueuePadStick({0.3f, -0.4f});
  Frame();
  EXPECT_EQ(Focused(), "B") << "inside the dead zone the stick means nothing";
  // Held down: one move at once, the next after the delay, then one at each interval.
  focus.RepeatDelaySeconds = 0.5f;
  focus.RepeatIntervalSeconds = 0.25f;
  // Negative Y is down, and the larger axis decides: the slight 0.1 to the right does not send the
  // focus to C.
  input.QueuePadStick({0.1f, -0.9f});
  Frame();
  EXPECT_EQ(Focused(), InList("Row0/Left"));
  // Play runs frames of 1/16 s, so the checks fall on either side of the due times: 0.4375 s is
  // one frame short of the 0.5 delay, 0.5625 s is one past it, and 0.8125 s is past the repeat at
  // 0.75 but before the one at 1.0.
  ui.Play(0.4375);
  EXPECT_EQ(Focused(), InList("Row0/Left")) << "no repeat before the delay";
  ui.Play(0.125);
  EXPECT_EQ(Focused(), InList("Row1/Left"));
  ui.Play(0.25);
  EXPECT_EQ(Focused(), InList("Row2/Left"));
  input.QueuePadStick({});
  // One second would hold four more intervals, enough to leave Row2 if the repeat went on.
  ui.Play(1);
  EXPECT_EQ(Focused(), InList("Row2/Left")) << "a stick let go stops";
}

// B's centre is 800 units or 400 pixels above the middle, so 480 - 400 = 80 pixels from the top,
// and its 200 x 100 units make 100 x 50 pixels.
TEST_F(FocusFixture, TheRingIsDrawnAroundTheFocusedControlOnlyWhileItShows) {
  // Button B spans pixels 220..320 across and 55..105 down; the ring lies just outside.
  auto ringAt = [&](int x, int y) {
    // Each call draws the scene anew, so hiding the ring shows up without another frame. The test
    // is for strong red and green with little blue, which the white buttons fail on blue.
    PngRenderer png;
    png.DrawFrame(ui.scene, ui.engine.GetScreen());
    const Rgba pixel = png.PixelAt(x, y);
    return pixel.R > 230 && pixel.G > 180 && pixel.B < 90;
  };
  Key(Key::Tab);
  Key(Key::Tab);
  ASSERT_EQ(Focused(), "B");
  // The bright band sits between 3 and 6 pixels outside the edge on a 540-pixel-wide screen.
  EXPECT_TRUE(ringAt(270, 55 - 5)) << "above";
  EXPECT_TRUE(ringAt(270, 105 + 4)) << "below";
  EXPECT_TRUE(ringAt(220 - 5, 80)) << "left";
  EXPECT_FALSE(ringAt(270, 80)) << "the control itself is not covered";
  focus.HideRing();
  EXPECT_FALSE(ringAt(270, 55 - 5));
}
