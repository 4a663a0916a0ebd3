#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace zorvat {

// An image on the drawing device. Textures are made for the device the Renderer installs
// (set_device); without one they still know their size, so layout and recording work in tests.
// When the device goes away every live texture drops its handle instead of dangling.
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A PNG/JPEG/WebP file through SDL_image; null when it cannot be read.
  static std::shared_ptr<Texture> load(const std::string& path);
  // The same, shared by path: the file is read once while anyone holds it or until clear_cache.
  static std::shared_ptr<Texture> cached(const std::string& path);
  static void clear_cache();
  // 8-bit RGBA pixels, rows `stride` bytes apart (0: width * 4). Null for a bad size.
  static std::shared_ptr<Texture> from_pixels(const std::uint8_t* rgba, int width, int height, int stride = 0);

  // Rewrites a region with RGBA pixels (a glyph atlas fills itself this way). False when the
  // region is outside the texture.
  bool update(int x, int y, int width, int height, const std::uint8_t* rgba, int stride = 0);
  // Linear filtering for scaled art; nearest (the default) keeps pixel art crisp.
  void set_linear_filter(bool linear);

  // Every pixel fully opaque (known for pictures made from pixels or files).
  bool opaque() const { return _opaque; }
  int width() const { return _width; }
  int height() const { return _height; }
  Vec2 size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  // The device texture; null without a device.
  SDL_Texture* sdl() const { return _texture; }

  // Counts every change of a texture's pixels or filtering, so a frame can tell it is stale.
  static std::uint64_t changes();
  // Pixel bytes of every texture now on the device, for the memory figures.
  static std::size_t device_bytes();

  // How device textures hold their pixels. Pixels always come in as RGBA; for ARGB they are
  // converted on the way (the software renderer copies ARGB onto ARGB fastest).
  enum class Layout { RGBA, ARGB };
  // Installed by the Renderer; nullptr releases every device texture.
  static void set_device(SDL_Renderer* renderer, Layout layout = Layout::RGBA);
  static SDL_Renderer* device();

 private:
  Texture(int width, int height) : _width(width), _height(height) {}
  void _release();
  bool _upload(int x, int y, int width, int height, const std::uint8_t* rgba, int stride);

  int _width = 0;
  int _height = 0;
  bool _linear = false;
  bool _opaque = false;
  SDL_Texture* _texture = nullptr;
};

}  // namespace zorvat
