#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/Json.hpp"
#include "engine/net/LocalInterfaces.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"

namespace zorvat {

// The co-op service: hosting, joining, the lobby and remote calls. Until LAN play is built it
// only answers that no co-op game is running.
class Net : public Node {
 public:
  static constexpr int GAME_PORT = 24680;
  static constexpr int FIND_PORT = 24681;
  static constexpr int MAX_FRIENDS = 3;

  Net() : Node("Net") { set_process_mode(ProcessMode::ALWAYS); }

  // A sender's address as text, trimmed and without an IPv4-mapped "::ffff:" prefix.
  static std::string clean_ip(std::string_view address);
  // This device's address on the local network, "127.0.0.1" when it has none.
  static std::string my_ip();
  // The same choice among given interfaces (tests give their own).
  static std::string choose_ip(const std::vector<NetInterface>& interfaces);
  static std::string my_code() { return code_for(my_ip()); }
  // The join code of an address: its third byte, then its fourth as three digits.
  static std::string code_for(std::string_view address);
  // A typed code or address back to an address under `mine` (my_ip() when empty); "" for text
  // that is neither.
  static std::string parse_code(std::string_view text, std::string_view mine = "");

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
