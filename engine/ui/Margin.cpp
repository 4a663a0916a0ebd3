/*
 * Takes its minimum size from the widest and the tallest child plus the margins, then gives each
 * layout child the same inset rectangle, so several children overlap instead of stacking.
 */
#include "engine/ui/Margin.hpp"

#include <algorithm>

namespace zorvat {

void Margin::set_margins(float left, float top, float right, float bottom) {
  _margin = {left, top, right, bottom};
  update_minimum_size();
}

Vec2 Margin::get_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 k = c->get_combined_minimum_size();
    m = {std::max(m.x, k.x), std::max(m.y, k.y)};
  }
  return m + Vec2{_margin[SIDE_LEFT] + _margin[SIDE_RIGHT], _margin[SIDE_TOP] + _margin[SIDE_BOTTOM]};
}

void Margin::sort_children() {
  Vec2 s = get_size();
  // Margins that exceed the size leave zero, not a negative extent: width 10 with 8 on both sides
  // gives 0.
  Rect2 inner{_margin[SIDE_LEFT], _margin[SIDE_TOP], std::max(0.0f, s.x - _margin[SIDE_LEFT] - _margin[SIDE_RIGHT]),
              std::max(0.0f, s.y - _margin[SIDE_TOP] - _margin[SIDE_BOTTOM])};
  for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

}  // namespace zorvat
