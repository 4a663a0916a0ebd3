#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.hpp"
#include "core/MissionSetup.hpp"
#include "data/Json.hpp"
#include "data/MapDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Rng.hpp"
#include "engine/physics/PhysicsSpace.hpp"
#include "engine/render/CanvasItem.hpp"
#include "world/MapGrid.hpp"
#include "world/WallBody.hpp"

namespace zorvat {

// The root of one mission and the facade its actors talk to. For now it holds its
// configuration and draws the map it was given; the mission itself is built on top of this.
class World : public CanvasItem {
 public:
  static constexpr int SOLO = MissionSetup::SOLO;
  static constexpr int NET_HOST = MissionSetup::NET_HOST;
  static constexpr int NET_CLIENT = MissionSetup::NET_CLIENT;

  World() : CanvasItem("World") {}

  // Fields the router sets before setup.
  std::vector<std::string> mods;
  bool daily = false;
  int net_mode = SOLO;
  std::int64_t net_seed = 0;
  std::vector<int> net_players;
  // The run's services: the pilot list and the smoke run's seed.
  Handle<Game> game;

  void setup(const std::string& map_id, int threat, const Json& loadout);
  bool has_mod(std::string_view id) const;

  // The map grid and the space queries every actor makes.
  char cell_char(GridCell cell) const { return grid.cell_char(cell); }
  bool is_wall(GridCell cell) const { return grid.is_wall(cell); }
  GridCell cell_of(Vec2 point) const { return MapGrid::cell_of(point); }
  Vec2 cell_center(GridCell cell) const { return MapGrid::cell_center(cell); }
  Vec2 world_size() const { return grid.world_size(); }
  bool has_los(Vec2 a, Vec2 b) const { return grid.has_los(a, b); }
  Vec2 ray_end(Vec2 a, Vec2 b) const { return grid.ray_end(a, b); }
  std::vector<Vec2> find_path(Vec2 from, Vec2 to) { return grid.find_path(from, to); }
  // Out of sight of `around`, 720-1250 px from it and 600 px clear of every pilot; draws on `rng`.
  Vec2 spawn_spot(Vec2 around);
  Vec2 _open_spot(Vec2 point) const { return grid.open_spot(point); }
  GridCell _nearest_open(GridCell cell) const { return grid.nearest_open(cell); }
  Vec2 _find_char(char ch) const { return grid.find_char(ch); }
  // The living enemies; empty outside the tree.
  std::vector<Node*> enemies() const;
  // What bodies move and rays run against.
  const PhysicsSpace& space() const { return grid.space; }

  std::string map_id = "earth_01";
  const MapDef* map = nullptr;
  std::string mission_type = "uplink";
  std::vector<std::string_view> rows;
  int cols = 0;
  int lines = 0;
  int threat = 1;
  Json loadout = Json::object();
  bool finished = false;
  // Every gameplay draw of a solo or host machine.
  Rng rng;
  MapGrid grid;
  Handle<WallBody> walls;

 protected:
  void draw(Canvas& canvas) override;

 private:
  void _seed_rng();
  void _build_walls();
};

}  // namespace zorvat
