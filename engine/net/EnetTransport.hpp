#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/net/Transport.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace zorvat {

// The co-op transport over ENet: one host and a few clients, a channel per kind, polled from
// the frame (no threads, never blocks). The host is peer 1; each client connection gets the next
// id from 2 up, never reused while the host runs, so a late message can't land on a newcomer.
class EnetTransport : public Transport {
 public:
  // Unreliable packets stay inside one datagram on any sane link; larger ones are refused on
  // send and dropped on receipt.
  static constexpr std::size_t MAX_UNRELIABLE_BYTES = 1200;
  static constexpr std::size_t MAX_RELIABLE_BYTES = 1u << 20;
  // A flood can't keep one poll busy for long; the rest waits for the next frame.
  static constexpr int MAX_EVENTS_PER_POLL = 1024;
  // Reliable packets that beat this client's id to it wait, up to this many.
  static constexpr std::size_t MAX_EARLY_PACKETS = 256;
  // A link counts as lost after this long without an answer. Resends never back off past
  // RESEND_CAP_MS, so a link with heavy loss in both directions keeps retrying often enough to
  // get through instead of waiting seconds between tries.
  static constexpr std::uint32_t DEFAULT_TIMEOUT_MS = 10000;
  static constexpr std::uint32_t RESEND_CAP_MS = 300;
  // Longer than this between two polls of this process is a stall, of which the link's clock
  // sees only this much.
  static constexpr std::int64_t STALL_MS = 250;

  EnetTransport();
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // Listens on `port` (0 picks a free one) for at most `max_clients`. An empty bind address
  // means every local address. False, with last_error(), when the port can't be had.
  bool host(std::uint16_t port, int max_clients, const std::string& bind_address = "") override;
  // Starts connecting to a dotted IPv4 address; names are never resolved. The CONNECTED event
  // (peer 1) comes once the host has handed out this client's id.
  bool connect(const std::string& address, std::uint16_t port) override;
  // Tells every peer goodbye and drops the transport; no events follow.
  void close() override;
  // Host only: sends one client away. Its DISCONNECTED (KICKED) event comes with the next poll.
  void disconnect_peer(int peer) override;

  // Everything that happened since the last poll, in order. Also sends what is queued.
  std::vector<NetEvent> poll() override;
  SendResult send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes) override;
  SendResult send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes, int except = 0) override;
  // Pushes queued packets out now instead of at the next poll.
  void flush();

  Status status() const override;
  bool is_host() const { return _host && _server == nullptr; }
  // 1 while hosting, this client's id once connected, else 0.
  int my_id() const override { return _my_id; }
  std::uint16_t local_port() const;
  std::vector<int> peer_ids() const override;
  const std::string& last_error() const override { return _error; }

  // How long an unanswered link lives before it counts as timed out.
  // Applies to connections made after the call.
  void set_timeout_ms(std::uint32_t ms) { _timeout_ms = ms; }
  // Testing aid: drops about this share of received packets of a kind. Reliable traffic is
  // never dropped (it is already acknowledged when it reaches us), so that kind is refused.
  bool set_incoming_loss(ChannelKind kind, double percent);
  void set_loss_seed(std::uint64_t seed) { _loss_rng.seed(seed); }
  // Testing aid: drops this share of every datagram this end receives, before ENet sees it, so
  // two ends with it set make a link with loss both ways, acknowledgements included.
  void set_datagram_loss(double percent);
  // Testing aid: the protocol version this end announces when it connects.
  void set_version(std::uint32_t v) { _version = v; }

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
  static void keep_unthrottled(_ENetPeer* peer);
  void cap_resends();
  void reset();

  _ENetHost* _host = nullptr;
  _ENetPeer* _server = nullptr;  // a client's link to the host
  std::vector<Slot> _peers;      // the host's clients, in id order
  std::vector<NetEvent> _queued;
  int _max_clients = 0;
  int _next_id = FIRST_CLIENT_ID;
  int _my_id = 0;
  std::uint32_t _timeout_ms = DEFAULT_TIMEOUT_MS;
  std::array<double, CHANNEL_KINDS> _loss{};
  std::vector<NetEvent> _early;  // reliable packets that came before our id
  std::uint32_t _version = PROTOCOL_VERSION;
  double _datagram_loss = 0.0;
  Rng _loss_rng{0x10557};
  std::string _error;
};

}  // namespace zorvat
