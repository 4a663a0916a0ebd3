#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorvat {

// One datagram read from the socket.
struct Datagram {
  std::string from;  // sender's dotted IPv4 address
  std::uint16_t port = 0;
  std::vector<std::uint8_t> bytes;
};

// A non-blocking UDP socket that may broadcast, for LAN beacons. Polled from the frame.
class UdpBroadcast {
 public:
  // Beacons are short; anything longer is dropped unread rather than cut.
  static constexpr std::size_t MAX_DATAGRAM = 1024;
  // One receive() drains at most this many, so a flood can't stall a frame.
  static constexpr int MAX_PER_RECEIVE = 64;

  UdpBroadcast() = default;
  ~UdpBroadcast();
  UdpBroadcast(const UdpBroadcast&) = delete;
  UdpBroadcast& operator=(const UdpBroadcast&) = delete;

  // Binds to `port` (0 picks one) on every local address, or on `bind_address` when given.
  // False, with last_error(), when the socket can't be made or the port is taken.
  bool open(std::uint16_t port, const std::string& bind_address = "");
  void close();
  bool is_open() const { return _fd >= 0; }
  std::uint16_t local_port() const { return _port; }
  const std::string& last_error() const { return _error; }

  // Sends one datagram to a dotted IPv4 address (a broadcast address included).
  bool send_to(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes);
  bool send_to(const std::string& address, std::uint16_t port, const std::string& text);
  // Every datagram waiting now, oldest first; never waits.
  std::vector<Datagram> receive();

 private:
  int _fd = -1;
  std::uint16_t _port = 0;
  std::string _error;
};

}  // namespace zorvat
