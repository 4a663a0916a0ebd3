/*
 * Packs glyph pictures left to right in rows on square textures and hands out the rectangle each
 * one landed in. add asks page_for for a spot, uploads there, then moves that page's cursor on.
 * Slots point at textures the pages own, so they hold only until reset_if_device_changed empties
 * the atlas.
 */
#include "engine/text/GlyphAtlas.hpp"

#include <algorithm>

#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
constexpr int PAD = 1;  // keeps linear filtering from bleeding a neighbour in
}

bool GlyphAtlas::reset_if_device_changed() {
  SDL_Renderer* now = Texture::device();
  if (_device_known && now == _device) return false;
  bool had = !_pages.empty();
  _pages.clear();
  _device = now;
  _device_known = true;
  return had;
}

GlyphAtlas::Page* GlyphAtlas::page_for(int width, int height) {
  for (auto& p : _pages) {
    // On a 128 page at x 120, a picture 10 wide needs 131, so a new row starts.
    if (p.x + width + PAD > p.size) {
      p.x = 0;
      p.y += p.row_height + PAD;
      p.row_height = 0;
    }
    if (p.x + width + PAD <= p.size && p.y + height + PAD <= p.size) return &p;
  }
  Page p;
  // Pages go 128, 256, 512 and then stay at 512; a picture 600 wide gets a 1024 page.
  if (!_pages.empty()) p.size = std::min(_pages.back().size * 2, PAGE_PIXELS);
  while (p.size < width + PAD || p.size < height + PAD) p.size *= 2;
  if (p.size > 4096) return nullptr;
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size) * 4, 0);
  p.texture = Texture::from_pixels(clear.data(), p.size, p.size);
  if (!p.texture) return nullptr;
  p.texture->set_linear_filter(true);
  _pages.push_back(std::move(p));
  return &_pages.back();
}

std::size_t GlyphAtlas::page_bytes() const {
  std::size_t n = 0;
  for (const Page& p : _pages) n += static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size) * 4;
  return n;
}

GlyphAtlas::Slot GlyphAtlas::add(const std::uint8_t* rgba, int width, int height, int stride) {
  if (!rgba || width <= 0 || height <= 0) return {};
  // Only the first device is noted here; later changes are left to the caller, who must remake its
  // slots.
  if (!_device_known) reset_if_device_changed();
  Page* p = page_for(width, height);
  if (!p) return {};
  p->texture->update(p->x, p->y, width, height, rgba, stride);
  Slot s{p->texture.get(), Rect2{static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(width),
                                 static_cast<float>(height)}};
  p->x += width + PAD;
  p->row_height = std::max(p->row_height, height);
  return s;
}

}  // namespace zorvat
