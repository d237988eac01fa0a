/*
 * Float vectors in two and three dimensions, passed and returned by value, with componentwise
 * arithmetic and a turn about the z axis. A Vec2 becomes a Vec3 at z 0 without a cast, so mixed
 * expressions work in three dimensions, while going back takes xy() and loses z.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: a 2D point is a 3D point at z 0

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
  // Compares the components exactly, with no tolerance, so two results that were rounded
  // differently are unequal.
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }

  Vec2 xy() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // z counts too: (0, 0, 0) and (3, 4, 12) are 13 apart, not 5.
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static float DistanceSquared(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude(); }
};

// Rotates `v` about the z axis by `degrees` (counter-clockwise).
inline Vec3 RotateZ(Vec3 v, float degrees) {
  const float radians = degrees * 3.14159265358979323846f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // For v = (1, 0, 5) and 90 degrees, c is about 0 and s is 1, giving about (0, 1, 5).
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace engine
