#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/Json.hpp"

namespace zorvat {

// Everything the router hands a new mission world before it builds: its fields, then the
// arguments of its setup call.
struct MissionSetup {
  enum NetMode { SOLO = 0, NET_HOST = 1, NET_CLIENT = 2 };

  std::string map_id;
  int threat = 1;
  Json loadout = Json::object();
  std::vector<std::string> mods;
  bool daily = false;
  int net_mode = SOLO;
  std::int64_t net_seed = 0;
  std::vector<int> net_players;
};

}  // namespace zorvat
