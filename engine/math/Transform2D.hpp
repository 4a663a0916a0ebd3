/*
 * Maps points between 2D spaces with a basis and an offset, where points take the offset and
 * directions do not. Products chain transforms and the inverse undoes one.
 */
#pragma once
#include <cmath>

#include "engine/math/Vec2.hpp"

namespace zorvat {

// A 2D affine transform: columns x and y are the basis, origin the translation.
struct Transform2D {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin{};

  constexpr Transform2D() = default;
  constexpr Transform2D(Vec2 px, Vec2 py, Vec2 po) : x(px), y(py), origin(po) {}

  // Scales first, then rotates, then moves.
  static Transform2D make(Vec2 position, float rotation, Vec2 scale) {
    float c = std::cos(rotation), s = std::sin(rotation);
    return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
  }
  static constexpr Transform2D translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }

  constexpr Vec2 xform(Vec2 p) const { return x * p.x + y * p.y + origin; }
  constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
  // In a * b, b acts on the point first, then a.
  constexpr Transform2D operator*(const Transform2D& o) const {
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
  }
  constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
  Transform2D affine_inverse() const {
    float det = determinant();
    // A flattened basis has no inverse; the zero factor then sends every point to (0, 0) instead
    // of dividing by zero.
    float inv = det != 0.0f ? 1.0f / det : 0.0f;
    Vec2 ix{y.y * inv, -x.y * inv};
    Vec2 iy{-y.x * inv, x.x * inv};
    Transform2D t{ix, iy, {}};
    // Needs the inverted basis already in t: scale 2 at origin (10, 0) gives basis 0.5 and origin
    // (-5, 0).
    t.origin = -t.basis_xform(origin);
    return t;
  }
  Vec2 get_scale() const { return {x.length(), y.length()}; }
  float get_rotation() const { return std::atan2(x.y, x.x); }
};

}  // namespace zorvat
