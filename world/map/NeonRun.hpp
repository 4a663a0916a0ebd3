#pragma once
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// One cell's length of neon tube along a facade, in map pixels.
struct NeonRun {
  Vec2 from;
  Vec2 to;
  Color color;
};

}  // namespace zorvat
