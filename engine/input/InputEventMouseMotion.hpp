#pragma once
#include <cstdint>

#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class InputEventMouseMotion : public InputEvent {
 public:
  Vec2 position;
  Vec2 relative;
  std::uint32_t button_mask = 0;  // SDL_BUTTON_LMASK, ...
  bool from_touch = false;        // made up by SDL from a finger
};

}  // namespace zorvat
