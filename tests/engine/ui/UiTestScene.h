// Small fixtures for UI tests, the engine's and the game's widgets alike: an engine with a
// screen of a chosen size, helpers that make canvases and rectangles in a few lines, and a
// scene with its root canvas and event system ready.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

inline EngineOptions ScreenOf(int width, int height) {
  EngineOptions options;
  options.ScreenWidth = width;
  options.ScreenHeight = height;
  return options;
}

struct UiScene {
  explicit UiScene(int width = 540, int height = 960) : engine(ScreenOf(width, height)) {}

  Engine engine;
  Scene& scene = engine.GetScene();

  // A root canvas with a scaler for the 1080 x 1920 reference layout.
  SceneObject& MakeCanvas(const std::string& name = "Canvas", float match = 0) {
    SceneObject& object = scene.CreateObject(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<CanvasScaler>().MatchWidthOrHeight = match;
    object.AddComponent<Canvas>();
    return object;
  }

  // A rectangle with pointed anchors at the parent's centre.
  RectTransform& MakeRect(SceneObject& parent, const std::string& name, Vector2 size, Vector2 anchored = {}) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
  }

  void Layout() { UiSystem::Of(engine).UpdateLayout(); }

  // Runs frames of 1/16 s (exact in binary) until seconds have passed.
  void Play(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.0625) engine.RunFrame(0.0625);
  }
};

// A UI scene whose root canvas ("Canvas", the reference layout matched on width) and event
// system exist from the start: where most widget tests begin.
struct WidgetScene : UiScene {
  explicit WidgetScene(int width = 540, int height = 960) : UiScene(width, height) {
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  }

  SceneObject& canvas = MakeCanvas();
};

// The start of most widget tests: the 540 x 960 screen, a root canvas for the reference
// layout and an event system that takes the pointer. Members a test adds come after these.
struct CanvasFixture : ::testing::Test {
  UiScene ui;
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  EventSystem& events = UiFactory::CreateEventSystem(ui.scene);

  // One frame at 60 frames a second.
  void Frame() { ui.engine.RunFrame(1.0 / 60); }
};

// Rectangles compared with a tolerance that float layout needs.
inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  auto near = [&](float a, float b) { return std::abs(a - b) <= tolerance * std::max(1.0f, std::abs(b)); };
  if (near(actual.X, expected.X) && near(actual.Y, expected.Y) && near(actual.Width, expected.Width) &&
      near(actual.Height, expected.Height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << actual.ToString() << ", expected " << expected.ToString();
}

}  // namespace engine::testing
