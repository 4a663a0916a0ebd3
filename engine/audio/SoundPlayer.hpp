#pragma once

namespace zorvat {

class AudioDevice;

// One voice of the sound pool: a channel of the device with its sound, volume and pitch.
class SoundPlayer {
 public:
  SoundPlayer(AudioDevice& device, int channel) : _device(&device), _channel(channel) {}

  void set_sound(int sound) { _sound = sound; }
  int sound() const { return _sound; }
  // Takes effect at once, on a sound that is playing too.
  void set_volume_db(float db);
  float volume_db() const { return _volume_db; }
  // Applies from the next play: a playing sound keeps the pitch it started with.
  void set_pitch_scale(float pitch) { _pitch = pitch; }
  float pitch_scale() const { return _pitch; }

  // Starts the sound from its beginning, cutting off what this player was playing.
  void play();
  void stop();
  bool is_playing() const;
  int channel() const { return _channel; }

 private:
  AudioDevice* _device;
  int _channel;
  int _sound = -1;
  float _volume_db = 0.0f;
  float _pitch = 1.0f;
};

}  // namespace zorvat
