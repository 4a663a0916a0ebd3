#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/MusicClip.hpp"
#include "engine/audio/MusicMixer.hpp"

namespace zorvat {

// The music a device has loaded, by id. A track's clip (its file's bytes, or its samples where
// it is decoded whole) is held only while a stream plays it (a stream fading out still plays)
// and, for a fresh load, until the next start or stop of music; after that the id keeps only
// its path and the next play reads the file again. Memory is then at most the two streams'
// tracks.
class MusicTracks {
 public:
  // Null when the file cannot be read as music.
  using Load = std::function<MusicClipPtr(const std::string& path)>;

  explicit MusicTracks(Load load) : _load(std::move(load)) {}

  // The new track's id, or -1 when the file cannot be read.
  int load(const std::string& path);
  // Puts the track on the stream, reading it again when its clip was let go, and lets go of
  // every track no stream plays. Null (and the stream left empty) for an unknown id or a file
  // that no longer reads.
  MusicClipPtr play(int stream, int music);
  void stop(int stream);

  int count() const { return static_cast<int>(_tracks.size()); }
  bool is_held(int music) const;
  // Bytes of clips held now.
  std::size_t held_bytes() const;

 private:
  struct Track {
    std::string path;
    MusicClipPtr clip;  // null while let go
  };
  bool _valid(int music) const { return music >= 0 && music < count(); }
  void _release_unused();

  Load _load;
  std::vector<Track> _tracks;
  int _on_stream[MusicMixer::STREAMS] = {-1, -1};
};

}  // namespace zorvat
