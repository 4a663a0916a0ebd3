/*
 * Runs either end of a co-op link over the shared MemoryNetwork, as a small state machine: closed,
 * hosting, connecting, connected. Outgoing calls only post packets; incoming ones are handled in
 * poll(), which returns queued events first, then what the packets caused, then links found dead.
 * A client turns connected only when the host's ACCEPT brings its id. Both ends must therefore
 * keep polling while the network's clock is advanced.
 */
#include "engine/net/MemoryTransport.hpp"

#include <algorithm>

namespace zorvat {

namespace {
using Packet = MemoryNetwork::Packet;

std::size_t size_limit(ChannelKind kind) {
  return kind == ChannelKind::RELIABLE ? MemoryTransport::MAX_RELIABLE_BYTES : MemoryTransport::MAX_UNRELIABLE_BYTES;
}

// RELIABLE isn't listed because the network already keeps that traffic in order.
bool ordered(ChannelKind kind) { return kind == ChannelKind::UNRELIABLE_ORDERED || kind == ChannelKind::INPUT; }

NetEvent disconnected(int peer, DisconnectReason why) {
  NetEvent ev;
  ev.type = NetEventType::DISCONNECTED;
  ev.peer = peer;
  ev.reason = why;
  return ev;
}
}  // namespace

MemoryTransport::MemoryTransport(MemoryNetwork& network, std::string address)
    : _network(network), _address(std::move(address)) {}

MemoryTransport::~MemoryTransport() { close(); }

bool MemoryTransport::host(std::uint16_t, int max_clients, const std::string&) {
  close();
  if (!_network.attach(_address, this)) {
    _error = "address in use: " + _address;
    return false;
  }
  _status = Status::HOSTING;
  // A request for 0 clients becomes 1, and one for 100 becomes 64.
  _max_clients = std::clamp(max_clients, 1, 64);
  _my_id = HOST_ID;
  _next_id = FIRST_CLIENT_ID;
  return true;
}

bool MemoryTransport::connect(const std::string& address, std::uint16_t) {
  close();
  if (address.empty() || address == "0.0.0.0" || address == "255.255.255.255") {
    _error = "not a host address: " + address;
    return false;
  }
  // Every connect takes a new address, skipping those attached or cut, so packets still under way
  // to an earlier connection don't reach this one.
  do _address = _network.fresh_address();
  while (!_network.attach(_address, this));
  _host_address = address;
  _status = Status::CONNECTING;
  _connect_started = _network.now_ms();
  // Registered before the host has answered, because on_packet() accepts an ACCEPT or BYE only
  // from an address that has a link. peer_ids() hides it until then.
  _links[HOST_ID] = Link{address};
  Packet p;
  p.from = _address;
  p.to = address;
  p.kind = Packet::Kind::CONNECT;
  p.code = _network.client_version ? _network.client_version : PROTOCOL_VERSION;
  _network.post(std::move(p));
  return true;
}

void MemoryTransport::bye(const std::string& to, DisconnectReason why) {
  Packet p;
  p.from = _address;
  p.to = to;
  p.kind = Packet::Kind::BYE;
  p.code = static_cast<std::uint32_t>(why);
  _network.post(std::move(p));
}

void MemoryTransport::close() {
  if (_status == Status::CLOSED) return;
  // The goodbyes need the links and this end's address, so they go out before reset() clears the
  // links. A client still connecting sends one too; it can't overtake its CONNECT, so the host
  // drops a link it has just made.
  for (auto& [id, link] : _links) bye(link.address, DisconnectReason::LEFT);
  reset();
}

// Ends the session without telling anyone. It also discards queued events, so callers that must
// report the end write to poll()'s own list instead.
void MemoryTransport::reset() {
  _network.detach(_address, this);
  _status = Status::CLOSED;
  _links.clear();
  _queued.clear();
  _my_id = 0;
  _host_address.clear();
}

void MemoryTransport::disconnect_peer(int peer) {
  if (_status != Status::HOSTING) return;
  auto it = _links.find(peer);
  if (it == _links.end()) return;
  bye(it->second.address, DisconnectReason::KICKED);
  // With the link gone at once, anything this client still has on the wire is ignored as coming
  // from a stranger. The event waits in the queue for the next poll.
  _links.erase(it);
  _queued.push_back(disconnected(peer, DisconnectReason::KICKED));
}

int MemoryTransport::id_at(const std::string& address) const {
  for (const auto& [id, link] : _links)
    if (link.address == address) return id;
  // 0 stands for an unknown sender, as no peer has that id.
  return 0;
}

std::vector<NetEvent> MemoryTransport::poll() {
  std::vector<NetEvent> out = std::move(_queued);
  _queued.clear();
  if (_status == Status::CLOSED) return out;
  for (Packet& p : _network.take(_address)) {
    on_packet(p, out);
    // A goodbye from the host closes this end in mid-batch; the packets left in the batch are
    // dropped, so no event follows the disconnect.
    if (_status == Status::CLOSED) return out;
  }
  check_links(out);
  return out;
}

void MemoryTransport::on_packet(Packet& p, std::vector<NetEvent>& out) {
  const int from = id_at(p.from);
  switch (p.kind) {
    case Packet::Kind::CONNECT: {
      // A CONNECT from an address that already has a link is ignored, so it can't use up a second
      // id.
      if (_status != Status::HOSTING || from != 0) return;
      DisconnectReason refuse = DisconnectReason::NONE;
      if (p.code != PROTOCOL_VERSION) refuse = DisconnectReason::WRONG_VERSION;
      else if (static_cast<int>(_links.size()) >= _max_clients) refuse = DisconnectReason::FULL;
      // A refused client gets only a BYE with the reason: no link, no id and no event on the host.
      // The version is checked first, so a mismatched client hears WRONG_VERSION even when the
      // host is full.
      if (refuse != DisconnectReason::NONE) return bye(p.from, refuse);
      const int id = _next_id++;
      _links[id] = Link{p.from};
      Packet a;
      a.from = _address;
      a.to = p.from;
      a.kind = Packet::Kind::ACCEPT;
      a.code = static_cast<std::uint32_t>(id);
      _network.post(std::move(a));
      NetEvent ev;
      ev.type = NetEventType::CONNECTED;
      ev.peer = id;
      out.push_back(std::move(ev));
      return;
    }
    case Packet::Kind::ACCEPT: {
      if (_status != Status::CONNECTING || from != HOST_ID || p.code < FIRST_CLIENT_ID) return;
      _my_id = static_cast<int>(p.code);
      _status = Status::CONNECTED;
      NetEvent ev;
      ev.type = NetEventType::CONNECTED;
      ev.peer = HOST_ID;
      out.push_back(std::move(ev));
      return;
    }
    case Packet::Kind::BYE: {
      if (from == 0) return;
      auto why = static_cast<DisconnectReason>(p.code);
      if (_status == Status::HOSTING) {
        _links.erase(from);
        // The host reports LEFT whatever reason the packet carries; only a client passes the
        // reason on.
        out.push_back(disconnected(from, DisconnectReason::LEFT));
        return;
      }
      // A host that closes before accepting looks like a failed connect to the client, while FULL
      // and WRONG_VERSION stay as sent.
      if (_status == Status::CONNECTING && why == DisconnectReason::LEFT) why = DisconnectReason::CONNECT_FAILED;
      reset();
      out.push_back(disconnected(HOST_ID, why));
      return;
    }
    case Packet::Kind::DATA: {
      // Data that arrives before the ACCEPT is dropped. Reliable data can't get there that early,
      // since it never overtakes the ACCEPT on the same link.
      if (from == 0 || (_status == Status::CONNECTING)) return;
      Link& link = _links[from];
      if (ordered(p.channel)) {
        auto& last = link.last_seq[p.channel];
        // `last` is one past the newest number delivered on this channel. After packet 7 it is 8,
        // so a late 5 is dropped and 9 passes. Gaps are normal, as the whole network shares one
        // counter.
        if (p.seq < last) return;
        last = p.seq + 1;
      }
      NetEvent ev;
      ev.type = NetEventType::RECEIVED;
      ev.peer = from;
      ev.channel = p.channel;
      ev.bytes = std::move(p.bytes);
      out.push_back(std::move(ev));
      return;
    }
  }
}

void MemoryTransport::check_links(std::vector<NetEvent>& out) {
  const std::uint64_t now = _network.now_ms();
  if (_status == Status::CONNECTING) {
    if (now - _connect_started >= MemoryNetwork::CONNECT_TIMEOUT_MS) {
      reset();
      out.push_back(disconnected(HOST_ID, DisconnectReason::CONNECT_FAILED));
    }
    return;
  }
  std::vector<int> lost;
  for (auto& [id, link] : _links) {
    // An end that closed is detached immediately and so counts as gone too, but its BYE normally
    // arrives before the timeout runs out.
    const bool gone = _network.is_cut(link.address) || (!_network.at(link.address) && !_network.is_cut(_address));
    if (!gone) continue;
    // Stored one too high so that 0 can mean "not seen", even at clock 0. First seen at 0, it
    // holds 1; at 3000 the test gives 3001 - 1 = 3000 and the link is lost. Time counts from the
    // poll that noticed, not from the cut.
    if (link.cut_seen == 0) link.cut_seen = now + 1;
    if (now + 1 - link.cut_seen >= MemoryNetwork::LINK_TIMEOUT_MS) lost.push_back(id);
  }
  // Links are erased only after the walk over them has ended, since erasing inside it would
  // invalidate the loop.
  for (int id : lost) {
    if (_status == Status::HOSTING) {
      _links.erase(id);
      out.push_back(disconnected(id, DisconnectReason::TIMED_OUT));
    } else {
      reset();
      out.push_back(disconnected(HOST_ID, DisconnectReason::TIMED_OUT));
      return;
    }
  }
}

// OK means the packet was handed to the network, not that it will arrive. The bytes are copied, so
// the caller may reuse its buffer at once.
SendResult MemoryTransport::send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes) {
  if (_status == Status::CLOSED || _status == Status::CONNECTING) return SendResult::NOT_CONNECTED;
  auto it = _links.find(peer);
  if (it == _links.end()) return SendResult::NO_PEER;
  if (bytes.size() > size_limit(channel)) return SendResult::TOO_LARGE;
  Packet p;
  p.from = _address;
  p.to = it->second.address;
  p.channel = channel;
  p.bytes.assign(bytes.begin(), bytes.end());
  _network.post(std::move(p));
  return SendResult::OK;
}

SendResult MemoryTransport::send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes, int except) {
  if (_status == Status::CLOSED || _status == Status::CONNECTING) return SendResult::NOT_CONNECTED;
  if (bytes.size() > size_limit(channel)) return SendResult::TOO_LARGE;
  SendResult result = SendResult::OK;
  for (int id : peer_ids()) {
    if (id == except) continue;
    const SendResult r = send(id, channel, bytes);
    // One failed send doesn't stop the rest; the last failure is what the caller sees. With no
    // peers to send to, the result is OK.
    if (r != SendResult::OK) result = r;
  }
  return result;
}

Transport::Status MemoryTransport::status() const { return _status; }

std::vector<int> MemoryTransport::peer_ids() const {
  std::vector<int> ids;
  if (_status == Status::CONNECTING) return ids;
  for (const auto& [id, link] : _links) ids.push_back(id);
  return ids;
}

}  // namespace zorvat
