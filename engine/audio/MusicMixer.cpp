#include "engine/audio/MusicMixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorvat {

void MusicMixer::play(int stream, Pcm pcm, bool loop) {
  if (!valid(stream)) return;
  Pcm old;  // freed after the lock is let go, so the device thread never waits on it
  std::lock_guard g(_lock);
  Stream& s = _streams[stream];
  old = std::exchange(s.pcm, std::move(pcm));
  s.pos = 0.0;
  s.loop = loop;
  s.playing = s.pcm && s.pcm->size() >= static_cast<std::size_t>(_channels);
}

void MusicMixer::stop(int stream) {
  if (!valid(stream)) return;
  Pcm old;
  std::lock_guard g(_lock);
  _streams[stream].playing = false;
  old = std::move(_streams[stream].pcm);
  _streams[stream].pcm.reset();
}

void MusicMixer::set_gain(int stream, float gain) {
  if (!valid(stream)) return;
  std::lock_guard g(_lock);
  _streams[stream].gain = std::max(0.0f, gain);
}

void MusicMixer::set_pitch(int stream, float pitch) {
  if (!valid(stream)) return;
  std::lock_guard g(_lock);
  _streams[stream].pitch = std::clamp(pitch, 0.25f, 4.0f);
}

bool MusicMixer::is_playing(int stream) const {
  if (!valid(stream)) return false;
  std::lock_guard g(_lock);
  return _streams[stream].playing;
}

double MusicMixer::position(int stream) const {
  if (!valid(stream)) return 0.0;
  std::lock_guard g(_lock);
  return _streams[stream].pos;
}

void MusicMixer::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  const auto ch = static_cast<std::size_t>(_channels);
  const std::size_t n = static_cast<std::size_t>(frames) * ch;
  std::lock_guard g(_lock);
  _acc.assign(n, 0.0f);
  for (Stream& s : _streams) {
    if (!s.playing || s.gain <= 0.0f) {
      // A silent stream keeps its place, so a fade back in carries on where it was.
      if (s.playing) {
        const double len = static_cast<double>(s.pcm->size() / ch);
        s.pos += s.pitch * frames;
        if (s.pos >= len && s.loop) {
          s.pos = std::fmod(s.pos, len);
        } else if (s.pos >= len) {
          s.playing = false;
        }
      }
      continue;
    }
    const std::vector<std::int16_t>& pcm = *s.pcm;
    const std::size_t len = pcm.size() / ch;
    for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
      if (s.pos >= static_cast<double>(len)) {
        if (!s.loop) {
          s.playing = false;
          break;
        }
        s.pos = std::fmod(s.pos, static_cast<double>(len));
      }
      // Linear interpolation between neighbouring frames; the last one blends into the first
      // when looping.
      std::size_t i = static_cast<std::size_t>(s.pos);
      std::size_t j = i + 1 < len ? i + 1 : (s.loop ? 0 : i);
      float t = static_cast<float>(s.pos - static_cast<double>(i));
      for (std::size_t c = 0; c < ch; ++c) {
        float a = pcm[i * ch + c];
        float b = pcm[j * ch + c];
        _acc[f * ch + c] += (a + (b - a) * t) * s.gain;
      }
      s.pos += s.pitch;
    }
  }
  for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<std::int16_t>(std::clamp(_acc[k], -32768.0f, 32767.0f));
}

}  // namespace zorvat
