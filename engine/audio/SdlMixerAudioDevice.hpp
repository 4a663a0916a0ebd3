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

// SDL_mixer: sounds are chunks on mixer channels; music is decoded whole and mixed by
// MusicMixer through the music hook, since SDL_mixer keeps only one music stream of its own.
// Only the two streams' tracks stay decoded (MusicTracks).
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
  bool is_music_decoded(int music) const override { return _music.is_decoded(music); }
  std::size_t music_bytes() const override { return _music.decoded_bytes(); }

  // The chunk a play of the sound at this pitch uses (made and kept on first use); null for
  // no such sound.
  const Mix_Chunk* chunk(int sound, float pitch);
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
    Mix_Chunk* chunk = nullptr;
    std::map<int, Pitched> pitched;  // by pitch bucket
  };

  SdlMixerAudioDevice(int sound_channels, int freq, Uint16 format, int channels);
  Mix_Chunk* chunk_for(Sound& s, float pitch);
  bool is_playing_chunk(const Mix_Chunk* c) const;
  void trim_pitched(const Mix_Chunk* keep);
  static void music_hook(void* self, Uint8* stream, int len);
  static MusicMixer::Pcm decode_music(const std::string& path);

  int _sound_channels;
  int _freq;
  Uint16 _format;
  int _out_channels;
  std::vector<Sound> _sounds;
  std::uint64_t _pitched_uses = 0;
  MusicMixer _mixer;
  MusicTracks _music;
};

}  // namespace zorvat
