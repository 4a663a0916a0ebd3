#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zorvat {

// The sound card as the players see it: short sounds on numbered channels, two music streams.
// Loads return -1 for a file that is missing or cannot be decoded; every call with -1 or a
// channel out of range does nothing, so a missing file only makes its sound silent.
class AudioDevice {
 public:
  static constexpr int MUSIC_STREAMS = 2;

  virtual ~AudioDevice() = default;

  // The SDL_mixer device when one opens (with `driver`, or SDL's choice when null), else the
  // null device, which plays nothing and never blocks.
  static std::unique_ptr<AudioDevice> open(int sound_channels, const char* driver = nullptr);

  virtual std::string_view backend() const = 0;
  virtual int channel_count() const = 0;

  virtual int load_sound(const std::string& path) = 0;
  // volume is the mixer's 0..128; pitch resamples (2 plays an octave higher and twice as short).
  virtual void play_sound(int channel, int sound, int volume, float pitch) = 0;
  virtual void stop_sound(int channel) = 0;
  virtual void set_sound_volume(int channel, int volume) = 0;
  virtual bool is_sound_playing(int channel) const = 0;

  // A track is held (its file's bytes; its samples where it cannot be streamed) only while a
  // stream plays it, or from its load until music next starts or stops; a later play reads the
  // file again. -1 for a missing or unreadable file, without a word: the caller reports it.
  virtual int load_music(const std::string& path) = 0;
  // Starts a track from its beginning on stream 0 or 1.
  virtual void play_music(int stream, int music, bool loop) = 0;
  virtual void stop_music(int stream) = 0;
  virtual void set_music_gain(int stream, float gain) = 0;  // linear, 1 = as recorded
  virtual void set_music_pitch(int stream, float pitch) = 0;
  virtual bool is_music_playing(int stream) const = 0;
  virtual bool is_music_held(int music) const = 0;
  // Bytes held for music now.
  virtual std::size_t music_bytes() const = 0;
};

}  // namespace zorvat
