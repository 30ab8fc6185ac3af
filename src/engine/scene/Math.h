// Small value types for positions, sizes, colours and rectangles.
#pragma once

#include <cmath>
#include <string>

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

// An axis-aligned rectangle: X, Y is the lower-left corner (y grows upwards).
struct Rect {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;

  float XMax() const { return X + Width; }
  float YMax() const { return Y + Height; }
  Vector2 Center() const { return {X + Width / 2, Y + Height / 2}; }
  bool Contains(Vector2 point) const {
    return point.X >= X && point.X < XMax() && point.Y >= Y && point.Y < YMax();
  }
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
  }
  // The same text form common engines give a rectangle: (x:0.00, y:0.00, width:1080.00, height:1920.00).
  std::string ToString() const;
};

}  // namespace engine
