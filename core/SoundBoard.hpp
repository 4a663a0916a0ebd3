#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/MusicTrack.hpp"
#include "core/SoundSpec.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Rng.hpp"

namespace zorvat {

class Node;
class SaveData;
class Tween;

// The sound side of Game: named effects on a pool of players, and one looping music track at
// a time, cross-faded between the two music players. Fades are tweens bound to the owner node,
// so they keep running while the game is paused.
class SoundBoard {
 public:
  static constexpr int SOUND_PLAYERS = 14;
  static constexpr float MUSIC_DB = -9.0f;
  static constexpr float MUSIC_QUIET_DB = -17.0f;
  static constexpr float MUSIC_OFF_DB = -60.0f;    // a music player at rest
  static constexpr float MUSIC_START_DB = -40.0f;  // where a new track fades in from
  static constexpr double FADE_OUT_S = 1.2;
  static constexpr double FADE_IN_S = 1.5;
  static constexpr double INTENSITY_FADE_S = 2.0;

  static const std::array<SoundSpec, 34> SOUNDS;
  static const std::array<MusicTrack, 4> MUSIC;
  static const SoundSpec* find_sound(std::string_view name);
  static const MusicTrack* find_track(std::string_view name);

  // `owner` binds the fades and gives the clock; `data` is the profile with the settings.
  SoundBoard(Node& owner, SaveData& data, std::unique_ptr<Audio> audio);
  ~SoundBoard();
  SoundBoard(const SoundBoard&) = delete;
  SoundBoard& operator=(const SoundBoard&) = delete;

  // Start-up: the device to play on, and every sound of SOUNDS whose file is in
  // <asset_root>/sfx. Music tracks are read from <asset_root>/music when first asked for.
  void set_audio(std::unique_ptr<Audio> audio);
  void load_sounds(const std::string& asset_root);

  void play(const std::string& name);
  void music(const std::string& name);
  void music_intensity(bool loud);
  float music_db() const;
  void apply_music_volume();
  void set_music_enabled(bool on);

  Audio& audio() { return *_audio; }
  const std::string& current_track() const { return _track; }
  int current_music_player() const { return _current; }
  bool is_loud() const { return _loud; }
  bool has_music_players() const { return _music_made; }
  bool is_loaded(std::string_view name) const { return _loaded.find(name) != _loaded.end(); }

  // Every sound that passed the checks and is about to play. The co-op host connects here to
  // mirror it to its clients, so a host with sound off relays nothing.
  Signal<const std::string&> played;

 private:
  std::int64_t _now_ms() const;
  float _sfx_volume() const;
  void _fade(int player, float to_db, double seconds, bool stop_after);
  void _kill_fade(int player);
  void _kill_fades();

  Node& _owner;
  SaveData& _data;
  std::unique_ptr<Audio> _audio;
  std::string _asset_root = "assets";
  std::map<std::string, int, std::less<>> _loaded;
  std::map<std::string, std::int64_t, std::less<>> _last_play_ms;
  std::set<std::string, std::less<>> _missing_tracks;
  // Pitch jitter has its own generator: it must never draw from a mission's seeded one.
  Rng _rng;
  bool _music_made = false;
  std::string _track;
  int _current = 0;
  bool _loud = true;
  // A player counts as live from the start of its track until its fade-out begins; a level
  // change never revives a player that is on its way out.
  std::array<bool, 2> _live{false, false};
  std::array<std::shared_ptr<Tween>, 2> _fades;
};

}  // namespace zorvat
