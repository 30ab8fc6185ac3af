// What every back end offers: draw the scene as it stands for a screen. AttachTo makes the
// engine call it in the Draw phase of every frame; the hook does nothing once the renderer
// is gone, so a renderer may end before its engine.
#pragma once

#include "engine/scene/Object.h"

namespace engine {

class Engine;
class Scene;
struct Screen;

class Renderer : public Object {
 public:
  ~Renderer() override = default;

  virtual void DrawFrame(Scene& scene, const Screen& screen) = 0;
  void AttachTo(Engine& engine);
};

}  // namespace engine
