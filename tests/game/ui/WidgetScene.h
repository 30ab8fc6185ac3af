// A small scene for widget tests: an engine with a portrait screen, one root canvas with the
// 1080 x 1920 reference layout, an event system, and helpers that make rectangles.
#pragma once

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game::testing {

inline engine::EngineOptions PortraitScreen(int width, int height) {
  engine::EngineOptions options;
  options.ScreenWidth = width;
  options.ScreenHeight = height;
  return options;
}

struct WidgetScene {
  explicit WidgetScene(int width = 540, int height = 960) : engine(PortraitScreen(width, height)) {
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>();
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  }

  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  engine::SceneObject& canvas = scene.CreateObject("Canvas");

  // A rectangle with pointed anchors at the parent's centre.
  engine::RectTransform& MakeRect(engine::SceneObject& parent, const std::string& name, engine::Vector2 size,
                                  engine::Vector2 anchored = {}) {
    engine::SceneObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
  }

  void Layout() { engine::UiSystem::Of(engine).UpdateLayout(); }

  // Runs frames of 1/16 s (exact in binary) until seconds have passed.
  void Play(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.0625) engine.RunFrame(0.0625);
  }
};

}  // namespace game::testing
