/*
 * Builds ready-made UI objects from scene objects and components, so that callers only fill in
 * what differs. Most elements start in CreateRect, which makes the child object and its
 * RectTransform; the other functions add their components to that object and return the main one.
 * Buttons and scroll views are built from these smaller pieces and so consist of several nested
 * objects.
 */
#include "engine/ui/UiFactory.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

Canvas& UiFactory::CreateCanvas(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject& object = scene.CreateObject(name);
  object.AddComponent<RectTransform>();
  object.AddComponent<CanvasScaler>();
  auto& canvas = object.AddComponent<Canvas>();
  canvas.SortOrder = sortOrder;
  return canvas;
}

EventSystem& UiFactory::CreateEventSystem(Scene& scene) {
  SceneObject& object = scene.CreateObject("EventSystem");
  auto& events = object.AddComponent<EventSystem>();
  object.AddComponent<FocusNavigator>();
  return events;
}

RectTransform& UiFactory::CreateRect(SceneObject& parent, const std::string& name, Vector2 size) {
  SceneObject& object = parent.GetScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  // The default anchors are a single point in the middle of the parent, so the size delta is the
  // element's whole size until a caller changes the anchors.
  rect.SetSizeDelta(size);
  return rect;
}

RectTransform& UiFactory::CreateStretched(SceneObject& parent, const std::string& name) {
  RectTransform& rect = CreateRect(parent, name);
  rect.StretchToParent();
  return rect;
}

Image& UiFactory::CreateImage(SceneObject& parent, const std::string& name, Color color, Vector2 size, Sprite sprite) {
  RectTransform& rect = CreateRect(parent, name, size);
  auto& image = rect.GetSceneObject().AddComponent<Image>();
  image.Color = color;
  image.Sprite = std::move(sprite);
  return image;
}

Label& UiFactory::CreateLabel(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                              Vector2 size) {
  RectTransform& rect = CreateRect(parent, name, size);
  auto& label = rect.GetSceneObject().AddComponent<Label>();
  label.Text = text;
  label.FontSize = fontSize;
  return label;
}

Button& UiFactory::CreateButton(SceneObject& parent, const std::string& name, Color color, const std::string& caption,
                                Vector2 size) {
  Image& image = CreateImage(parent, name, color, size);
  SceneObject& object = image.GetSceneObject();
  auto& button = object.AddComponent<Button>();
  // An empty caption creates no child object at all, so code that looks for the label must expect
  // none.
  if (!caption.empty()) {
    // The font size follows the button's height: a height of 80 gives 36. It is worked out once,
    // so a later resize of the button does not change it.
    Label& label = CreateLabel(object, "Caption", caption, size.Y * 0.45f);
    // Stretching replaces the label's initial size, which keeps the caption centred across the
    // button when the button's width changes.
    label.GetSceneObject().GetComponent<RectTransform>()->StretchToParent();
    label.HorizontalAlign = HorizontalAlignment::Center;
    label.Color = Color::Black();
  }
  return button;
}

ScrollView& UiFactory::CreateScrollView(SceneObject& parent, const std::string& name, Vector2 size, float rowSpacing) {
  RectTransform& root = CreateRect(parent, name, size);
  SceneObject& rootObject = root.GetSceneObject();
  auto& scroll = rootObject.AddComponent<ScrollView>();

  // The nesting is root, viewport, content. The ScrollView sits on the root, where drags and wheel
  // events that hit something further down still find it on their way up.
  RectTransform& viewport = CreateStretched(rootObject, "Viewport");
  viewport.GetSceneObject().AddComponent<RectMask>();
  // An invisible graphic, so that a press between rows still starts a drag.
  viewport.GetSceneObject().AddComponent<Graphic>();

  RectTransform& content = CreateRect(viewport.GetSceneObject(), "Content", {0, 0});
  // Anchored along the viewport's whole top edge with a size delta of 0, the content is as wide as
  // the viewport and gets its height from the layout alone.
  content.SetAnchors({0, 1}, {1, 1});
  // With the pivot at the top, a change of height moves only the lower edge, so added rows extend
  // the list downwards and the rows in view stay put.
  content.SetPivot({0.5f, 1});
  content.SetAnchoredPosition({0, 0});
  auto& column = content.GetSceneObject().AddComponent<VerticalLayout>();
  column.Spacing = rowSpacing;
  // The content's height is the range that the ScrollView measures: three rows of 50 with a
  // spacing of 10 make it 170.
  column.FitToContent = true;

  scroll.Viewport = Ref<RectTransform>(&viewport);
  scroll.Content = Ref<RectTransform>(&content);
  return scroll;
}

}  // namespace engine
