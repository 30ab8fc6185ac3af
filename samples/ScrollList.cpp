// A scroll view of a hundred rows: a clipped viewport whose content column grows with its
// rows, dragged by the pointer or the wheel, gliding on after a flick. Headless, the
// sample turns the wheel a step every few frames and reports where the list stands.

#include <cstdio>
#include <string>

#include "SampleLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFactory.h"

int main(int argc, char** argv) {
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "Canvas");
  engine::UiFactory::CreateEventSystem(scene);

  engine::ScrollView& list = engine::UiFactory::CreateScrollView(canvas.GetSceneObject(), "List", {900, 1600}, 12);
  engine::SceneObject& content = list.Content->GetSceneObject();
  for (int row = 1; row <= 100; ++row) {
    // Rows alternate between two shades so the motion is easy to follow.
    const float shade = row % 2 ? 0.25f : 0.32f;
    engine::Image& tile = engine::UiFactory::CreateImage(content, "Row" + std::to_string(row), {shade, shade, 0.4f, 1},
                                                         {900, 110});
    engine::Label& text = engine::UiFactory::CreateLabel(tile.GetSceneObject(), "Text", "Row " + std::to_string(row), 48,
                                                         {800, 100});
    text.HorizontalAlign = engine::HorizontalAlignment::Left;
  }

  const int status = samples::RunSample(engine, argc, argv, "Scroll list", [&list](int frame) {
    // What a wheel step does: the content moves up by the view's wheel step.
    if (frame % 4 == 0) list.ScrollBy({0, list.WheelStep});
  });
  std::printf("scrolled to %.2f (1 is the top, 0 the bottom)\n", list.VerticalNormalizedPosition());
  return status;
}
