// Shorthands that build the usual UI pieces in code, the way a scene file would hold them:
// a canvas with its scaler, rectangles, images, labels, buttons, scroll views and the event
// system. Each returns the main component; everything else it made is reachable from it.
#pragma once

#include <string>

#include "engine/scene/Math.h"
#include "engine/storage/Sprite.h"

namespace engine {

class Button;
class EventSystem;
class Image;
class Label;
class RectTransform;
class Scene;
class SceneObject;
class ScrollView;
class Canvas;

class UiFactory {
 public:
  // A root canvas for the 1080 x 1920 reference layout, matched on width.
  static Canvas& CreateCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
  static EventSystem& CreateEventSystem(Scene& scene);
  // A rectangle of the given size, pointed at the centre of its parent.
  static RectTransform& CreateRect(SceneObject& parent, const std::string& name, Vector2 size = {100, 100});
  // A rectangle stretched over its parent.
  static RectTransform& CreateStretched(SceneObject& parent, const std::string& name);
  static Image& CreateImage(SceneObject& parent, const std::string& name, Color color, Vector2 size = {100, 100},
                            Sprite sprite = {});
  static Label& CreateLabel(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                            Vector2 size = {400, 80});
  // A button with an image and, for a non-empty caption, a label stretched over it.
  static Button& CreateButton(SceneObject& parent, const std::string& name, Color color, const std::string& caption,
                              Vector2 size = {300, 100});
  // A vertical scroll view: a viewport that clips, and a content column at its top that
  // grows with its rows. The rows go into ScrollView::Content.
  static ScrollView& CreateScrollView(SceneObject& parent, const std::string& name, Vector2 size = {800, 1200},
                                      float rowSpacing = 10);
};

}  // namespace engine
