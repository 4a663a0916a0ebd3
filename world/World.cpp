#include "world/World.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/Palette.hpp"
#include "data/Maps.hpp"
#include "engine/core/SceneTree.hpp"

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
  _seed_rng();
  grid.build(rows);
  _build_walls();
  queue_redraw();
}

void World::_seed_rng() {
  std::int64_t seed = net_seed;
  if (seed == 0 && game) seed = game->seed_override;
  if (seed != 0) {
    rng.seed(static_cast<std::uint64_t>(seed));
    return;
  }
  // No seed asked for: any mission will do.
  rng.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void World::_build_walls() {
  if (walls) remove_child(walls.get());
  auto body = std::make_unique<WallBody>();
  body->shapes = grid.space.wall_rects();
  walls = add_child(std::move(body));
}

Vec2 World::spawn_spot(Vec2 around) {
  std::vector<Vec2> at;
  if (game)
    for (const Handle<EnemyTarget>& p : game->pilots)
      if (p) at.push_back(p->get_global_position());
  return grid.spawn_spot(around, rng, at);
}

std::vector<Node*> World::enemies() const {
  return tree() ? tree()->get_nodes_in_group("enemies") : std::vector<Node*>{};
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
