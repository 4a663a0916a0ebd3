#pragma once
#include <cstring>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.hpp"
#include "engine/nav/GridCell.hpp"

namespace zorvat {

// Shortest paths over a grid of open and solid cells: 8 neighbours, a diagonal step only where
// both cells beside it are open (no corner cutting), straight-line step cost and estimate.
// Equal choices are broken the same way on every machine. Search buffers live in the grid and
// are reused, so a query allocates nothing once the grid has been searched a few times.
//
// The search jumps: of the many equally short ways across open ground it follows only straight
// and diagonal runs, stopping where a wall corner makes a cell worth a decision, and it scans
// those runs 64 cells at a time. Far fewer cells pass through the open list than in a plain
// search. The path it returns still lists every cell.
class AStarGrid {
 public:
  AStarGrid() = default;
  AStarGrid(int width, int height) { resize(width, height); }

  // Cell coordinates are packed in 16 bits each while searching.
  static constexpr int MAX_SIDE = 4096;

  // A width x height grid, all cells open. Sizes outside 1 to MAX_SIDE give an empty grid.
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
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);  // the browser's standard library has no bit_cast
    return (std::uint64_t{bits} << 32) | static_cast<std::uint32_t>(cell);
  }
  static int entry_cell(OpenEntry e) { return static_cast<int>(e & 0xFFFFFFFFu); }
  void push_open(OpenEntry e);
  OpenEntry pop_open();
  // Search cells live in a grid padded by one solid ring, so neighbour steps need no bounds checks.
  int padded(GridCell c) const { return (c.y + 1) * _stride + c.x + 1; }
  GridCell unpadded(int i) const { return {i % _stride - 1, i / _stride - 1}; }
  bool open(int cell) const { return _open_cell[static_cast<std::size_t>(cell)] != 0; }
  void set_open_bits(int x, int y, bool open);
  int jump_straight(int cell, int step, int goal) const;
  int jump_diagonal(int cell, int dx, int dy, int goal) const;
  void next_search();

  int _width = 0;
  int _height = 0;
  int _stride = 0;
  Vec2 _offset;
  Vec2 _cell_size{1.0f, 1.0f};
  std::vector<std::uint8_t> _open_cell;  // padded; 1 where a path may go
  std::vector<Node> _nodes;              // padded
  std::vector<std::uint32_t> _coords;    // padded cell -> x | y << 16, saving divisions
  std::vector<float> _distance;          // straight-line length of every (|dx|, |dy|) on the grid
  // The open cells again as bits, by row and by column, so a straight run is scanned 64 cells at
  // a time.
  int _row_words = 0;
  int _col_words = 0;
  std::vector<std::uint64_t> _row_bits;
  std::vector<std::uint64_t> _col_bits;
  std::uint32_t _search = 0;
  std::vector<OpenEntry> _open;          // a 4-ary heap
  std::vector<GridCell> _cells;
};

}  // namespace zorvat
