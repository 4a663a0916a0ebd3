#include "engine/audio/SdlMixerAudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <filesystem>

namespace zorvat {

namespace {
// engine_audio stands apart from engine_io, so it checks files itself.
bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
bool g_open = false;
constexpr float PITCH_STEP = 0.02f;
}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::open(int sound_channels, const char* driver) {
  if (g_open) return nullptr;
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) return nullptr;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  Mix_Init(MIX_INIT_MP3);  // a failure only makes MP3 files fail to load
  g_open = true;
  std::unique_ptr<SdlMixerAudioDevice> d(new SdlMixerAudioDevice(sound_channels, freq, format, channels));
  Mix_AllocateChannels(d->_sound_channels);
  // Our own mixing only knows 16-bit samples; any other device format leaves music silent.
  if (format == AUDIO_S16SYS) Mix_HookMusic(&SdlMixerAudioDevice::music_hook, d.get());
  return d;
}

SdlMixerAudioDevice::SdlMixerAudioDevice(int sound_channels, int freq, Uint16 format, int channels)
    : _sound_channels(std::max(0, sound_channels)),
      _freq(freq),
      _format(format),
      _out_channels(channels),
      _mixer(channels),
      _music(&SdlMixerAudioDevice::decode_music) {}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& s : _sounds) {
    Mix_FreeChunk(s.chunk);
    for (auto& [bucket, p] : s.pitched) Mix_FreeChunk(p.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

int SdlMixerAudioDevice::pitch_bucket(float pitch) {
  return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) / PITCH_STEP));
}

int SdlMixerAudioDevice::load_sound(const std::string& path) {
  if (!is_file(path)) return -1;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) {
    std::fprintf(stderr, "audio: cannot decode %s: %s\n", path.c_str(), Mix_GetError());
    return -1;
  }
  _sounds.push_back({c, {}});
  return static_cast<int>(_sounds.size()) - 1;
}

Mix_Chunk* SdlMixerAudioDevice::chunk_for(Sound& s, float pitch) {
  int bucket = pitch_bucket(pitch);
  if (bucket == pitch_bucket(1.0f)) return s.chunk;
  auto it = s.pitched.find(bucket);
  if (it != s.pitched.end()) {
    it->second.used = ++_pitched_uses;
    return it->second.chunk;
  }
  // Played faster means read as if it had been recorded at a higher rate.
  int from_rate = static_cast<int>(std::lround(_freq * (bucket * PITCH_STEP)));
  SDL_AudioStream* st = SDL_NewAudioStream(_format, static_cast<Uint8>(_out_channels), from_rate, _format,
                                           static_cast<Uint8>(_out_channels), _freq);
  if (!st) return s.chunk;
  Mix_Chunk* out = nullptr;
  const int frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(_format) / 8) * _out_channels;
  const int in_frames = static_cast<int>(s.chunk->alen) / frame_bytes;
  const int want = static_cast<int>(std::lround(in_frames * static_cast<double>(_freq) / from_rate)) * frame_bytes;
  // The resampler holds back the tail of its input even on flush: feed it silence past the end
  // and keep only the frames the sound itself makes.
  std::vector<Uint8> tail(static_cast<std::size_t>(4096 * frame_bytes), 0);
  if (SDL_AudioStreamPut(st, s.chunk->abuf, static_cast<int>(s.chunk->alen)) == 0 &&
      SDL_AudioStreamPut(st, tail.data(), static_cast<int>(tail.size())) == 0 && SDL_AudioStreamFlush(st) == 0) {
    int avail = std::min(SDL_AudioStreamAvailable(st), want);
    auto* buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(std::max(avail, 1))));
    int got = buf && avail > 0 ? SDL_AudioStreamGet(st, buf, avail) : -1;
    if (got > 0) {
      out = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(got));
      if (out) out->allocated = 1;  // Mix_FreeChunk frees the buffer with the chunk
    }
    if (!out) SDL_free(buf);
  }
  SDL_FreeAudioStream(st);
  if (!out) return s.chunk;
  s.pitched[bucket] = {out, ++_pitched_uses};
  trim_pitched(out);
  return out;
}

bool SdlMixerAudioDevice::is_playing_chunk(const Mix_Chunk* c) const {
  for (int ch = 0; ch < _sound_channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
  return false;
}

void SdlMixerAudioDevice::trim_pitched(const Mix_Chunk* keep) {
  while (pitched_bytes() > PITCHED_BYTES) {
    std::map<int, Pitched>* from = nullptr;
    std::map<int, Pitched>::iterator oldest;
    for (Sound& s : _sounds)
      for (auto it = s.pitched.begin(); it != s.pitched.end(); ++it) {
        if (it->second.chunk == keep || is_playing_chunk(it->second.chunk)) continue;
        if (!from || it->second.used < oldest->second.used) from = &s.pitched, oldest = it;
      }
    if (!from) return;  // all that is left is playing
    Mix_FreeChunk(oldest->second.chunk);
    from->erase(oldest);
  }
}

void SdlMixerAudioDevice::play_sound(int channel, int sound, int volume, float pitch) {
  if (channel < 0 || channel >= _sound_channels || sound < 0 || sound >= static_cast<int>(_sounds.size())) return;
  Mix_Chunk* c = chunk_for(_sounds[static_cast<std::size_t>(sound)], pitch);
  Mix_Volume(channel, std::clamp(volume, 0, MIX_MAX_VOLUME));
  Mix_PlayChannel(channel, c, 0);
}

void SdlMixerAudioDevice::stop_sound(int channel) {
  if (channel >= 0 && channel < _sound_channels) Mix_HaltChannel(channel);
}

void SdlMixerAudioDevice::set_sound_volume(int channel, int volume) {
  if (channel >= 0 && channel < _sound_channels) Mix_Volume(channel, std::clamp(volume, 0, MIX_MAX_VOLUME));
}

bool SdlMixerAudioDevice::is_sound_playing(int channel) const {
  return channel >= 0 && channel < _sound_channels && Mix_Playing(channel) != 0;
}

MusicMixer::Pcm SdlMixerAudioDevice::decode_music(const std::string& path) {
  if (!is_file(path)) return nullptr;
  // Decoded whole to the device's format: a two-minute track is about 20 MB, and looping or
  // cross-fading it is then a matter of reading an array.
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) {
    std::fprintf(stderr, "audio: cannot decode %s: %s\n", path.c_str(), Mix_GetError());
    return nullptr;
  }
  auto pcm = std::make_shared<std::vector<std::int16_t>>(c->alen / sizeof(std::int16_t));
  std::memcpy(pcm->data(), c->abuf, pcm->size() * sizeof(std::int16_t));
  Mix_FreeChunk(c);
  return pcm;
}

int SdlMixerAudioDevice::load_music(const std::string& path) { return _music.load(path); }

void SdlMixerAudioDevice::play_music(int stream, int music, bool loop) {
  if (stream < 0 || stream >= MUSIC_STREAMS) return;
  // The mixer takes the new samples before the old ones are let go; a track the other stream
  // still plays (or fades out) stays decoded.
  MusicMixer::Pcm pcm = _music.play(stream, music);
  if (pcm) {
    _mixer.play(stream, std::move(pcm), loop);
  } else {
    _mixer.stop(stream);
  }
}

void SdlMixerAudioDevice::stop_music(int stream) {
  _mixer.stop(stream);
  _music.stop(stream);
}
void SdlMixerAudioDevice::set_music_gain(int stream, float gain) { _mixer.set_gain(stream, gain); }
void SdlMixerAudioDevice::set_music_pitch(int stream, float pitch) { _mixer.set_pitch(stream, pitch); }
bool SdlMixerAudioDevice::is_music_playing(int stream) const { return _mixer.is_playing(stream); }

const Mix_Chunk* SdlMixerAudioDevice::chunk(int sound, float pitch) {
  if (sound < 0 || sound >= static_cast<int>(_sounds.size())) return nullptr;
  return chunk_for(_sounds[static_cast<std::size_t>(sound)], pitch);
}

std::size_t SdlMixerAudioDevice::pitched_bytes() const {
  std::size_t n = 0;
  for (const auto& s : _sounds)
    for (const auto& [bucket, p] : s.pitched) n += p.chunk->alen;
  return n;
}

int SdlMixerAudioDevice::pitched_chunk_count() const {
  int n = 0;
  for (const auto& s : _sounds) n += static_cast<int>(s.pitched.size());
  return n;
}

void SdlMixerAudioDevice::music_hook(void* self, Uint8* stream, int len) {
  auto* d = static_cast<SdlMixerAudioDevice*>(self);
  int frames = len / static_cast<int>(sizeof(std::int16_t)) / d->_out_channels;
  d->_mixer.mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace zorvat
