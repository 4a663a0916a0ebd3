#pragma once
#include "engine/core/InputEvent.hpp"

namespace zorvat {

class InputEventGamepadButton : public InputEvent {
 public:
  int device = 0;  // the pad's index in connection order
  int button = 0;  // SDL_GameControllerButton
  bool pressed = false;
};

}  // namespace zorvat
