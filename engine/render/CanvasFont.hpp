#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Texture;

// What Canvas needs from a font: a size for layout and the glyphs as textured quads.
// engine/text implements it over its glyph atlas.
class CanvasFont {
 public:
  // One glyph to draw: `source` is in the texture's pixels, `rect` is relative to the top-left
  // of the line box.
  struct Glyph {
    const Texture* texture = nullptr;
    Rect2 source;
    Rect2 rect;
  };

  virtual ~CanvasFont() = default;
  // Width of the text and height of one line, at `size` pixels.
  virtual Vec2 measure(std::string_view text, int size) = 0;
  // Appends the glyphs of one line of text to `out`. Not const: an atlas may grow here.
  virtual void shape(std::string_view text, int size, std::vector<Glyph>& out) = 0;
};

}  // namespace zorvat
