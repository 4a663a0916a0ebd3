#include "engine/net/EnetTransport.hpp"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zorvat {

namespace {

// A game channel per kind, and a control channel the game never sees.
constexpr std::size_t CHANNEL_COUNT = CHANNEL_KINDS + 1;
constexpr std::uint8_t CONTROL_CHANNEL = CHANNEL_KINDS;
constexpr std::uint8_t CONTROL_YOUR_ID = 1;
// Spare slots let the host answer "full" instead of leaving a client to time out.
constexpr std::size_t SPARE_SLOTS = 2;

// Codes carried by ENet's disconnect; 0 is what a timeout reports.
constexpr std::uint32_t CODE_LEFT = 1;
constexpr std::uint32_t CODE_FULL = 2;
constexpr std::uint32_t CODE_KICKED = 3;
constexpr std::uint32_t CODE_VERSION = 4;

// Which transport owns an ENet host, for the datagram-loss aid (ENet's intercept hook has no
// user pointer of its own).
std::vector<std::pair<ENetHost*, EnetTransport*>>& lossy_hosts() {
  static std::vector<std::pair<ENetHost*, EnetTransport*>> hosts;
  return hosts;
}

// The last time any transport of this process listened, on the steady clock; -1 until one does.
std::int64_t& last_listen_ms() {
  static std::int64_t ms = -1;
  return ms;
}

std::int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A frame that held the loop for seconds (a mission loading on a busy machine) is time this
// side was not listening, not time the other side kept silent: ENet's clock, which is the
// process's, skips all but STALL_MS of it, so neither end's time-out counts it.
void skip_stall() {
  std::int64_t& last = last_listen_ms();
  const std::int64_t now = steady_ms();
  if (last >= 0 && now - last > EnetTransport::STALL_MS)
    enet_time_set(enet_time_get() - static_cast<std::uint32_t>(now - last - EnetTransport::STALL_MS));
  last = now;
}

bool enet_ready() {
  static const bool ok = enet_initialize() == 0;
  return ok;
}

int id_of(const ENetPeer* peer) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data));
}

void set_id(ENetPeer* peer, int id) {
  peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}

// Dotted IPv4 text only: a typed code must never turn into a name lookup.
bool parse_ipv4(const std::string& text, enet_uint32& host) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  host = a.s_addr;
  return true;
}

enet_uint32 packet_flags(ChannelKind kind) {
  switch (kind) {
    case ChannelKind::RELIABLE: return ENET_PACKET_FLAG_RELIABLE;
    case ChannelKind::UNRELIABLE_ORDERED:
    case ChannelKind::INPUT: return 0;
    case ChannelKind::UNRELIABLE: return ENET_PACKET_FLAG_UNSEQUENCED;
  }
  return ENET_PACKET_FLAG_RELIABLE;
}

std::size_t size_limit(ChannelKind kind) {
  return kind == ChannelKind::RELIABLE ? EnetTransport::MAX_RELIABLE_BYTES
                                       : EnetTransport::MAX_UNRELIABLE_BYTES;
}

}  // namespace

EnetTransport::EnetTransport() = default;

EnetTransport::~EnetTransport() { close(); }

bool EnetTransport::create(const void* address, std::size_t peers) {
  if (!enet_ready()) {
    _error = "the network library would not start";
    return false;
  }
  _host = enet_host_create(static_cast<const ENetAddress*>(address), peers, CHANNEL_COUNT, 0, 0);
  if (!_host) return false;
  last_listen_ms() = steady_ms();  // the idle time before a new link is no stall of it
  if (_datagram_loss > 0.0) set_datagram_loss(_datagram_loss);
  // Bound what one peer can make us hold.
  _host->maximumPacketSize = MAX_RELIABLE_BYTES;
  _host->maximumWaitingData = 4 * MAX_RELIABLE_BYTES;
  return true;
}

bool EnetTransport::host(std::uint16_t port, int max_clients, const std::string& bind_address) {
  close();
  _error.clear();
  ENetAddress addr{};
  addr.host = ENET_HOST_ANY;
  addr.port = port;
  if (!bind_address.empty() && !parse_ipv4(bind_address, addr.host)) {
    _error = "not an IPv4 address: " + bind_address;
    return false;
  }
  _max_clients = std::clamp(max_clients, 1, 64);
  if (!create(&addr, static_cast<std::size_t>(_max_clients) + SPARE_SLOTS)) {
    if (_error.empty()) _error = "could not listen on port " + std::to_string(port) + " (in use?)";
    return false;
  }
  _my_id = HOST_ID;
  _next_id = FIRST_CLIENT_ID;
  return true;
}

bool EnetTransport::connect(const std::string& address, std::uint16_t port) {
  close();
  _error.clear();
  ENetAddress addr{};
  addr.port = port;
  if (!parse_ipv4(address, addr.host) || addr.host == ENET_HOST_ANY ||
      addr.host == ENET_HOST_BROADCAST || port == 0) {
    _error = "not a host address: " + address;
    return false;
  }
  if (!create(nullptr, 1)) {
    if (_error.empty()) _error = "could not open a socket";
    return false;
  }
  _server = enet_host_connect(_host, &addr, CHANNEL_COUNT, _version);
  if (!_server) {
    _error = "could not start connecting";
    reset();
    return false;
  }
  apply_timeout(_server);
  return true;
}

void EnetTransport::close() {
  if (!_host) return;
  if (_server) {
    enet_peer_disconnect_now(_server, CODE_LEFT);
  } else {
    for (const Slot& s : _peers) enet_peer_disconnect_now(s.peer, CODE_LEFT);
  }
  reset();
}

void EnetTransport::reset() {
  std::erase_if(lossy_hosts(), [&](const auto& e) { return e.first == _host; });
  if (_host) enet_host_destroy(_host);
  _host = nullptr;
  _server = nullptr;
  _peers.clear();
  _queued.clear();
  _early.clear();
  _my_id = 0;
  _max_clients = 0;
}

void EnetTransport::disconnect_peer(int peer) {
  if (!is_host()) return;
  auto it = std::find_if(_peers.begin(), _peers.end(), [&](const Slot& s) { return s.id == peer; });
  if (it == _peers.end()) return;
  set_id(it->peer, 0);  // its own disconnect event later is not news
  enet_peer_disconnect(it->peer, CODE_KICKED);
  _peers.erase(it);
  NetEvent ev;
  ev.type = NetEventType::DISCONNECTED;
  ev.peer = peer;
  ev.reason = DisconnectReason::KICKED;
  _queued.push_back(std::move(ev));
}

std::vector<NetEvent> EnetTransport::poll() {
  std::vector<NetEvent> out = std::move(_queued);
  _queued.clear();
  if (_host) skip_stall();
  cap_resends();
  ENetEvent ev;
  for (int n = 0; _host && n < MAX_EVENTS_PER_POLL; ++n) {
    if (enet_host_service(_host, &ev, 0) <= 0) break;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!_server && ev.data != PROTOCOL_VERSION) {
          set_id(ev.peer, 0);
          enet_peer_disconnect(ev.peer, CODE_VERSION);
          break;
        }
        on_connect(ev.peer, out);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: on_disconnect(ev.peer, ev.data, out); break;
      case ENET_EVENT_TYPE_RECEIVE:
        on_receive(ev.peer, ev.channelID, {ev.packet->data, ev.packet->dataLength}, out);
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return out;
}

void EnetTransport::on_connect(ENetPeer* peer, std::vector<NetEvent>& out) {
  keep_unthrottled(peer);
  if (_server) return;  // a client's link is up; it counts as connected once it has its id
  if (static_cast<int>(_peers.size()) >= _max_clients) {
    set_id(peer, 0);
    enet_peer_disconnect(peer, CODE_FULL);
    return;
  }
  const int id = _next_id++;
  set_id(peer, id);
  apply_timeout(peer);
  _peers.push_back({id, peer});
  const std::uint8_t msg[5] = {CONTROL_YOUR_ID, static_cast<std::uint8_t>(id),
                               static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id >> 16),
                               static_cast<std::uint8_t>(id >> 24)};
  ENetPacket* p = enet_packet_create(msg, sizeof msg, ENET_PACKET_FLAG_RELIABLE);
  if (p && enet_peer_send(peer, CONTROL_CHANNEL, p) < 0) enet_packet_destroy(p);
  NetEvent ev;
  ev.type = NetEventType::CONNECTED;
  ev.peer = id;
  out.push_back(std::move(ev));
}

void EnetTransport::on_disconnect(ENetPeer* peer, std::uint32_t data, std::vector<NetEvent>& out) {
  NetEvent ev;
  ev.type = NetEventType::DISCONNECTED;
  if (_server) {
    if (peer != _server) return;
    const bool was_up = _my_id != 0;
    if (data == CODE_FULL) ev.reason = DisconnectReason::FULL;
    else if (data == CODE_VERSION) ev.reason = DisconnectReason::WRONG_VERSION;
    else if (data == CODE_KICKED) ev.reason = DisconnectReason::KICKED;
    else if (!was_up) ev.reason = DisconnectReason::CONNECT_FAILED;
    else if (data == 0) ev.reason = DisconnectReason::TIMED_OUT;
    else ev.reason = DisconnectReason::LEFT;
    ev.peer = HOST_ID;
    reset();  // a client with no host has nothing left to poll
    out.push_back(std::move(ev));
    return;
  }
  const int id = id_of(peer);
  if (id == 0) return;  // refused or already sent away
  set_id(peer, 0);
  std::erase_if(_peers, [&](const Slot& s) { return s.id == id; });
  ev.peer = id;
  ev.reason = data == 0 ? DisconnectReason::TIMED_OUT : DisconnectReason::LEFT;
  out.push_back(std::move(ev));
}

void EnetTransport::on_receive(ENetPeer* peer, std::uint8_t channel,
                               std::span<const std::uint8_t> bytes, std::vector<NetEvent>& out) {
  int from = 0;
  if (_server) {
    if (peer != _server) return;
    if (channel == CONTROL_CHANNEL) {
      if (_my_id != 0 || bytes.size() != 5 || bytes[0] != CONTROL_YOUR_ID) return;
      const std::uint32_t id = bytes[1] | (bytes[2] << 8) | (bytes[3] << 16) |
                               (static_cast<std::uint32_t>(bytes[4]) << 24);
      if (id < FIRST_CLIENT_ID || id > 0x7fffffff) return;
      _my_id = static_cast<int>(id);
      NetEvent ev;
      ev.type = NetEventType::CONNECTED;
      ev.peer = HOST_ID;
      out.push_back(std::move(ev));
      // The host's first calls may have overtaken the id on their own channel.
      for (NetEvent& e : _early) out.push_back(std::move(e));
      _early.clear();
      return;
    }
    from = HOST_ID;
  } else {
    from = id_of(peer);
    if (from == 0 || channel == CONTROL_CHANNEL) return;
  }
  if (channel >= CONTROL_CHANNEL) return;
  const auto kind = static_cast<ChannelKind>(channel);
  if (bytes.size() > size_limit(kind) || !keep_incoming(kind)) return;
  // Before the id only reliable packets are worth keeping; stale unreliable ones are not.
  if (_server && _my_id == 0 && (kind != ChannelKind::RELIABLE || _early.size() >= MAX_EARLY_PACKETS)) return;
  NetEvent ev;
  ev.type = NetEventType::RECEIVED;
  ev.peer = from;
  ev.channel = kind;
  ev.bytes.assign(bytes.begin(), bytes.end());
  (_server && _my_id == 0 ? _early : out).push_back(std::move(ev));
}

bool EnetTransport::keep_incoming(ChannelKind kind) {
  const double percent = _loss[static_cast<std::size_t>(kind)];
  return percent <= 0.0 || _loss_rng.randd() * 100.0 >= percent;
}

bool EnetTransport::set_incoming_loss(ChannelKind kind, double percent) {
  if (kind == ChannelKind::RELIABLE) return false;
  if (!(percent >= 0.0)) percent = 0.0;  // NaN too
  _loss[static_cast<std::size_t>(kind)] = std::min(percent, 100.0);
  return true;
}

void EnetTransport::set_datagram_loss(double percent) {
  _datagram_loss = std::clamp(percent >= 0.0 ? percent : 0.0, 0.0, 100.0);
  if (!_host) return;
  auto& hosts = lossy_hosts();
  std::erase_if(hosts, [&](const auto& e) { return e.first == _host; });
  if (_datagram_loss <= 0.0) {
    _host->intercept = nullptr;
    return;
  }
  hosts.emplace_back(_host, this);
  _host->intercept = [](ENetHost* h, ENetEvent*) -> int {
    for (const auto& [host, owner] : lossy_hosts())
      if (host == h) return owner->_loss_rng.randd() * 100.0 < owner->_datagram_loss ? 1 : 0;
    return 0;
  };
}

ENetPeer* EnetTransport::find(int peer) const {
  if (_server) return peer == HOST_ID ? _server : nullptr;
  for (const Slot& s : _peers)
    if (s.id == peer) return s.peer;
  return nullptr;
}

void EnetTransport::apply_timeout(ENetPeer* peer) const {
  // The limit on doubled resends would end a lossy link long before the time-out: only the
  // time without an answer counts.
  const std::uint32_t ms = _timeout_ms > 0 ? _timeout_ms : DEFAULT_TIMEOUT_MS;
  enet_peer_timeout(peer, 0xFFFF, ms, ms);
}

void EnetTransport::keep_unthrottled(ENetPeer* peer) {
  // ENet's throttle drops unreliable packets whenever the round trip grows, so a busy frame
  // would cost whole snapshots on a link that loses nothing. Snapshots are already bounded in
  // size and rate, so the throttle stays open. Only once the link is up: the handshake checks
  // these settings against what was offered.
  peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
  peer->packetThrottleDeceleration = 0;
}

void EnetTransport::cap_resends() {
  if (!_host) return;
  for (std::size_t i = 0; i < _host->peerCount; ++i) {
    ENetPeer& peer = _host->peers[i];
    if (peer.state == ENET_PEER_STATE_DISCONNECTED) continue;
    const std::uint32_t cap = std::max<std::uint32_t>(RESEND_CAP_MS, peer.roundTripTime * 2);
    for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands);
         it != enet_list_end(&peer.sentReliableCommands); it = enet_list_next(it)) {
      auto* cmd = reinterpret_cast<ENetOutgoingCommand*>(it);
      if (cmd->roundTripTimeout > cap) cmd->roundTripTimeout = cap;
      cmd->roundTripTimeoutLimit = 0xFFFFFFFFu;
    }
  }
}

SendResult EnetTransport::send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes) {
  if (!_host || (_server && _my_id == 0)) return SendResult::NOT_CONNECTED;
  ENetPeer* target = find(peer);
  if (!target) return SendResult::NO_PEER;
  if (bytes.size() > size_limit(channel)) return SendResult::TOO_LARGE;
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), packet_flags(channel));
  if (!p) return SendResult::FAILED;
  if (enet_peer_send(target, static_cast<enet_uint8>(channel), p) < 0) {
    enet_packet_destroy(p);
    return SendResult::FAILED;
  }
  return SendResult::OK;
}

SendResult EnetTransport::send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes,
                                      int except) {
  if (!_host || (_server && _my_id == 0)) return SendResult::NOT_CONNECTED;
  if (bytes.size() > size_limit(channel)) return SendResult::TOO_LARGE;
  SendResult result = SendResult::OK;
  for (int id : peer_ids()) {
    if (id == except) continue;
    SendResult r = send(id, channel, bytes);
    if (r != SendResult::OK) result = r;
  }
  return result;
}

void EnetTransport::flush() {
  if (_host) enet_host_flush(_host);
}

EnetTransport::Status EnetTransport::status() const {
  if (!_host) return Status::CLOSED;
  if (!_server) return Status::HOSTING;
  return _my_id != 0 ? Status::CONNECTED : Status::CONNECTING;
}

std::uint16_t EnetTransport::local_port() const { return _host ? _host->address.port : 0; }

std::vector<int> EnetTransport::peer_ids() const {
  std::vector<int> ids;
  if (_server) {
    if (_my_id != 0) ids.push_back(HOST_ID);
    return ids;
  }
  for (const Slot& s : _peers) ids.push_back(s.id);
  return ids;
}

}  // namespace zorvat
