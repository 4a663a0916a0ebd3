#include "engine/audio/MusicTracks.hpp"

#include <cstdio>

namespace zorvat {

int MusicTracks::load(const std::string& path) {
  MusicMixer::Pcm pcm = _decode(path);
  if (!pcm) return -1;
  _tracks.push_back({path, std::move(pcm)});
  return count() - 1;
}

MusicMixer::Pcm MusicTracks::play(int stream, int music) {
  if (stream < 0 || stream >= MusicMixer::STREAMS) return nullptr;
  _on_stream[stream] = -1;
  MusicMixer::Pcm pcm;
  if (_valid(music)) {
    Track& t = _tracks[static_cast<std::size_t>(music)];
    if (!t.pcm) {
      t.pcm = _decode(t.path);
      if (!t.pcm) std::fprintf(stderr, "audio: cannot decode %s again\n", t.path.c_str());
    }
    pcm = t.pcm;
    if (pcm) _on_stream[stream] = music;
  }
  _release_unused();
  return pcm;
}

void MusicTracks::stop(int stream) {
  if (stream < 0 || stream >= MusicMixer::STREAMS) return;
  _on_stream[stream] = -1;
  _release_unused();
}

bool MusicTracks::is_decoded(int music) const {
  return _valid(music) && _tracks[static_cast<std::size_t>(music)].pcm != nullptr;
}

std::size_t MusicTracks::decoded_bytes() const {
  std::size_t n = 0;
  for (const Track& t : _tracks)
    if (t.pcm) n += t.pcm->size() * sizeof(std::int16_t);
  return n;
}

void MusicTracks::_release_unused() {
  for (int i = 0; i < count(); ++i) {
    bool playing = false;
    for (int on : _on_stream) playing = playing || on == i;
    if (!playing) _tracks[static_cast<std::size_t>(i)].pcm.reset();
  }
}

}  // namespace zorvat
