/*
 * Supplies the value arithmetic that positions, directions and transforms build on. Apart from the
 * compound assignments, methods leave the vector alone and return a new result. Angles are in
 * radians from the x axis.
 */
#pragma once
#include <cmath>

namespace zorvat {

// A 2D vector in pixels or unit directions; y grows downward on the map plane.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  static Vec2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Compares exactly, with no tolerance; is_zero_approx allows for rounding.
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when o lies on the side a positive rotation turns toward: (1, 0) cross (0, 1) is 1.
  constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  constexpr float length_squared() const { return x * x + y * y; }
  float length() const { return std::sqrt(length_squared()); }
  float angle() const { return std::atan2(y, x); }
  float angle_to_point(Vec2 to) const { return (to - *this).angle(); }
  float distance_to(Vec2 o) const { return (o - *this).length(); }
  constexpr float distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
  bool is_zero_approx() const { return std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f; }

  // The zero vector stays zero instead of turning into NaN.
  Vec2 normalized() const {
    float l = length();
    return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
  }
  // A positive angle turns (1, 0) toward (0, 1), which is clockwise on screen because y grows
  // downward.
  Vec2 rotated(float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  // A quarter turn the opposite way to a positive rotation: (1, 0) becomes (0, -1).
  constexpr Vec2 orthogonal() const { return {y, -x}; }
  // t is not clamped, so values outside 0 to 1 extrapolate.
  constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
  Vec2 limit_length(float max_len) const {
    float l = length();
    return (l > max_len && l > 0.0f) ? *this * (max_len / l) : *this;
  }
  // Steps toward `to` by at most `delta`, landing on it exactly when close enough.
  Vec2 move_toward(Vec2 to, float delta) const {
    Vec2 d = to - *this;
    float l = d.length();
    // Testing the distance first prevents overshoot: from (8, 0) to (10, 0) by 4 lands on (10, 0),
    // while from (0, 0) it reaches (4, 0). The tiny-length test keeps the division from meeting
    // zero.
    return (l <= delta || l < 1e-12f) ? to : *this + d / l * delta;
  }
  // The normal must have unit length here and in slide, or the removed part is scaled wrongly. (3,
  // 4) against (0, -1) has dot -4 and becomes (3, -4).
  Vec2 bounce(Vec2 normal) const { return *this - normal * (2.0f * dot(normal)); }
  // Removes the part along the normal once, not twice: the same (3, 4) becomes (3, 0).
  Vec2 slide(Vec2 normal) const { return *this - normal * dot(normal); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace zorvat
