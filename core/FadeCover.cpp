#include "core/FadeCover.hpp"

namespace zorvat {

void FadeCover::draw(Canvas& canvas) {
  // Larger than any window, so a resize never shows an edge.
  canvas.draw_rect(Rect2{-64, -64, 8192, 8192}, COLOR);
}

}  // namespace zorvat
