#pragma once
#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// A finger touched or left the screen. index is small and stable while the finger stays down:
// the first finger down is 0, the next free number goes to the next one.
class InputEventTouch : public InputEvent {
 public:
  int index = 0;
  bool pressed = false;
  Vec2 position;  // window pixels
};

}  // namespace zorvat
