// A tween sequence: a square slides right, grows with an overshoot, slides back and
// shrinks, pauses, and starts again for ever. Each step is a tween with its own ease; the
// sequence plays them one after the other, and Join plays two at once.

#include <cstdio>

#include "SampleLoop.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

int main(int argc, char** argv) {
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "Canvas");
  engine::Image& square = engine::UiFactory::CreateImage(canvas.GetSceneObject(), "Square", {0.95f, 0.7f, 0.2f, 1}, {200, 200});
  engine::SceneObject& object = square.GetSceneObject();

  // Moves are in world units: the screen is ten units high, so 2 is a fifth of its height.
  engine::Sequence loop = engine::Tweens::NewSequence();
  loop.SetTarget(object);
  loop.Append(engine::Tweens::LocalMoveX(object, 2, 0.6f).SetEase(engine::Ease::InOutQuad));
  loop.Append(engine::Tweens::Scale(object, 1.6f, 0.4f).SetEase(engine::Ease::OutBack));
  loop.Append(engine::Tweens::LocalMoveX(object, 0, 0.6f).SetEase(engine::Ease::InOutQuad));
  loop.Join(engine::Tweens::Scale(object, 1.0f, 0.6f).SetEase(engine::Ease::InOutSine));
  loop.AppendInterval(0.3f);
  loop.SetLoops(-1);

  // A sequence of 1.9 s: at 0.9 s the square is on the right and growing.
  const int status = samples::RunSample(engine, argc, argv, "Tween sequence");
  std::printf("square at x %.2f, scale %.2f\n", object.LocalPosition().X, object.LocalScale().X);
  return status;
}
