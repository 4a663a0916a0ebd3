/*
 * Turns one SDL event at a time into a newly allocated input event that the caller owns. Keys,
 * text and mouse events are built from the SDL event alone, while touches and gamepads also go
 * through maps from SDL ids to small numbers. Those maps change during translation: a finger's
 * number is freed by its up event, a pad's only by forget_pad. Events therefore have to be
 * translated in the order SDL delivers them.
 */
#include "engine/input/SdlEventTranslator.hpp"

#include <algorithm>

#include "engine/input/InputBinding.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventText.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventMouseWheel.hpp"
#include "engine/input/InputEventTouch.hpp"

namespace zorvat {

namespace {
// The smallest number no live finger or pad holds, so numbers stay small as devices come and go.
template <class Map>
int lowest_free_in(const Map& m) {
  // Always ends, because n entries cannot cover all of 0..n. With 0 and 2 taken it returns 1.
  for (int i = 0;; ++i) {
    bool taken = std::any_of(m.begin(), m.end(), [&](const auto& kv) { return kv.second == i; });
    if (!taken) return i;
  }
}

// Each KMOD mask covers the left and the right key, so bindings cannot tell the sides apart. Other
// bits, such as Caps Lock and Num Lock, are dropped and so cannot spoil a binding that asks for
// exact modifiers.
int mods_of(std::uint16_t sdl_mods) {
  int m = 0;
  if (sdl_mods & KMOD_SHIFT) m |= InputBinding::MOD_SHIFT;
  if (sdl_mods & KMOD_CTRL) m |= InputBinding::MOD_CTRL;
  if (sdl_mods & KMOD_ALT) m |= InputBinding::MOD_ALT;
  return m;
}

// Sint16 reaches down to -32768, which would come out just below -1 without the clamp; 32767 gives
// exactly 1.
float axis_value(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

int SdlEventTranslator::pad_index(SDL_JoystickID id) {
  auto it = _pads.find(id);
  if (it != _pads.end()) return it->second;
  // Worked out before the insertion below, as the new entry would start at 0 and count as taken.
  int n = lowest_free_in(_pads);
  _pads[id] = n;
  return n;
}

// Returns the number the pad had and frees it for reuse: with pads 0 and 1 known, forgetting 0
// makes the next new pad 0. An event translated later for the same id would be given a number
// again.
int SdlEventTranslator::forget_pad(SDL_JoystickID id) {
  auto it = _pads.find(id);
  if (it == _pads.end()) return -1;
  int n = it->second;
  _pads.erase(it);
  return n;
}

// The number is looked up before the entry is erased, so a release carries the same index as its
// press. An up from an unknown finger gets a free number and leaves nothing stored.
int SdlEventTranslator::finger_index(SDL_FingerID id, bool up) {
  auto it = _fingers.find(id);
  int n = it != _fingers.end() ? it->second : lowest_free_in(_fingers);
  if (up) {
    _fingers.erase(id);
  } else {
    _fingers[id] = n;
  }
  return n;
}

Vec2 SdlEventTranslator::finger_scale(std::uint32_t window_id) const {
  // SDL reports fingers in 0..1 of the window they touched; mouse events come in its pixels.
  if (SDL_Window* w = window_id != 0 ? SDL_GetWindowFromID(window_id) : nullptr) {
    int x = 0, y = 0;
    SDL_GetWindowSize(w, &x, &y);
    // A window without an area would squash every touch onto an edge, so the view size is used
    // instead.
    if (x > 0 && y > 0) return {static_cast<float>(x), static_cast<float>(y)};
  }
  return _view;
}

std::unique_ptr<InputEvent> SdlEventTranslator::translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto k = std::make_unique<InputEventKey>();
      k->scancode = static_cast<int>(e.key.keysym.scancode);
      k->keycode = static_cast<int>(e.key.keysym.sym);
      k->mods = mods_of(e.key.keysym.mod);
      k->pressed = e.type == SDL_KEYDOWN;
      k->echo = e.key.repeat != 0;
      return k;
    }
    case SDL_TEXTINPUT: {
      auto t = std::make_unique<InputEventText>();
      t->text = e.text.text;
      return t;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      auto m = std::make_unique<InputEventMouseButton>();
      m->button = e.button.button;
      m->pressed = e.type == SDL_MOUSEBUTTONDOWN;
      // SDL counts clicks on releases too, hence the check on pressed. A third quick click also
      // reads as a double click.
      m->double_click = m->pressed && e.button.clicks >= 2;
      m->from_touch = e.button.which == SDL_TOUCH_MOUSEID;
      m->position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      return m;
    }
    case SDL_MOUSEMOTION: {
      auto m = std::make_unique<InputEventMouseMotion>();
      m->position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      m->relative = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
      m->button_mask = e.motion.state;
      m->from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
      return m;
    }
    case SDL_MOUSEWHEEL: {
      auto w = std::make_unique<InputEventMouseWheel>();
      // A flipped wheel reports its values negated; turning them back keeps positive y as
      // scrolling up whatever the system setting.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      w->delta = Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip;
      w->position = {static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)};
      return w;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      auto t = std::make_unique<InputEventTouch>();
      bool down = e.type == SDL_FINGERDOWN;
      t->index = finger_index(e.tfinger.fingerId, !down);
      t->pressed = down;
      t->position = Vec2{e.tfinger.x, e.tfinger.y} * finger_scale(e.tfinger.windowID);
      return t;
    }
    case SDL_FINGERMOTION: {
      auto d = std::make_unique<InputEventDrag>();
      // A motion counts as the finger being down, so a finger not seen before is registered here.
      d->index = finger_index(e.tfinger.fingerId, false);
      const Vec2 k = finger_scale(e.tfinger.windowID);
      d->position = Vec2{e.tfinger.x, e.tfinger.y} * k;
      // Movement comes in the same 0..1 units as the position: a dx of 0.1 in a window 800 wide is
      // 80 pixels.
      d->relative = Vec2{e.tfinger.dx, e.tfinger.dy} * k;
      return d;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto b = std::make_unique<InputEventGamepadButton>();
      b->device = pad_index(e.cbutton.which);
      b->button = e.cbutton.button;
      b->pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
      return b;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto a = std::make_unique<InputEventGamepadAxis>();
      a->device = pad_index(e.caxis.which);
      a->axis = e.caxis.axis;
      a->value = axis_value(e.caxis.value);
      return a;
    }
    default:
      return nullptr;
  }
}

}  // namespace zorvat
