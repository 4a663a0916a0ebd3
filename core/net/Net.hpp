#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/NetWorld.hpp"
#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Rng.hpp"
#include "engine/net/LocalInterfaces.hpp"
#include "engine/net/NetValue.hpp"
#include "engine/net/Transport.hpp"
#include "engine/net/UdpBroadcast.hpp"

namespace zorvat {

class Game;

// The co-op service: hosting, joining with its hello handshake, the lobby, the start of a co-op
// mission on every device, leaving, and the eight remote calls all co-op traffic goes through.
// Also LAN discovery (the host's beacon, the finder) and the join codes.
class Net : public Node {
 public:
  static constexpr int PORT = 24680;
  static constexpr int GAME_PORT = PORT;
  static constexpr int FIND_PORT = 24681;
  static constexpr int MAX_FRIENDS = 3;
  static constexpr double SNAP_RATE = 20.0;
  static constexpr double INPUT_RATE = 30.0;
  static constexpr double JOIN_TIMEOUT = 10.0;
  static constexpr double HELLO_EVERY = 1.5;
  static constexpr double BEACON_EVERY = 1.0;
  static constexpr std::uint64_t HOST_FORGET_MS = 4000;
  // The finder lists no more hosts than this; later ones wait for a free place.
  static constexpr std::size_t MAX_HOSTS = 16;

  enum Mode : int { OFF = 0, HOST = 1, CLIENT = 2 };
  // The remote calls, as their first byte on the wire.
  enum class Call : std::uint8_t { HELLO = 1, LOBBY, START, SNAP, FX, EVENT, NET_INPUT, ACT };

  static constexpr const char* FAIL_HOST = "Couldn't start a game (is another copy of ZORVAT hosting?).";
  static constexpr const char* FAIL_CODE = "That code doesn't look right. Check the numbers on your friend's screen.";
  static constexpr const char* FAIL_TIMEOUT =
      "Couldn't connect to your friend's game. Check both phones are on the same Wi-Fi (not a guest Wi-Fi), "
      "then try again. Still stuck? One phone can turn on its hotspot and the other joins it.";
  static constexpr const char* FAIL_REACH = "Couldn't reach that game.";
  static constexpr const char* FAIL_VERSION =
      "That game runs another version of ZORVAT. Update both devices to the same version, then try again.";
  static constexpr const char* FAIL_FULL = "That game is full.";
  static constexpr const char* HOST_LEFT = "The host left the game.";

  // `game` gives this player's callsign and loadout and the radio relays; none in bare tests.
  explicit Net(Game* game = nullptr);
  ~Net() override;

  void ready() override;
  void process(double dt) override;

  // ---- the co-op game
  bool host_game();
  void join(std::string_view address);
  void leave();
  void set_lobby(const std::string& map, int threat);
  void update_me();
  void start();

  Mode mode() const { return _mode; }
  bool active() const { return _mode != OFF; }
  bool is_active() const { return active(); }
  bool is_host() const { return _mode == HOST; }
  bool is_client() const { return _mode == CLIENT; }
  int my_id() const;
  // The lobby's peer ids ascending: the pilot slot order of a co-op mission.
  std::vector<int> ids() const;
  std::vector<int> peer_ids() const { return ids(); }
  // This player's own loadout in the lobby, or an empty record when it has none.
  Json own_loadout() const;

  std::map<int, Json> players;
  Json lobby = Json{{"map", "earth_01"}, {"threat", 1}};
  std::map<std::string, Json> hosts;
  std::string joining_to;
  int pending = 0;

  // A running co-op mission registers itself here and clears itself when it leaves the tree.
  void set_world(Node* node, NetWorld* hooks);
  void clear_world();
  bool has_world() const { return _world_node.get() != nullptr && _world != nullptr; }
  Node* world_node() const { return _world_node.get(); }

  // ---- sending
  void send_snapshot(std::span<const std::uint8_t> bytes);
  void fx(const std::string& name, NetList args, int except = 0);
  void event(const std::string& name, NetList args, int to = 0);
  void send_input(const NetValue& state);
  void act(const std::string& name, NetList args);

  // ---- discovery and join codes
  void find_games();
  void stop_finding();
  bool finding() const { return _finder != nullptr; }
  // A sender's address as text, trimmed and without an IPv4-mapped "::ffff:" prefix.
  static std::string clean_ip(std::string_view address);
  // This device's address on the local network, "127.0.0.1" when it has none.
  static std::string my_ip();
  // The same choice among given interfaces (tests give their own).
  static std::string choose_ip(const std::vector<NetInterface>& interfaces);
  // The subnet broadcast address of the interface that my_ip() picks, "" when it has none.
  static std::string choose_broadcast(const std::vector<NetInterface>& interfaces);
  static std::string my_code() { return code_for(my_ip()); }
  // The join code of an address: its third byte, then its fourth as three digits.
  static std::string code_for(std::string_view address);
  // A typed code or address back to an address under `mine` (my_ip() when empty); "" for text
  // that is neither.
  static std::string parse_code(std::string_view text, std::string_view mine = "");

  // The loss rule: the share of received snapshots and inputs dropped (from ZORVAT_NET_LOSS).
  double loss_rate() const { return _loss; }
  static double loss_from_env(const char* text);

  Signal<> lobby_changed;
  Signal<> hosts_changed;
  Signal<const std::string&> connection_failed;
  Signal<const std::string&> left_game;
  // A co-op mission starts here: map, threat, seed. Main's start_net_mission hears it when no
  // root child "Main" takes the call.
  Signal<const std::string&, int, std::int64_t> start_mission;

  // ---- seams for tests and tools
  std::function<std::unique_ptr<Transport>()> make_transport;
  std::function<std::uint64_t()> clock_ms;  // the monotonic clock; the tree's when unset
  std::uint16_t game_port = PORT;
  std::uint16_t find_port = FIND_PORT;
  std::vector<std::string> beacon_to;  // where beacons go; empty: the broadcast addresses
  std::function<Json()> make_me;       // this player's PlayerInfo; from Game when unset
  Rng& rng() { return _rng; }
  Transport* transport() const { return _transport.get(); }

 private:
  void fail(const std::string& why);
  void drop(const std::string& why);
  Json me() const;
  void send_call(int to, Call call, const NetValue& args);
  void send_lobby_to_all();
  void on_event(NetEvent& ev);
  void on_call(int from, ChannelKind lane, std::span<const std::uint8_t> bytes);
  void on_hello(int from, const NetList& args);
  void on_lobby(const NetList& args);
  void on_start(const NetList& args);
  void run_start(const std::string& map, int threat, std::int64_t seed);
  void on_peer_connected(int id);
  void on_peer_gone(int id);
  bool lose_one();
  void beacon(double dt);
  void read_finder();
  std::uint64_t now_ms() const;

  Game* _game = nullptr;
  Mode _mode = OFF;
  std::unique_ptr<Transport> _transport;
  std::unique_ptr<UdpBroadcast> _beacon;
  std::unique_ptr<UdpBroadcast> _finder;
  std::vector<int> _helloed;  // peers that said hello (host)
  Handle<Node> _world_node;
  NetWorld* _world = nullptr;
  double _beacon_timer = 0.0;
  double _join_timer = 0.0;
  double _hello_timer = 0.0;
  double _loss = 0.0;
  Rng _rng;
};

}  // namespace zorvat
