#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zorvat {

// PNG encoding of 8-bit RGBA pixels, written whole to a file or returned as bytes.
class PngWriter {
 public:
  static bool write(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride = 0);
  static std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height, int stride = 0);
};

}  // namespace zorvat
