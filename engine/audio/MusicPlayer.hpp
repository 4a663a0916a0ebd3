#pragma once

namespace zorvat {

class AudioDevice;

// One of the two music voices. Gain and pitch are plain setters, so the game tweens them (a
// cross-fade is two tweens of set_volume_db) and they keep moving while the game is paused.
class MusicPlayer {
 public:
  MusicPlayer(AudioDevice& device, int stream) : _device(&device), _stream(stream) {}

  void set_track(int music) { _track = music; }
  int track() const { return _track; }
  void set_loop(bool on) { _loop = on; }
  bool loops() const { return _loop; }
  void set_volume_db(float db);
  float volume_db() const { return _volume_db; }
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return _pitch; }

  // Starts the track from its beginning.
  void play();
  void stop();
  bool is_playing() const;
  int stream() const { return _stream; }

 private:
  AudioDevice* _device;
  int _stream;
  int _track = -1;
  bool _loop = true;
  float _volume_db = 0.0f;
  float _pitch = 1.0f;
};

}  // namespace zorvat
