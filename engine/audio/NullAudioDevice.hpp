#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/MusicTracks.hpp"

namespace zorvat {

// Plays nothing. Loads still check that the file is there, so a game without a sound card
// (a headless test, a machine without one) behaves as it would with one.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int sound_channels);

  std::string_view backend() const override { return "null"; }
  int channel_count() const override { return _channels; }

  int load_sound(const std::string& path) override;
  void play_sound(int, int, int, float) override {}
  void stop_sound(int) override {}
  void set_sound_volume(int, int) override {}
  bool is_sound_playing(int) const override { return false; }

  // Music is held as a clip of no samples, and let go as on a real device.
  int load_music(const std::string& path) override;
  void play_music(int stream, int music, bool loop) override;
  void stop_music(int stream) override;
  void set_music_gain(int, float) override {}
  void set_music_pitch(int, float) override {}
  bool is_music_playing(int) const override { return false; }
  bool is_music_held(int music) const override { return _music.is_held(music); }
  std::size_t music_bytes() const override { return _music.held_bytes(); }

 protected:
  bool valid_channel(int c) const { return c >= 0 && c < _channels; }
  static bool valid_stream(int s) { return s >= 0 && s < MUSIC_STREAMS; }
  int sound_count() const { return static_cast<int>(_sounds.size()); }

 private:
  int _channels;
  std::vector<std::string> _sounds;
  MusicTracks _music;
};

}  // namespace zorvat
