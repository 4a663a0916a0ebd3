/*
 * Stores a corner and a size and derives the far corner on demand through end(). Point and overlap
 * tests treat the far edges as outside, whereas encloses and clamp_point include them. The
 * constructors do not check the size, so callers must keep it non-negative.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vec2.hpp"

namespace zorvat {

// An axis-aligned rectangle: position is the top-left corner, size is never negative.
struct Rect2 {
  Vec2 position;
  Vec2 size;

  constexpr Rect2() = default;
  constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  constexpr Vec2 end() const { return position + size; }
  constexpr Vec2 center() const { return position + size * 0.5f; }
  constexpr float area() const { return size.x * size.y; }
  // Half-open, so a point on the border between two adjoining rectangles belongs to just one of
  // them.
  constexpr bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  // Strict comparisons mean that touching is not overlapping: spans 0 to 10 and 10 to 20 do not
  // intersect.
  constexpr bool intersects(const Rect2& o) const {
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  constexpr bool encloses(const Rect2& o) const {
    return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
           o.end().y <= end().y;
  }
  // Position moves by one margin and size by two: a span from 10 to 14 grown by 2 runs from 8 to
  // 16. A negative margin shrinks, and must not exceed half the smaller side.
  constexpr Rect2 grow(float by) const {
    return {position - Vec2{by, by}, size + Vec2{by * 2.0f, by * 2.0f}};
  }
  Rect2 merge(const Rect2& o) const {
    Vec2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
    Vec2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
    return {a, b - a};
  }
  Rect2 intersection(const Rect2& o) const {
    Vec2 a{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
    Vec2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
    if (b.x <= a.x || b.y <= a.y) return {a, {}};
    return {a, b - a};
  }
  // The result may lie on the far edge, where has_point is false. std::clamp requires a
  // non-negative size here.
  Vec2 clamp_point(Vec2 p) const {
    return {std::clamp(p.x, position.x, end().x), std::clamp(p.y, position.y, end().y)};
  }
  constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace zorvat
