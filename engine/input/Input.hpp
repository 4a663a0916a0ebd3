#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Gamepads.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/SdlEventTranslator.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class InputEvent;
class SceneTree;

// The state of the actions, read by the game each frame and each fixed step.
//
// "Just pressed" and "just released" are latched: a change seen between two fixed steps reads
// true for the whole of the next fixed step, and one seen between two frames for the whole of
// the next frame, even when the key went down and up again in between. Which of the two a query
// answers depends on what ran last: begin_fixed_step() or begin_frame() (InputStepper calls them
// from the tree).
class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The app's instance, for nodes that have no other way to it. Tests make their own Input and
  // may make it current; reset_current() drops the fallback instance.
  static Input& current();
  static void set_current(Input* input);
  static void reset_current();

  InputMap& map() { return _map; }
  const InputMap& map() const { return _map; }

  // Translates an SDL event, opens or closes gamepads, updates the state and, when a tree is
  // given, dispatches the event to it. Returns whether the event was an input event.
  bool handle_sdl_event(const SDL_Event& e, SceneTree* tree);
  SdlEventTranslator& translator() { return _translator; }
  Gamepads& gamepads() { return _gamepads; }
  // Updates the state from an event; call before dispatching it so nodes read the new state.
  void parse_event(const InputEvent& event);

  void begin_fixed_step();
  void begin_frame();

  bool is_action_pressed(std::string_view action) const;
  bool is_action_just_pressed(std::string_view action) const;
  bool is_action_just_released(std::string_view action) const;
  // 0..1, rescaled so that the dead zone reads 0 and a full tilt 1.
  float get_action_strength(std::string_view action) const;
  // 0..1 as the device reports it, dead zone or not.
  float get_action_raw_strength(std::string_view action) const;
  float get_axis(std::string_view negative, std::string_view positive) const;
  // A vector from four actions with a round dead zone (the mean of their dead zones when
  // deadzone < 0): zero inside it, rescaled to reach 1 at a full tilt, never longer than 1.
  Vec2 get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y, std::string_view pos_y,
                  float deadzone = -1.0f) const;

  // Presses an action from code, as the touch buttons do; it stays pressed until released.
  void action_press(std::string_view action, float strength = 1.0f);
  void action_release(std::string_view action);
  // Lets go of everything held (the window lost focus, a screen changed).
  void release_all();

  // Whether an event is one of an action's inputs, and whether it presses or releases it.
  // A stick counts as pressing only on the event that crosses the dead zone.
  bool is_action(const InputEvent& event, std::string_view action) const;
  bool is_action_pressed(const InputEvent& event, std::string_view action, bool allow_echo = false) const;
  bool is_action_released(const InputEvent& event, std::string_view action) const;

  bool is_key_pressed(SDL_Scancode sc) const;
  bool is_mouse_button_pressed(int button) const;
  Vec2 mouse_position() const { return _mouse; }
  // From SDL's touch devices unless a test or a setting says otherwise.
  bool has_touchscreen() const;
  void set_touchscreen_override(std::optional<bool> on) { _touch_override = on; }

 private:
  static constexpr std::uint64_t NEVER = ~std::uint64_t{0};
  struct ActionState {
    bool pressed = false;
    float strength = 0.0f;
    float raw = 0.0f;
    float code_strength = 0.0f;
    std::uint64_t press_step = NEVER, release_step = NEVER;
    std::uint64_t press_frame = NEVER, release_frame = NEVER;
    std::uint64_t changed_by_event = NEVER;
  };
  struct PadState {
    std::uint64_t buttons = 0;
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
  };

  const ActionState* state(std::string_view action) const;
  void refresh();
  float physical_raw(const InputBinding& b) const;

  InputMap _map;
  SdlEventTranslator _translator;
  Gamepads _gamepads;
  std::map<std::string, ActionState, std::less<>> _states;
  std::array<bool, SDL_NUM_SCANCODES> _keys{};
  int _mods = 0;
  std::uint32_t _mouse_buttons = 0;
  std::map<int, PadState> _pads;
  Vec2 _mouse;
  std::optional<bool> _touch_override;
  std::uint64_t _step = 0;
  std::uint64_t _frame = 0;
  bool _in_fixed_step = false;
  std::uint64_t _event_serial = 0;
};

}  // namespace zorvat
