#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/net/NetEvent.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace zorvat {

// The co-op transport over ENet: one host and a few clients, three channel kinds, polled from
// the frame (no threads, never blocks). The host is peer 1; each client connection gets the next
// id from 2 up, never reused while the host runs, so a late message can't land on a newcomer.
class EnetTransport {
 public:
  static constexpr int HOST_ID = 1;
  static constexpr int FIRST_CLIENT_ID = 2;
  // Unreliable packets stay inside one datagram on any sane link; larger ones are refused on
  // send and dropped on receipt.
  static constexpr std::size_t MAX_UNRELIABLE_BYTES = 1200;
  static constexpr std::size_t MAX_RELIABLE_BYTES = 1u << 20;
  // A flood can't keep one poll busy for long; the rest waits for the next frame.
  static constexpr int MAX_EVENTS_PER_POLL = 1024;

  enum class Status : std::uint8_t { CLOSED, HOSTING, CONNECTING, CONNECTED };

  EnetTransport();
  ~EnetTransport();
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // Listens on `port` (0 picks a free one) for at most `max_clients`. An empty bind address
  // means every local address. False, with last_error(), when the port can't be had.
  bool host(std::uint16_t port, int max_clients, const std::string& bind_address = "");
  // Starts connecting to a dotted IPv4 address; names are never resolved. The CONNECTED event
  // (peer 1) comes once the host has handed out this client's id.
  bool connect(const std::string& address, std::uint16_t port);
  // Tells every peer goodbye and drops the transport; no events follow.
  void close();
  // Host only: sends one client away. Its DISCONNECTED (KICKED) event comes with the next poll.
  void disconnect_peer(int peer);

  // Everything that happened since the last poll, in order. Also sends what is queued.
  std::vector<NetEvent> poll();
  SendResult send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes);
  SendResult send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes, int except = 0);
  // Pushes queued packets out now instead of at the next poll.
  void flush();

  Status status() const;
  bool is_host() const { return _host && _server == nullptr; }
  // 1 while hosting, this client's id once connected, else 0.
  int my_id() const { return _my_id; }
  std::uint16_t local_port() const;
  std::vector<int> peer_ids() const;  // connected peers, ascending
  const std::string& last_error() const { return _error; }

  // How long an unanswered link lives before it counts as timed out; 0 keeps ENet's defaults.
  // Applies to connections made after the call.
  void set_timeout_ms(std::uint32_t ms) { _timeout_ms = ms; }
  // Testing aid: drops about this share of received packets of a kind. Reliable traffic is
  // never dropped (it is already acknowledged when it reaches us), so that kind is refused.
  bool set_incoming_loss(ChannelKind kind, double percent);
  void set_loss_seed(std::uint64_t seed) { _loss_rng.seed(seed); }

 private:
  struct Slot {
    int id;
    _ENetPeer* peer;
  };

  bool create(const void* address, std::size_t peers);
  void on_connect(_ENetPeer* peer, std::vector<NetEvent>& out);
  void on_disconnect(_ENetPeer* peer, std::uint32_t data, std::vector<NetEvent>& out);
  void on_receive(_ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes,
                  std::vector<NetEvent>& out);
  bool keep_incoming(ChannelKind kind);
  _ENetPeer* find(int peer) const;
  void apply_timeout(_ENetPeer* peer) const;
  void reset();

  _ENetHost* _host = nullptr;
  _ENetPeer* _server = nullptr;  // a client's link to the host
  std::vector<Slot> _peers;      // the host's clients, in id order
  std::vector<NetEvent> _queued;
  int _max_clients = 0;
  int _next_id = FIRST_CLIENT_ID;
  int _my_id = 0;
  std::uint32_t _timeout_ms = 0;
  std::array<double, 3> _loss{};
  Rng _loss_rng{0x10557};
  std::string _error;
};

}  // namespace zorvat
