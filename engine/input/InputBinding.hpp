#pragma once
#include <SDL.h>

namespace zorvat {

// One physical source of an action. Keys are bound by scancode (their place on the keyboard),
// so every layout presses the same action with the same finger.
struct InputBinding {
  enum class Kind { KEY, MOUSE_BUTTON, GAMEPAD_BUTTON, GAMEPAD_AXIS };
  // Modifier bits a key binding may ask for.
  static constexpr int MOD_SHIFT = 1;
  static constexpr int MOD_CTRL = 2;
  static constexpr int MOD_ALT = 4;

  Kind kind = Kind::KEY;
  int code = 0;        // SDL_Scancode, SDL mouse button, SDL_GameControllerButton or axis
  int axis_sign = 1;   // which half of an axis: -1 or +1 (triggers only have +1)
  int mods = 0;        // key bindings: modifiers that must be held
  bool exact_mods = false;  // key bindings: no other modifier may be held
  int device = -1;     // gamepad index, -1 for any

  static InputBinding key(SDL_Scancode sc, int mods = 0, bool exact = false) {
    return {Kind::KEY, static_cast<int>(sc), 1, mods, exact, -1};
  }
  static InputBinding mouse(int button) { return {Kind::MOUSE_BUTTON, button, 1, 0, false, -1}; }
  static InputBinding pad_button(SDL_GameControllerButton b) {
    return {Kind::GAMEPAD_BUTTON, static_cast<int>(b), 1, 0, false, -1};
  }
  static InputBinding pad_axis(SDL_GameControllerAxis a, int sign) {
    return {Kind::GAMEPAD_AXIS, static_cast<int>(a), sign < 0 ? -1 : 1, 0, false, -1};
  }

  bool mods_match(int held) const { return exact_mods ? held == mods : (held & mods) == mods; }
  bool operator==(const InputBinding&) const = default;
};

}  // namespace zorvat
