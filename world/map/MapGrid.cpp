#include "world/map/MapGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorvat {

namespace {

// Far-off and broken coordinates land on far-off cells, which read as wall, instead of
// overflowing the conversion.
int floor_cell(float v) {
  if (std::isnan(v)) return -1000000;
  return static_cast<int>(std::floor(std::clamp(v / static_cast<float>(MapGrid::CELL), -1.0e6f, 1.0e6f)));
}

}  // namespace

void MapGrid::build(std::span<const std::string_view> map_rows) {
  rows.assign(map_rows.begin(), map_rows.end());
  cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  lines = static_cast<int>(rows.size());

  std::vector<std::uint8_t> solid(static_cast<std::size_t>(cols) * static_cast<std::size_t>(lines), 0);
  paths.resize(cols, lines);
  paths.set_cell_size({static_cast<float>(CELL), static_cast<float>(CELL)});
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < cols; ++x)
      if (is_wall({x, y})) {
        solid[static_cast<std::size_t>(y * cols + x)] = 1;
        paths.set_solid({x, y});
      }
  space.reset(cols, lines, static_cast<float>(CELL));
  space.set_cells(solid);
}

char MapGrid::cell_char(GridCell cell) const {
  if (!inside(cell)) return WALL;
  std::string_view row = rows[static_cast<std::size_t>(cell.y)];
  // A row shorter than the first ends in wall, like the map's outside.
  return static_cast<std::size_t>(cell.x) < row.size() ? row[static_cast<std::size_t>(cell.x)] : WALL;
}

GridCell MapGrid::cell_of(Vec2 point) { return {floor_cell(point.x), floor_cell(point.y)}; }

Vec2 MapGrid::cell_center(GridCell cell) {
  return {(static_cast<float>(cell.x) + 0.5f) * CELL, (static_cast<float>(cell.y) + 0.5f) * CELL};
}

Vec2 MapGrid::world_size() const { return {static_cast<float>(cols * CELL), static_cast<float>(lines * CELL)}; }

bool MapGrid::has_los(Vec2 a, Vec2 b) const { return !space.intersect_ray(a, b).has_value(); }

Vec2 MapGrid::ray_end(Vec2 a, Vec2 b) const {
  auto hit = space.intersect_ray(a, b);
  return hit ? hit->point : b;
}

std::vector<Vec2> MapGrid::find_path(Vec2 from, Vec2 to) {
  // No path leads off the map, now that the nearest open cell of an outside point lies on it.
  if (!inside(cell_of(to))) return {};
  GridCell start = nearest_open(cell_of(from)), end = nearest_open(cell_of(to));
  std::vector<Vec2> points = paths.find_point_path(start, end);
  if (!points.empty()) points.back() = to;
  return points;
}

Vec2 MapGrid::spawn_spot(Vec2 around, Rng& rng, std::span<const Vec2> pilots) const {
  bool have_fallback = false;
  Vec2 fallback;
  for (int i = 0; i < SPAWN_TRIES; ++i) {
    int x = rng.randi_range(1, cols - 2);
    int y = rng.randi_range(1, lines - 2);
    if (is_wall({x, y})) continue;
    Vec2 at = cell_center({x, y});
    float d = at.distance_to(around);
    if (d < SPAWN_MIN || d > SPAWN_MAX) continue;
    bool crowded = std::any_of(pilots.begin(), pilots.end(),
                               [&](Vec2 p) { return p.distance_to(at) < SPAWN_PILOT_GAP; });
    if (crowded) continue;
    if (!has_los(around, at)) return at;
    if (!have_fallback) {
      fallback = at;
      have_fallback = true;
    }
  }
  if (have_fallback) return fallback;
  GridCell right = cell_of(around + Vec2{SPAWN_FALLBACK_RIGHT, 0.0f});
  // Near the right edge that cell lies off the map, where nothing could ever reach a spawn.
  if (cols > 0 && lines > 0) right = {std::clamp(right.x, 0, cols - 1), std::clamp(right.y, 0, lines - 1)};
  return cell_center(nearest_open(right));
}

Vec2 MapGrid::open_spot(Vec2 point) const {
  GridCell cell = cell_of(point);
  if (!is_wall(cell)) return point;
  return cell_center(nearest_open(cell));
}

GridCell MapGrid::nearest_open(GridCell cell) const {
  if (!is_wall(cell)) return cell;
  // A point off the map searches from the map's edge, so what comes back is always on the map.
  if (cols > 0 && lines > 0) cell = {std::clamp(cell.x, 0, cols - 1), std::clamp(cell.y, 0, lines - 1)};
  if (!is_wall(cell)) return cell;
  for (int r = 1; r <= OPEN_RINGS; ++r)
    for (int y = cell.y - r; y <= cell.y + r; ++y)
      for (int x = cell.x - r; x <= cell.x + r; ++x)
        if (!is_wall({x, y})) return {x, y};
  // Nothing open nearby: at least stay off the border ring.
  if (cols > 2 && lines > 2) cell = {std::clamp(cell.x, 1, cols - 2), std::clamp(cell.y, 1, lines - 2)};
  return cell;
}

Vec2 MapGrid::find_char(char ch) const {
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < cols; ++x)
      if (cell_char({x, y}) == ch) return cell_center({x, y});
  return NO_CHAR_SPOT;
}

}  // namespace zorvat
