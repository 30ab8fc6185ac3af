/*
 * Connects a renderer to an engine through a hook that fetches the engine's scene and screen
 * afresh at each call.
 */
#include "engine/render/Renderer.h"

#include "engine/runtime/Engine.h"

namespace engine {

void Renderer::AttachTo(Engine& engine) {
  Ref<Renderer> self(this);
  Engine* owner = &engine;
  engine.AddFrameHook(FramePhase::Draw, [self, owner] {
    if (Renderer* renderer = self.Get()) renderer->DrawFrame(owner->GetScene(), owner->GetScreen());
  });
}

}  // namespace engine
