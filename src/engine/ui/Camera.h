// The camera the world is seen through: orthographic, looking down the z axis, with the
// world origin at the screen centre and y up unless the camera object is moved. Canvases
// cover the view of their camera; world sprites are drawn through it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

struct Screen;
class Scene;

class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float OrthographicSize = 5;

  // The first active and enabled camera in creation order, or nullptr.
  static Camera* Main(const Scene& scene);
};

// What a camera shows, as plain values; with no camera, the default view: centred on the
// origin, 5 world units from the centre to the top edge.
struct CameraView {
  Vector2 Center;
  float HalfHeight = 5;

  static CameraView Of(const Camera* camera);

  float WorldUnitsPerPixel(const Screen& screen) const;
  // Screen pixels have their origin at the lower-left corner, y up.
  Vector2 ScreenToWorld(Vector2 screenPixels, const Screen& screen) const;
  Vector2 WorldToScreen(Vector3 world, const Screen& screen) const;
};

}  // namespace engine
