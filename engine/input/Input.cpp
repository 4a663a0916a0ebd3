/*
 * Turns SDL events into the held state of keys, buttons and sticks, and that state into named
 * actions with a strength. handle_sdl_event translates an event, parse_event records it, and
 * refresh recomputes the actions in the map from their bindings and from presses made in code.
 * Queries read the stored action states. begin_fixed_step and begin_frame advance the counters
 * behind the "just pressed" answers, so they have to run before the nodes of that step or frame
 * ask.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneTree.hpp"
#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventMouseWheel.hpp"

namespace zorvat {

namespace {
Input* g_current = nullptr;
std::unique_ptr<Input> g_fallback;

// Stretches the range above the dead zone back to 0..1, so strength grows from zero at its edge:
// raw 0.6 with dead zone 0.2 gives 0.5. A dead zone of 1 or more is answered early to avoid
// dividing by zero.
float rescale(float raw, float deadzone) {
  if (raw <= 0.0f || raw < deadzone) return 0.0f;
  if (deadzone >= 1.0f) return 1.0f;
  return std::clamp((raw - deadzone) / (1.0f - deadzone), 0.0f, 1.0f);
}
}  // namespace

// The interface actions come with every input map, so menus answer keys and pads in the game
// itself and not only where a test thought to add them.
Input::Input() { _map.add_ui_actions(); }

Input::~Input() {
  // current() hands out a reference through this pointer, so it must not outlive the object.
  if (g_current == this) g_current = nullptr;
}

// With no current input set, a shared fallback is made on first use and lives until reset_current,
// which ends references to it.
Input& Input::current() {
  if (g_current) return *g_current;
  if (!g_fallback) g_fallback = std::make_unique<Input>();
  return *g_fallback;
}

void Input::set_current(Input* input) { g_current = input; }

void Input::reset_current() {
  g_current = nullptr;
  g_fallback.reset();
}

bool Input::handle_sdl_event(const SDL_Event& e, SceneTree* tree) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // In an added event SDL puts a device index in which; in a removed event the same field is the
    // instance id.
    SDL_JoystickID id = _gamepads.open(e.cdevice.which);
    if (id >= 0) _translator.pad_index(id);
    return false;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    _gamepads.close(e.cdevice.which);
    int n = _translator.forget_pad(e.cdevice.which);
    if (n >= 0) {
      // Dropping the pad's state and refreshing releases the actions it was holding, as no
      // button-up will come from it.
      _pads.erase(n);
      refresh();
    }
    return false;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    _translator.set_view_size({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // Keys let go in another window never send their release here.
    release_all();
    return false;
  }
  auto event = _translator.translate(e);
  if (!event) return false;
  // State is updated before the tree sees the event, so a node handling it can already query the
  // new action state.
  parse_event(*event);
  if (tree) tree->push_input(*event);
  return true;
}

void Input::parse_event(const InputEvent& event) {
  // Counts ignored events too, which lets is_action_pressed tell whether this very event changed
  // an action.
  ++_event_serial;
  if (auto* k = dynamic_cast<const InputEventKey*>(&event)) {
    if (k->echo) return;
    if (k->scancode >= 0 && k->scancode < SDL_NUM_SCANCODES) _keys[static_cast<std::size_t>(k->scancode)] = k->pressed;
    _mods = k->mods;
  } else if (auto* m = dynamic_cast<const InputEventMouseButton*>(&event)) {
    _mouse = m->position;
    // A touch moves the pointer position but is not recorded as a held mouse button.
    if (m->from_touch) return;
    // Buttons 1 to 32 map to bits 0 to 31; other numbers give an empty mask that changes nothing.
    std::uint32_t bit = m->button > 0 && m->button <= 32 ? 1u << (m->button - 1) : 0u;
    _mouse_buttons = m->pressed ? (_mouse_buttons | bit) : (_mouse_buttons & ~bit);
  } else if (auto* mm = dynamic_cast<const InputEventMouseMotion*>(&event)) {
    _mouse = mm->position;
    return;
  } else if (auto* w = dynamic_cast<const InputEventMouseWheel*>(&event)) {
    _mouse = w->position;
    return;
  } else if (auto* b = dynamic_cast<const InputEventGamepadButton*>(&event)) {
    if (b->button < 0 || b->button >= 64) return;
    auto& pad = _pads[b->device];
    std::uint64_t bit = std::uint64_t{1} << b->button;
    pad.buttons = b->pressed ? (pad.buttons | bit) : (pad.buttons & ~bit);
  } else if (auto* a = dynamic_cast<const InputEventGamepadAxis*>(&event)) {
    if (a->axis < 0 || a->axis >= SDL_CONTROLLER_AXIS_MAX) return;
    _pads[a->device].axes[static_cast<std::size_t>(a->axis)] = a->value;
  } else {
    return;
  }
  refresh();
}

// Keys and buttons count as 1 or 0, an axis as its value times axis_sign: -0.7 with sign -1 gives
// 0.7, while with sign 1 it loses to the starting 0. A negative binding device accepts any pad,
// and the strongest one wins.
float Input::physical_raw(const InputBinding& b) const {
  switch (b.kind) {
    case InputBinding::Kind::KEY:
      return b.code >= 0 && b.code < SDL_NUM_SCANCODES && _keys[static_cast<std::size_t>(b.code)] &&
                     b.mods_match(_mods)
                 ? 1.0f
                 : 0.0f;
    case InputBinding::Kind::MOUSE_BUTTON:
      return is_mouse_button_pressed(b.code) ? 1.0f : 0.0f;
    case InputBinding::Kind::GAMEPAD_BUTTON: {
      if (b.code < 0 || b.code >= 64) return 0.0f;
      for (const auto& [dev, pad] : _pads)
        if ((b.device < 0 || b.device == dev) && (pad.buttons >> b.code & 1u)) return 1.0f;
      return 0.0f;
    }
    case InputBinding::Kind::GAMEPAD_AXIS: {
      if (b.code < 0 || b.code >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
      float best = 0.0f;
      for (const auto& [dev, pad] : _pads) {
        if (b.device >= 0 && b.device != dev) continue;
        best = std::max(best, pad.axes[static_cast<std::size_t>(b.code)] * static_cast<float>(b.axis_sign));
      }
      return std::min(best, 1.0f);
    }
  }
  return 0.0f;
}

// The strongest binding decides the raw value, and it presses the action once it reaches the dead
// zone. A strength set from code skips the dead zone and keeps the action pressed after the key is
// let go. Stamps are written only when pressed flips, so holding a key does not press again.
void Input::refresh() {
  for (const auto& action : _map.actions()) {
    auto& s = _states[action.name];
    float raw = 0.0f;
    for (const auto& b : action.bindings) raw = std::max(raw, physical_raw(b));
    bool physical = raw > 0.0f && raw >= action.deadzone;
    bool pressed = physical || s.code_strength > 0.0f;
    s.raw = std::max(raw, s.code_strength);
    s.strength = std::max(physical ? rescale(raw, action.deadzone) : 0.0f, s.code_strength);
    if (pressed == s.pressed) continue;
    s.pressed = pressed;
    s.changed_by_event = _event_serial;
    // Seen by the next fixed step and the next frame, whatever happens before them.
    if (pressed) {
      // With _step at 7 a press is stamped 8, so it shows during step 8 and is gone in step 9. A
      // tap that begins and ends between two steps gets both stamps, and so is still seen as just
      // pressed.
      s.press_step = _step + 1;
      s.press_frame = _frame + 1;
    } else {
      s.release_step = _step + 1;
      s.release_frame = _frame + 1;
    }
  }
}

void Input::begin_fixed_step() {
  ++_step;
  _in_fixed_step = true;
}

void Input::begin_frame() {
  ++_frame;
  _in_fixed_step = false;
}

// Null until refresh or action_press has made an entry for the action; the queries then answer
// false or 0.
const Input::ActionState* Input::state(std::string_view action) const {
  auto it = _states.find(action);
  return it == _states.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
  const auto* s = state(action);
  return s && s->pressed;
}

bool Input::is_action_just_pressed(std::string_view action) const {
  const auto* s = state(action);
  if (!s) return false;
  // Steps and frames are stamped apart, so when one frame runs several fixed steps only the first
  // of them sees the press, and the frame still sees it too.
  return _in_fixed_step ? s->press_step == _step : s->press_frame == _frame;
}

bool Input::is_action_just_released(std::string_view action) const {
  const auto* s = state(action);
  if (!s) return false;
  return _in_fixed_step ? s->release_step == _step : s->release_frame == _frame;
}

float Input::get_action_strength(std::string_view action) const {
  const auto* s = state(action);
  return s ? s->strength : 0.0f;
}

float Input::get_action_raw_strength(std::string_view action) const {
  const auto* s = state(action);
  return s ? s->raw : 0.0f;
}

float Input::get_axis(std::string_view negative, std::string_view positive) const {
  return get_action_strength(positive) - get_action_strength(negative);
}

// Works on raw strengths so that the dead zone applies to the length of the vector and not to each
// axis. For (0.3, 0.4) with dead zone 0.2 the length 0.5 is rescaled to 0.375, giving (0.225,
// 0.3). Two full keys, (1, 1), are cut to length 1, so diagonals are not faster. A negative
// deadzone means the average of the four actions' own.
Vec2 Input::get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                       std::string_view pos_y, float deadzone) const {
  Vec2 v{get_action_raw_strength(pos_x) - get_action_raw_strength(neg_x),
         get_action_raw_strength(pos_y) - get_action_raw_strength(neg_y)};
  if (deadzone < 0.0f) {
    deadzone = (_map.deadzone(neg_x) + _map.deadzone(pos_x) + _map.deadzone(neg_y) + _map.deadzone(pos_y)) / 4.0f;
  }
  float len = v.length();
  if (len <= deadzone || len <= 0.0f) return {};
  if (len > 1.0f) return v / len;
  float scaled = deadzone >= 1.0f ? 1.0f : (len - deadzone) / (1.0f - deadzone);
  return v * (scaled / len);
}

// Holds the action until action_release or release_all; a strength of 0 holds nothing. Names not
// in the map are ignored.
void Input::action_press(std::string_view action, float strength) {
  if (!_map.has_action(action)) return;
  _states[std::string(action)].code_strength = std::clamp(strength, 0.0f, 1.0f);
  ++_event_serial;
  refresh();
}

// Takes back only the strength set from code, so a key still held keeps the action pressed.
void Input::action_release(std::string_view action) {
  auto it = _states.find(action);
  if (it == _states.end() || it->second.code_strength == 0.0f) return;
  it->second.code_strength = 0.0f;
  ++_event_serial;
  refresh();
}

void Input::release_all() {
  _keys.fill(false);
  _mods = 0;
  _mouse_buttons = 0;
  _pads.clear();
  for (auto& [name, s] : _states) s.code_strength = 0.0f;
  ++_event_serial;
  // Going through refresh, instead of clearing the states, stamps the releases so that
  // is_action_just_released reports them.
  refresh();
}

bool Input::is_action(const InputEvent& event, std::string_view action) const {
  return _map.match(event, action).matches;
}

bool Input::is_action_pressed(const InputEvent& event, std::string_view action, bool allow_echo) const {
  auto m = _map.match(event, action);
  if (!m.matches || !m.pressed) return false;
  if (auto* k = dynamic_cast<const InputEventKey*>(&event)) return allow_echo || !k->echo;
  if (dynamic_cast<const InputEventGamepadAxis*>(&event)) {
    // Sticks send a stream of events; only the one that crossed the dead zone presses.
    const auto* s = state(action);
    // If event 12 crosses the dead zone, changed_by_event is 12; event 13 pushing the stick
    // further leaves it there and no longer matches. The question must therefore be asked after
    // parse_event has taken this event and before the serial moves on.
    return s && s->pressed && s->changed_by_event == _event_serial;
  }
  return true;
}

bool Input::is_action_released(const InputEvent& event, std::string_view action) const {
  auto m = _map.match(event, action);
  if (!m.matches || m.pressed) return false;
  if (dynamic_cast<const InputEventGamepadAxis*>(&event)) {
    const auto* s = state(action);
    // The same serial test for the way back: only the event that let the action go counts as its
    // release.
    return s && !s->pressed && s->changed_by_event == _event_serial;
  }
  return true;
}

bool Input::is_key_pressed(SDL_Scancode sc) const {
  return sc >= 0 && sc < SDL_NUM_SCANCODES && _keys[static_cast<std::size_t>(sc)];
}

bool Input::is_mouse_button_pressed(int button) const {
  return button > 0 && button <= 32 && (_mouse_buttons >> (button - 1) & 1u);
}

bool Input::has_touchscreen() const {
  // A value set by hand wins; otherwise SDL is asked, and only once its video part is running.
  if (_touch_override) return *_touch_override;
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}

}  // namespace zorvat
