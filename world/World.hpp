#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MissionSetup.hpp"
#include "data/Json.hpp"
#include "data/MapDef.hpp"
#include "engine/render/CanvasItem.hpp"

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

  void setup(const std::string& map_id, int threat, const Json& loadout);
  bool has_mod(std::string_view id) const;

  std::string map_id = "earth_01";
  const MapDef* map = nullptr;
  std::string mission_type = "uplink";
  std::vector<std::string_view> rows;
  int cols = 0;
  int lines = 0;
  int threat = 1;
  Json loadout = Json::object();
  bool finished = false;

 protected:
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
