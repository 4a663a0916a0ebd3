/*
 * Works out the bounds of each command, a drawing order that groups commands by texture, and a
 * chunk table for finding commands by area. build() must run its steps in this order: the loop
 * fills _bounds and _area, _batch() reads both to fill _order, and _place() files positions in
 * _order by chunk. query() goes the other way, from chunks to positions to command indices, so it
 * depends on the tables of the last build().
 */
#include "engine/render/CanvasIndex.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
// The cells of a grid (cell size `cell`, `count` cells from `origin`) that [lo, hi) covers.
std::pair<int, int> cells(float lo, float hi, float origin, float cell, int count) {
  // The range is half-open: with origin 0 and cell 256, [0, 256) gives only cell 0, while [0, 300)
  // gives cells 0 and 1.
  int a = static_cast<int>(std::floor((lo - origin) / cell));
  int b = static_cast<int>(std::ceil((hi - origin) / cell)) - 1;
  a = std::clamp(a, 0, count - 1);
  // An empty range on a cell border, such as [256, 256), would give a = 1 and b = 0; the max
  // raises b so it still covers one cell. Clamping moves ranges beyond the grid onto its edge
  // cells, which needs count to be at least 1.
  b = std::clamp(std::max(a, b), 0, count - 1);
  return {a, b};
}

// A recording with no width or height still gets one cell, so grids are never empty.
int cell_count(float length, float cell) { return std::max(1, static_cast<int>(std::ceil(length / cell))); }
}  // namespace

void CanvasIndex::build(const Canvas& canvas) {
  const auto& commands = canvas.commands();
  const auto& vertices = canvas.vertices();
  _indexed = commands.size() >= static_cast<std::size_t>(MIN_COMMANDS);
  _bounds.clear();
  _order.clear();
  _chunks.clear();
  if (!_indexed) return;
  _bounds.resize(commands.size());
  bool first = true;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Canvas::Command& cmd = commands[i];
    // An empty command keeps a default rectangle here and is skipped by _batch() as well, so
    // _order can be shorter than the command list.
    if (cmd.vertex_count == 0) continue;
    const SDL_Vertex* v = vertices.data() + cmd.first_vertex;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (int k = 1; k < cmd.vertex_count; ++k) {
      x0 = std::min(x0, v[k].position.x);
      y0 = std::min(y0, v[k].position.y);
      x1 = std::max(x1, v[k].position.x);
      y1 = std::max(y1, v[k].position.y);
    }
    _bounds[i] = {x0, y0, x1 - x0, y1 - y0};
    // The first drawn command seeds the area; merging into the old value would keep the extent of
    // an earlier recording.
    _area = first ? _bounds[i] : _area.merge(_bounds[i]);
    first = false;
  }
  if (first) _area = {};
  _batch(canvas);
  _place();
}

// Each command joins the last run of its texture when no later run holds a command it
// overlaps; else it starts a new run. Overlaps are judged on a grid of small buckets holding
// the last run that drew there, which is never less careful than the bounds themselves.
void CanvasIndex::_batch(const Canvas& canvas) {
  const auto& commands = canvas.commands();
  // The bucket grows with the recording to keep the grid near 512 cells a side at most: an area of
  // 20000 by 4000 gets buckets of 39.0625, hence 512 columns and 103 rows.
  const float bucket = std::max(16.0f, std::max(_area.size.x, _area.size.y) / 512.0f);
  const int cols = cell_count(_area.size.x, bucket), rows = cell_count(_area.size.y, bucket);
  std::vector<int> last_run(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), -1);
  struct Run {
    const Texture* texture;
    std::vector<int> commands;
  };
  std::vector<Run> runs;
  std::vector<std::pair<const Texture*, int>> last_of_texture;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].vertex_count == 0) continue;
    const Rect2& b = _bounds[i];
    auto [cx0, cx1] = cells(b.position.x, b.end().x, _area.position.x, bucket, cols);
    auto [cy0, cy1] = cells(b.position.y, b.end().y, _area.position.y, bucket, rows);
    // The latest run that drew in any bucket this command touches; -1 when nothing did. The
    // command may not be drawn before that run.
    int after = -1;
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) after = std::max(after, last_run[static_cast<std::size_t>(y) * cols + x]);
    const Texture* texture = commands[i].texture;
    auto it = std::find_if(last_of_texture.begin(), last_of_texture.end(),
                           [texture](const auto& p) { return p.first == texture; });
    int run = -1;
    // Say run 0 uses texture A and run 1 uses B. Another A command that touches only run 0's
    // buckets joins run 0, but one that touches run 1's has after = 1 and starts run 2.
    if (it != last_of_texture.end() && it->second >= after) {
      run = it->second;
    } else {
      run = static_cast<int>(runs.size());
      runs.push_back({texture, {}});
      if (it != last_of_texture.end()) {
        it->second = run;
      } else {
        last_of_texture.emplace_back(texture, run);
      }
    }
    runs[static_cast<std::size_t>(run)].commands.push_back(static_cast<int>(i));
    // The chosen run is never below `after`, so overwriting the buckets cannot lower a mark.
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) last_run[static_cast<std::size_t>(y) * cols + x] = run;
  }
  // Each run lists its commands in recording order, so overlapping commands within one run keep
  // their order too.
  for (const Run& r : runs) _order.insert(_order.end(), r.commands.begin(), r.commands.end());
}

void CanvasIndex::_place() {
  _chunk_cols = cell_count(_area.size.x, CHUNK);
  _chunk_rows = cell_count(_area.size.y, CHUNK);
  _chunks.assign(static_cast<std::size_t>(_chunk_cols) * static_cast<std::size_t>(_chunk_rows), {});
  for (std::size_t pos = 0; pos < _order.size(); ++pos) {
    const Rect2& b = _bounds[static_cast<std::size_t>(_order[pos])];
    auto [cx0, cx1] = cells(b.position.x, b.end().x, _area.position.x, CHUNK, _chunk_cols);
    auto [cy0, cy1] = cells(b.position.y, b.end().y, _area.position.y, CHUNK, _chunk_rows);
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x)
        _chunks[static_cast<std::size_t>(y) * _chunk_cols + x].push_back(static_cast<int>(pos));
  }
}

void CanvasIndex::query(const Rect2& area, std::vector<int>& out) const {
  out.clear();
  if (!_indexed || !area.intersects(_area.grow(1.0f))) return;
  auto [cx0, cx1] = cells(area.position.x, area.end().x, _area.position.x, CHUNK, _chunk_cols);
  auto [cy0, cy1] = cells(area.position.y, area.end().y, _area.position.y, CHUNK, _chunk_rows);
  // Reused between calls to save allocations. Even this const method writes it, so one index must
  // not be queried from two threads at once.
  auto& found = _scratch;
  found.clear();
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) {
      const auto& chunk = _chunks[static_cast<std::size_t>(y) * _chunk_cols + x];
      found.insert(found.end(), chunk.begin(), chunk.end());
    }
  // A single chunk's list is already ascending and free of duplicates. Over several chunks a
  // command can turn up repeatedly, and sorting by position restores the drawing order.
  if (cx0 != cx1 || cy0 != cy1) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  for (int pos : found) {
    int c = _order[static_cast<std::size_t>(pos)];
    const Rect2& b = _bounds[static_cast<std::size_t>(c)];
    // Touching counts: a hairline lying on the view's edge may still light a pixel.
    if (b.position.x <= area.end().x && area.position.x <= b.end().x && b.position.y <= area.end().y &&
        area.position.y <= b.end().y)
      out.push_back(c);
  }
}

}  // namespace zorvat
