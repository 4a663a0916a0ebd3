/*
 * Exercises the in-memory transport on a simulated network with its own clock. Time moves only
 * through network.advance, so nothing sleeps and a fixed seed makes loss and jitter repeatable.
 * Link sets up one host and one client, polls both and collects their events for the tests to
 * compare.
 */
#include "engine/net/MemoryTransport.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace zorvat {
namespace {

std::vector<std::uint8_t> number(int n) {
  std::vector<std::uint8_t> b(4);
  std::memcpy(b.data(), &n, 4);
  return b;
}

int number_of(const NetEvent& e) {
  int n = 0;
  std::memcpy(&n, e.bytes.data(), 4);
  return n;
}

struct Link {
  // Declared first so that it is built before the transports that are given it and destroyed after
  // them.
  MemoryNetwork network{99};
  MemoryTransport host{network, "10.9.0.1"};
  std::deque<MemoryTransport> clients;
  std::vector<NetEvent> at_host, at_client;

  explicit Link(MemoryNetwork::Conditions c = {}) {
    // Set before the connection is made, so the handshake has to get through the same loss and
    // delay.
    network.set_conditions(c);
    EXPECT_TRUE(host.host(0, 3));
    clients.emplace_back(network, "");
    EXPECT_TRUE(clients[0].connect("10.9.0.1", 0));
    run(1000);
  }
  void run(int ms) {
    // Polls, then advances 5 ms, so run(1000) makes 200 rounds. What falls due in the last advance
    // waits for the next run.
    for (int t = 0; t < ms; t += 5) {
      for (NetEvent& e : host.poll()) at_host.push_back(std::move(e));
      for (NetEvent& e : clients[0].poll()) at_client.push_back(std::move(e));
      network.advance(5);
    }
  }
  std::vector<int> received(ChannelKind k) const {
    std::vector<int> out;
    for (const NetEvent& e : at_host)
      if (e.type == NetEventType::RECEIVED && e.channel == k) out.push_back(number_of(e));
    return out;
  }
};

TEST(MemoryTransport, ReliableArrivesWholeAndInOrderThroughLossDelayAndJitter) {
  Link l({0.4, 80, 60});
  ASSERT_EQ(l.clients[0].status(), Transport::Status::CONNECTED);
  EXPECT_EQ(l.clients[0].my_id(), 2);
  for (int i = 0; i < 100; ++i) {
    l.clients[0].send(1, ChannelKind::RELIABLE, number(i));
    l.clients[0].send(1, ChannelKind::UNRELIABLE, number(i));
    l.clients[0].send(1, ChannelKind::INPUT, number(i));
    // 100 sends spread over 300 ms of simulated time, with no polling until run.
    l.network.advance(3);
  }
  l.run(1000);
  const auto reliable = l.received(ChannelKind::RELIABLE);
  ASSERT_EQ(reliable.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(reliable[static_cast<std::size_t>(i)], i);

  const auto loose = l.received(ChannelKind::UNRELIABLE);
  // A loss of 0.4 leaves about 60 of 100, and the limits allow 20 either way.
  EXPECT_GT(loose.size(), 40u);
  EXPECT_LT(loose.size(), 80u);
  EXPECT_FALSE(std::is_sorted(loose.begin(), loose.end())) << "jitter reorders unreliable packets";
  const auto input = l.received(ChannelKind::INPUT);
  EXPECT_TRUE(std::is_sorted(input.begin(), input.end())) << "an ordered lane drops what is older";
  // Equal is allowed: dropping older packets can only make the ordered lane shorter.
  EXPECT_LT(input.size(), loose.size() + 1);
}

TEST(MemoryTransport, AFullHostAVersionMismatchAndACutLinkAreReported) {
  struct Case {
    const char* what;
    std::uint32_t version;
    int clients_before;
    DisconnectReason want;
  };
  for (Case c : {Case{"full", 0, 3, DisconnectReason::FULL},
                 Case{"version", Transport::PROTOCOL_VERSION + 1, 0, DisconnectReason::WRONG_VERSION}}) {
    MemoryNetwork n;
    MemoryTransport host(n, "10.9.0.1");
    ASSERT_TRUE(host.host(0, 3));
    std::deque<MemoryTransport> cs;
    std::vector<NetEvent> got;
    // The first clients_before rounds fill the host; the last one adds the client under test. With
    // 3 before, i = 3 is the one refused.
    for (int i = 0; i <= c.clients_before; ++i) {
      if (i == c.clients_before) n.client_version = c.version;
      cs.emplace_back(n, "");
      cs.back().connect("10.9.0.1", 0);
      for (int t = 0; t < 10; ++t) {
        host.poll();
        for (auto& x : cs) {
          auto events = x.poll();
          if (i == c.clients_before && &x == &cs.back())
            for (NetEvent& e : events) got.push_back(std::move(e));
        }
        n.advance(5);
      }
    }
    // Exactly one event means that the refused client was never told it had connected.
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].reason, c.want) << c.what;
    EXPECT_EQ(host.peer_ids().size(), static_cast<std::size_t>(c.clients_before)) << c.what;
  }

  Link l;
  l.network.cut("10.9.0.1");
  // Runs just past the link time-out, as a cut link is noticed only through silence.
  l.run(MemoryNetwork::LINK_TIMEOUT_MS + 100);
  ASSERT_FALSE(l.at_client.empty());
  EXPECT_EQ(l.at_client.back().type, NetEventType::DISCONNECTED);
  EXPECT_EQ(l.at_client.back().reason, DisconnectReason::TIMED_OUT);
  EXPECT_EQ(l.clients[0].status(), Transport::Status::CLOSED);
}

}  // namespace
}  // namespace zorvat
