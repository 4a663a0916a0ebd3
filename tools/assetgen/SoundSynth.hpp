#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zorvat::assetgen {

// Synthesises the game's short sound effects, one recipe per name, into mono samples.
class SoundSynth {
 public:
  static constexpr int RATE = 44100;
  // Each sound is levelled on its own (peak and loudest-window RMS); the game's per-name
  // decibel table does the mixing.
  static constexpr float PEAK_TARGET = 0.89f;
  static constexpr float RMS_TARGET = 0.25f;
  static constexpr float RMS_WINDOW_S = 0.05f;

  static const std::vector<std::string>& names();
  // Levelled, click-free samples of one sound; empty for an unknown name. The same name
  // always gives the same samples.
  static std::vector<float> render(std::string_view name);
  // Writes <sfx_dir>/<name>.wav for every name.
  static bool write_all(const std::string& sfx_dir);
};

}  // namespace zorvat::assetgen
