/*
 * Builds one button on a canvas and checks when it takes a press, what it announces and how it
 * looks. The fixture's own listener counts presses, and a tap goes through the input queue and a
 * frame, while Press and PressButton act at once. Tests compare these three ways in, then read the
 * count, the log or the image. State changes are followed by a frame before the look is read,
 * because the tests expect the states to show after it.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::CanvasFixture;

namespace {

// Members are initialised in the order they are declared, so the panel must stay above the button
// that is created inside it. The names give the path "Canvas/Panel/Buy" that the tests press by.
struct ButtonFixture : CanvasFixture {
  RectTransform& panel = UiFactory::CreateStretched(canvas.GetSceneObject(), "Panel");
  Button& button = UiFactory::CreateButton(panel.GetSceneObject(), "Buy", Color::White(), "Buy");
  int presses = 0;

  // Runs before each test body, so the counter is the first listener and has counted by the time a
  // listener added by a test runs.
  void SetUp() override { button.OnClick.AddListener([this] { ++presses; }); }
  // The queued tap takes effect in the frame run here, so callers can read the results as soon as
  // this returns.
  void Tap() {
    // The button sits at the centre of the 540 x 960 screen.
    EventSystem::QueueTap(ui.engine.GetInput(), {270, 480});
    Frame();
  }
};

// Makes an opaque white sprite of one pixel, hence four bytes. The sprites differ by name, which
// is what the state test reads.
Sprite MakeSprite(const char* name) {
  auto data = std::make_shared<Sprite::Data>();
  data->Name = name;
  data->Width = data->Height = 1;
  data->Pixels = {255, 255, 255, 255};
  return Sprite(data);
}

}  // namespace

// Each row blocks the same button for one reason, tries all three ways of pressing, then undoes
// the block and shows that a tap counts again. A Mend that restored too little would spoil the
// rows after it.
TEST_F(ButtonFixture, AButtonThatCannotBePressedTakesNoPress) {
  struct Case {
    const char* Why;
    std::function<void(ButtonFixture&)> Break;
    std::function<void(ButtonFixture&)> Mend;
  };
  const Case cases[] = {
      {"not interactable", [](ButtonFixture& f) { f.button.Interactable = false; },
       [](ButtonFixture& f) { f.button.Interactable = true; }},
      {"component disabled", [](ButtonFixture& f) { f.button.SetEnabled(false); },
       [](ButtonFixture& f) { f.button.SetEnabled(true); }},
      {"a canvas group above is not interactable",
       [](ButtonFixture& f) { f.panel.GetSceneObject().AddComponent<CanvasGroup>().Interactable = false; },
       [](ButtonFixture& f) { Destroy(*f.panel.GetSceneObject().GetComponent<CanvasGroup>()); }},
      {"its canvas is disabled", [](ButtonFixture& f) { f.canvas.SetEnabled(false); },
       [](ButtonFixture& f) { f.canvas.SetEnabled(true); }},
      {"its object is inactive", [](ButtonFixture& f) { f.button.GetSceneObject().SetActive(false); },
       [](ButtonFixture& f) { f.button.GetSceneObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // The row before ended with a count of one.
    presses = 0;
    c.Break(*this);
    Tap();
    EXPECT_FALSE(button.Press());
    {
      // The capture lives just for this block, so the one warning counted comes from the press by
      // path and not from the tap or the direct press.
      LogCapture capture;
      EXPECT_EQ(UiSystem::Of(ui.engine).PressButton("Canvas/Panel/Buy"), PressOutcome::NotPressable);
      EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(presses, 0);
    c.Mend(*this);
    // A frame passes between the mend and the tap, so the destroyed canvas group and the switched
    // objects have settled before the pointer arrives.
    Frame();
    Tap();
    // Proves that the row's own reason held the press back, and not a tap that missed the button.
    EXPECT_EQ(presses, 1);
  }
}

// Whatever answers every press alike (the game's tap sound) hears each press the button
// takes, by finger, by code or by name, before the button's own listeners, and no other.
TEST_F(ButtonFixture, EveryPressItTakesIsAnnouncedBeforeItsListenersRun) {
  std::vector<std::string> heard;
  button.OnClick.AddListener([&] { heard.push_back("listener"); });
  Connection listening = UiSystem::Of(ui.engine).ButtonPressed.Connect([&](Button& pressed) {
    heard.push_back(pressed.GetSceneObject().Name);
  });
  Tap();
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(UiSystem::Of(ui.engine).PressButton("Canvas/Panel/Buy"), PressOutcome::Pressed);
  // Three presses give three pairs, and in each the announcement with the button's name comes
  // before the listener.
  EXPECT_EQ(heard, (std::vector<std::string>{"Buy", "listener", "Buy", "listener", "Buy", "listener"}));
  // Emptied so that the last check covers just the refused presses.
  heard.clear();
  button.Interactable = false;
  Frame();
  Tap();
  EXPECT_FALSE(button.Press());
  EXPECT_TRUE(heard.empty()) << "a press the button does not take is not announced";
}

TEST_F(ButtonFixture, StatesShowTheirTintAndSprites) {
  auto* image = button.GetSceneObject().GetComponent<Image>();
  Sprite normal = MakeSprite("normal");
  // Sprite is the image's own picture, while ActiveSprite is the one shown, which a button state
  // may replace.
  image->Sprite = normal;
  button.PressedSprite = MakeSprite("pressed");
  button.DisabledSprite = MakeSprite("disabled");
  Input& input = ui.engine.GetInput();

  // A move with nothing held down is a mere hover, which highlights the button.
  input.QueuePointer({PointerEventKind::Move, {270, 480}});
  Frame();
  EXPECT_EQ(button.CurrentState(), ButtonState::Highlighted);
  EXPECT_EQ(image->TintColor, button.Colors.Highlighted);
  // No highlighted sprite was given: the image shows its own.
  EXPECT_EQ(image->ActiveSprite(), normal);

  input.QueuePointer({PointerEventKind::Down, {270, 480}});
  Frame();
  EXPECT_EQ(button.CurrentState(), ButtonState::Pressed);
  EXPECT_EQ(image->ActiveSprite().Name(), "pressed");
  EXPECT_EQ(image->TintColor, button.Colors.Pressed);

  input.QueuePointer({PointerEventKind::Up, {270, 480}});
  // The pointer is released over the button in the same frame, yet the state becomes Disabled and
  // not Highlighted.
  button.Interactable = false;
  Frame();
  EXPECT_EQ(button.CurrentState(), ButtonState::Disabled);
  EXPECT_EQ(image->ActiveSprite().Name(), "disabled");
  EXPECT_EQ(image->TintColor, button.Colors.Disabled);
  // The game's own sprite and colour are never overwritten by the states.
  EXPECT_EQ(image->Sprite, normal);
  EXPECT_EQ(image->Color, Color::White());

  // A disabled component shows the normal look.
  button.Interactable = true;
  // With Interactable set again, the disabled component alone decides the look, although the
  // pointer was last seen over the button.
  button.SetEnabled(false);
  Frame();
  EXPECT_EQ(image->TintColor, button.Colors.Normal);
  EXPECT_EQ(image->ActiveSprite(), normal);
}

// Two buttons share the name "Buy" under different parents, so the full path or "Other/Buy" picks
// one and the bare name fits both.
TEST_F(ButtonFixture, PressByPathFindsTheButtonByItsPathOrTheEndOfIt) {
  RectTransform& other = UiFactory::CreateRect(canvas.GetSceneObject(), "Other");
  Button& second = UiFactory::CreateButton(other.GetSceneObject(), "Buy", Color::White(), "");
  int secondPresses = 0;
  second.OnClick.AddListener([&] { ++secondPresses; });
  UiSystem& system = UiSystem::Of(ui.engine);

  EXPECT_EQ(system.PressButton("Canvas/Panel/Buy"), PressOutcome::Pressed);
  EXPECT_EQ(system.PressButton("Other/Buy"), PressOutcome::Pressed);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(secondPresses, 1);
  {
    LogCapture capture;
    EXPECT_EQ(system.PressButton("Buy"), PressOutcome::Ambiguous);
    EXPECT_EQ(system.PressButton("Sell"), PressOutcome::NotFound);
    EXPECT_TRUE(capture.Contains("UI: cannot press: no button matches 'Sell'"));
    // One warning is for the ambiguous name and one for the name that matches nothing.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  }
  // Where names repeat, only the active buttons count.
  other.GetSceneObject().SetActive(false);
  EXPECT_EQ(system.PressButton("Buy"), PressOutcome::Pressed);
  // One press by full path and one by bare name make two, so the ambiguous call pressed nothing.
  EXPECT_EQ(presses, 2);
  // The caption's name is no button.
  LogCapture quiet;
  EXPECT_EQ(system.PressButton("Caption"), PressOutcome::NotFound);
}

// The listeners run in the order count, destroy, count again. The third still runs after the
// second destroyed the button's object, so a press finishes its list before the object goes.
TEST_F(ButtonFixture, AListenerMayDestroyItsButton) {
  int after = 0;
  button.OnClick.AddListener([this] { Destroy(button.GetSceneObject()); });
  button.OnClick.AddListener([&] { ++after; });
  Tap();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(after, 1);
  Frame();
  EXPECT_EQ(ui.scene.Find("Canvas/Panel/Buy"), nullptr);
}
