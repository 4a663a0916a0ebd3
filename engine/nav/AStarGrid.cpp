#include "engine/nav/AStarGrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace zorvat {

namespace {

constexpr float SQRT2 = 1.41421356f;

int sign(int v) { return (v > 0) - (v < 0); }

// Straight-line length in cells.
float euclid(int dx, int dy) {
  float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
  return std::sqrt(fx * fx + fy * fy);
}

// The cost of a straight or diagonal run of whole steps.
float run_cost(int dx, int dy) {
  int ax = std::abs(dx), ay = std::abs(dy);
  return ax != 0 && ay != 0 ? static_cast<float>(ax) * SQRT2 : static_cast<float>(ax + ay);
}

}  // namespace

void AStarGrid::resize(int width, int height) {
  bool ok = width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
  _width = ok ? width : 0;
  _height = ok ? height : 0;
  _stride = _width + 2;
  std::size_t n = static_cast<std::size_t>(_stride) * static_cast<std::size_t>(_height + 2);
  _open_cell.assign(n, 0);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) _open_cell[static_cast<std::size_t>(padded({x, y}))] = 1;
  _nodes.assign(n, Node{0.0f, -1, 0});
  _distance.resize(static_cast<std::size_t>(_width + 1) * static_cast<std::size_t>(_height + 1));
  for (int dx = 0; dx <= _width; ++dx)
    for (int dy = 0; dy <= _height; ++dy) _distance[static_cast<std::size_t>(dx * (_height + 1) + dy)] = euclid(dx, dy);
  _row_words = (_stride + 63) / 64;
  _col_words = (_height + 2 + 63) / 64;
  _row_bits.assign(static_cast<std::size_t>(_row_words) * static_cast<std::size_t>(_height + 2), 0);
  _col_bits.assign(static_cast<std::size_t>(_col_words) * static_cast<std::size_t>(_stride), 0);
  for (int y = 1; y <= _height; ++y)
    for (int x = 1; x <= _width; ++x) set_open_bits(x, y, true);
  _coords.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    _coords[i] = static_cast<std::uint32_t>(i % static_cast<std::size_t>(_stride)) |
                 static_cast<std::uint32_t>(i / static_cast<std::size_t>(_stride)) << 16;
  _search = 0;
  _open.clear();
}

Vec2 AStarGrid::cell_center(GridCell c) const {
  return _offset + Vec2{(static_cast<float>(c.x) + 0.5f) * _cell_size.x, (static_cast<float>(c.y) + 0.5f) * _cell_size.y};
}

void AStarGrid::set_solid(GridCell c, bool solid) {
  if (!in_bounds(c)) return;
  _open_cell[static_cast<std::size_t>(padded(c))] = solid ? 0 : 1;
  set_open_bits(c.x + 1, c.y + 1, !solid);
}

void AStarGrid::set_open_bits(int x, int y, bool open) {
  auto put = [open](std::uint64_t& word, int bit) {
    std::uint64_t m = std::uint64_t{1} << bit;
    word = open ? (word | m) : (word & ~m);
  };
  put(_row_bits[static_cast<std::size_t>(y * _row_words + x / 64)], x % 64);
  put(_col_bits[static_cast<std::size_t>(x * _col_words + y / 64)], y % 64);
}

bool AStarGrid::is_solid(GridCell c) const {
  return !in_bounds(c) || _open_cell[static_cast<std::size_t>(padded(c))] == 0;
}

// A 4-ary heap on the packed entries: lowest total first, then the lowest cell. That is a total
// order, so the pops come in the same sequence on every machine.
void AStarGrid::push_open(OpenEntry e) {
  std::size_t hole = _open.size();
  _open.push_back(e);
  OpenEntry* h = _open.data();
  while (hole > 0) {
    std::size_t parent = (hole - 1) / 4;
    if (h[parent] <= e) break;
    h[hole] = h[parent];
    hole = parent;
  }
  h[hole] = e;
}

AStarGrid::OpenEntry AStarGrid::pop_open() {
  OpenEntry* h = _open.data();
  OpenEntry top = h[0];
  OpenEntry last = _open.back();
  _open.pop_back();
  const std::size_t n = _open.size();
  if (n == 0) return top;
  std::size_t hole = 0;
  for (;;) {
    std::size_t first = 4 * hole + 1;
    if (first >= n) break;
    std::size_t best = first;
    std::size_t end = std::min(first + 4, n);
    for (std::size_t c = first + 1; c < end; ++c) best = h[c] < h[best] ? c : best;
    if (last <= h[best]) break;
    h[hole] = h[best];
    hole = best;
  }
  h[hole] = last;
  return top;
}

void AStarGrid::next_search() {
  if (_search == 0xFFFFFFFFu) {
    // The marks would wrap: forget every old one.
    for (Node& n : _nodes) n.mark = 0;
    _search = 0;
  }
  ++_search;
}

namespace {

// One straight run over a line of cells held as bits (1 = open), from position p toward dir
// (+1 or -1). It stops at the first cell worth a decision: the goal (goal_p, or -1 when the goal
// is not on this line), or a cell whose neighbour on a side line is open while the side
// neighbour of the cell before was solid, so it is reached well only through this cell. -1 when
// a wall comes first. The padding ring is solid, so every run meets a wall.
int scan_line(const std::uint64_t* line, const std::uint64_t* side_a, const std::uint64_t* side_b, int words, int p,
              int dir, int goal_p) {
  int w = p >> 6;
  if (dir > 0) {
    std::uint64_t carry_a = w > 0 ? side_a[w - 1] >> 63 : 0, carry_b = w > 0 ? side_b[w - 1] >> 63 : 0;
    std::uint64_t from = ~std::uint64_t{0} << (p & 63);
    for (; w < words; ++w, from = ~std::uint64_t{0}) {
      std::uint64_t a = side_a[w], b = side_b[w];
      std::uint64_t ev = (a & ~((a << 1) | carry_a)) | (b & ~((b << 1) | carry_b));
      carry_a = a >> 63;
      carry_b = b >> 63;
      if (goal_p >= 0 && (goal_p >> 6) == w) ev |= std::uint64_t{1} << (goal_p & 63);
      std::uint64_t wall = ~line[w] & from;
      ev &= from;
      if ((ev | wall) == 0) continue;
      int fw = wall != 0 ? std::countr_zero(wall) : 64, fe = ev != 0 ? std::countr_zero(ev) : 64;
      return fe < fw ? (w << 6) + fe : -1;  // a wall on the same cell wins
    }
    return -1;
  }
  std::uint64_t carry_a = w + 1 < words ? side_a[w + 1] << 63 : 0, carry_b = w + 1 < words ? side_b[w + 1] << 63 : 0;
  std::uint64_t from = (p & 63) == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << (p & 63)) - 1;
  for (; w >= 0; --w, from = ~std::uint64_t{0}) {
    std::uint64_t a = side_a[w], b = side_b[w];
    std::uint64_t ev = (a & ~((a >> 1) | carry_a)) | (b & ~((b >> 1) | carry_b));
    carry_a = a << 63;
    carry_b = b << 63;
    if (goal_p >= 0 && (goal_p >> 6) == w) ev |= std::uint64_t{1} << (goal_p & 63);
    std::uint64_t wall = ~line[w] & from;
    ev &= from;
    if ((ev | wall) == 0) continue;
    int fw = wall != 0 ? 63 - std::countl_zero(wall) : -1, fe = ev != 0 ? 63 - std::countl_zero(ev) : -1;
    return fe > fw ? (w << 6) + fe : -1;
  }
  return -1;
}

}  // namespace

// A straight run from `cell` (its first cell) along `step`: the first cell worth a decision, or
// -1 when the run meets a wall first.
int AStarGrid::jump_straight(int cell, int step, int goal) const {
  const int x = static_cast<int>(_coords[static_cast<std::size_t>(cell)] & 0xFFFFu);
  const int y = static_cast<int>(_coords[static_cast<std::size_t>(cell)] >> 16);
  const int gx = static_cast<int>(_coords[static_cast<std::size_t>(goal)] & 0xFFFFu);
  const int gy = static_cast<int>(_coords[static_cast<std::size_t>(goal)] >> 16);
  if (step == 1 || step == -1) {
    if (y <= 0 || y > _height) return -1;
    const std::uint64_t* rows = _row_bits.data();
    int r = scan_line(rows + y * _row_words, rows + (y - 1) * _row_words, rows + (y + 1) * _row_words, _row_words, x,
                      step, gy == y ? gx : -1);
    return r < 0 ? -1 : y * _stride + r;
  }
  if (x <= 0 || x > _width) return -1;
  const std::uint64_t* cols = _col_bits.data();
  int r = scan_line(cols + x * _col_words, cols + (x - 1) * _col_words, cols + (x + 1) * _col_words, _col_words, y,
                    step > 0 ? 1 : -1, gx == x ? gy : -1);
  return r < 0 ? -1 : r * _stride + x;
}

// Runs diagonally; a cell is worth a decision when a straight run from it along either side
// direction finds one. A diagonal step needs both cells beside it open.
int AStarGrid::jump_diagonal(int cell, int dx, int dy, int goal) const {
  const int sy = dy * _stride;
  for (int c = cell;; c += dx + sy) {
    if (!open(c)) return -1;
    if (c == goal) return c;
    if (jump_straight(c + dx, dx, goal) >= 0 || jump_straight(c + sy, sy, goal) >= 0) return c;
    if (!open(c + dx) || !open(c + sy)) return -1;
  }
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
  const int stride = _stride;
  Node* nodes = _nodes.data();
  const std::uint32_t* coords = _coords.data();
  auto x_of = [coords](int c) { return static_cast<int>(coords[c] & 0xFFFFu); };
  auto y_of = [coords](int c) { return static_cast<int>(coords[c] >> 16); };
  const int gx = x_of(goal), gy = y_of(goal);

  const float* distance = _distance.data();
  const int dist_stride = _height + 1;
  auto estimate = [&](int c) { return distance[std::abs(x_of(c) - gx) * dist_stride + std::abs(y_of(c) - gy)]; };
  // Reaches jump point `n` from `cur` over a straight or diagonal run.
  auto reach = [&](int cur, float g, int n) {
    float ng = g + run_cost(x_of(n) - x_of(cur), y_of(n) - y_of(cur));
    Node& next = nodes[n];
    if (next.mark == seen && ng >= next.g) return;
    next = {ng, cur, seen};
    push_open(open_entry(ng + estimate(n), n));
  };
  // Follows one direction from `cur`: the first step and the run after it.
  auto explore = [&](int cur, float g, int dx, int dy) {
    const int sy = dy * stride;
    const int first = cur + dx + sy;
    if (!open(first)) return;
    int n;
    if (dx != 0 && dy != 0) {
      if (!open(cur + dx) || !open(cur + sy)) return;  // no cutting past a wall corner
      n = jump_diagonal(first, dx, dy, goal);
    } else {
      n = jump_straight(first, dx + sy, goal);
    }
    if (n >= 0) reach(cur, g, n);
  };

  _open.clear();
  nodes[start] = {0.0f, -1, seen};
  push_open(open_entry(estimate(start), start));
  while (!_open.empty()) {
    const int cur = entry_cell(pop_open());
    Node& node = nodes[cur];
    const float g = node.g;
    if (g < 0.0f) continue;  // a stale, costlier entry of a closed cell
    node.g = -1.0f;           // closed: no run can improve it now
    if (cur == goal) {
      // Jump points back to the start, each run filled in cell by cell.
      for (int c = goal; nodes[c].parent >= 0; c = nodes[c].parent) {
        int p = nodes[c].parent;
        int dx = sign(x_of(p) - x_of(c)), dy = sign(y_of(p) - y_of(c));
        for (int k = c; k != p; k += dx + dy * stride) out.push_back(unpadded(k));
      }
      out.push_back(from);
      std::reverse(out.begin(), out.end());
      return true;
    }
    const int parent = node.parent;
    if (parent < 0) {
      // The start: every direction, sides first, in a fixed order.
      static constexpr int DIRS[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
      for (const auto& d : DIRS) explore(cur, g, d[0], d[1]);
      continue;
    }
    const int dx = sign(x_of(cur) - x_of(parent)), dy = sign(y_of(cur) - y_of(parent));
    if (dx != 0 && dy != 0) {
      // On a diagonal: on along it, and along both its sides.
      explore(cur, g, dx, 0);
      explore(cur, g, 0, dy);
      explore(cur, g, dx, dy);
    } else {
      // On a straight run: on along it, and round each side whose wall just ended (an open side
      // with an open cell before it was as well reached from that cell).
      explore(cur, g, dx, dy);
      const int step = dx + dy * stride;
      for (int s = -1; s <= 1; s += 2) {
        const int px = s * dy, py = s * dx;  // a perpendicular
        const int side = px + py * stride;
        if (!open(cur + side) || open(cur - step + side)) continue;
        explore(cur, g, px, py);
        explore(cur, g, dx + px, dy + py);
      }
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
