#include "engine/ui/Camera.h"

#include <cstdint>
#include <vector>

#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::Main(const Scene& scene) {
  // Finding the cameras casts every component of the scene, and every canvas asks in every
  // frame, so the list is kept until a component joins or leaves the scene. Whether each
  // camera is active and enabled is asked anew each time.
  struct Found {
    const Scene* In = nullptr;
    std::uint64_t Version = 0;
    std::vector<Camera*> Cameras;
  };
  static Found found;
  if (found.In != &scene || found.Version != scene.ComponentsVersion()) {
    found.In = &scene;
    found.Version = scene.ComponentsVersion();
    found.Cameras = scene.FindComponents<Camera>();
  }
  for (Camera* camera : found.Cameras) {
    if (camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

CameraView CameraView::Of(const Camera* camera) {
  CameraView view;
  if (camera) {
    Vector3 position = camera->GetSceneObject().Position();
    view.Center = {position.X, position.Y};
    view.HalfHeight = camera->OrthographicSize;
  }
  return view;
}

float CameraView::WorldUnitsPerPixel(const Screen& screen) const {
  return screen.Height > 0 ? 2 * HalfHeight / static_cast<float>(screen.Height) : 0.0f;
}

Vector2 CameraView::ScreenToWorld(Vector2 screenPixels, const Screen& screen) const {
  float perPixel = WorldUnitsPerPixel(screen);
  return {Center.X + (screenPixels.X - screen.Width * 0.5f) * perPixel,
          Center.Y + (screenPixels.Y - screen.Height * 0.5f) * perPixel};
}

Vector2 CameraView::WorldToScreen(Vector3 world, const Screen& screen) const {
  float perPixel = WorldUnitsPerPixel(screen);
  if (perPixel == 0) return {};
  return {screen.Width * 0.5f + (world.X - Center.X) / perPixel, screen.Height * 0.5f + (world.Y - Center.Y) / perPixel};
}

}  // namespace engine
