#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/physics/CircleBody.hpp"
#include "engine/physics/PhysicsLayers.hpp"
#include "engine/physics/RayHit.hpp"

namespace zorvat {

// The static walls of a map, built from its cell grid, and the queries against them. The grid is
// also the broad phase: a move or a ray only looks at the cells it crosses, never at every wall.
//
// Walls are the union of the solid cells, one rectangle per horizontal run of them. Touching that
// union only at its boundary (grazing along a face, passing a lone corner) is not a hit; entering
// its interior is. Two walls that meet at a corner seal it: a ray passing exactly through is hit.
class PhysicsSpace {
 public:
  PhysicsSpace() = default;
  PhysicsSpace(int width, int height, float cell_size) { reset(width, height, cell_size); }

  // A width x height grid of square cells from (0, 0), all open. Bad sizes give an empty space.
  void reset(int width, int height, float cell_size);
  // Sets every cell at once, row-major, nonzero meaning solid; missing cells stay open.
  void set_cells(std::span<const std::uint8_t> solid);
  // One cell; cells outside the grid are ignored.
  void set_solid(int x, int y, bool solid);
  // Outside the grid nothing is solid: walls exist only where cells are.
  bool is_solid(int x, int y) const;

  int width() const { return _width; }
  int height() const { return _height; }
  float cell_size() const { return _cell; }
  const std::vector<Rect2>& wall_rects() const { return _rects; }
  // The index of the wall rectangle covering a cell, or -1.
  int wall_at(int x, int y) const;

  // Moves the body by velocity * dt, sliding along walls it meets when its mask has LAYER_WALL.
  // Fills the body's move results and returns the velocity left after sliding. The motion is
  // cut into steps of at most half the radius, so no speed carries a body through a wall.
  Vec2 move_and_slide(CircleBody& body, Vec2 velocity, float dt) const;

  // The first wall entered by the segment from -> to, when the mask has LAYER_WALL. A ray that
  // starts inside a wall hits at its start. A zero-length ray hits when its point is in a wall.
  std::optional<RayHit> intersect_ray(Vec2 from, Vec2 to, std::uint32_t mask = LAYER_WALL) const;

 private:
  void rebuild_walls();
  bool push_out(Vec2& center, float radius, Vec2& normal) const;
  bool any_solid_in(Vec2 lo, Vec2 hi) const;
  bool cell_solid(int x, int y) const { return _cell_rect[static_cast<std::size_t>(y * _width + x)] >= 0; }

  int _width = 0;
  int _height = 0;
  float _cell = 80.0f;
  std::vector<std::uint8_t> _solid;
  std::vector<int> _cell_rect;  // per cell: its wall rectangle, or -1 when open
  std::vector<Rect2> _rects;
};

}  // namespace zorvat
