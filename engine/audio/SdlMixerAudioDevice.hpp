#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/MusicMixer.hpp"
#include "engine/audio/MusicTracks.hpp"

namespace zorvat {

// SDL_mixer: sounds are chunks on mixer channels; music is mixed by MusicMixer through the
// music hook, since SDL_mixer keeps only one music stream of its own. An MP3 track streams
// from its file's bytes while it plays (where the build has the decoder; else, and for WAV, it
// is decoded whole), and only the two streams' tracks are held (MusicTracks).
// A sound is kept as its file's bytes, a quarter of what it takes in the device's format, and
// decoded when it plays; the decoded ones played longest ago go past DECODED_BYTES.
// Only one can be open at a time (SDL_mixer is one global device).
class SdlMixerAudioDevice : public AudioDevice {
 public:
  // Null when no device opens.
  static std::unique_ptr<SdlMixerAudioDevice> open(int sound_channels, const char* driver);
  ~SdlMixerAudioDevice() override;

  std::string_view backend() const override { return "sdl_mixer"; }
  int channel_count() const override { return _sound_channels; }

  int load_sound(const std::string& path) override;
  void play_sound(int channel, int sound, int volume, float pitch) override;
  void stop_sound(int channel) override;
  void set_sound_volume(int channel, int volume) override;
  bool is_sound_playing(int channel) const override;

  int load_music(const std::string& path) override;
  void play_music(int stream, int music, bool loop) override;
  void stop_music(int stream) override;
  void set_music_gain(int stream, float gain) override;
  void set_music_pitch(int stream, float pitch) override;
  bool is_music_playing(int stream) const override;
  bool is_music_held(int music) const override { return _music.is_held(music); }
  std::size_t music_bytes() const override { return _music.held_bytes(); }

  // The chunk a play of the sound at this pitch uses (made and kept on first use); null for
  // no such sound.
  const Mix_Chunk* chunk(int sound, float pitch);
  // Sounds decoded to the device's format now, and their bytes; the files' bytes kept.
  int decoded_sound_count() const;
  std::size_t decoded_bytes() const;
  std::size_t sound_file_bytes() const;
  // Past this the decoded sounds played longest ago go back to their file's bytes (never one
  // still playing).
  static constexpr std::size_t DECODED_BYTES = 2u << 20;
  // Pitched copies held now, and their bytes.
  int pitched_chunk_count() const;
  std::size_t pitched_bytes() const;
  // Past this the copies used longest ago go (never one still playing): jittered sounds would
  // otherwise keep a copy for every step they ever played at.
  static constexpr std::size_t PITCHED_BYTES = 2u << 20;

  // Pitch steps of 2%: close enough to hear no difference, few enough to keep.
  static int pitch_bucket(float pitch);

 private:
  struct Pitched {
    Mix_Chunk* chunk = nullptr;
    std::uint64_t used = 0;  // when last asked for, in uses of any copy
  };
  struct Sound {
    std::vector<std::uint8_t> file;  // the WAV as read
    Mix_Chunk* chunk = nullptr;      // decoded, while recently played
    std::uint64_t used = 0;
    std::map<int, Pitched> pitched;  // by pitch bucket
  };

  SdlMixerAudioDevice(int sound_channels, int freq, Uint16 format, int channels);
  Mix_Chunk* decode(const std::vector<std::uint8_t>& file) const;
  Mix_Chunk* decoded(Sound& s);
  Mix_Chunk* chunk_for(Sound& s, float pitch);
  bool is_playing_chunk(const Mix_Chunk* c) const;
  void trim_decoded(const Mix_Chunk* keep);
  void trim_pitched(const Mix_Chunk* keep);
  static void music_hook(void* self, Uint8* stream, int len);
  MusicClipPtr load_clip(const std::string& path) const;

  int _sound_channels;
  int _freq;
  Uint16 _format;
  int _out_channels;
  std::vector<Sound> _sounds;
  std::uint64_t _uses = 0;  // plays of any sound, as a clock for which went longest unplayed
  MusicMixer _mixer;
  MusicTracks _music;
};

}  // namespace zorvat
