#include "engine/net/UdpBroadcast.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zorvat {
namespace {

// Reads until `want` datagrams are in or about a second has passed.
std::vector<Datagram> collect(UdpBroadcast& s, std::size_t want) {
  std::vector<Datagram> got;
  for (int i = 0; i < 1000 && got.size() < want; ++i) {
    auto more = s.receive();
    got.insert(got.end(), more.begin(), more.end());
    if (got.size() < want) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return got;
}

std::string text_of(const Datagram& d) { return {d.bytes.begin(), d.bytes.end()}; }

TEST(UdpBroadcast, BroadcastAndDirectDatagramsArriveWithTheSender) {
  UdpBroadcast listener;
  ASSERT_TRUE(listener.open(0)) << listener.last_error();
  UdpBroadcast sender;
  ASSERT_TRUE(sender.open(0, "127.0.0.1")) << sender.last_error();
  EXPECT_TRUE(listener.receive().empty());

  ASSERT_TRUE(sender.send_to("127.255.255.255", listener.local_port(), std::string("ZORVAT|Ace|1|4")));
  ASSERT_TRUE(sender.send_to("127.0.0.1", listener.local_port(), std::string("direct")));
  auto got = collect(listener, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(text_of(got[0]), "ZORVAT|Ace|1|4");
  EXPECT_EQ(text_of(got[1]), "direct");
  for (const Datagram& d : got) {
    EXPECT_EQ(d.from, "127.0.0.1");
    EXPECT_EQ(d.port, sender.local_port());
  }
}

TEST(UdpBroadcast, OversizedDatagramsAreSkippedAndOneReadIsBounded) {
  UdpBroadcast listener;
  ASSERT_TRUE(listener.open(0, "127.0.0.1"));
  UdpBroadcast sender;
  ASSERT_TRUE(sender.open(0, "127.0.0.1"));
  const std::vector<std::uint8_t> big(UdpBroadcast::MAX_DATAGRAM + 1, 7);
  EXPECT_FALSE(sender.send_to("127.0.0.1", listener.local_port(), big));

  // A raw socket can still send a big one; the listener must drop it, not cut it.
  int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(listener.local_port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(sendto(raw, big.data(), big.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            static_cast<ssize_t>(big.size()));
  ::close(raw);

  const std::vector<std::uint8_t> edge(UdpBroadcast::MAX_DATAGRAM, 3);
  ASSERT_TRUE(sender.send_to("127.0.0.1", listener.local_port(), edge));
  const int n = UdpBroadcast::MAX_PER_RECEIVE + 10;
  for (int i = 0; i < n; ++i) ASSERT_TRUE(sender.send_to("127.0.0.1", listener.local_port(), std::string("x")));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // The big one is gone, the one at the limit is whole, and a single read leaves the rest waiting.
  auto first = listener.receive();
  ASSERT_FALSE(first.empty());
  EXPECT_LE(first.size(), static_cast<std::size_t>(UdpBroadcast::MAX_PER_RECEIVE));
  EXPECT_EQ(first[0].bytes.size(), UdpBroadcast::MAX_DATAGRAM);
  auto rest = collect(listener, n + 1 - first.size());
  EXPECT_FALSE(rest.empty());
  EXPECT_EQ(first.size() + rest.size(), static_cast<std::size_t>(n + 1));
  for (const Datagram& d : rest) EXPECT_EQ(text_of(d), "x");
}

TEST(UdpBroadcast, ReportsFailuresInsteadOfPretending) {
  // A socket that holds its port without sharing it.
  int holder = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(holder, reinterpret_cast<sockaddr*>(&a), &len);

  UdpBroadcast s;
  EXPECT_FALSE(s.open(ntohs(a.sin_port), "127.0.0.1"));
  EXPECT_FALSE(s.is_open());
  EXPECT_FALSE(s.last_error().empty());
  ::close(holder);

  EXPECT_FALSE(s.open(0, "nowhere"));
  EXPECT_FALSE(s.send_to("127.0.0.1", 9, std::string("closed")));
  EXPECT_TRUE(s.receive().empty());

  // Two of our own sockets share a port, as a finder and a beacon on one machine must.
  ASSERT_TRUE(s.open(0));
  UdpBroadcast twin;
  EXPECT_TRUE(twin.open(s.local_port())) << twin.last_error();
  for (const char* bad : {"", "localhost", "1.2.3", "300.0.0.1"})
    EXPECT_FALSE(s.send_to(bad, s.local_port(), std::string("x"))) << bad;
  EXPECT_FALSE(s.send_to("127.0.0.1", 0, std::string("x")));
}

}  // namespace
}  // namespace zorvat
