#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/Transport.hpp"

namespace zorvat {

// A transport over a MemoryNetwork, for tests: the same events, ids, lanes and size limits as
// the ENet one, with the network's seeded loss, delay and reordering. `host` and `connect` take
// addresses on that network; ports are ignored.
class MemoryTransport : public Transport {
 public:
  static constexpr std::size_t MAX_UNRELIABLE_BYTES = 1200;
  static constexpr std::size_t MAX_RELIABLE_BYTES = 1u << 20;

  // `address` is where a host listens; a client takes a fresh address when it connects.
  MemoryTransport(MemoryNetwork& network, std::string address);
  ~MemoryTransport() override;
  MemoryTransport(const MemoryTransport&) = delete;
  MemoryTransport& operator=(const MemoryTransport&) = delete;

  bool host(std::uint16_t port, int max_clients, const std::string& bind_address = "") override;
  bool connect(const std::string& address, std::uint16_t port) override;
  void close() override;
  void disconnect_peer(int peer) override;
  std::vector<NetEvent> poll() override;
  SendResult send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes) override;
  SendResult send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes, int except = 0) override;
  Status status() const override;
  int my_id() const override { return _my_id; }
  std::vector<int> peer_ids() const override;
  const std::string& last_error() const override { return _error; }
  const std::string& address() const { return _address; }

 private:
  struct Link {
    std::string address;
    std::uint64_t cut_seen = 0;  // when we first found the other side gone, 0 while it answers
    std::map<ChannelKind, std::uint64_t> last_seq;
  };
  void on_packet(MemoryNetwork::Packet& p, std::vector<NetEvent>& out);
  void check_links(std::vector<NetEvent>& out);
  void bye(const std::string& to, DisconnectReason why);
  void reset();
  int id_at(const std::string& address) const;

  MemoryNetwork& _network;
  std::string _address;
  std::string _host_address;  // a client's host
  Status _status = Status::CLOSED;
  int _max_clients = 0;
  int _next_id = FIRST_CLIENT_ID;
  int _my_id = 0;
  std::uint64_t _connect_started = 0;
  std::map<int, Link> _links;  // the host's clients, or a client's host under id 1
  std::vector<NetEvent> _queued;
  std::string _error;
};

}  // namespace zorvat
