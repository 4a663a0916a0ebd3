/*
 * Fills an InputMap from a constant table of game actions. Each table row holds an action's name
 * and fixed slots for keys, pad buttons and one signed pad axis, with sentinel values in the empty
 * slots. create_actions walks the table, registers the action first and then adds one binding for
 * each filled slot. Mouse buttons have no column, so they are bound by name after the loop.
 */
#include "core/GameInput.hpp"

#include "engine/input/InputMap.hpp"

namespace zorvat {

namespace {
constexpr SDL_Scancode NK = SDL_SCANCODE_UNKNOWN;
constexpr SDL_GameControllerButton NB = SDL_CONTROLLER_BUTTON_INVALID;
constexpr int LX = SDL_CONTROLLER_AXIS_LEFTX;
constexpr int LY = SDL_CONTROLLER_AXIS_LEFTY;
constexpr int RX = SDL_CONTROLLER_AXIS_RIGHTX;
constexpr int RY = SDL_CONTROLLER_AXIS_RIGHTY;
constexpr int RT = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
constexpr int LT = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
constexpr int NA = GameInput::NO_AXIS;
}  // namespace

// The sign lets one stick axis serve two opposite actions: move_up takes LY with -1 and move_down
// takes LY with 1, as SDL reports stick up as negative. The row count is part of the array's type,
// so adding a row means raising the 20 here and in the header together.
const std::array<GameInput::ActionSpec, 20> GameInput::ACTIONS = {{
    {"move_up", {SDL_SCANCODE_W, SDL_SCANCODE_UP, NK}, {NB, NB}, LY, -1},
    {"move_down", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN, NK}, {NB, NB}, LY, 1},
    {"move_left", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, NK}, {NB, NB}, LX, -1},
    {"move_right", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, NK}, {NB, NB}, LX, 1},
    {"aim_up", {NK, NK, NK}, {NB, NB}, RY, -1},
    {"aim_down", {NK, NK, NK}, {NB, NB}, RY, 1},
    {"aim_left", {NK, NK, NK}, {NB, NB}, RX, -1},
    {"aim_right", {NK, NK, NK}, {NB, NB}, RX, 1},
    {"fire", {NK, NK, NK}, {NB, NB}, RT, 1},
    {"melee", {SDL_SCANCODE_F, NK, NK}, {SDL_CONTROLLER_BUTTON_B, NB}, NA, 1},
    {"dash", {SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, NA, 1},
    {"gadget", {SDL_SCANCODE_E, NK, NK}, {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, NA, 1},
    {"zorvation", {SDL_SCANCODE_Q, NK, NK}, {SDL_CONTROLLER_BUTTON_Y, NB}, NA, 1},
    {"missile", {SDL_SCANCODE_R, NK, NK}, {NB, NB}, LT, 1},
    {"chips", {SDL_SCANCODE_TAB, NK, NK}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, NB}, NA, 1},
    {"pause", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P, NK}, {SDL_CONTROLLER_BUTTON_START, NB}, NA, 1},
    {"toggle_aim", {SDL_SCANCODE_T, NK, NK}, {SDL_CONTROLLER_BUTTON_BACK, NB}, NA, 1},
    {"call1", {SDL_SCANCODE_1, NK, NK}, {SDL_CONTROLLER_BUTTON_DPAD_UP, NB}, NA, 1},
    {"call2", {SDL_SCANCODE_2, NK, NK}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, NB}, NA, 1},
    {"call3", {SDL_SCANCODE_3, NK, NK}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, NB}, NA, 1},
}};

void GameInput::create_actions(InputMap& map) {
  for (const ActionSpec& a : ACTIONS) {
    map.add_action(a.name, DEADZONE);  // false for an action made before: it keeps its own
    for (SDL_Scancode k : a.keys)
      if (k != NK) map.add_binding(a.name, InputBinding::key(k));
    for (SDL_GameControllerButton b : a.buttons)
      if (b != NB) map.add_binding(a.name, InputBinding::pad_button(b));
    // Compared with the sentinel and not with zero, because 0 is a real axis in SDL (left stick
    // X).
    if (a.axis != NO_AXIS)
      map.add_binding(a.name, InputBinding::pad_axis(static_cast<SDL_GameControllerAxis>(a.axis), a.axis_sign));
  }
  map.add_binding("fire", InputBinding::mouse(SDL_BUTTON_LEFT));
  map.add_binding("melee", InputBinding::mouse(SDL_BUTTON_RIGHT));
}

}  // namespace zorvat
