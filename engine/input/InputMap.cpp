/*
 * Keeps named actions in a list and answers what one input event means for one of them. Every
 * lookup is a linear scan by name that hands out a pointer into the list, so such a pointer must
 * not be held across adding or erasing an action. match tries the action's bindings in order and
 * the first that fits decides the result. It remembers nothing between events: what is held down
 * is for the caller to track.
 */
#include "engine/input/InputMap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"

namespace zorvat {

namespace {
float rescale(float raw, float deadzone) {
  if (raw < deadzone) return 0.0f;
  // Avoids dividing by zero below; only a raw value of at least 1 gets this far.
  if (deadzone >= 1.0f) return 1.0f;
  return std::clamp((raw - deadzone) / (1.0f - deadzone), 0.0f, 1.0f);
}

// Buttons and keys have no dead zone, so a press is full strength in both readings.
InputMap::Match digital(bool pressed) { return {true, pressed, pressed ? 1.0f : 0.0f, pressed ? 1.0f : 0.0f}; }
}  // namespace

bool InputMap::add_action(std::string_view name, float deadzone) {
  if (has_action(name)) return false;
  _actions.push_back({std::string(name), deadzone, {}});
  return true;
}

void InputMap::erase_action(std::string_view name) {
  std::erase_if(_actions, [&](const Action& a) { return a.name == name; });
}

bool InputMap::add_binding(std::string_view name, const InputBinding& binding) {
  Action* a = find_mut(name);
  if (!a) return false;
  // Equality covers every field, so the same key with other modifiers is a separate binding. A
  // duplicate is not added but still returns true.
  if (std::find(a->bindings.begin(), a->bindings.end(), binding) == a->bindings.end()) a->bindings.push_back(binding);
  return true;
}

void InputMap::erase_binding(std::string_view name, const InputBinding& binding) {
  if (Action* a = find_mut(name)) std::erase(a->bindings, binding);
}

void InputMap::clear_bindings(std::string_view name) {
  if (Action* a = find_mut(name)) a->bindings.clear();
}

void InputMap::set_deadzone(std::string_view name, float deadzone) {
  // Kept in 0..1 because match compares it with raw strengths of that range.
  if (Action* a = find_mut(name)) a->deadzone = std::clamp(deadzone, 0.0f, 1.0f);
}

float InputMap::deadzone(std::string_view name) const {
  const Action* a = find(name);
  return a ? a->deadzone : DEFAULT_DEADZONE;
}

const InputMap::Action* InputMap::find(std::string_view name) const {
  for (const auto& a : _actions)
    if (a.name == name) return &a;
  return nullptr;
}

InputMap::Action* InputMap::find_mut(std::string_view name) {
  // The cast only takes back the const added for the shared lookup; this object is not const here.
  return const_cast<Action*>(static_cast<const InputMap*>(this)->find(name));
}

InputMap::Match InputMap::match(const InputEvent& event, std::string_view name) const {
  const Action* a = find(name);
  if (!a) return {};
  for (const auto& b : a->bindings) {
    switch (b.kind) {
      case InputBinding::Kind::KEY:
        if (auto* k = dynamic_cast<const InputEventKey*>(&event)) {
          // Modifiers count for the press only. If Shift is let go before Tab, Tab's release
          // arrives with no modifiers and must still match, or the action would stay pressed. A
          // press with the wrong modifiers goes on to the next binding.
          if (k->scancode == b.code && (!k->pressed || b.mods_match(k->mods))) return digital(k->pressed);
        }
        break;
      case InputBinding::Kind::MOUSE_BUTTON:
        if (auto* m = dynamic_cast<const InputEventMouseButton*>(&event)) {
          if (m->button == b.code && !m->from_touch) return digital(m->pressed);
        }
        break;
      case InputBinding::Kind::GAMEPAD_BUTTON:
        if (auto* g = dynamic_cast<const InputEventGamepadButton*>(&event)) {
          if (g->button == b.code && (b.device < 0 || b.device == g->device)) return digital(g->pressed);
        }
        break;
      case InputBinding::Kind::GAMEPAD_AXIS:
        if (auto* x = dynamic_cast<const InputEventGamepadAxis*>(&event)) {
          // This break leaves the switch, not the loop, so later bindings still get their turn.
          if (x->axis != b.code || (b.device >= 0 && b.device != x->device)) break;
          // The other half of the axis matches too, as a release: a stick swung across
          // from left to right lets go of move_left.
          float raw = std::max(0.0f, x->value * static_cast<float>(b.axis_sign));
          raw = std::min(raw, 1.0f);
          // The second test matters when the dead zone is 0: without it a stick at rest would read
          // as pressed. With a dead zone of 0.5, a value of -0.8 on a -1 binding gives raw 0.8 and
          // presses; on a +1 binding it gives 0 and releases.
          bool pressed = raw >= a->deadzone && raw > 0.0f;
          return {true, pressed, rescale(raw, a->deadzone), raw};
        }
        break;
    }
  }
  return {};
}

void InputMap::add_ui_actions() {
  struct Row {
    const char* name;
    std::vector<InputBinding> bindings;
  };
  using B = InputBinding;
  const Row rows[] = {
      {"ui_accept", {B::key(SDL_SCANCODE_RETURN), B::key(SDL_SCANCODE_KP_ENTER), B::key(SDL_SCANCODE_SPACE),
                     B::pad_button(SDL_CONTROLLER_BUTTON_A)}},
      {"ui_cancel", {B::key(SDL_SCANCODE_ESCAPE), B::pad_button(SDL_CONTROLLER_BUTTON_B),
                     B::pad_button(SDL_CONTROLLER_BUTTON_BACK)}},
      {"ui_up", {B::key(SDL_SCANCODE_UP), B::pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                 B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1)}},
      {"ui_down", {B::key(SDL_SCANCODE_DOWN), B::pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                   B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1)}},
      {"ui_left", {B::key(SDL_SCANCODE_LEFT), B::pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1)}},
      {"ui_right", {B::key(SDL_SCANCODE_RIGHT), B::pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                    B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1)}},
      // Exact, so that Shift+Tab moves back only.
      {"ui_focus_next", {B::key(SDL_SCANCODE_TAB, 0, true)}},
      {"ui_focus_prev", {B::key(SDL_SCANCODE_TAB, B::MOD_SHIFT)}},
  };
  for (const auto& r : rows) {
    // Skips the bindings as well, since add_binding would extend an action that already exists.
    if (!add_action(r.name)) continue;
    for (const auto& b : r.bindings) add_binding(r.name, b);
  }
}

}  // namespace zorvat
