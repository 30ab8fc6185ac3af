/*
 * Builds UI pieces by creating scene objects and adding components to them. Box, Band and Fill
 * each create a child with a RectTransform; Paint, Picture, Text and Caption then add one graphic
 * to a rectangle that already exists, so the rectangle comes first. ScrollColumn and Push combine
 * these into larger controls. Nothing is kept between calls: the results are references or plain
 * pointers to components that belong to the scene's objects.
 */
#include "game/scene/ScreenKit.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"
#include "game/scene/ButtonArt.h"
#include "game/scene/ScreenStyle.h"
#include "game/tutorial/TutorialPointerReceiver.h"
#include "game/ui/PressyButton.h"
#include "game/ui/TranslatedLabel.h"

namespace game::kit {

engine::RectTransform& Box(engine::SceneObject& parent, const std::string& name, Pin pin, engine::Vector2 offset,
                           engine::Vector2 size) {
  return Box(parent, name, pin, offset, size, pin);
}

engine::RectTransform& Box(engine::SceneObject& parent, const std::string& name, Pin pin, engine::Vector2 offset,
                           engine::Vector2 size, Pin pivot) {
  engine::SceneObject& object = parent.GetScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  Place(rect, pin, offset, size, pivot);
  return rect;
}

void Place(engine::RectTransform& rect, Pin pin, engine::Vector2 offset, engine::Vector2 size) {
  Place(rect, pin, offset, size, pin);
}

// Both anchors are the same point, so the size delta is the full size and does not follow the
// parent's. A negative offset pushes the rectangle outwards: a 72 x 72 badge pinned TopRight at
// {-14, -22} with a Center pivot gets x = 14 - 36 = -22 and y = 22 - 36 = -14, so it reaches 14
// past the right edge and 22 above the top.
void Place(engine::RectTransform& rect, Pin pin, engine::Vector2 offset, engine::Vector2 size, Pin pivot) {
  rect.SetAnchors({pin.X, pin.Y}, {pin.X, pin.Y});
  rect.SetPivot({pivot.X, pivot.Y});
  rect.SetSizeDelta(size);
  // Inwards from the pinned point: rightwards from a left edge, leftwards from a right one,
  // downwards from the top, upwards from the bottom.
  const float x = pin.X > 0.75f ? -offset.X : offset.X;
  // A pin at mid-height (0.5) keeps the sign, so a positive y raises the rectangle there.
  const float y = pin.Y > 0.75f ? -offset.Y : offset.Y;
  // The pivot sits where it lies in the rectangle whose pinned corner is at (x, y).
  rect.SetAnchoredPosition({x + (pivot.X - pin.X) * size.X, y + (pivot.Y - pin.Y) * size.Y});
}

engine::RectTransform& Band(engine::SceneObject& parent, const std::string& name, Edge edge, float height,
                            float overhang) {
  engine::SceneObject& object = parent.GetScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  const float y = edge == Edge::Top ? 1.0f : 0.0f;
  rect.SetAnchors({0, y}, {1, y});
  rect.SetPivot({0.5f, y});
  // The anchors span the width, so a zero width delta means the parent's width. The overhang is
  // added to the height and the strip is shifted out by as much, which leaves the inner edge in
  // place: height 210 with overhang 40 at the bottom runs from -40 to 210.
  rect.SetSizeDelta({0, height + overhang});
  rect.SetAnchoredPosition({0, edge == Edge::Top ? overhang : -overhang});
  return rect;
}

engine::RectTransform& Fill(engine::SceneObject& parent, const std::string& name, float left, float top, float right,
                            float bottom) {
  engine::SceneObject& object = parent.GetScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  // With stretched anchors the delta is relative to the parent's size. Insets of 346 at the top
  // and 210 at the bottom give a height delta of -556 and a y of -68. A negative inset reaches
  // beyond the parent.
  rect.SetSizeDelta({-(left + right), -(top + bottom)});
  rect.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
  return rect;
}

engine::Image& Paint(engine::RectTransform& rect, engine::Color colour, float cornerRadius) {
  auto& image = rect.GetSceneObject().AddComponent<engine::Image>();
  image.Color = colour;
  image.CornerRadius = cornerRadius;
  return image;
}

engine::Image& Picture(engine::RectTransform& rect, engine::Sprite sprite, engine::Color tint) {
  auto& image = rect.GetSceneObject().AddComponent<engine::Image>();
  image.Sprite = std::move(sprite);
  image.Color = tint;
  image.PreserveAspect = true;
  // Pictures lie on buttons and tiles, so they let presses through to what is beneath; Paint
  // leaves this setting to its caller.
  image.RaycastTarget = false;
  return image;
}

engine::Label& Text(engine::RectTransform& rect, const std::string& text, const TextStyle& style) {
  auto& label = rect.GetSceneObject().AddComponent<engine::Label>();
  label.Text = text;
  label.FontSize = style.Size;
  label.Color = style.Colour;
  label.Weight = style.Weight;
  label.HorizontalAlign = style.Align;
  label.VerticalAlign = engine::VerticalAlignment::Middle;
  label.WordWrap = !style.SingleLine;
  // SingleLine alone only stops wrapping; a long text shrinks only if ShrinkTo is set too.
  if (style.ShrinkTo > 0) {
    label.AutoSize = true;
    label.MinFontSize = style.ShrinkTo;
  }
  return label;
}

engine::Label& Caption(engine::RectTransform& rect, std::string_view id, const TextStyle& style) {
  engine::Label& label = Text(rect, "", style);
  TranslatedLabel::Follow(label, id);
  return label;
}

engine::ScrollView& ScrollColumn(engine::RectTransform& area, float spacing, float sidePadding) {
  engine::SceneObject& object = area.GetSceneObject();
  auto& scroll = object.AddComponent<engine::ScrollView>();
  engine::RectTransform& viewport = Fill(object, "Viewport");
  viewport.GetSceneObject().AddComponent<engine::RectMask>();
  // An invisible hit area, so that a drag between rows still scrolls.
  viewport.GetSceneObject().AddComponent<engine::Graphic>();

  engine::SceneObject& contentObject = object.GetScene().CreateObject("Content", &viewport.GetSceneObject());
  auto& content = contentObject.AddComponent<engine::RectTransform>();
  // Anchored and pivoted at the viewport's top edge, so the column grows downwards from there.
  // Rows belong under this object, reached through the returned view's Content, not under the
  // area.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  content.SetAnchoredPosition({0, 0});
  auto& column = contentObject.AddComponent<engine::VerticalLayout>();
  column.Spacing = spacing;
  // Room at the top and bottom for the cards' shadows and for a little air.
  column.Padding = {sidePadding, sidePadding, 14, 28};
  column.FitToContent = true;
  column.StretchChildrenAcross = true;

  scroll.Viewport = &viewport;
  scroll.Content = &content;
  return scroll;
}

PushButton Push(engine::RectTransform& rect, const ButtonSprites& sprites) {
  engine::SceneObject& object = rect.GetSceneObject();
  engine::RectTransform& faceRect = Fill(object, "Face");
  auto& face = faceRect.GetSceneObject().AddComponent<engine::Image>();
  face.Sprite = sprites.Up;
  face.Type = engine::ImageType::Sliced;
  face.Borders = {ButtonArt::SideBorder, ButtonArt::BottomBorder, ButtonArt::SideBorder, ButtonArt::TopBorder};
  face.BorderScale = 1;

  auto& button = object.AddComponent<engine::Button>();
  button.TargetGraphic = &face;
  button.HighlightedSprite = sprites.Up;
  button.PressedSprite = sprites.Down;
  button.DisabledSprite = sprites.Greyed;
  // The sprites carry the states; a tint on top would only muddy their colours.
  button.Colors.Highlighted = {1.0f, 1.0f, 1.0f, 1};
  button.Colors.Pressed = {0.96f, 0.96f, 0.96f, 1};
  button.Colors.Disabled = {1, 1, 1, 1};

  auto& pressy = object.AddComponent<PressyButton>();
  pressy.Pressiness = style::ButtonPressiness;
  // Only the face moves under a press. Captions must be children of FaceRect to sink with it; what
  // hangs on the button's own rectangle, such as a badge, stays still.
  pressy.SetTransformOverride(&faceRect);
  return {&button, &rect, &face, &faceRect};
}

void PointerBelow(const PushButton& button) {
  engine::SceneObject& object = button.Rect->GetSceneObject();
  // The spot's centre lies 14 + 2 = 16 above the lower edge. It is a child of the button, not of
  // the face, so it does not sink with a press.
  engine::RectTransform& spot = Box(object, "PointerSpot", Bottom, {0, 14}, {4, 4}, Center);
  object.AddComponent<TutorialPointerReceiver>().SetPointerTarget(&spot);
}

}  // namespace game::kit
