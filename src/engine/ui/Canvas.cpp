/*
 * Finds a canvas's place in the tree and fits a root canvas to the screen. The queries walk up the
 * parents on each call and keep nothing; the one stored result is the root's scale factor, which
 * PlaceOnScreen sets and nested canvases read through RootCanvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* at = GetSceneObject().GetParent(); at; at = at->GetParent()) {
    if (at->GetComponent<Canvas>()) return false;
  }
  return true;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const SceneObject* at = GetSceneObject().GetParent(); at; at = at->GetParent()) {
    // No early exit: the last canvas met is the topmost, and a disabled one counts too.
    if (const Canvas* above = at->GetComponent<Canvas>()) root = above;
  }
  return *root;
}

bool Canvas::IsShown() const {
  for (const SceneObject* at = &GetSceneObject(); at; at = at->GetParent()) {
    if (!UiTraversal::CanvasesAllowDrawing(*at)) return false;
  }
  return true;
}

CameraView Canvas::View() const {
  const Canvas& root = RootCanvas();
  // The camera is taken from the root, so a WorldCamera set on a nested canvas has no effect.
  const Camera* camera = root.WorldCamera.Get();
  if (!camera) camera = Camera::Main(GetScene());
  return CameraView::Of(camera);
}

void Canvas::PlaceOnScreen(const Screen& screen) {
  SceneObject& object = GetSceneObject();
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) rect = &object.AddComponent<RectTransform>();
  auto* scaler = object.GetComponent<CanvasScaler>();
  scaleFactor = scaler && scaler->IsEnabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
  if (scaleFactor <= 0) scaleFactor = 1;

  rect->AdoptParentRect({});
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The object is put at the view's centre below, so a centred pivot spreads the rectangle evenly
  // around it.
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(scaler && scaler->IsEnabled() ? scaler->CanvasSizeFor(screen)
                                                   : Vector2{screen.Width / scaleFactor, screen.Height / scaleFactor});

  CameraView view = View();
  // On a 540 by 960 screen with scale factor 0.5 and a half height of 5, a pixel is 10/960 world
  // units and a layout unit half that; 1920 units of height then span the view's 10.
  float worldPerUnit = view.WorldUnitsPerPixel(screen) * scaleFactor;
  Vector3 parentScale = object.GetParent() ? object.GetParent()->LossyScale() : Vector3::One();
  // Dividing by the parent's scale cancels it out of the world size. An axis with parent scale 0
  // keeps the undivided value.
  auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
  object.SetLocalScale({divide(worldPerUnit, parentScale.X), divide(worldPerUnit, parentScale.Y), 1});
  object.SetPosition({view.Center.X, view.Center.Y, object.Position().Z});
}

Canvas* Canvas::Of(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

void Canvas::Awake() {
  if (!GetSceneObject().GetComponent<RectTransform>()) GetSceneObject().AddComponent<RectTransform>();
  // Places the canvas right away, so it has a size before the first layout pass.
  if (IsRootCanvas() && Engine::HasCurrent()) {
    UiSystem::Of(Engine::Current());
    PlaceOnScreen(Engine::Current().GetScreen());
  }
}

}  // namespace engine
