#pragma once
#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class InputEventMouseButton : public InputEvent {
 public:
  int button = 0;  // SDL_BUTTON_LEFT, ...
  bool pressed = false;
  bool double_click = false;
  // Made up by SDL from a touch; it presses no action, or a tap on a touch button would also
  // fire the gun bound to the left button.
  bool from_touch = false;
  Vec2 position;
};

}  // namespace zorvat
