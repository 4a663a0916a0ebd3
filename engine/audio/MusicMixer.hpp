#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zorvat {

// Mixes two looping music streams of decoded 16-bit PCM into the device's buffer, each with
// its own gain and pitch, so a cross-fade needs only the one music hook SDL_mixer offers.
// The device thread calls mix(); the game thread calls the setters.
class MusicMixer {
 public:
  static constexpr int STREAMS = 2;
  using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;  // interleaved frames

  explicit MusicMixer(int channels) : _channels(channels < 1 ? 1 : channels) {}

  int channels() const { return _channels; }
  // Both let go of the stream's samples; the mixer holds them only while the stream has them.
  void play(int stream, Pcm pcm, bool loop);
  void stop(int stream);
  void set_gain(int stream, float gain);
  void set_pitch(int stream, float pitch);
  bool is_playing(int stream) const;
  // The stream's read position in frames.
  double position(int stream) const;

  // Writes `frames` frames over `out`: silence where nothing plays.
  void mix(std::int16_t* out, int frames);

 private:
  struct Stream {
    Pcm pcm;
    double pos = 0.0;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
  };
  static bool valid(int s) { return s >= 0 && s < STREAMS; }

  int _channels;
  mutable std::mutex _lock;
  Stream _streams[STREAMS];
  std::vector<float> _acc;
};

}  // namespace zorvat
