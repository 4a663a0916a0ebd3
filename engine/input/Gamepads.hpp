#pragma once
#include <SDL.h>

#include <map>

namespace zorvat {

// The game controllers that are open. SDL only reports a controller's buttons and sticks once
// it has been opened, so each one is opened as it connects and closed as it leaves.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens the controller at an SDL device index; returns its instance id, or -1.
  SDL_JoystickID open(int device_index);
  void close(SDL_JoystickID id);
  void close_all();
  // Opens every controller already plugged in (they are not all announced by events).
  void open_connected();
  int count() const { return static_cast<int>(_open.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> _open;
};

}  // namespace zorvat
