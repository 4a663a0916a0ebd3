#pragma once
#include "engine/core/InputEvent.hpp"

namespace zorvat {

// A stick or trigger moved: sticks read -1..1 (y grows downward), triggers 0..1.
class InputEventGamepadAxis : public InputEvent {
 public:
  int device = 0;
  int axis = 0;  // SDL_GameControllerAxis
  float value = 0.0f;
};

}  // namespace zorvat
