#pragma once
#include <SDL.h>

#include <array>
#include <string_view>

namespace zorvat {

class InputMap;

// The game's input actions and their default bindings. Keys are scancodes, so every keyboard
// layout presses an action with the key in the same place.
class GameInput {
 public:
  static constexpr float DEADZONE = 0.3f;
  static constexpr int NO_AXIS = -1;

  struct ActionSpec {
    std::string_view name;
    std::array<SDL_Scancode, 3> keys;                 // SDL_SCANCODE_UNKNOWN for none
    std::array<SDL_GameControllerButton, 2> buttons;  // SDL_CONTROLLER_BUTTON_INVALID for none
    int axis;       // SDL_GameControllerAxis, or NO_AXIS
    int axis_sign;  // -1 or +1
  };

  static const std::array<ActionSpec, 20> ACTIONS;

  // Creates every action with its bindings. An action that exists already keeps its dead zone
  // and its own bindings; the defaults are added beside them.
  static void create_actions(InputMap& map);
};

}  // namespace zorvat
