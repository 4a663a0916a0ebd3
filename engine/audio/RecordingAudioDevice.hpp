#pragma once
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.hpp"

namespace zorvat {

// A null device that writes down every call, for tests of what the game asks the mixer to do.
// A played channel or stream counts as playing until it is stopped.
class RecordingAudioDevice : public NullAudioDevice {
 public:
  struct Call {
    std::string op;     // "play_sound", "stop_sound", "sound_volume", "play_music", "stop_music",
                        // "music_gain", "music_pitch"
    int target = -1;    // channel or stream
    int asset = -1;     // sound or music id, where the call names one
    float value = 0.0f; // volume, gain or pitch
    float pitch = 1.0f; // play_sound only
    bool loop = false;  // play_music only
  };

  explicit RecordingAudioDevice(int sound_channels);

  std::string_view backend() const override { return "recording"; }

  void play_sound(int channel, int sound, int volume, float pitch) override;
  void stop_sound(int channel) override;
  void set_sound_volume(int channel, int volume) override;
  bool is_sound_playing(int channel) const override;

  void play_music(int stream, int music, bool loop) override;
  void stop_music(int stream) override;
  void set_music_gain(int stream, float gain) override;
  void set_music_pitch(int stream, float pitch) override;
  bool is_music_playing(int stream) const override;

  const std::vector<Call>& calls() const { return _calls; }
  void clear_calls() { _calls.clear(); }
  // The calls of one kind, in order.
  std::vector<Call> calls_of(std::string_view op) const;

 private:
  std::vector<Call> _calls;
  std::vector<bool> _sound_playing;
  bool _music_playing[MUSIC_STREAMS] = {false, false};
};

}  // namespace zorvat
