#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/render/CanvasFont.hpp"

namespace zorvat {

class Canvas;

// Text helpers the controls share, over any CanvasFont.
class TextPainter {
 public:
  // The height of one line at a size (0 without a font).
  static float line_height(CanvasFont* font, int size);
  static float width(CanvasFont* font, std::string_view text, int size);
  // Lines no wider than `width`: broken at spaces, inside a word only when the word alone is
  // wider, and always at '\n'.
  static std::vector<std::string> wrap(CanvasFont& font, std::string_view text, int size, float width);
  // One line with its top-left at `position`, cut to `clip`: glyphs outside are dropped and
  // glyphs across the edge are cropped.
  static void draw_clipped(Canvas& canvas, CanvasFont& font, Vec2 position, std::string_view text, int size,
                           Color color, const Rect2& clip);
};

}  // namespace zorvat
