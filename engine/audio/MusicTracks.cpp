/*
 * Keeps a list of paths whose index is the track id. Playing and stopping first note in _on_stream
 * what each stream holds, then sweep away the clips that no stream names.
 */
#include "engine/audio/MusicTracks.hpp"

#include <cstdio>

namespace zorvat {

int MusicTracks::load(const std::string& path) {
  MusicClipPtr clip = _load(path);
  if (!clip) return -1;
  _tracks.push_back({path, std::move(clip)});
  return count() - 1;
}

MusicClipPtr MusicTracks::play(int stream, int music) {
  if (stream < 0 || stream >= MusicMixer::STREAMS) return nullptr;
  // Cleared first, so a play that fails leaves the stream empty.
  _on_stream[stream] = -1;
  MusicClipPtr clip;
  if (_valid(music)) {
    Track& t = _tracks[static_cast<std::size_t>(music)];
    if (!t.clip) {
      t.clip = _load(t.path);
      if (!t.clip) std::fprintf(stderr, "audio: cannot read %s again\n", t.path.c_str());
    }
    clip = t.clip;
    if (clip) _on_stream[stream] = music;
  }
  // Must follow the new assignment: when stream 0 goes from track 1 to track 2, track 2 stays and
  // track 1 goes, unless stream 1 has it.
  _release_unused();
  return clip;
}

void MusicTracks::stop(int stream) {
  if (stream < 0 || stream >= MusicMixer::STREAMS) return;
  _on_stream[stream] = -1;
  _release_unused();
}

bool MusicTracks::is_held(int music) const {
  return _valid(music) && _tracks[static_cast<std::size_t>(music)].clip != nullptr;
}

std::size_t MusicTracks::held_bytes() const {
  std::size_t n = 0;
  for (const Track& t : _tracks)
    if (t.clip) n += t.clip->bytes();
  return n;
}

void MusicTracks::_release_unused() {
  for (int i = 0; i < count(); ++i) {
    bool playing = false;
    for (int on : _on_stream) playing = playing || on == i;
    if (!playing) _tracks[static_cast<std::size_t>(i)].clip.reset();
  }
}

}  // namespace zorvat
