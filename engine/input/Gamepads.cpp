/*
 * Keeps one open SDL handle per controller, keyed by instance id, because device indices shift as
 * controllers come and go.
 */
#include "engine/input/Gamepads.hpp"

namespace zorvat {

Gamepads::~Gamepads() {
  for (auto& [id, pad] : _open) SDL_GameControllerClose(pad);
}

SDL_JoystickID Gamepads::open(int device_index) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(device_index)) return -1;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  // A controller may be met both in open_connected and in an added event; returning early keeps
  // one open for one close.
  if (id < 0 || _open.count(id)) return id;
  SDL_GameController* pad = SDL_GameControllerOpen(device_index);
  if (!pad) return -1;
  _open[id] = pad;
  return id;
}

void Gamepads::close(SDL_JoystickID id) {
  auto it = _open.find(id);
  if (it == _open.end()) return;
  SDL_GameControllerClose(it->second);
  _open.erase(it);
}

void Gamepads::close_all() {
  for (auto& [id, pad] : _open) SDL_GameControllerClose(pad);
  _open.clear();
}

void Gamepads::open_connected() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

}  // namespace zorvat
