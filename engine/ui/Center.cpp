/*
 * Places its shown children over one another around one middle, and reports the largest child
 * minimum on each axis as its own.
 */
#include "engine/ui/Center.hpp"

#include <algorithm>
#include <cmath>

namespace zorvat {

Vec2 Center::get_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 k = c->get_combined_minimum_size();
    m = {std::max(m.x, k.x), std::max(m.y, k.y)};
  }
  return m;
}

void Center::sort_children() {
  Vec2 s = get_size();
  for (Control* c : layout_children()) {
    Vec2 m = c->get_combined_minimum_size();
    // Floored to whole pixels: a 40 px child in 101 px starts at 30.
    fit_child_in_rect(c, {std::floor((s.x - m.x) * 0.5f), std::floor((s.y - m.y) * 0.5f), m.x, m.y});
  }
}

}  // namespace zorvat
