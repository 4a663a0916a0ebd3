#pragma once
#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// A wheel turn; delta.y > 0 scrolls up (away from the player).
class InputEventMouseWheel : public InputEvent {
 public:
  Vec2 delta;
  Vec2 position;  // the pointer when the wheel turned
};

}  // namespace zorvat
