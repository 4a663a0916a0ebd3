#pragma once
#include <map>
#include <optional>
#include <string>

#include "data/Json.hpp"
#include "engine/net/NetValue.hpp"

namespace zorvat {

// What a peer sends about players and the lobby is outside input: every record is rebuilt from
// known ids, counts and ranges before the game sees it.
class NetRepair {
 public:
  static constexpr int MAX_PLAYERS = 4;
  static constexpr int MAX_THREAT = 10;
  static constexpr int MAX_SLOT_CHIPS = 3;

  // A `PlayerInfo`: a clean callsign (printable, at most 24 characters); a loadout of known
  // item ids (defaults in place of the rest), exactly three known call-ins, and `kchips` with at
  // most three slot chips and the gun's one gear chip, marks 1 to 3. Nothing else survives.
  static Json player_info(const NetValue& info);
  // {map, threat}: a known map (the first campaign map otherwise), threat 1 to 10.
  static Json lobby(const NetValue& lobby);
  static Json lobby(const std::string& map, std::int64_t threat);
  // A player list sent as [[id, info], ...]: at most four players, ids 1 and up once each, the
  // host (1) among them. Nothing when the list breaks any of that.
  static std::optional<std::map<int, Json>> players(const NetValue& list);
  static NetValue players_to_net(const std::map<int, Json>& players);
};

}  // namespace zorvat
