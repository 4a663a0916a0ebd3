#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.hpp"
#include "engine/nav/GridCell.hpp"

namespace zorvat {

// Shortest paths over a grid of open and solid cells: 8 neighbours, a diagonal step only where
// both cells beside it are open (no corner cutting), straight-line step cost and estimate.
// Equal choices are broken the same way on every machine. Search buffers live in the grid and
// are reused, so a query allocates nothing once the grid has been searched a few times.
class AStarGrid {
 public:
  AStarGrid() = default;
  AStarGrid(int width, int height) { resize(width, height); }

  // A width x height grid, all cells open. Bad sizes give an empty grid.
  void resize(int width, int height);
  int width() const { return _width; }
  int height() const { return _height; }

  // Where cell (0, 0) starts and how big a cell is, for the point paths.
  void set_offset(Vec2 offset) { _offset = offset; }
  Vec2 offset() const { return _offset; }
  void set_cell_size(Vec2 size) { _cell_size = size; }
  Vec2 cell_size() const { return _cell_size; }
  Vec2 cell_center(GridCell c) const;

  bool in_bounds(GridCell c) const { return c.x >= 0 && c.y >= 0 && c.x < _width && c.y < _height; }
  // Cells outside the grid are ignored.
  void set_solid(GridCell c, bool solid = true);
  // A cell outside the grid counts as solid.
  bool is_solid(GridCell c) const;

  // The cells from `from` to `to`, both included, into `out`. False with `out` empty when
  // either end is outside the grid or solid, or no path joins them.
  bool find_cell_path(GridCell from, GridCell to, std::vector<GridCell>& out);
  std::vector<GridCell> find_cell_path(GridCell from, GridCell to);
  // The same path as cell centres.
  bool find_point_path(GridCell from, GridCell to, std::vector<Vec2>& out);
  std::vector<Vec2> find_point_path(GridCell from, GridCell to);

 private:
  struct Node {
    float g;  // travelled cost; -1 once the cell is closed
    int parent;
    std::uint32_t mark;  // the number of the search that last reached the cell
  };
  // An open-list entry: the total cost's float bits above the cell index, so that one integer
  // compare orders by cost and then by cell (costs are never negative, so their bits sort like
  // the numbers).
  using OpenEntry = std::uint64_t;
  static OpenEntry open_entry(float f, int cell) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(f)} << 32) | static_cast<std::uint32_t>(cell);
  }
  static int entry_cell(OpenEntry e) { return static_cast<int>(e & 0xFFFFFFFFu); }
  void clear_open(float lowest);
  void push_open(float f, int cell);
  int pop_open();
  // Search cells live in a grid padded by one solid ring, so neighbour steps need no bounds checks.
  int padded(GridCell c) const { return (c.y + 1) * _stride + c.x + 1; }
  GridCell unpadded(int i) const { return {i % _stride - 1, i / _stride - 1}; }
  void next_search();
  void update_moves(int cell);

  int _width = 0;
  int _height = 0;
  int _stride = 0;
  Vec2 _offset;
  Vec2 _cell_size{1.0f, 1.0f};
  std::vector<std::uint8_t> _open_cell;  // padded; 1 where a path may go
  std::vector<std::uint8_t> _moves;      // padded; per cell one bit per allowed step
  std::vector<Node> _nodes;              // padded
  std::vector<std::uint32_t> _coords;    // padded cell -> its padded x | y << 16
  std::vector<float> _distance;          // straight-line length of every (|dx|, |dy|) on the grid
  std::uint32_t _search = 0;
  // The open list: a ring of buckets, each a sliver of total cost (see push_open).
  std::vector<std::vector<OpenEntry>> _buckets;
  std::int64_t _bucket = 0;  // the lowest bucket that may hold entries
  std::size_t _open_count = 0;
  float _lowest = 0.0f;
  std::vector<GridCell> _cells;
};

}  // namespace zorvat
