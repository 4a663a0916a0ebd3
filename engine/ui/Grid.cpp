/*
 * Fills rows from left to right with the shown children, each column as wide as its widest child
 * minimum and each row as tall as its tallest. The reported minimum size and the placement both
 * start from _tracks(), so they use the same cells. When there is spare room, it goes to tracks
 * that hold a child with SIZE_EXPAND.
 */
#include "engine/ui/Grid.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zorvat {

// At least one column is needed, because _tracks() divides by the column count.
Grid::Grid(int columns) : _columns(std::max(1, columns)) {}

void Grid::set_columns(int n) {
  _columns = std::max(1, n);
  update_minimum_size();
}

void Grid::set_h_separation(float s) {
  _h_separation = s;
  update_minimum_size();
}

void Grid::set_v_separation(float s) {
  _v_separation = s;
  update_minimum_size();
}

Grid::Tracks Grid::_tracks(const std::vector<Control*>& kids) const {
  Tracks t;
  // Capped at the number of children, so unused columns add no separation: two children in a
  // five-column grid make two tracks.
  std::size_t cols = std::min<std::size_t>(static_cast<std::size_t>(_columns), std::max<std::size_t>(kids.size(), 1));
  // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  std::size_t rows = (kids.size() + cols - 1) / cols;
  t.widths.assign(cols, 0.0f);
  t.col_expand.assign(cols, false);
  t.heights.assign(rows, 0.0f);
  t.row_expand.assign(rows, false);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    std::size_t c = i % cols, r = i / cols;
    Vec2 m = kids[i]->get_combined_minimum_size();
    t.widths[c] = std::max(t.widths[c], m.x);
    t.heights[r] = std::max(t.heights[r], m.y);
    if (kids[i]->get_h_size_flags() & SIZE_EXPAND) t.col_expand[c] = true;
    if (kids[i]->get_v_size_flags() & SIZE_EXPAND) t.row_expand[r] = true;
  }
  return t;
}

Vec2 Grid::get_minimum_size() const {
  auto kids = layout_children();
  // Without children there are no rows, and heights.size() - 1 below would wrap around.
  if (kids.empty()) return {};
  Tracks t = _tracks(kids);
  float w = std::accumulate(t.widths.begin(), t.widths.end(), 0.0f) +
            _h_separation * static_cast<float>(t.widths.size() - 1);
  float h = std::accumulate(t.heights.begin(), t.heights.end(), 0.0f) +
            _v_separation * static_cast<float>(t.heights.size() - 1);
  return {w, h};
}

void Grid::sort_children() {
  auto kids = layout_children();
  if (kids.empty()) return;
  Tracks t = _tracks(kids);
  // Spare room goes to the expanding tracks equally, on top of their minimum.
  auto spread = [](std::vector<float>& len, const std::vector<bool>& expand, float total, float sep) {
    float used = std::accumulate(len.begin(), len.end(), 0.0f) + sep * static_cast<float>(len.size() - 1);
    auto n = std::count(expand.begin(), expand.end(), true);
    // When the grid is smaller than its minimum, tracks keep their lengths and run past the edge.
    if (n == 0 || total <= used) return;
    // With 300 px in total, 200 used and two expanding tracks, each gains 50.
    float add = (total - used) / static_cast<float>(n);
    for (std::size_t i = 0; i < len.size(); ++i)
      if (expand[i]) len[i] += add;
  };
  spread(t.widths, t.col_expand, get_size().x, _h_separation);
  spread(t.heights, t.row_expand, get_size().y, _v_separation);
  std::vector<float> xs(t.widths.size()), ys(t.heights.size());
  float x = 0.0f;
  for (std::size_t c = 0; c < xs.size(); ++c) {
    xs[c] = x;
    x += t.widths[c] + _h_separation;
  }
  float y = 0.0f;
  for (std::size_t r = 0; r < ys.size(); ++r) {
    ys[r] = y;
    y += t.heights[r] + _v_separation;
  }
  std::size_t cols = t.widths.size();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    std::size_t c = i % cols, r = i / cols;
    float x0 = std::round(xs[c]), y0 = std::round(ys[r]);
    // Both edges are rounded and the size is their difference, so cells meet without gaps: columns
    // of 33.3 px with no separation become 33, 34 and 33 wide.
    fit_child_in_rect(kids[i], {x0, y0, std::round(xs[c] + t.widths[c]) - x0, std::round(ys[r] + t.heights[r]) - y0});
  }
}

}  // namespace zorvat
