#include "engine/audio/SdlMixerAudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/PcmClip.hpp"
#ifdef ZORVAT_STREAM_MP3
#include "engine/audio/Mp3Clip.hpp"
#endif

namespace zorvat {

namespace {
// engine_audio stands apart from engine_io, so it reads files itself. False for a missing or
// unreadable file.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream f(path, std::ios::binary);
  if (ec || !f) return false;
  // Read in one go at its exact size: a vector grown byte by byte keeps up to twice the file.
  out.resize(static_cast<std::size_t>(size));
  f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return f.gcount() == static_cast<std::streamsize>(out.size());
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
      _music([this](const std::string& path) { return load_clip(path); }) {}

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

Mix_Chunk* SdlMixerAudioDevice::decode(const std::vector<std::uint8_t>& file) const {
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  // The converter's working buffer is several times the result: keep only the result.
  if (c && c->allocated && c->alen > 0) {
    if (auto* fit = static_cast<Uint8*>(SDL_realloc(c->abuf, c->alen))) c->abuf = fit;
  }
  return c;
}

int SdlMixerAudioDevice::load_sound(const std::string& path) {
  std::vector<std::uint8_t> file;
  if (!read_file(path, file)) return -1;
  // Decoded once to know it plays; it is decoded again when it first does.
  Mix_Chunk* c = decode(file);
  if (!c) {
    std::fprintf(stderr, "audio: cannot decode %s: %s\n", path.c_str(), Mix_GetError());
    return -1;
  }
  Mix_FreeChunk(c);
  _sounds.push_back({std::move(file), nullptr, 0, {}});
  return static_cast<int>(_sounds.size()) - 1;
}

Mix_Chunk* SdlMixerAudioDevice::decoded(Sound& s) {
  s.used = ++_uses;
  if (!s.chunk) {
    s.chunk = decode(s.file);
    if (s.chunk) trim_decoded(s.chunk);
  }
  return s.chunk;
}

Mix_Chunk* SdlMixerAudioDevice::chunk_for(Sound& s, float pitch) {
  Mix_Chunk* base = decoded(s);
  int bucket = pitch_bucket(pitch);
  if (!base || bucket == pitch_bucket(1.0f)) return base;
  auto it = s.pitched.find(bucket);
  if (it != s.pitched.end()) {
    it->second.used = s.used;
    return it->second.chunk;
  }
  // Played faster means read as if it had been recorded at a higher rate.
  int from_rate = static_cast<int>(std::lround(_freq * (bucket * PITCH_STEP)));
  SDL_AudioStream* st = SDL_NewAudioStream(_format, static_cast<Uint8>(_out_channels), from_rate, _format,
                                           static_cast<Uint8>(_out_channels), _freq);
  if (!st) return base;
  Mix_Chunk* out = nullptr;
  const int frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(_format) / 8) * _out_channels;
  const int in_frames = static_cast<int>(base->alen) / frame_bytes;
  const int want = static_cast<int>(std::lround(in_frames * static_cast<double>(_freq) / from_rate)) * frame_bytes;
  // The resampler holds back the tail of its input even on flush: feed it silence past the end
  // and keep only the frames the sound itself makes.
  std::vector<Uint8> tail(static_cast<std::size_t>(4096 * frame_bytes), 0);
  if (SDL_AudioStreamPut(st, base->abuf, static_cast<int>(base->alen)) == 0 &&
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
  if (!out) return base;
  s.pitched[bucket] = {out, s.used};
  trim_pitched(out);
  return out;
}

bool SdlMixerAudioDevice::is_playing_chunk(const Mix_Chunk* c) const {
  for (int ch = 0; ch < _sound_channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
  return false;
}

void SdlMixerAudioDevice::trim_decoded(const Mix_Chunk* keep) {
  while (decoded_bytes() > DECODED_BYTES) {
    Sound* oldest = nullptr;
    for (Sound& s : _sounds) {
      if (!s.chunk || s.chunk == keep || is_playing_chunk(s.chunk)) continue;
      if (!oldest || s.used < oldest->used) oldest = &s;
    }
    if (!oldest) return;  // all that is left is playing
    Mix_FreeChunk(oldest->chunk);
    oldest->chunk = nullptr;
  }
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
  if (!c) return;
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

MusicClipPtr SdlMixerAudioDevice::load_clip(const std::string& path) const {
  std::vector<std::uint8_t> file;
  if (!read_file(path, file)) return nullptr;
#ifdef ZORVAT_STREAM_MP3
  if (Mp3Clip::looks_like_mp3(file)) return Mp3Clip::make(std::move(file), _freq, _out_channels);
#endif
  // Decoded whole to the device's format: a two-minute track is about 20 MB, and looping or
  // cross-fading it is then a matter of reading an array.
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!c) return nullptr;
  std::vector<std::int16_t> pcm(c->alen / sizeof(std::int16_t));
  std::memcpy(pcm.data(), c->abuf, pcm.size() * sizeof(std::int16_t));
  Mix_FreeChunk(c);
  return PcmClip::make(std::move(pcm), _out_channels);
}

int SdlMixerAudioDevice::load_music(const std::string& path) { return _music.load(path); }

void SdlMixerAudioDevice::play_music(int stream, int music, bool loop) {
  if (stream < 0 || stream >= MUSIC_STREAMS) return;
  // The mixer takes the new source before the old track is let go; a track the other stream
  // still plays (or fades out) stays held.
  MusicClipPtr clip = _music.play(stream, music);
  std::unique_ptr<MusicSource> source = clip ? clip->open() : nullptr;
  if (source) {
    _mixer.play(stream, std::move(source), loop);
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

int SdlMixerAudioDevice::decoded_sound_count() const {
  return static_cast<int>(std::count_if(_sounds.begin(), _sounds.end(), [](const Sound& s) { return s.chunk; }));
}

std::size_t SdlMixerAudioDevice::decoded_bytes() const {
  std::size_t n = 0;
  for (const auto& s : _sounds)
    if (s.chunk) n += s.chunk->alen;
  return n;
}

std::size_t SdlMixerAudioDevice::sound_file_bytes() const {
  std::size_t n = 0;
  for (const auto& s : _sounds) n += s.file.size();
  return n;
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
