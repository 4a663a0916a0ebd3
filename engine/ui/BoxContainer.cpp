/*
 * Lays children out one after another along one axis. get_minimum_size adds up their minimums and
 * the gaps; sort_children starts from the same minimums, hands spare length to expanding children,
 * then places each child in its rectangle. Spare length that no child takes becomes the offset
 * that alignment asks for.
 */
#include "engine/ui/BoxContainer.hpp"

#include <algorithm>
#include <cmath>

namespace zorvat {

BoxContainer::BoxContainer(bool vertical) : _vertical(vertical) {}

void BoxContainer::set_separation(float s) {
  _separation = s;
  update_minimum_size();
}

void BoxContainer::set_alignment(Alignment a) {
  _alignment = a;
  // Alignment moves children without changing the minimum size, so only a layout is queued.
  queue_layout();
}

Vec2 BoxContainer::get_minimum_size() const {
  float along = 0.0f, across = 0.0f;
  int n = 0;
  for (Control* c : layout_children()) {
    Vec2 m = c->get_combined_minimum_size();
    along += _vertical ? m.y : m.x;
    across = std::max(across, _vertical ? m.x : m.y);
    ++n;
  }
  if (n > 1) along += _separation * static_cast<float>(n - 1);
  // A negative separation can outweigh the minimums.
  along = std::max(along, 0.0f);
  return _vertical ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::sort_children() {
  auto kids = layout_children();
  if (kids.empty()) return;
  Vec2 size = get_size();
  float total = _vertical ? size.y : size.x;
  float across = _vertical ? size.x : size.y;
  std::size_t n = kids.size();
  std::vector<float> min(n), len(n);
  std::vector<bool> expands(n);
  float used = _separation * static_cast<float>(n - 1);
  float ratio_sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 m = kids[i]->get_combined_minimum_size();
    min[i] = _vertical ? m.y : m.x;
    len[i] = min[i];
    used += min[i];
    int flags = _vertical ? kids[i]->get_v_size_flags() : kids[i]->get_h_size_flags();
    expands[i] = (flags & SIZE_EXPAND) != 0;
    if (expands[i]) ratio_sum += kids[i]->get_stretch_ratio();
  }
  float spare = std::max(0.0f, total - used);
  if (ratio_sum > 0.0f && spare > 0.0f) {
    // Share the whole stretchable space by ratio; a child whose minimum beats its share keeps the
    // minimum and leaves the sharing, and the rest is shared again.
    float stretch = spare;
    for (std::size_t i = 0; i < n; ++i)
      if (expands[i]) stretch += min[i];
    std::vector<bool> fixed(n, false);
    bool again = true;
    // Take minimums 100 and 10, equal ratios, separation 4 and length 154: stretch is 150 and each
    // share 75. The first child keeps its 100, and the second gets the remaining 50. Each repeat
    // follows a pass that fixed at least one more child, so the loop ends.
    while (again) {
      again = false;
      for (std::size_t i = 0; i < n; ++i) {
        if (!expands[i] || fixed[i]) continue;
        float share = stretch * kids[i]->get_stretch_ratio() / ratio_sum;
        if (share < min[i]) {
          fixed[i] = true;
          stretch -= min[i];
          ratio_sum -= kids[i]->get_stretch_ratio();
          again = true;
        }
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      if (expands[i] && !fixed[i] && ratio_sum > 0.0f) len[i] = stretch * kids[i]->get_stretch_ratio() / ratio_sum;
    // The spare length is used up, so alignment has no effect once children have expanded.
    spare = 0.0f;
  }
  float pos = 0.0f;
  if (_alignment == Alignment::CENTER) pos = std::floor(spare * 0.5f);
  if (_alignment == Alignment::END) pos = spare;
  for (std::size_t i = 0; i < n; ++i) {
    // Whole pixels, so neighbours never leave a hairline gap between them.
    float a = std::round(pos), b = std::round(pos + len[i]);
    // Three children of 33.33 with no separation get edges 0, 33, 67 and 100, so widths 33, 34 and
    // 33.
    Rect2 r = _vertical ? Rect2{0.0f, a, across, b - a} : Rect2{a, 0.0f, b - a, across};
    fit_child_in_rect(kids[i], r);
    // pos itself stays unrounded, so rounding errors do not add up along the row.
    pos += len[i] + _separation;
  }
}

}  // namespace zorvat
