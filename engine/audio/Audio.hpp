#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/MusicPlayer.hpp"
#include "engine/audio/SoundPlayer.hpp"

namespace zorvat {

// The sound pool and the two music players over one device. Each path is loaded once; a
// missing file loads as -1, which plays as silence. Music keeps its id but is decoded again
// for a play once no player held it (see MusicTracks).
class Audio {
 public:
  static constexpr int DEFAULT_SOUND_PLAYERS = 14;

  explicit Audio(std::unique_ptr<AudioDevice> device, int sound_players = DEFAULT_SOUND_PLAYERS);
  // On the best device that opens (the null one when none does).
  static std::unique_ptr<Audio> open(int sound_players = DEFAULT_SOUND_PLAYERS, const char* driver = nullptr);

  AudioDevice& device() { return *_device; }

  // The sound's id, or -1 when the file is missing or unreadable.
  int load_sound(const std::string& path);
  int load_music(const std::string& path);

  int sound_player_count() const { return static_cast<int>(_sound_players.size()); }
  SoundPlayer& sound_player(int i) { return _sound_players[static_cast<std::size_t>(i)]; }
  // Plays on the next player in turn, cutting off whatever it still played. Null, and no player
  // used up, when the sound is -1.
  SoundPlayer* play(int sound, float volume_db, float pitch = 1.0f);
  int next_sound_player() const { return _next; }

  MusicPlayer& music_player(int i) { return _music_players[static_cast<std::size_t>(i & 1)]; }

 private:
  std::unique_ptr<AudioDevice> _device;
  std::vector<SoundPlayer> _sound_players;
  std::vector<MusicPlayer> _music_players;
  std::map<std::string, int> _sounds;
  std::map<std::string, int> _music;
  int _next = 0;
};

}  // namespace zorvat
