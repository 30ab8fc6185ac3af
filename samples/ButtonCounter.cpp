// A button that counts its presses: a canvas, a label and a button, and a listener that
// ties them together. Headless, the sample presses the button by name twice a second, the
// way a scripted test does.

#include <cstdio>
#include <string>

#include "SampleLoop.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

int main(int argc, char** argv) {
  // Initialise: one engine, whose scene holds everything below.
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "Canvas");
  engine::UiFactory::CreateEventSystem(scene);  // turns pointer events into presses
  engine::SceneObject& screen = canvas.GetSceneObject();

  engine::Label& caption = engine::UiFactory::CreateLabel(screen, "Count", "No presses yet", 64, {900, 120});
  caption.HorizontalAlign = engine::HorizontalAlignment::Center;
  caption.GetSceneObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 220});

  engine::Button& button = engine::UiFactory::CreateButton(screen, "PressMe", {0.2f, 0.6f, 0.35f, 1}, "Press me", {520, 170});

  // Update: the listener runs between frames, once per press. It holds the label by Ref,
  // so it would do nothing (rather than crash) once the label was destroyed.
  int presses = 0;
  engine::Ref<engine::Label> label(caption);
  button.OnClick.AddListener([&presses, label] {
    ++presses;
    if (label) label->Text = "Pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
  });

  const int status = samples::RunSample(engine, argc, argv, "Button counter", [&engine](int frame) {
    if (frame % 30 == 29) engine::UiSystem::Of(engine).PressButton("PressMe");
  });
  // Shut down: the engine frees the scene when it goes out of scope.
  std::printf("%s\n", caption.Text.c_str());
  return status;
}
