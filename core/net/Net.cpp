/*
 * Runs the co-op session: the host or client role, the shared player list and lobby, the calls
 * between peers, and the search for hosts on the local network. process() drives it, passing
 * transport events through on_event to on_call, then running the join timers, the beacon and the
 * finder. A client that connects sends HELLO and counts as joined once the host's reply fills
 * players, so an empty list on a client means the join is still under way. The host is player 1.
 * Hosting, joining, failing and dropping all go through leave() first, so no two sessions overlap.
 */
#include "core/net/Net.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/DiscoveryBeacon.hpp"
#include "core/net/NetJson.hpp"
#include "core/net/NetRepair.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/profile/Callsign.hpp"
#include "engine/core/SceneTree.hpp"
#ifndef __EMSCRIPTEN__
#include "engine/net/EnetTransport.hpp"
#endif
#include "engine/net/ValueCodec.hpp"

namespace zorvat {

namespace {
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Empty parts are kept: "1..2" gives three parts. Callers rely on the count to tell a full address
// from a short code.
std::vector<std::string> split_dots(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find('.', start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// Decimal digits with an optional leading plus, at most `max_len` characters in all.
bool whole_number(const std::string& s, std::size_t max_len, long& out) {
  if (s.empty() || s.size() > max_len) return false;
  std::size_t i = s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    // Checked after every digit, so the next multiplication starts from at most 99999999 and can't
    // overflow even a 32-bit long.
    if (v > 99999999) return false;
  }
  out = v;
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Interfaces with no LAN of friends behind them: containers, bridges, virtual machines,
// tunnels and VPNs. A friend can never reach a game through one.
bool virtual_interface(const std::string& name) {
  for (const char* p : {"docker", "br-", "virbr", "veth", "vnet", "vboxnet", "vmnet", "lxcbr", "lxdbr", "cni",
                        "flannel", "cali", "podman", "tap", "tun", "utun", "wg", "tailscale", "zt", "ipsec",
                        "ppp", "gre", "sit", "vti", "ifb", "nlmon"})
    if (starts_with(name, p)) return true;
  return false;
}

// Wireless: Android's wlan/ap, Linux's predictable wl* names (wlp2s0, wlx...); wired: en*, eth*.
bool lan_interface(const std::string& name) {
  return contains(name, "wlan") || contains(name, "wifi") || starts_with(name, "wl") || starts_with(name, "ap") ||
         starts_with(name, "swlan") || starts_with(name, "en") || starts_with(name, "eth");
}

int score(const std::string& interface_name, const std::string& address) {
  const std::string name = lower(interface_name);
  int s = 1;
  if (starts_with(address, "192.168.") || starts_with(address, "10.") || starts_with(address, "172.")) s += 2;
  if (lan_interface(name)) s += 4;
  for (const char* bad : {"rmnet", "ccmni", "tun", "dummy", "pdp"})
    if (contains(name, bad)) s -= 5;
  return s;
}

// Only IPv4 passes: a colon marks an IPv6 address. Loopback and self-assigned 169.254 addresses
// are left out as well.
bool usable(const NetInterface& i, const std::string& address) {
  if (!i.up || i.point_to_point || virtual_interface(lower(i.name))) return false;
  return !contains(address, ":") && !starts_with(address, "127.") && !starts_with(address, "169.254.");
}

struct Choice {
  std::string address;
  std::string broadcast;
};

// The broadcast address from the address and its netmask, when the platform gave no better.
std::string broadcast_of(const std::string& address, const std::string& netmask) {
  in_addr a{}, m{};
  if (inet_pton(AF_INET, address.c_str(), &a) != 1 || inet_pton(AF_INET, netmask.c_str(), &m) != 1) return "";
  // A mask of all ones describes a single host, so there is no subnet to broadcast to.
  if (m.s_addr == 0xFFFFFFFFu) return "";
  in_addr b{};
  b.s_addr = a.s_addr | ~m.s_addr;
  char text[INET_ADDRSTRLEN] = {};
  return inet_ntop(AF_INET, &b, text, sizeof text) ? std::string(text) : std::string();
}

// Picks the address and its broadcast together, so that both belong to the same interface.
Choice choose(const std::vector<NetInterface>& interfaces) {
  Choice best;
  int best_score = -1;
  for (const auto& i : interfaces) {
    for (std::size_t k = 0; k < i.addresses.size(); ++k) {
      const std::string& a = i.addresses[k];
      if (!usable(i, a)) continue;
      const int s = score(i.name, a);
      // Strictly greater, so on a tie the interface listed first wins.
      if (s > best_score) {
        best_score = s;
        best.address = a;
        best.broadcast = k < i.broadcasts.size() ? i.broadcasts[k] : "";
        if (best.broadcast.empty() && k < i.netmasks.size()) best.broadcast = broadcast_of(a, i.netmasks[k]);
      }
    }
  }
  // With no usable interface the address falls back to loopback and the broadcast stays empty.
  if (best.address.empty()) best.address = "127.0.0.1";
  return best;
}
}  // namespace

namespace {

constexpr std::size_t MAX_NAME_BYTES = 32;  // effect, event and act names
constexpr std::size_t MAX_ARGS = 64;

// Which lane each call travels on; a call that comes on another lane is not that call.
ChannelKind lane_of(Net::Call c) {
  switch (c) {
    case Net::Call::SNAP: return ChannelKind::UNRELIABLE_ORDERED;
    case Net::Call::FX: return ChannelKind::UNRELIABLE;
    case Net::Call::NET_INPUT: return ChannelKind::INPUT;
    default: return ChannelKind::RELIABLE;
  }
}

// The other calls go from client to host. on_call uses this split to refuse a call that travels
// the wrong way.
bool host_only(Net::Call c) {
  return c == Net::Call::LOBBY || c == Net::Call::START || c == Net::Call::SNAP || c == Net::Call::FX ||
         c == Net::Call::EVENT;
}

// [text name, list args]: the shape of _fx, _event and _act.
bool name_and_args(const NetList& args, std::string& name, const NetList*& list) {
  if (args.size() != 2) return false;
  auto n = args[0].get_text(MAX_NAME_BYTES);
  // The list comes back as a pointer, not a copy, so it must be used while args is still alive.
  list = args[1].get_list(MAX_ARGS);
  if (!n || n->empty() || !list) return false;
  name = std::string(*n);
  return true;
}

std::uint64_t steady_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

// The text is a percentage: "25" gives 0.25, "250" is held at 1 and "-5" at 0.
double Net::loss_from_env(const char* text) {
  if (!text || !*text) return 0.0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !(v == v)) return 0.0;  // no number (or NaN) counts as 0
  return std::clamp(v / 100.0, 0.0, 1.0);
}

Net::Net(Game* game) : Node("Net"), _game(game), _rng(std::random_device{}()) {
  set_process_mode(ProcessMode::ALWAYS);
  _loss = loss_from_env(std::getenv("ZORVAT_NET_LOSS"));
#ifdef __EMSCRIPTEN__
  // No LAN link in a page: hosting and joining fail with their usual message.
  make_transport = [] { return std::unique_ptr<Transport>(); };
#else
  make_transport = [] { return std::make_unique<EnetTransport>(); };
#endif
}

// leave() emits no signals, so no listener is called during destruction.
Net::~Net() { leave(); }

void Net::ready() {
  // Without a Game from the constructor, one is looked for among the root's direct children. If
  // there is none, the session still works but nothing is mirrored from the game.
  if (!_game && tree())
    for (const auto& c : tree()->root()->children())
      if (auto* g = dynamic_cast<Game*>(c.get())) _game = g;
  if (!_game) return;
  _game->say.connect(this, [this](const std::string& text) {
    if (is_host() && has_world()) event("say", {NetValue(text)});
  });
  _game->objective_changed.connect(this, [this](const std::string& title, const std::string& detail) {
    if (is_host() && has_world()) event("objective", {NetValue(title), NetValue(detail)});
  });
  // Only what the host really plays: its own sound switch, volume and repeat gaps come first.
  _game->sound().played.connect(this, [this](const std::string& name) {
    if (is_host() && has_world()) fx("snd", {NetValue(name)});
  });
}

// A clock set from outside comes first, then the tree's ticks, then the system's steady clock when
// the node is in no tree.
std::uint64_t Net::now_ms() const {
  if (clock_ms) return clock_ms();
  return tree() ? tree()->ticks_msec() : steady_ms();
}

// Without a session the id is 1, the same as the host's, so code that asks for its own id needs no
// special case.
int Net::my_id() const { return active() && _transport ? _transport->my_id() : 1; }

std::vector<int> Net::ids() const {
  std::vector<int> out;
  for (const auto& [id, info] : players) out.push_back(id);
  return out;
}

// Gives an empty object while the own id is not in players, as on a client that has not had its
// first lobby yet.
Json Net::own_loadout() const {
  auto it = players.find(my_id());
  if (it == players.end() || !it->second.contains("loadout")) return Json::object();
  return it->second["loadout"];
}

Json Net::me() const {
  if (make_me) return make_me();
  Json info = Json::object();
  if (!_game) {
    info["name"] = "";
    info["loadout"] = SaveData::default_loadout();
    return info;
  }
  info["name"] = Callsign::clean(_game->data.get_text("callsign", ""));
  const Json* l = _game->data.find("loadout");
  // This is a copy, so the kchips added below go out with the player record and are not written
  // into the profile.
  Json loadout = l && l->is_object() ? *l : SaveData::default_loadout();
  const std::string gun = LoadoutRecord::item(loadout, "gun");
  loadout["kchips"] = Chips::active(_game->data, gun.empty() ? "pulse" : gun).to_json();
  info["loadout"] = std::move(loadout);
  return info;
}

// ---- hosting, joining, leaving

bool Net::host_game() {
  // Must come before the new transport is stored, since leave() closes and drops whatever
  // _transport holds.
  leave();
  auto t = make_transport();
  // MAX_FRIENDS counts the peers without the host, so a full session has MAX_FRIENDS + 1 players.
  if (!t || !t->host(game_port, MAX_FRIENDS)) {
    fail(FAIL_HOST);
    return false;
  }
  _transport = std::move(t);
  _mode = HOST;
  players = {{1, me()}};
  _beacon = std::make_unique<UdpBroadcast>();
  if (!_beacon->open(0)) _beacon.reset();  // no beacon: friends can still type the code
  // Zero sends the first beacon on the next frame instead of after a full interval.
  _beacon_timer = 0.0;
  lobby_changed.emit();
  return true;
}

// Only starts the attempt; success or timeout shows up later in process(). The address must be a
// numeric IPv4 one, as host names are not resolved, and an unusable address still ends the running
// session.
void Net::join(std::string_view address) {
  leave();
  const std::string a = clean_ip(address);
  in_addr parsed{};
  auto t = make_transport();
  if (inet_pton(AF_INET, a.c_str(), &parsed) != 1 || !t || !t->connect(a, game_port)) {
    fail(FAIL_CODE);
    return;
  }
  _transport = std::move(t);
  _mode = CLIENT;
  joining_to = a;
  _join_timer = JOIN_TIMEOUT;
  // Zero lets the first HELLO from process() go out as soon as the transport reports a connection.
  _hello_timer = 0.0;
}

// Can be called in any state, also when nothing is running. The lobby settings and the list of
// found hosts are kept; only the search itself stops.
void Net::leave() {
  stop_finding();
  _beacon.reset();
  if (_transport) _transport->close();
  _transport.reset();
  _mode = OFF;
  players.clear();
  _helloed.clear();
  clear_world();
  joining_to.clear();
  pending = 0;
}

void Net::fail(const std::string& why) {
  // The session is closed before the signal, so a handler may host or join again at once without
  // having its new session torn down.
  leave();
  connection_failed.emit(why);
}

// For a client that had already joined, while fail() is for a session that never came about. The
// reason is also shown through the game's own messages.
void Net::drop(const std::string& why) {
  leave();
  left_game.emit(why);
  if (_game) _game->say.emit(why);
}

void Net::set_world(Node* node, NetWorld* hooks) {
  _world_node = Handle<Node>(node);
  _world = hooks;
}

void Net::clear_world() {
  _world_node.reset();
  _world = nullptr;
}

// ---- lobby

void Net::set_lobby(const std::string& map, int threat) {
  // Map and threat are repaired before they are stored or sent. On a client the change stays local
  // and the host's next LOBBY overwrites it.
  lobby = NetRepair::lobby(map, threat);
  if (is_host()) send_lobby_to_all();
  lobby_changed.emit();
}

void Net::update_me() {
  if (is_client()) {
    // The client doesn't touch its own entry in players; the new record comes back with the LOBBY
    // the host sends in answer.
    send_call(1, Call::HELLO, NetValue(NetList{NetJson::to_net(me())}));
  } else if (is_host()) {
    players[1] = me();
    send_lobby_to_all();
    lobby_changed.emit();
  }
}

void Net::send_lobby_to_all() {
  NetList args{NetRepair::players_to_net(players), NetJson::to_net(lobby)};
  send_call(0, Call::LOBBY, NetValue(std::move(args)));
}

void Net::start() {
  if (!is_host()) return;
  // Takes the host's latest loadout, so the player list in START is current.
  players[1] = me();
  // One seed is drawn here and sent to everyone, so all peers start from the same number. It has
  // to fit 0 to UINT32_MAX, or on_start rejects it.
  const auto seed = static_cast<std::int64_t>(_rng.randi());
  const std::string map = lobby.value("map", std::string("earth_01"));
  const int threat = lobby.value("threat", 1);
  NetList args{NetValue(map), NetValue(threat), NetValue(seed), NetRepair::players_to_net(players)};
  send_call(0, Call::START, NetValue(std::move(args)));
  run_start(map, threat, seed);
}

// Used by host and client alike. A node named "Main" is preferred, then a Main directly under the
// root; with neither, the start_mission signal carries the start instead.
void Net::run_start(const std::string& map, int threat, std::int64_t seed) {
  if (tree()) {
    Node* root = tree()->root();
    if (auto* m = dynamic_cast<Main*>(root->find_child("Main"))) {
      m->start_net_mission(map, threat, seed);
      return;
    }
    for (const auto& c : root->children())
      if (auto* m = dynamic_cast<Main*>(c.get())) {
        m->start_net_mission(map, threat, seed);
        return;
      }
  }
  start_mission.emit(map, threat, seed);
}

// ---- sending

void Net::send_call(int to, Call call, const NetValue& args) {
  if (!_transport) return;
  // A packet is one byte for the call followed by the encoded arguments; on_call takes it apart in
  // the same order.
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(call)};
  auto encoded = ValueCodec::encode(args);
  // Arguments that can't be encoded mean the call is not sent, and the caller isn't told.
  if (!encoded) return;
  bytes.insert(bytes.end(), encoded->begin(), encoded->end());
  // Target 0 stands for every connected peer, and the lane follows from the call, so sender and
  // receiver agree on it.
  if (to == 0) _transport->send_to_all(lane_of(call), bytes);
  else _transport->send(to, lane_of(call), bytes);
}

// Snapshot bytes skip ValueCodec on both sides: they follow the call byte as they are, and on_call
// hands them to the world undecoded.
void Net::send_snapshot(std::span<const std::uint8_t> bytes) {
  if (!is_host() || !_transport) return;
  std::vector<std::uint8_t> packet{static_cast<std::uint8_t>(Call::SNAP)};
  packet.insert(packet.end(), bytes.begin(), bytes.end());
  _transport->send_to_all(ChannelKind::UNRELIABLE_ORDERED, packet);
}

void Net::fx(const std::string& name, NetList args, int except) {
  if (!is_host() || !has_world()) return;
  NetValue call(NetList{NetValue(name), NetValue(std::move(args))});
  // Sent peer by peer so that one can be left out. Id 1 is the host itself, and peers that have
  // not said HELLO are not in players, so they get no effects.
  for (int id : ids())
    if (id != 1 && id != except) send_call(id, Call::FX, call);
}

// Unlike fx(), this doesn't need a world and travels on the reliable lane, so it suits things a
// client must not miss.
void Net::event(const std::string& name, NetList args, int to) {
  if (!is_host()) return;
  send_call(to, Call::EVENT, NetValue(NetList{NetValue(name), NetValue(std::move(args))}));
}

void Net::send_input(const NetValue& state) {
  if (is_client()) send_call(1, Call::NET_INPUT, NetValue(NetList{state}));
}

void Net::act(const std::string& name, NetList args) {
  if (is_client()) send_call(1, Call::ACT, NetValue(NetList{NetValue(name), NetValue(std::move(args))}));
}

// ---- the frame

void Net::process(double dt) {
  if (_transport) {
    for (NetEvent& ev : _transport->poll()) {
      on_event(ev);
      if (!_transport) break;  // a failure or drop closed it
    }
  }
  // The join phase: it ends when a LOBBY or START fills players, or when the time runs out.
  if (_mode == CLIENT && players.empty() && _transport) {
    _join_timer -= dt;
    if (_transport->status() == Transport::Status::CONNECTED) {
      _hello_timer -= dt;
      // HELLO is repeated until the host answers. Repeats are harmless, because on_hello just
      // updates a player it already knows.
      if (_hello_timer <= 0.0) {
        _hello_timer = HELLO_EVERY;
        send_call(1, Call::HELLO, NetValue(NetList{NetJson::to_net(me())}));
      }
    }
    // The limit covers the whole join, so a host that accepts the connection but never answers
    // also ends in a timeout.
    if (_join_timer <= 0.0) fail(FAIL_TIMEOUT);
  }
  beacon(dt);
  read_finder();
}

void Net::on_event(NetEvent& ev) {
  switch (ev.type) {
    case NetEventType::CONNECTED:
      if (_mode == CLIENT) send_call(1, Call::HELLO, NetValue(NetList{NetJson::to_net(me())}));
      else if (_mode == HOST) on_peer_connected(ev.peer);
      return;
    case NetEventType::DISCONNECTED:
      if (_mode == HOST) return on_peer_gone(ev.peer);
      if (_mode != CLIENT) return;
      if (ev.reason == DisconnectReason::WRONG_VERSION) return fail(FAIL_VERSION);
      // Empty players means the host was never really joined, so the message is about failing to
      // get in. Otherwise a running session was lost and drop() reports it.
      if (players.empty()) {
        if (ev.reason == DisconnectReason::FULL) return fail(FAIL_FULL);
        return fail(FAIL_REACH);
      }
      return drop(HOST_LEFT);
    case NetEventType::RECEIVED: on_call(ev.peer, ev.channel, ev.bytes); return;
  }
}

// Nobody can enter a mission that is under way. In the lobby the newcomer counts as pending until
// its HELLO arrives.
void Net::on_peer_connected(int id) {
  if (has_world()) {
    _transport->disconnect_peer(id);
    _transport->poll();  // the kick's own event is not news
    return;
  }
  ++pending;
  lobby_changed.emit();
}

void Net::on_peer_gone(int id) {
  auto said = std::find(_helloed.begin(), _helloed.end(), id);
  // on_hello has already taken a peer in _helloed off the pending count, so only one that never
  // got that far lowers it here.
  if (said == _helloed.end()) pending = std::max(0, pending - 1);
  else _helloed.erase(said);
  players.erase(id);
  if (has_world()) _world->on_peer_left(id);
  send_lobby_to_all();
  lobby_changed.emit();
}

// With no loss set, no random number is drawn. Only snapshots and inputs go through this, as the
// next one replaces a lost one; the other calls are never dropped on purpose.
bool Net::lose_one() { return _loss > 0.0 && _rng.randd() < _loss; }

void Net::on_call(int from, ChannelKind lane, std::span<const std::uint8_t> bytes) {
  // The range test relies on HELLO being the lowest and ACT the highest value of Call, so a new
  // call has to lie between them.
  if (bytes.empty() || bytes[0] < static_cast<std::uint8_t>(Call::HELLO) ||
      bytes[0] > static_cast<std::uint8_t>(Call::ACT))
    return;  // a call this version does not know
  const auto call = static_cast<Call>(bytes[0]);
  if (lane != lane_of(call)) return;
  // Only the host's calls are obeyed from the host, and only the host sends them.
  if (host_only(call) && (from != 1 || _mode != CLIENT)) return;
  // What remains are the client's calls, and only a host acts on them.
  if (!host_only(call) && _mode != HOST) return;
  const auto payload = bytes.subspan(1);
  if (call == Call::SNAP) {
    if (has_world() && !lose_one()) _world->net_apply_packet(payload);
    return;
  }
  auto value = ValueCodec::decode(payload);
  if (!value) return;
  const NetList* args = value->get_list(MAX_ARGS);
  if (!args) return;
  std::string name;
  const NetList* list = nullptr;
  switch (call) {
    case Call::HELLO: return on_hello(from, *args);
    case Call::LOBBY: return on_lobby(*args);
    case Call::START: return on_start(*args);
    case Call::FX:
      if (has_world() && name_and_args(*args, name, list)) _world->net_fx(name, *list);
      return;
    case Call::EVENT:
      if (has_world() && name_and_args(*args, name, list)) _world->net_event(name, *list);
      return;
    case Call::NET_INPUT:
      // Exactly one record is expected. It is passed on with the sender's id, which comes from the
      // transport and not from the message.
      if (args->size() == 1 && (*args)[0].get_record() && has_world() && !lose_one())
        _world->net_remote_input(from, (*args)[0]);
      return;
    case Call::ACT:
      if (has_world() && name_and_args(*args, name, list)) _world->net_remote_act(from, name, *list);
      return;
    case Call::SNAP: return;
  }
}

void Net::on_hello(int from, const NetList& args) {
  if (args.size() != 1 || !args[0].get_record()) return;
  const bool fresh = !players.count(from);
  // players includes the host, so a size above MAX_FRIENDS means every place is taken. A peer
  // already in the list gets past this and can still update its record.
  if (fresh && static_cast<int>(players.size()) > MAX_FRIENDS) {
    _transport->disconnect_peer(from);
    return;
  }
  // Moves the peer from pending to greeted exactly once, however often it repeats HELLO.
  if (fresh && std::find(_helloed.begin(), _helloed.end(), from) == _helloed.end()) {
    pending = std::max(0, pending - 1);
    _helloed.push_back(from);
  }
  // The record comes from the network, so it is repaired before it is stored and passed on to the
  // others.
  players[from] = NetRepair::player_info(args[0]);
  send_lobby_to_all();
  lobby_changed.emit();
  if (_game) _game->play("cache");
}

void Net::on_lobby(const NetList& args) {
  if (args.size() != 2 || !args[1].get_record()) return;
  auto list = NetRepair::players(args[0]);
  // An empty list is refused, because empty players would put this client back into the join
  // phase.
  if (!list || list->empty()) return;
  players = std::move(*list);
  lobby = NetRepair::lobby(args[1]);
  lobby_changed.emit();
}

void Net::on_start(const NetList& args) {
  if (args.size() != 4) return;
  auto map = args[0].get_text(64);
  auto threat = args[1].get_int(INT64_MIN, INT64_MAX);
  // All four values are checked before anything changes, so a bad START leaves the lobby as it
  // was. The threat may be any integer here, since NetRepair::lobby limits it below.
  auto seed = args[2].get_int(0, UINT32_MAX);
  auto list = NetRepair::players(args[3]);
  if (!map || !threat || !seed || !list || list->empty()) return;
  players = std::move(*list);
  const Json clamped = NetRepair::lobby(std::string(*map), *threat);
  run_start(clamped["map"].get<std::string>(), clamped["threat"].get<int>(), *seed);
}

// ---- discovery

void Net::find_games() {
  // Starts from an empty list without emitting hosts_changed, so a caller that shows the list has
  // to refresh it itself.
  hosts.clear();
  _finder = std::make_unique<UdpBroadcast>();
  if (!_finder->open(find_port)) _finder.reset();  // the port is taken: no finder, said nowhere
}

void Net::stop_finding() { _finder.reset(); }

void Net::beacon(double dt) {
  // Silent during a mission, since a peer that connected then would be turned away at once.
  if (!is_host() || !_beacon || has_world()) return;
  _beacon_timer -= dt;
  if (_beacon_timer > 0.0) return;
  _beacon_timer = BEACON_EVERY;
  const auto it = players.find(1);
  const std::string name = it != players.end() ? it->second.value("name", std::string()) : std::string();
  const std::string text = DiscoveryBeacon::text(name, static_cast<int>(players.size()), MAX_FRIENDS + 1);
  // Addresses set in beacon_to replace the defaults entirely.
  std::vector<std::string> to = beacon_to;
  if (to.empty()) {
    to.push_back("255.255.255.255");
    const auto interfaces = LocalInterfaces::list();
    const std::string subnet = choose_broadcast(interfaces);
    // The subnet's own broadcast address is added because the general one may not reach the LAN
    // through the right interface. An identical address is not sent to twice.
    if (!subnet.empty() && subnet != to[0]) to.push_back(subnet);
  }
  for (const auto& a : to) _beacon->send_to(a, find_port, text);
}

void Net::read_finder() {
  if (!_finder) return;
  bool changed = false;
  const std::uint64_t now = now_ms();
  for (const Datagram& d : _finder->receive()) {
    if (d.bytes.size() > DiscoveryBeacon::MAX_BYTES) continue;
    const std::string_view text(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
    auto b = DiscoveryBeacon::parse(text);
    if (!b) continue;
    const std::string from = clean_ip(d.from);
    // Each beacon builds a fresh entry, which also renews the time the host was last seen.
    Json entry{{"name", b->name}, {"seen", now}, {"full", b->full()}};
    auto it = hosts.find(from);
    if (it == hosts.end()) {
      // A full list takes no new hosts, but those already in it are still refreshed.
      if (hosts.size() >= MAX_HOSTS) continue;
      changed = true;
    } else if (it->second["name"] != entry["name"] || it->second["full"] != entry["full"]) {
      changed = true;  // a host that fills up must stop offering JOIN
    }
    hosts[from] = std::move(entry);
  }
  for (auto it = hosts.begin(); it != hosts.end();) {
    // Runs every frame, even with no datagrams, so hosts that fell silent disappear. now is read
    // once above, so it is not behind an entry just stored and the unsigned difference doesn't
    // wrap.
    if (now - it->second.value("seen", std::uint64_t{0}) > HOST_FORGET_MS) {
      it = hosts.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) hosts_changed.emit();
}


std::string Net::clean_ip(std::string_view address) {
  std::string a = trim(address);
  if (starts_with(a, "::ffff:")) a = a.substr(7);
  return a;
}

std::string Net::choose_ip(const std::vector<NetInterface>& interfaces) { return choose(interfaces).address; }

std::string Net::choose_broadcast(const std::vector<NetInterface>& interfaces) {
  return choose(interfaces).broadcast;
}

std::string Net::my_ip() {
#ifdef __EMSCRIPTEN__
  return "127.0.0.1";
#else
  return choose_ip(LocalInterfaces::list());
#endif
}

std::string Net::code_for(std::string_view address) {
  auto parts = split_dots(std::string(address));
  long third = 0, fourth = 0;
  if (parts.size() != 4) return std::string(address);
  if (!whole_number(parts[2], 8, third) || !whole_number(parts[3], 8, fourth)) return std::string(address);
  char code[32];
  std::snprintf(code, sizeof code, "%ld%03ld", third, fourth);
  return code;
}

// Accepts a full address or a short code and returns a full address, or an empty string if the
// text is neither. A code leaves out the first two parts, so it works only when both players share
// them.
std::string Net::parse_code(std::string_view text, std::string_view mine) {
  std::string s = trim(text);
  for (char& c : s)
    if (c == ',' || c == ' ' || c == '-' || c == '/' || c == '*' || c == '#') c = '.';
  // Mixed separators leave runs of dots, as "192, 168" does. After this at most one dot is left at
  // either end, so a single check for each is enough.
  for (std::size_t at; (at = s.find("..")) != std::string::npos;) s.erase(at, 1);
  if (!s.empty() && s.front() == '.') s.erase(0, 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.empty()) return "";
  auto parts = split_dots(s);
  if (parts.size() == 4) {
    std::string out;
    for (const auto& p : parts) {
      long v = 0;
      if (!whole_number(p, 8, v) || v > 255) return "";
      out += (out.empty() ? "" : ".") + std::to_string(v);
    }
    return out;
  }
  long code = 0;
  if (parts.size() != 1 || !whole_number(parts[0], 6, code)) return "";
  // Undoes the padding: 12005 splits into 12 and 5, while a bare 20 gives 0 and 20. A code such as
  // 1300 is refused below, as 300 is no address part.
  long third = code / 1000, fourth = code % 1000;
  if (third > 255 || fourth > 255) return "";
  std::string base = mine.empty() ? my_ip() : std::string(mine);
  auto own = split_dots(base);
  if (own.size() != 4) return "";
  return own[0] + "." + own[1] + "." + std::to_string(third) + "." + std::to_string(fourth);
}

}  // namespace zorvat
