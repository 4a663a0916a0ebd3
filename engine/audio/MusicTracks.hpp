#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/MusicMixer.hpp"

namespace zorvat {

// The music a device has loaded, by id. A decoded track is tens of megabytes, so its samples
// are held only while a stream plays it (a stream fading out still plays) and, for a fresh
// load, until the next start or stop of music; after that the id keeps only its path and the
// next play decodes the file again. Memory is then at most the two streams' tracks.
class MusicTracks {
 public:
  // Null when the file cannot be decoded.
  using Decode = std::function<MusicMixer::Pcm(const std::string& path)>;

  explicit MusicTracks(Decode decode) : _decode(std::move(decode)) {}

  // The new track's id, or -1 when the file cannot be decoded.
  int load(const std::string& path);
  // Puts the track on the stream, decoding it again when its samples were let go, and lets go
  // of every track no stream plays. Null (and the stream left empty) for an unknown id or a
  // file that no longer decodes.
  MusicMixer::Pcm play(int stream, int music);
  void stop(int stream);

  int count() const { return static_cast<int>(_tracks.size()); }
  bool is_decoded(int music) const;
  // Bytes of samples held now.
  std::size_t decoded_bytes() const;

 private:
  struct Track {
    std::string path;
    MusicMixer::Pcm pcm;  // null while not decoded
  };
  bool _valid(int music) const { return music >= 0 && music < count(); }
  void _release_unused();

  Decode _decode;
  std::vector<Track> _tracks;
  int _on_stream[MusicMixer::STREAMS] = {-1, -1};
};

}  // namespace zorvat
