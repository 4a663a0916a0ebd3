#include "engine/nav/AStarGrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace zorvat {

namespace {

constexpr float SQRT2 = 1.41421356f;
// The open list's ring: 512 buckets of 1/64 cover 8 cells of total cost, well above the 2.83
// that a search can hold at once.
constexpr std::size_t BUCKETS = 512;
constexpr float BUCKETS_PER_STEP = 64.0f;

// The eight steps in a fixed order (sides first, then diagonals) so equal choices repeat
// everywhere. Bit i of a cell's move mask allows step i.
constexpr int STEP_DX[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int STEP_DY[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr float STEP_COST[8] = {1.0f, 1.0f, 1.0f, 1.0f, SQRT2, SQRT2, SQRT2, SQRT2};

}  // namespace

void AStarGrid::resize(int width, int height) {
  bool ok = width > 0 && height > 0;
  _width = ok ? width : 0;
  _height = ok ? height : 0;
  _stride = _width + 2;
  std::size_t n = static_cast<std::size_t>(_stride) * static_cast<std::size_t>(_height + 2);
  _open_cell.assign(n, 0);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) _open_cell[static_cast<std::size_t>(padded({x, y}))] = 1;
  _moves.assign(n, 0);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) update_moves(padded({x, y}));
  _nodes.assign(n, Node{0.0f, -1, 0});
  // Looked up instead of computed: a division and a square root per step add up over a search.
  _coords.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    _coords[i] = static_cast<std::uint32_t>(i % static_cast<std::size_t>(_stride)) |
                 static_cast<std::uint32_t>(i / static_cast<std::size_t>(_stride)) << 16;
  _distance.resize(static_cast<std::size_t>(_width + 1) * static_cast<std::size_t>(_height + 1));
  for (int dx = 0; dx <= _width; ++dx)
    for (int dy = 0; dy <= _height; ++dy)
      _distance[static_cast<std::size_t>(dx * (_height + 1) + dy)] =
          std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy));
  _search = 0;
  clear_open(0.0f);
}

Vec2 AStarGrid::cell_center(GridCell c) const {
  return _offset + Vec2{(static_cast<float>(c.x) + 0.5f) * _cell_size.x, (static_cast<float>(c.y) + 0.5f) * _cell_size.y};
}

// The steps a cell allows: into open cells, a diagonal only when both cells beside it are open.
void AStarGrid::update_moves(int cell) {
  const std::uint8_t* open = _open_cell.data();
  std::uint8_t m = 0;
  if (open[cell] != 0) {
    for (int i = 0; i < 8; ++i) {
      int dx = STEP_DX[i], dy = STEP_DY[i];
      bool ok = open[cell + dy * _stride + dx] != 0;
      if (dx != 0 && dy != 0) ok = ok && open[cell + dx] != 0 && open[cell + dy * _stride] != 0;
      if (ok) m = static_cast<std::uint8_t>(m | (1u << i));
    }
  }
  _moves[static_cast<std::size_t>(cell)] = m;
}

void AStarGrid::set_solid(GridCell c, bool solid) {
  if (!in_bounds(c)) return;
  _open_cell[static_cast<std::size_t>(padded(c))] = solid ? 0 : 1;
  // A cell's steps depend on its eight neighbours only.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (in_bounds({c.x + dx, c.y + dy})) update_moves(padded({c.x + dx, c.y + dy}));
}

bool AStarGrid::is_solid(GridCell c) const {
  return !in_bounds(c) || _open_cell[static_cast<std::size_t>(padded(c))] == 0;
}

// The open list. With a consistent estimate a search pops totals that never fall, and what it
// pushes lies at most two steps (2 * sqrt 2) above what it pops. So the totals in the list fit a
// ring of buckets, each 1/64 wide, holding an entry or two: a push appends, a pop scans the lowest
// bucket for its least (total, cell). That is the order a heap would give, and a total order, so
// the pops come in the same sequence on every machine.
void AStarGrid::clear_open(float lowest) {
  if (_buckets.size() != BUCKETS) _buckets.resize(BUCKETS);
  for (auto& b : _buckets) b.clear();
  _bucket = 0;
  _open_count = 0;
  _lowest = lowest;
}

void AStarGrid::push_open(float f, int cell) {
  auto k = static_cast<std::int64_t>((f - _lowest) * BUCKETS_PER_STEP);
  // Rounding can put a total a hair below the last pop; it still goes next.
  k = std::clamp(k, _bucket, _bucket + static_cast<std::int64_t>(BUCKETS) - 1);
  _buckets[static_cast<std::size_t>(k) & (BUCKETS - 1)].push_back(open_entry(f, cell));
  ++_open_count;
}

int AStarGrid::pop_open() {
  std::vector<OpenEntry>* b = &_buckets[static_cast<std::size_t>(_bucket) & (BUCKETS - 1)];
  while (b->empty()) b = &_buckets[static_cast<std::size_t>(++_bucket) & (BUCKETS - 1)];
  std::size_t best = 0;
  for (std::size_t i = 1; i < b->size(); ++i) best = (*b)[i] < (*b)[best] ? i : best;
  OpenEntry e = (*b)[best];
  (*b)[best] = b->back();
  b->pop_back();
  --_open_count;
  return entry_cell(e);
}

void AStarGrid::next_search() {
  if (_search == 0xFFFFFFFFu) {
    // The marks would wrap: forget every old one.
    for (Node& n : _nodes) n.mark = 0;
    _search = 0;
  }
  ++_search;
}

bool AStarGrid::find_cell_path(GridCell from, GridCell to, std::vector<GridCell>& out) {
  out.clear();
  if (is_solid(from) || is_solid(to)) return false;
  if (from == to) {
    out.push_back(from);
    return true;
  }
  next_search();
  const std::uint32_t seen = _search;
  const int start = padded(from), goal = padded(to);
  const std::uint8_t* moves = _moves.data();
  const std::uint32_t* coords = _coords.data();
  const float* distance = _distance.data();
  const int dist_stride = _height + 1;
  const int gx = static_cast<int>(coords[goal] & 0xFFFFu), gy = static_cast<int>(coords[goal] >> 16);
  int step[8];
  for (int i = 0; i < 8; ++i) step[i] = STEP_DY[i] * _stride + STEP_DX[i];
  auto estimate = [&](int x, int y) { return distance[std::abs(x - gx) * dist_stride + std::abs(y - gy)]; };
  Node* nodes = _nodes.data();

  const int sx = static_cast<int>(coords[start] & 0xFFFFu), sy = static_cast<int>(coords[start] >> 16);
  clear_open(estimate(sx, sy));
  nodes[start] = {0.0f, -1, seen};
  push_open(estimate(sx, sy), start);
  while (_open_count > 0) {
    const int cur = pop_open();
    Node& node = nodes[cur];
    const float g = node.g;
    if (g < 0.0f) continue;  // a stale, costlier entry of a closed cell
    node.g = -1.0f;           // closed: no step can improve it now
    if (cur == goal) {
      for (int c = goal; c >= 0; c = nodes[c].parent) out.push_back(unpadded(c));
      std::reverse(out.begin(), out.end());
      return true;
    }
    const int cx = static_cast<int>(coords[cur] & 0xFFFFu), cy = static_cast<int>(coords[cur] >> 16);
    for (unsigned m = moves[cur]; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      const int n = cur + step[i];
      const float ng = g + STEP_COST[i];
      Node& next = nodes[n];
      if (next.mark == seen && ng >= next.g) continue;
      next = {ng, cur, seen};
      push_open(ng + estimate(cx + STEP_DX[i], cy + STEP_DY[i]), n);
    }
  }
  return false;
}

std::vector<GridCell> AStarGrid::find_cell_path(GridCell from, GridCell to) {
  std::vector<GridCell> out;
  find_cell_path(from, to, out);
  return out;
}

bool AStarGrid::find_point_path(GridCell from, GridCell to, std::vector<Vec2>& out) {
  out.clear();
  if (!find_cell_path(from, to, _cells)) return false;
  out.reserve(_cells.size());
  for (GridCell c : _cells) out.push_back(cell_center(c));
  return true;
}

std::vector<Vec2> AStarGrid::find_point_path(GridCell from, GridCell to) {
  std::vector<Vec2> out;
  find_point_path(from, to, out);
  return out;
}

}  // namespace zorvat
