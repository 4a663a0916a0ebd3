#include "engine/audio/MusicMixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zorvat {

void MusicMixer::play(int stream, std::unique_ptr<MusicSource> source, bool loop) {
  if (!valid(stream)) return;
  std::unique_ptr<MusicSource> old;  // freed after the lock is let go, so the device thread never waits on it
  std::lock_guard g(_lock);
  Stream& s = _streams[stream];
  old = std::exchange(s.source, std::move(source));
  s.window_frames = 0;
  s.at = 0.0;
  s.pos = 0.0;
  s.length = 0;
  s.read_this_pass = 0;
  s.ended = false;
  s.loop = loop;
  s.playing = s.source != nullptr;
}

void MusicMixer::stop(int stream) {
  if (!valid(stream)) return;
  std::unique_ptr<MusicSource> old;
  std::lock_guard g(_lock);
  _streams[stream].playing = false;
  old = std::move(_streams[stream].source);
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

void MusicMixer::_fill(Stream& s, int need) {
  const auto ch = static_cast<std::size_t>(_channels);
  // Frames already played are dropped first, so the window stays about one block long.
  const int done = std::min(static_cast<int>(s.at), s.window_frames);
  if (done > 0) {
    std::memmove(s.window.data(), s.window.data() + static_cast<std::size_t>(done) * ch,
                 static_cast<std::size_t>(s.window_frames - done) * ch * sizeof(std::int16_t));
    s.window_frames -= done;
    s.at -= done;
    need -= done;
  }
  if (s.window.size() < static_cast<std::size_t>(need) * ch) s.window.resize(static_cast<std::size_t>(need) * ch);
  while (s.window_frames < need && !s.ended) {
    const int ask = need - s.window_frames;
    const int got = s.source->read(s.window.data() + static_cast<std::size_t>(s.window_frames) * ch, ask);
    s.window_frames += got;
    s.read_this_pass += got;
    if (got >= ask) break;
    // The track's end. A pass that gave nothing, or a source that cannot start again, ends the
    // stream instead of spinning on it.
    if (s.read_this_pass > 0) s.length = s.read_this_pass;
    if (!s.loop || s.read_this_pass == 0 || !s.source->rewind()) {
      s.ended = true;
    } else {
      s.read_this_pass = 0;
    }
  }
}

void MusicMixer::_mix_stream(Stream& s, int frames) {
  const auto ch = static_cast<std::size_t>(_channels);
  // Every frame this block reads, and the one after for interpolation.
  _fill(s, static_cast<int>(s.at + static_cast<double>(s.pitch) * frames) + 2);
  const bool audible = s.gain > 0.0f;
  for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
    const auto i = static_cast<std::size_t>(s.at);
    if (i >= static_cast<std::size_t>(s.window_frames)) {
      // Past the last frame of a track that does not loop (or no longer reads).
      s.playing = false;
      return;
    }
    // Linear interpolation between neighbouring frames; the last frame holds at the very end.
    const std::size_t j = i + 1 < static_cast<std::size_t>(s.window_frames) ? i + 1 : i;
    if (audible) {
      const float t = static_cast<float>(s.at - static_cast<double>(i));
      for (std::size_t c = 0; c < ch; ++c) {
        float a = s.window[i * ch + c];
        float b = s.window[j * ch + c];
        _acc[f * ch + c] += (a + (b - a) * t) * s.gain;
      }
    }
    s.at += s.pitch;
    s.pos += s.pitch;
    if (s.length > 0 && s.pos >= static_cast<double>(s.length)) s.pos = std::fmod(s.pos, static_cast<double>(s.length));
  }
}

void MusicMixer::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(_channels);
  std::lock_guard g(_lock);
  _acc.assign(n, 0.0f);
  // A silent stream still reads on, so a fade back in carries on where it was.
  for (Stream& s : _streams)
    if (s.playing) _mix_stream(s, frames);
  for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<std::int16_t>(std::clamp(_acc[k], -32768.0f, 32767.0f));
}

}  // namespace zorvat
