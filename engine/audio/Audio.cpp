/*
 * Loads audio through the device, remembering the id of each path that loaded, and plays sounds on
 * a pool of players in rotation. play() sets sound, volume and pitch before it starts a player,
 * since that player may still carry the settings of its previous turn.
 */
#include "engine/audio/Audio.hpp"

#include <algorithm>

namespace zorvat {

Audio::Audio(std::unique_ptr<AudioDevice> device, int sound_players) : _device(std::move(device)) {
  // Never more players than the device has channels: 14 asked of a device with 8 gives 8, and a
  // negative count gives none.
  int n = std::clamp(sound_players, 0, _device->channel_count());
  for (int i = 0; i < n; ++i) _sound_players.emplace_back(*_device, i);
  for (int i = 0; i < AudioDevice::MUSIC_STREAMS; ++i) _music_players.emplace_back(*_device, i);
}

std::unique_ptr<Audio> Audio::open(int sound_players, const char* driver) {
  return std::make_unique<Audio>(AudioDevice::open(sound_players, driver), sound_players);
}

int Audio::load_sound(const std::string& path) {
  auto it = _sounds.find(path);
  if (it != _sounds.end()) return it->second;
  int id = _device->load_sound(path);
  if (id >= 0) _sounds[path] = id;  // a missing file is looked for again: it may be made later
  return id;
}

int Audio::load_music(const std::string& path) {
  auto it = _music.find(path);
  if (it != _music.end()) return it->second;
  int id = _device->load_music(path);
  if (id >= 0) _music[path] = id;
  return id;
}

SoundPlayer* Audio::play(int sound, float volume_db, float pitch) {
  if (sound < 0 || _sound_players.empty()) return nullptr;
  SoundPlayer& p = _sound_players[static_cast<std::size_t>(_next)];
  // Wraps at the pool's end: with 14 players, 13 is followed by 0.
  _next = (_next + 1) % static_cast<int>(_sound_players.size());
  p.set_sound(sound);
  p.set_volume_db(volume_db);
  p.set_pitch_scale(pitch);
  p.play();
  return &p;
}

}  // namespace zorvat
