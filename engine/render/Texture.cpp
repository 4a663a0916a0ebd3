#include "engine/render/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <vector>

namespace zorvat {

namespace {
SDL_Renderer* g_device = nullptr;
Texture::Layout g_layout = Texture::Layout::RGBA;
// On the software renderer textures are streaming: the same pixels in memory, but ones the
// renderer may read to copy them itself.
bool g_software = false;
std::uint64_t g_changes = 0;
std::vector<Texture*>& live() {
  static std::vector<Texture*> list;
  return list;
}
// Weak: a picture stays while someone draws it, and goes when the last holder lets it go.
std::map<std::string, std::weak_ptr<Texture>>& cache() {
  live();  // built first so it outlives the cache's textures at exit
  static std::map<std::string, std::weak_ptr<Texture>> map;
  return map;
}
}  // namespace

Texture::~Texture() {
  _release();
  std::erase(live(), this);
}

void Texture::_release() {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
}

void Texture::set_device(SDL_Renderer* renderer, Layout layout) {
  if (renderer == g_device && layout == g_layout) return;
  // Textures belong to one renderer; SDL frees them with it, so drop ours first.
  for (Texture* t : live()) t->_release();
  clear_cache();
  g_device = renderer;
  g_layout = layout;
  SDL_RendererInfo info{};
  g_software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Renderer* Texture::device() { return g_device; }

std::uint64_t Texture::changes() { return g_changes; }

std::size_t Texture::device_bytes() {
  std::size_t bytes = 0;
  for (const Texture* t : live())
    if (t->_texture) bytes += static_cast<std::size_t>(t->_width) * static_cast<std::size_t>(t->_height) * 4;
  return bytes;
}

std::shared_ptr<Texture> Texture::from_pixels(const std::uint8_t* rgba, int width, int height, int stride) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  std::shared_ptr<Texture> t(new Texture(width, height));
  live().push_back(t.get());
  if (rgba) {
    const int row = stride > 0 ? stride : width * 4;
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y)
      for (int x = 0; x < width && opaque; ++x) opaque = rgba[static_cast<std::size_t>(y) * row + x * 4 + 3] == 255;
    t->_opaque = opaque;
  }
  if (g_device) {
    const Uint32 format = g_layout == Layout::ARGB ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    t->_texture = SDL_CreateTexture(g_device, format, g_software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                   width, height);
    if (!t->_texture) return nullptr;
    SDL_SetTextureBlendMode(t->_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->_texture, SDL_ScaleModeNearest);
    if (rgba) t->_upload(0, 0, width, height, rgba, stride);
    ++g_changes;
  }
  return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  SDL_LockSurface(rgba);
  auto t = from_pixels(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::cached(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it != c.end()) {
    if (auto held = it->second.lock()) return held;
    c.erase(it);
  }
  auto t = load(path);
  if (t) c.emplace(path, t);  // a missing file is tried again next time: it may be generated later
  std::erase_if(c, [](const auto& entry) { return entry.second.expired(); });
  return t;
}

void Texture::clear_cache() { cache().clear(); }

bool Texture::update(int x, int y, int width, int height, const std::uint8_t* rgba, int stride) {
  if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _width || y + height > _height) {
    return false;
  }
  if (!_texture) return true;
  _opaque = false;  // the new pixels are not checked
  ++g_changes;
  return _upload(x, y, width, height, rgba, stride);
}

bool Texture::_upload(int x, int y, int width, int height, const std::uint8_t* rgba, int stride) {
  const int row = stride > 0 ? stride : width * 4;
  if (g_layout == Layout::RGBA) {
    const SDL_Rect r{x, y, width, height};
    return SDL_UpdateTexture(_texture, &r, rgba, row) == 0;
  }
  // Converted a band of rows at a time, so a large sheet needs no second copy of itself.
  const int band = std::max(1, std::min(height, (1 << 20) / (width * 4)));
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * 4 * band);
  for (int top = 0; top < height; top += band) {
    const int rows = std::min(band, height - top);
    const std::uint8_t* from = rgba + static_cast<std::size_t>(top) * row;
    if (SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, from, row, SDL_PIXELFORMAT_ARGB8888, buffer.data(),
                          width * 4) != 0)
      return false;
    const SDL_Rect r{x, y + top, width, rows};
    if (SDL_UpdateTexture(_texture, &r, buffer.data(), width * 4) != 0) return false;
  }
  return true;
}

void Texture::set_linear_filter(bool linear) {
  _linear = linear;
  ++g_changes;
  if (_texture) SDL_SetTextureScaleMode(_texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace zorvat
