#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rect2.hpp"

namespace zorvat {

class Texture;

// Glyph pictures of one face at one size, packed in rows onto texture pages, so that a frame
// of text is a handful of quads over one or two textures instead of a texture per string.
// Pages start small and double up to PAGE_PIXELS: most sizes show a few dozen glyphs, and a
// screen uses many sizes.
class GlyphAtlas {
 public:
  static constexpr int FIRST_PAGE_PIXELS = 128;
  static constexpr int PAGE_PIXELS = 512;

  struct Slot {
    const Texture* texture = nullptr;
    Rect2 source;
  };

  // Copies a glyph's pixels (RGBA32) onto a page; an empty slot when it cannot.
  Slot add(const std::uint8_t* rgba, int width, int height, int stride);
  // Pages made for another drawing device are useless: true when the atlas was emptied for
  // that reason and every slot handed out must be made again.
  bool reset_if_device_changed();
  int page_count() const { return static_cast<int>(_pages.size()); }
  // The pages' pixels, in bytes.
  std::size_t page_bytes() const;

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int size = FIRST_PAGE_PIXELS;
    int x = 0, y = 0, row_height = 0;
  };
  Page* page_for(int width, int height);

  std::vector<Page> _pages;
  SDL_Renderer* _device = nullptr;
  bool _device_known = false;
};

}  // namespace zorvat
