#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/InputEvent.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// Turns SDL events into the tree's input events. It keeps the small numbers handed out to
// fingers (0 for the first finger down) and gamepads (in connection order).
class SdlEventTranslator {
 public:
  // The size touch coordinates are scaled to when the touched window is unknown: SDL reports
  // fingers in 0..1 of the view.
  void set_view_size(Vec2 size) { _view = size; }
  Vec2 view_size() const { return _view; }

  // Null for events that are no input (window, quit, device changes, ...).
  std::unique_ptr<InputEvent> translate(const SDL_Event& e);

  // The pad number of an SDL joystick instance, handed out on first sight; -1 once forgotten.
  int pad_index(SDL_JoystickID id);
  int forget_pad(SDL_JoystickID id);

 private:
  int finger_index(SDL_FingerID id, bool up);
  Vec2 finger_scale(std::uint32_t window_id) const;

  Vec2 _view{1.0f, 1.0f};
  std::map<SDL_FingerID, int> _fingers;
  std::map<SDL_JoystickID, int> _pads;
};

}  // namespace zorvat
