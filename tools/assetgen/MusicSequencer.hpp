#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zorvat::assetgen {

// Sequences and synthesises the four looping music tracks (drums, bass, pads, arpeggios).
class MusicSequencer {
 public:
  static constexpr int RATE = 44100;
  static constexpr int CHANNELS = 2;

  // File stems under assets/music/: hangar, defense, offense, infiltration.
  static const std::vector<std::string>& tracks();
  // Length of one loop in sample frames; 0 for an unknown track.
  static long loop_frames(std::string_view track);
  // Exactly one loop, interleaved stereo. Every note and echo tail that runs past the end is
  // wrapped onto the start, so playing the buffer back to back has no seam.
  static std::vector<float> render(std::string_view track);
  // Renders, writes a temporary WAV, encodes <music_dir>/<track>.mp3 and removes the WAV.
  static bool write_track(std::string_view track, const std::string& music_dir);
  static bool write_all(const std::string& music_dir);
  // Adds a mono voice into an interleaved stereo loop at frame `start` (negative: before the
  // downbeat), with separate left and right gains; whatever runs past the end continues at
  // the start, so a note's tail is never cut.
  static void add_wrapped(std::vector<float>& stereo, long start, const std::vector<float>& mono, float gain_l,
                          float gain_r);
};

}  // namespace zorvat::assetgen
