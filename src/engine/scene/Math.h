// Small value types for positions, sizes, colours and rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct Vector2 {
  float X = 0;
  float Y = 0;

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
  friend Vector2 operator*(Vector2 a, Vector2 b) { return {a.X * b.X, a.Y * b.Y}; }
  friend bool operator==(Vector2 a, Vector2 b) { return a.X == b.X && a.Y == b.Y; }
  float Length() const { return std::sqrt(X * X + Y * Y); }
};

struct Vector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;

  static Vector3 One() { return {1, 1, 1}; }
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
  // Component-wise product, used for scales.
  friend Vector3 operator*(Vector3 a, Vector3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
  friend Vector3 operator/(Vector3 a, Vector3 b) { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z}; }
  friend bool operator==(Vector3 a, Vector3 b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
  float Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
};

// A colour as four floats in 0..1.
struct Color {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;

  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  friend bool operator==(Color a, Color b) { return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A; }
  Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
};

// An axis-aligned rectangle: its corner of least X and Y, and its size. Rect, in floats, is
// the form of world and layout units, where y grows upwards and X, Y is the lower-left
// corner, and of the renderer's pixel positions; RectInt, in whole pixels, is the form the
// painter clips and covers pictures in, where y grows downwards and X, Y is the top-left
// corner. Either way XMax and YMax are the far edges, outside the rectangle.
template <class Number>
struct BasicRect {
  Number X = 0;
  Number Y = 0;
  Number Width = 0;
  Number Height = 0;

  Number XMax() const { return X + Width; }
  Number YMax() const { return Y + Height; }
  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  // Width times height, in a type wide enough for a whole picture of whole pixels; 0 when empty.
  using AreaType = std::conditional_t<std::is_integral_v<Number>, long long, double>;
  AreaType Area() const { return IsEmpty() ? 0 : static_cast<AreaType>(Width) * static_cast<AreaType>(Height); }
  Vector2 Center() const { return {static_cast<float>(X + Width / Number(2)), static_cast<float>(Y + Height / Number(2))}; }
  bool Contains(Vector2 point) const {
    return point.X >= X && point.X < XMax() && point.Y >= Y && point.Y < YMax();
  }
  bool Contains(const BasicRect& inner) const {
    return inner.X >= X && inner.Y >= Y && inner.XMax() <= XMax() && inner.YMax() <= YMax();
  }
  friend bool operator==(const BasicRect& a, const BasicRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
  }

  // What the two have in common; an empty rectangle of zero size when nothing.
  static BasicRect Intersect(const BasicRect& a, const BasicRect& b) {
    const Number x0 = std::max(a.X, b.X);
    const Number y0 = std::max(a.Y, b.Y);
    const Number x1 = std::min(a.XMax(), b.XMax());
    const Number y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(Number(0), x1 - x0), std::max(Number(0), y1 - y0)};
  }

  // Appends what is left of a rectangle around a hole in it: a band on the hole's low-Y
  // side, the parts to its left and right, a band on its high-Y side; the rectangle itself
  // when they do not overlap.
  static void Subtract(const BasicRect& box, const BasicRect& hole, std::vector<BasicRect>& out) {
    const BasicRect overlap = Intersect(box, hole);
    if (overlap.IsEmpty()) {
      if (!box.IsEmpty()) out.push_back(box);
      return;
    }
    if (overlap.Y > box.Y) out.push_back({box.X, box.Y, box.Width, overlap.Y - box.Y});
    if (overlap.X > box.X) out.push_back({box.X, overlap.Y, overlap.X - box.X, overlap.Height});
    if (overlap.XMax() < box.XMax()) {
      out.push_back({overlap.XMax(), overlap.Y, box.XMax() - overlap.XMax(), overlap.Height});
    }
    if (overlap.YMax() < box.YMax()) out.push_back({box.X, overlap.YMax(), box.Width, box.YMax() - overlap.YMax()});
  }

  // The same text form common engines give a rectangle: (x:0.00, y:0.00, width:1080.00, height:1920.00).
  std::string ToString() const;
};

using Rect = BasicRect<float>;
using RectInt = BasicRect<int>;

extern template struct BasicRect<float>;
extern template struct BasicRect<int>;

}  // namespace engine
