#pragma once
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// A street light: where its glow sits, in map pixels, and its colour.
struct Lamp {
  Vec2 point;
  Color color;
};

}  // namespace zorvat
