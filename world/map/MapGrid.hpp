#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "data/maps/Maps.hpp"
#include "engine/math/Rng.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/nav/AStarGrid.hpp"
#include "engine/nav/GridCell.hpp"
#include "engine/physics/PhysicsSpace.hpp"

namespace zorvat {

// The cell grid of a mission map with its walls and path grid, and the queries actors make on
// them. Rows are views: whoever builds the grid keeps the text alive (the map tables do).
class MapGrid {
 public:
  static constexpr char WALL = '#';
  static constexpr int CELL = Maps::CELL;
  static constexpr int SPAWN_TRIES = 80;
  static constexpr float SPAWN_MIN = 720.0f;
  static constexpr float SPAWN_MAX = 1250.0f;
  static constexpr float SPAWN_PILOT_GAP = 600.0f;
  static constexpr float SPAWN_FALLBACK_RIGHT = 800.0f;
  static constexpr int OPEN_RINGS = 3;
  // Where a missing map character is looked for: the second cell of the second row.
  static constexpr Vec2 NO_CHAR_SPOT{160.0f, 160.0f};

  // Takes the rows and builds the walls and the path grid from them.
  void build(std::span<const std::string_view> map_rows);

  char cell_char(GridCell cell) const;
  bool is_wall(GridCell cell) const { return cell_char(cell) == WALL; }
  static GridCell cell_of(Vec2 point);
  static Vec2 cell_center(GridCell cell);
  Vec2 world_size() const;

  bool has_los(Vec2 a, Vec2 b) const;
  Vec2 ray_end(Vec2 a, Vec2 b) const;
  // Searching reuses the path grid's buffers, hence not const.
  std::vector<Vec2> find_path(Vec2 from, Vec2 to);
  // Two draws on `rng` per try, column then row. `pilots` are the positions to keep away from.
  Vec2 spawn_spot(Vec2 around, Rng& rng, std::span<const Vec2> pilots) const;
  Vec2 open_spot(Vec2 point) const;
  GridCell nearest_open(GridCell cell) const;
  Vec2 find_char(char ch) const;

  std::vector<std::string_view> rows;
  int cols = 0;
  int lines = 0;
  PhysicsSpace space;
  AStarGrid paths;

 private:
  bool inside(GridCell c) const { return c.x >= 0 && c.y >= 0 && c.x < cols && c.y < lines; }
};

}  // namespace zorvat
