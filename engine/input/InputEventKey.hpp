#pragma once
#include "engine/core/InputEvent.hpp"

namespace zorvat {

// A key went down or up. scancode is the physical key, keycode what the layout makes of it.
class InputEventKey : public InputEvent {
 public:
  int scancode = 0;  // SDL_Scancode
  int keycode = 0;   // SDL_Keycode
  int mods = 0;      // InputBinding::MOD_* bits held
  bool pressed = false;
  bool echo = false;  // a repeat from holding the key
};

}  // namespace zorvat
