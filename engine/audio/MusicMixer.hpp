#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/MusicSource.hpp"

namespace zorvat {

// Mixes two music streams into the device's buffer, each with its own gain and pitch, so a
// cross-fade needs only the one music hook SDL_mixer offers. A stream pulls frames from its
// source just ahead of where it plays and loops by starting the source again, so no track is
// ever held decoded whole.
// The device thread calls mix(); the game thread calls the rest.
class MusicMixer {
 public:
  static constexpr int STREAMS = 2;

  explicit MusicMixer(int channels) : _channels(channels < 1 ? 1 : channels) {}

  int channels() const { return _channels; }
  // Both let go of the stream's old source. A source must give frames of `channels()`.
  void play(int stream, std::unique_ptr<MusicSource> source, bool loop);
  void stop(int stream);
  void set_gain(int stream, float gain);
  void set_pitch(int stream, float pitch);
  bool is_playing(int stream) const;
  // The stream's place in its track, in frames.
  double position(int stream) const;

  // Writes `frames` frames over `out`: silence where nothing plays.
  void mix(std::int16_t* out, int frames);

 private:
  struct Stream {
    std::unique_ptr<MusicSource> source;
    // Frames read ahead of the play position `at` (in frames from the window's start); after
    // the track's last frame come the first ones again when looping.
    std::vector<std::int16_t> window;
    int window_frames = 0;
    double at = 0.0;
    double pos = 0.0;          // in the track
    long length = 0;           // the track's frames, once its end was read (0 before)
    long read_this_pass = 0;   // frames read since the source last started
    bool ended = false;        // no frames beyond the window
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
  };
  static bool valid(int s) { return s >= 0 && s < STREAMS; }
  // Makes at least `need` frames available in the window unless the track ends first.
  void _fill(Stream& s, int need);
  void _mix_stream(Stream& s, int frames);

  int _channels;
  mutable std::mutex _lock;
  Stream _streams[STREAMS];
  std::vector<float> _acc;
};

}  // namespace zorvat
