#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBinding.hpp"

namespace zorvat {

class InputEvent;

// Named actions and the physical inputs bound to them. Actions keep the order they were made in.
class InputMap {
 public:
  static constexpr float DEFAULT_DEADZONE = 0.5f;

  struct Action {
    std::string name;
    float deadzone = DEFAULT_DEADZONE;
    std::vector<InputBinding> bindings;
  };

  // What an event means for one action: whether it matches, and if so whether it presses it.
  struct Match {
    bool matches = false;
    bool pressed = false;
    float strength = 0.0f;      // 0..1, rescaled past the dead zone
    float raw_strength = 0.0f;  // 0..1 as the device reports it
  };

  // False when the name is taken: an action that exists keeps its dead zone and bindings.
  bool add_action(std::string_view name, float deadzone = DEFAULT_DEADZONE);
  bool has_action(std::string_view name) const { return find(name) != nullptr; }
  void erase_action(std::string_view name);
  // Adds a binding unless the action already has it; false when there is no such action.
  bool add_binding(std::string_view name, const InputBinding& binding);
  void erase_binding(std::string_view name, const InputBinding& binding);
  void clear_bindings(std::string_view name);
  void set_deadzone(std::string_view name, float deadzone);
  float deadzone(std::string_view name) const;

  const Action* find(std::string_view name) const;
  const std::vector<Action>& actions() const { return _actions; }

  // Matches a key, mouse button, gamepad button or axis event against the action's bindings.
  Match match(const InputEvent& event, std::string_view name) const;

  // The interface's own actions: ui_accept, ui_cancel (Escape, pad B, pad Back), ui_up/down/
  // left/right (arrows, d-pad, left stick), ui_focus_next (Tab) and ui_focus_prev (Shift+Tab).
  // Actions already made are left as they are.
  void add_ui_actions();

 private:
  Action* find_mut(std::string_view name);
  std::vector<Action> _actions;
};

}  // namespace zorvat
