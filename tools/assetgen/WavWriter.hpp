#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zorvat::assetgen {

// 16-bit PCM WAV files from float samples in -1..1 (interleaved when stereo).
class WavWriter {
 public:
  static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int channels, int rate);
  // Written to a temporary name and renamed, so a failed run never leaves half a file.
  static bool write(const std::string& path, const std::vector<float>& samples, int channels, int rate);
};

}  // namespace zorvat::assetgen
