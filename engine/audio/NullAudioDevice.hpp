#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

namespace zorvat {

// Plays nothing. Loads still check that the file is there, so a game without a sound card
// (a headless test, a machine without one) behaves as it would with one.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int sound_channels) : _channels(sound_channels < 0 ? 0 : sound_channels) {}

  std::string_view backend() const override { return "null"; }
  int channel_count() const override { return _channels; }

  int load_sound(const std::string& path) override;
  void play_sound(int, int, int, float) override {}
  void stop_sound(int) override {}
  void set_sound_volume(int, int) override {}
  bool is_sound_playing(int) const override { return false; }

  int load_music(const std::string& path) override;
  void play_music(int, int, bool) override {}
  void stop_music(int) override {}
  void set_music_gain(int, float) override {}
  void set_music_pitch(int, float) override {}
  bool is_music_playing(int) const override { return false; }

 protected:
  bool valid_channel(int c) const { return c >= 0 && c < _channels; }
  static bool valid_stream(int s) { return s >= 0 && s < MUSIC_STREAMS; }
  int sound_count() const { return static_cast<int>(_sounds.size()); }
  int music_count() const { return static_cast<int>(_music.size()); }

 private:
  int _channels;
  std::vector<std::string> _sounds;
  std::vector<std::string> _music;
};

}  // namespace zorvat
