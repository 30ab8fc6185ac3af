// ScreenKit: the few shapes the main screen is built from, as one-line calls: a rectangle
// pinned to a point of its parent, a rounded panel, a label, and a push button whose face
// sinks while held. The screen's templates and dialogs read as a list of these.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Label.h"

namespace engine {
class ScrollView;
class Button;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace game::kit {

// A point of the parent's rectangle (0..1 on each axis, y up) at which a rectangle is pinned
// with the same point of its own.
struct Pin {
  float X;
  float Y;
};
inline constexpr Pin TopLeft{0, 1};
inline constexpr Pin Top{0.5f, 1};
inline constexpr Pin TopRight{1, 1};
inline constexpr Pin Left{0, 0.5f};
inline constexpr Pin Center{0.5f, 0.5f};
inline constexpr Pin Right{1, 0.5f};
inline constexpr Pin BottomLeft{0, 0};
inline constexpr Pin Bottom{0.5f, 0};
inline constexpr Pin BottomRight{1, 0};

// A rectangle of the given size pinned at a point of its parent; offset moves it inwards
// from that point (x to the right, y downwards, as a layout is read). Its pivot, the point
// it scales around, is the pinned point unless another is given.
engine::RectTransform& Box(engine::SceneObject& parent, const std::string& name, Pin pin, engine::Vector2 offset,
                           engine::Vector2 size);
engine::RectTransform& Box(engine::SceneObject& parent, const std::string& name, Pin pin, engine::Vector2 offset,
                           engine::Vector2 size, Pin pivot);
// Pins an existing rectangle anew, as Box pins a new one.
void Place(engine::RectTransform& rect, Pin pin, engine::Vector2 offset, engine::Vector2 size);
void Place(engine::RectTransform& rect, Pin pin, engine::Vector2 offset, engine::Vector2 size, Pin pivot);
// A strip across the whole width of the parent along its top or bottom edge, reaching
// overhang further out (behind a notch or the rounded corners of a phone).
enum class Edge { Top, Bottom };
engine::RectTransform& Band(engine::SceneObject& parent, const std::string& name, Edge edge, float height,
                            float overhang = 0);
// A rectangle over the whole parent, less an inset on each side.
engine::RectTransform& Fill(engine::SceneObject& parent, const std::string& name, float left = 0, float top = 0,
                            float right = 0, float bottom = 0);

// A flat rounded panel on an existing rectangle.
engine::Image& Paint(engine::RectTransform& rect, engine::Color colour, float cornerRadius = 0);
// A picture that keeps its proportions.
engine::Image& Picture(engine::RectTransform& rect, engine::Sprite sprite, engine::Color tint = engine::Color::White());

struct TextStyle {
  float Size = 38;
  engine::Color Colour{0, 0, 0, 1};
  engine::FontWeight Weight = engine::FontWeight::Regular;
  engine::HorizontalAlignment Align = engine::HorizontalAlignment::Left;
  // Shrinks to fit its rectangle, down to this size; 0 keeps the size.
  float ShrinkTo = 0;
  // Keeps to one line (and shrinks instead of breaking).
  bool SingleLine = false;
};
engine::Label& Text(engine::RectTransform& rect, const std::string& text, const TextStyle& style);
// A label that shows the text of an id (see Texts) and follows the player's language.
engine::Label& Caption(engine::RectTransform& rect, std::string_view id, const TextStyle& style);

// A vertical scroll view over the area: a clipped viewport and a column of rows, in the
// order they are made, that grows with them.
engine::ScrollView& ScrollColumn(engine::RectTransform& area, float spacing, float sidePadding);

// A push button: the object takes the press, its face (a nine-sliced picture filling it)
// shows the state and sinks while the press is held.
struct PushButton {
  engine::Button* Button;
  engine::RectTransform* Rect;
  engine::Image* Face;
  engine::RectTransform* FaceRect;
};
struct ButtonSprites {
  engine::Sprite Up;
  engine::Sprite Down;
  engine::Sprite Greyed;
};
PushButton Push(engine::RectTransform& rect, const ButtonSprites& sprites);
// Makes the tutorial's hand point at the middle of the button's lower edge, so that the hand
// hangs below the button and leaves its caption readable.
void PointerBelow(const PushButton& button);

}  // namespace game::kit
