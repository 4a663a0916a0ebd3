#pragma once
#include <SDL.h>

#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"

namespace zorvat::test {

// A key down and up, as the event loop hands them on: to the actions and to the tree.
inline void tap_key(Input& input, SceneTree& tree, SDL_Scancode sc) {
  for (bool down : {true, false}) {
    InputEventKey e;
    e.scancode = sc;
    e.keycode = SDL_GetKeyFromScancode(sc);
    e.pressed = down;
    input.parse_event(e);
    tree.push_input(e);
  }
}

}  // namespace zorvat::test
