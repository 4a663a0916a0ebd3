#include "world/World.hpp"

#include <algorithm>

#include "core/Palette.hpp"
#include "data/Maps.hpp"

namespace zorvat {

void World::setup(const std::string& id, int level, const Json& gear) {
  map_id = id;
  map = &Maps::get_map(id);
  mission_type = std::string(map->type);
  rows.assign(map->rows.begin(), map->rows.end());
  cols = map->cols();
  lines = map->lines();
  threat = level;
  loadout = gear;
  queue_redraw();
}

bool World::has_mod(std::string_view id) const {
  return std::find(mods.begin(), mods.end(), id) != mods.end();
}

void World::draw(Canvas& canvas) {
  // A plain plan of the grid until the city renderer draws the real map.
  const float cell = static_cast<float>(Maps::CELL) * 0.25f;
  const Color wall = Palette::DIM.with_alpha(0.25f), floor = Palette::BG;
  for (int y = 0; y < lines; ++y) {
    std::string_view row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x)
      canvas.draw_rect(Rect2{x * cell, y * cell, cell, cell}, row[static_cast<std::size_t>(x)] == '#' ? wall : floor);
  }
}

}  // namespace zorvat
