// The back end that draws nothing: the real game with drawing switched off, for the
// simulation and for tests that only look at the scene.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class HeadlessRenderer final : public Renderer {
 public:
  void DrawFrame(Scene&, const Screen&) override { ++framesDrawn; }
  long long FramesDrawn() const { return framesDrawn; }

 private:
  long long framesDrawn = 0;
};

}  // namespace engine
