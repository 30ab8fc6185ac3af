// A canvas is the root of a UI tree. A root canvas (one with no canvas above it) covers the
// view of its camera: its rectangle is the screen in layout units, its object sits at the
// camera's centre, scaled so that one layout unit is the right number of world units. A
// canvas nested in another is laid out like any rectangle.
//
// Disabling the component hides everything below it from drawing and from the pointer;
// the objects stay active and their components go on running.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Camera.h"

namespace engine {

struct Screen;

class Canvas : public Component {
 public:
  // Root canvases draw in ascending sort order, those with equal order in creation order;
  // later ones are drawn on top and are hit first by the pointer.
  int SortOrder = 0;
  // The camera the canvas covers; empty means the scene's main camera.
  Ref<Camera> WorldCamera;
  // On a root canvas: how much larger its labels are drawn, for players who read better with
  // larger text. A label grows as far as its rectangle allows and never below its own size,
  // so a layout that fits at 1 still fits.
  float TextScale = 1;

  bool IsRootCanvas() const;
  // The root canvas this one belongs to (itself for a root canvas).
  const Canvas& RootCanvas() const;
  // True when this canvas and every canvas above it are enabled.
  bool IsShown() const;

  // Screen pixels per layout unit, as set by a canvas scaler (1 without one).
  float ScaleFactor() const { return RootCanvas().scaleFactor; }
  CameraView View() const;

  // Places a root canvas over the screen; called by the layout pass.
  void PlaceOnScreen(const Screen& screen);

  // The nearest canvas at or above an object, or nullptr.
  static Canvas* Of(const SceneObject& object);

  void Awake() override;

 private:
  float scaleFactor = 1;
};

}  // namespace engine
