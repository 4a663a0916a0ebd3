#pragma once
#include "engine/math/Vec2.hpp"

namespace zorvat {

// The first wall a ray enters.
struct RayHit {
  Vec2 point;
  Vec2 normal;        // unit, facing back toward the ray's start
  int collider = -1;  // index into PhysicsSpace::wall_rects()
};

}  // namespace zorvat
