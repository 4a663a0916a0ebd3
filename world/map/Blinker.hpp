#pragma once
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// An antenna light that blinks on its own phase, so a roof of masts never blinks in step.
struct Blinker {
  Vec2 point;
  Color color;
  float phase = 0.0f;  // seconds
};

}  // namespace zorvat
