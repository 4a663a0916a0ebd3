#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetEvent.hpp"

namespace zorvat {

// A co-op link: one host and a few clients, four lanes, polled from the frame (no threads,
// never blocks). The host is peer 1; clients get ids from 2 up, never reused while the host
// runs. ENet serves the game; a seeded in-memory link serves the tests.
class Transport {
 public:
  static constexpr int HOST_ID = 1;
  static constexpr int FIRST_CLIENT_ID = 2;
  // Both sides must speak the same protocol; a peer of another version is refused at connect.
  static constexpr std::uint32_t PROTOCOL_VERSION = 2;

  enum class Status : std::uint8_t { CLOSED, HOSTING, CONNECTING, CONNECTED };

  virtual ~Transport() = default;

  // Listens on `port` for at most `max_clients`; an empty bind address means every local one.
  virtual bool host(std::uint16_t port, int max_clients, const std::string& bind_address = "") = 0;
  // Starts connecting to a dotted IPv4 address; CONNECTED (peer 1) comes once this client has
  // its id.
  virtual bool connect(const std::string& address, std::uint16_t port) = 0;
  // Tells every peer goodbye and drops the link; no events follow.
  virtual void close() = 0;
  // Host only: sends one client away; its DISCONNECTED (KICKED) event comes with the next poll.
  virtual void disconnect_peer(int peer) = 0;

  virtual std::vector<NetEvent> poll() = 0;
  virtual SendResult send(int peer, ChannelKind channel, std::span<const std::uint8_t> bytes) = 0;
  virtual SendResult send_to_all(ChannelKind channel, std::span<const std::uint8_t> bytes, int except = 0) = 0;

  virtual Status status() const = 0;
  // 1 while hosting, this client's id once connected, else 0.
  virtual int my_id() const = 0;
  virtual std::vector<int> peer_ids() const = 0;  // connected peers, ascending
  virtual const std::string& last_error() const = 0;
};

}  // namespace zorvat
