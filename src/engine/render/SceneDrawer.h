// Turns the scene into a draw list: root canvases in sort order, each canvas's elements
// parents before children and siblings in order, with canvas-group alpha and scroll-view
// clipping applied, then the world sprites above everything.
#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Scene;
struct Screen;

class SceneDrawer {
 public:
  // Lays the scene out first, so the list shows the scene as it stands.
  static void Build(Scene& scene, const Screen& screen, DrawList& out);
};

}  // namespace engine
