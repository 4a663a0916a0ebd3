#include "engine/net/UdpBroadcast.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvat {

namespace {

bool parse_ipv4(const std::string& text, in_addr& out) { return inet_pton(AF_INET, text.c_str(), &out) == 1; }

}  // namespace

UdpBroadcast::~UdpBroadcast() { close(); }

bool UdpBroadcast::open(std::uint16_t port, const std::string& bind_address) {
  close();
  _error.clear();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!bind_address.empty() && !parse_ipv4(bind_address, addr.sin_addr)) {
    _error = "not an IPv4 address: " + bind_address;
    return false;
  }
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    _error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int on = 1;
  const int flags = fcntl(fd, F_GETFL, 0);
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
#ifdef SO_REUSEPORT
      // Two copies of the game on one machine (or a host that also looks) share the port.
      setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
#endif
      flags < 0 ||
      fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    _error = std::string("socket options: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    _error = "port " + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  _fd = fd;
  _port = ntohs(addr.sin_port);
  return true;
}

void UdpBroadcast::close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _port = 0;
}

bool UdpBroadcast::send_to(const std::string& address, std::uint16_t port,
                           std::span<const std::uint8_t> bytes) {
  if (_fd < 0 || bytes.size() > MAX_DATAGRAM || port == 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (!parse_ipv4(address, to.sin_addr)) return false;
  const ssize_t n = sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return n == static_cast<ssize_t>(bytes.size());
}

bool UdpBroadcast::send_to(const std::string& address, std::uint16_t port, const std::string& text) {
  return send_to(address, port,
                 std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<Datagram> UdpBroadcast::receive() {
  std::vector<Datagram> out;
  if (_fd < 0) return out;
  std::uint8_t buf[MAX_DATAGRAM];
  for (int i = 0; i < MAX_PER_RECEIVE; ++i) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    // MSG_TRUNC reports the real length, so an oversized datagram is seen and skipped.
    const ssize_t n = recvfrom(_fd, buf, sizeof buf, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: nothing more waiting (or an error we can't act on this frame)
    }
    if (static_cast<std::size_t>(n) > sizeof buf || from.sin_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &from.sin_addr, text, sizeof text)) continue;
    Datagram d;
    d.from = text;
    d.port = ntohs(from.sin_port);
    d.bytes.assign(buf, buf + n);
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace zorvat
