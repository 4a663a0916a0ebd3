#pragma once
#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// A finger that is down moved.
class InputEventDrag : public InputEvent {
 public:
  int index = 0;
  Vec2 position;  // window pixels
  Vec2 relative;
};

}  // namespace zorvat
