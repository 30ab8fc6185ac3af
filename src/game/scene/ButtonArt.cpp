#include "game/scene/ButtonArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

namespace {

constexpr float CornerRadius = 28;
constexpr float RaisedLip = 10;
constexpr float PressedLip = 4;

// How much of the pixel centred at (x, y) lies inside the rounded rectangle from top to
// bottom, across the whole width; an anti-aliased edge one pixel wide.
float Coverage(float x, float y, float top, float bottom) {
  const float halfWidth = ButtonArt::Size * 0.5f;
  const float halfHeight = (bottom - top) * 0.5f;
  const float centreY = (top + bottom) * 0.5f;
  const float dx = std::max(std::abs(x - halfWidth) - (halfWidth - CornerRadius), 0.0f);
  const float dy = std::max(std::abs(y - centreY) - (halfHeight - CornerRadius), 0.0f);
  const float distance = std::sqrt(dx * dx + dy * dy) - CornerRadius;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

engine::Color Scaled(engine::Color colour, float factor) {
  return {std::clamp(colour.R * factor, 0.0f, 1.0f), std::clamp(colour.G * factor, 0.0f, 1.0f),
          std::clamp(colour.B * factor, 0.0f, 1.0f), colour.A};
}

engine::Color Mixed(engine::Color a, engine::Color b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

// Rounds half away from zero, as std::lround does: the value is never negative, and in double
// precision adding the half is exact, so truncating gives the very same byte without a call
// into the maths library for each of the art's pixels.
std::uint8_t Byte(float value) {
  const float scaled = std::clamp(value, 0.0f, 1.0f) * 255;
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

// The outline of a look, the same for every colour: per pixel, how much of it the button
// covers (the face laid over the lip, the union of both shapes), the share of that which
// is face, and whether it lies in the face's upper part. The screen makes some two dozen
// faces of two looks at start-up, so each outline is measured once and only coloured after.
struct Shape {
  std::vector<float> Alpha;
  std::vector<float> FaceShare;
  std::vector<std::uint8_t> Upper;
};

Shape MeasureShape(ButtonArt::Look look) {
  const float size = static_cast<float>(ButtonArt::Size);
  const float lip = look == ButtonArt::Look::Raised ? RaisedLip : PressedLip;
  // The lip always reaches the bottom; the face sits on it, lower when pressed.
  const float faceTop = RaisedLip - lip;
  const float faceBottom = size - lip;
  Shape shape;
  const std::size_t pixels = static_cast<std::size_t>(ButtonArt::Size) * ButtonArt::Size;
  shape.Alpha.reserve(pixels);
  shape.FaceShare.reserve(pixels);
  shape.Upper.reserve(pixels);
  for (int row = 0; row < ButtonArt::Size; ++row) {
    for (int column = 0; column < ButtonArt::Size; ++column) {
      const float x = column + 0.5f;
      const float y = row + 0.5f;
      const float onLip = Coverage(x, y, faceTop + 2, size);
      const float onFace = Coverage(x, y, faceTop, faceBottom);
      const float alpha = onFace + onLip * (1 - onFace);
      shape.Alpha.push_back(alpha);
      // Where nothing covers the pixel its colour is the lip's.
      shape.FaceShare.push_back(alpha > 0 ? onFace / std::max(alpha, 1e-6f) : 0.0f);
      shape.Upper.push_back(y < faceTop + (faceBottom - faceTop) * 0.45f);
    }
  }
  return shape;
}

const Shape& ShapeOf(ButtonArt::Look look) {
  static const Shape raised = MeasureShape(ButtonArt::Look::Raised);
  static const Shape pressed = MeasureShape(ButtonArt::Look::Pressed);
  return look == ButtonArt::Look::Raised ? raised : pressed;
}

}  // namespace

engine::Sprite ButtonArt::Make(const std::string& name, engine::Color face, Look look) {
  const Shape& shape = ShapeOf(look);
  const engine::Color faceColour = look == Look::Raised ? face : Scaled(face, 0.92f);
  const engine::Color lipColour = Scaled(face, 0.72f);
  // A soft sheen over the upper part of the face.
  const engine::Color sheen = Mixed(faceColour, engine::Color::White(), 0.14f);

  auto data = std::make_shared<engine::Sprite::Data>();
  data->Name = name;
  data->Width = Size;
  data->Height = Size;
  data->Pixels.resize(static_cast<std::size_t>(Size) * Size * 4);
  for (std::size_t at = 0; at < shape.Alpha.size(); ++at) {
    const float alpha = shape.Alpha[at];
    const engine::Color top = shape.Upper[at] ? sheen : faceColour;
    const engine::Color colour = alpha > 0 ? Mixed(lipColour, top, shape.FaceShare[at]) : lipColour;
    std::uint8_t* pixel = &data->Pixels[at * 4];
    pixel[0] = Byte(colour.R);
    pixel[1] = Byte(colour.G);
    pixel[2] = Byte(colour.B);
    pixel[3] = Byte(alpha * face.A);
  }
  return engine::Sprite(std::move(data));
}

}  // namespace game
