/*
 * Holds a picture as one tight block of RGBA bytes and moves it between files, raw buffers and
 * callers. Loading decodes with SDL_image, converts to one byte order and copies through
 * from_rgba, so row padding never reaches the stored pixels. Saving hands the block to PngWriter.
 * The pixel accessors share one bounds test and one offset calculation.
 */
#include "engine/io/Image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Parallel.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/PngWriter.hpp"

namespace zorvat {

namespace {
// Keeps the decoders loaded for the rest of the run once a picture has been read.
void init_decoders() {
  // A function-local static is initialised exactly once even when several threads arrive together,
  // so load can call this from a worker.
  static const bool once = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    return true;
  }();
  (void)once;
}
}  // namespace

Image::Image(int width, int height, Color fill) {
  if (width <= 0 || height <= 0) return;
  _width = width;
  _height = height;
  _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const std::uint8_t px[4] = {fill.r8(), fill.g8(), fill.b8(), fill.a8()};
  for (std::size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], px, 4);
}

Image Image::from_rgba(const std::uint8_t* rgba, int width, int height, int stride) {
  Image img(width, height);
  if (img.empty() || !rgba) return {};
  // Source rows may be padded, as an SDL pitch can exceed width * 4, so the source advances by
  // stride while each copy stays width * 4 bytes long.
  if (stride <= 0) stride = width * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(img._pixels.data() + img.offset(0, y), rgba + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(width) * 4);
  return img;
}

std::optional<Image> Image::load(const std::string& path) {
  if (!FileSystem::is_file(path)) return std::nullopt;
  init_decoders();
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return std::nullopt;
  // RGBA32 means the byte order R, G, B, A in memory on either endianness, which is what from_rgba
  // expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return std::nullopt;
  std::optional<Image> out;
  // Some surfaces have valid pixels only while locked. If the lock fails, out stays nullopt and
  // the surface is still freed below.
  if (SDL_LockSurface(rgba) == 0) {
    out = from_rgba(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (out && out->empty()) out.reset();
  return out;
}

std::vector<std::optional<Image>> Image::load_all(const std::vector<std::string>& paths) {
  std::vector<std::optional<Image>> out(paths.size());
  init_decoders();  // once, before any worker needs it
  // The vector already has its full length, so each call fills its own slot and nothing
  // reallocates.
  parallel_each(paths.size(), [&](std::size_t i) { out[i] = load(paths[i]); });
  return out;
}

bool Image::save_png(const std::string& path) const {
  if (empty()) return false;
  return PngWriter::write(path, _pixels.data(), _width, _height);
}

Color Image::get_pixel(int x, int y) const {
  if (!contains(x, y)) return Color{0, 0, 0, 0};
  const std::uint8_t* p = &_pixels[offset(x, y)];
  return Color::rgba8(p[0], p[1], p[2], p[3]);
}

void Image::set_pixel(int x, int y, Color c) {
  if (!contains(x, y)) return;
  std::uint8_t* p = &_pixels[offset(x, y)];
  p[0] = c.r8();
  p[1] = c.g8();
  p[2] = c.b8();
  p[3] = c.a8();
}

std::uint32_t Image::get_rgba32(int x, int y) const {
  if (!contains(x, y)) return 0;
  const std::uint8_t* p = &_pixels[offset(x, y)];
  // Red lands in the top byte: bytes 18, 52, 86, 255 give 0x123456FF.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void Image::set_rgba32(int x, int y, std::uint32_t rgba) {
  if (!contains(x, y)) return;
  std::uint8_t* p = &_pixels[offset(x, y)];
  p[0] = static_cast<std::uint8_t>(rgba >> 24);
  p[1] = static_cast<std::uint8_t>(rgba >> 16);
  p[2] = static_cast<std::uint8_t>(rgba >> 8);
  p[3] = static_cast<std::uint8_t>(rgba);
}

}  // namespace zorvat
