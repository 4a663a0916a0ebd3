#pragma once
#include <string>
#include <vector>

#include "data/Json.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"

namespace zorvat {

// The co-op service: hosting, joining, the lobby and remote calls. Until LAN play is built it
// only answers that no co-op game is running.
class Net : public Node {
 public:
  Net() : Node("Net") { set_process_mode(ProcessMode::ALWAYS); }

  bool is_host() const { return _hosting; }
  // A co-op game (lobby or mission) is running on this machine.
  bool is_active() const { return _active; }
  std::vector<int> peer_ids() const { return _peers; }
  // This player's own loadout in the lobby, or an empty record when it has none.
  Json own_loadout() const { return Json::object(); }

  Signal<const std::string&> left_game;
  Signal<const std::string&> connection_failed;

 private:
  bool _hosting = false;
  bool _active = false;
  std::vector<int> _peers;
};

}  // namespace zorvat
