#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/Vec2.hpp"

namespace zorvat::geo {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Always non-negative, unlike std::fmod: fposmod(-1, 3) == 2.
inline float fposmod(float x, float y) {
  float m = std::fmod(x, y);
  if ((m < 0.0f && y > 0.0f) || (m > 0.0f && y < 0.0f)) m += y;
  return m;
}
inline int posmod(int x, int y) {
  int m = x % y;
  return (m < 0) ? m + y : m;
}
// An angle folded into [-PI, PI).
inline float wrap_angle(float a) { return fposmod(a + PI, TAU) - PI; }
// The signed shortest turn from `from` to `to`.
inline float angle_difference(float from, float to) { return wrap_angle(to - from); }
inline float lerp_angle(float from, float to, float t) { return from + angle_difference(from, to) * t; }
// wrap(v, lo, hi): v folded into [lo, hi).
inline float wrap(float v, float lo, float hi) {
  float range = hi - lo;
  return range == 0.0f ? lo : lo + fposmod(v - lo, range);
}
inline int wrapi(int v, int lo, int hi) {
  int range = hi - lo;
  return range == 0 ? lo : lo + posmod(v - lo, range);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float inverse_lerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
inline float move_toward(float from, float to, float delta) {
  return std::fabs(to - from) <= delta ? to : from + (to > from ? delta : -delta);
}
inline float deg_to_rad(float d) { return d * PI / 180.0f; }
inline float rad_to_deg(float r) { return r * 180.0f / PI; }
inline float smoothstep(float from, float to, float x) {
  if (from == to) return x < from ? 0.0f : 1.0f;
  float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The point of segment a-b closest to p.
inline Vec2 closest_point_on_segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.length_squared();
  if (len2 <= 0.0f) return a;
  float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}
inline float distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  return p.distance_to(closest_point_on_segment(p, a, b));
}
// A quadratic Bezier from p0 through control p1 to p2, at t in [0, 1].
inline Vec2 bezier_quadratic(Vec2 p0, Vec2 p1, Vec2 p2, float t) {
  float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

}  // namespace zorvat::geo
