#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace zorvat {

// A picture in memory: 8-bit RGBA, rows packed top to bottom. CPU work on art (recolouring a
// sheet, reading back a capture) happens here before the render layer makes a texture of it.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color{0, 0, 0, 0});
  // Takes rows of RGBA pixels `stride` bytes apart (0: width * 4). Empty for a bad size.
  static Image from_rgba(const std::uint8_t* rgba, int width, int height, int stride = 0);

  // A PNG, JPEG or WebP file; nullopt when it is missing or cannot be decoded.
  static std::optional<Image> load(const std::string& path);
  // Several files at once, side by side on the machine's cores where it has threads; the
  // results in the order of `paths`.
  static std::vector<std::optional<Image>> load_all(const std::vector<std::string>& paths);
  // Written whole through PngWriter; false when the image is empty or the write fails.
  bool save_png(const std::string& path) const;

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

  // Transparent black outside the image; writes outside it are dropped.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  // Packed 0xRRGGBBAA, for exact comparisons.
  std::uint32_t get_rgba32(int x, int y) const;
  void set_rgba32(int x, int y, std::uint32_t rgba);

  const std::uint8_t* data() const { return _pixels.data(); }
  std::uint8_t* data() { return _pixels.data(); }
  int stride() const { return _width * 4; }

 private:
  std::size_t offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
  }

  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace zorvat
