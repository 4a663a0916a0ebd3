/*
 * Runs real ENet transports against each other over loopback within one process. Nothing moves
 * unless a test polls, so pump drives the listed ends in turn, gathers their events in each End
 * and stops when a condition holds or time runs out. Game builds a host with connected clients on
 * top of that. The tests cover ids, channels, send refusals, leaving, kicking, a full host,
 * time-outs, bad addresses, simulated loss and version checks.
 */
#include "engine/net/EnetTransport.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

namespace zorvat {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* LOOPBACK = "127.0.0.1";

// One transport and everything it has reported so far.
struct End {
  // pump appends what this transport reports to events and removes nothing, so the counts below
  // cover the whole life of the End.
  EnetTransport net;
  std::vector<NetEvent> events;

  int count(NetEventType type) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const NetEvent& e) { return e.type == type; }));
  }
  // Returns the oldest event of that type, or null if there is none. The pointer leads into events
  // and may dangle once a later pump appends to it.
  const NetEvent* first(NetEventType type) const {
    for (const NetEvent& e : events)
      if (e.type == type) return &e;
    return nullptr;
  }
  // Keeps the order of arrival. These pointers also lead into events, so fetch the list again
  // after each pump.
  std::vector<const NetEvent*> received(ChannelKind kind) const {
    std::vector<const NetEvent*> out;
    for (const NetEvent& e : events)
      if (e.type == NetEventType::RECEIVED && e.channel == kind) out.push_back(&e);
    return out;
  }
};

// Polls every end until `done` holds or the time runs out; a bounded loop on loopback only.
bool pump(const std::vector<End*>& ends, const std::function<bool()>& done, int ms = 3000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  // Each round sleeps at least half a millisecond, so ms * 2 rounds cover the time allowed: 6000
  // rounds for 3000 ms. The deadline normally ends the loop earlier, as sleeping and polling take
  // longer than that.
  for (int i = 0; i < ms * 2; ++i) {
    for (End* e : ends) {
      auto got = e->net.poll();
      e->events.insert(e->events.end(), std::make_move_iterator(got.begin()),
                       std::make_move_iterator(got.end()));
    }
    // Tested after each end has been polled once. A condition that is true at once therefore gives
    // exactly one round of polling, and one that is always false keeps the ends running for the
    // full time. Tests use both.
    if (done()) return true;
    if (Clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

// The number sits in the first four bytes and 0xAB fills the rest. Sizes below 4 are raised to 4
// so that the copy fits.
std::vector<std::uint8_t> bytes_of(int n, std::size_t size = 4) {
  std::vector<std::uint8_t> b(std::max<std::size_t>(size, 4), 0xAB);
  std::memcpy(b.data(), &n, 4);
  return b;
}

// A payload too short to hold a number reads as 0.
int int_of(const NetEvent& e) {
  int n = 0;
  if (e.bytes.size() >= 4) std::memcpy(&n, e.bytes.data(), 4);
  return n;
}

// A host on 127.0.0.1 and `n` clients connected to it.
struct Game {
  End host;
  // A deque keeps references to its elements valid when one is added at the back. Tests hold an
  // End& across add_client, which a vector could break by moving its elements.
  std::deque<End> clients;

  explicit Game(int n, int max_clients = 3) {
    // Port 0 lets the system pick a free port, which add_client then reads from local_port. EXPECT
    // is used because gtest's ASSERT macros cannot stand in a constructor.
    EXPECT_TRUE(host.net.host(0, max_clients, LOOPBACK)) << host.net.last_error();
    for (int i = 0; i < n; ++i) add_client();
  }
  End& add_client() {
    End& c = clients.emplace_back();
    EXPECT_TRUE(c.net.connect(LOOPBACK, host.net.local_port())) << c.net.last_error();
    return c;
  }
  std::vector<End*> all() {
    std::vector<End*> v{&host};
    for (End& c : clients) v.push_back(&c);
    return v;
  }
  bool connect_all() {
    // Waits for both sides, since a client may know it is connected before the host has reported
    // it, or the other way round. Use it only before a client leaves: a closed one stays in the
    // deque and never passes the status test.
    return pump(all(), [&] {
      for (End& c : clients)
        if (c.net.status() != EnetTransport::Status::CONNECTED) return false;
      return host.count(NetEventType::CONNECTED) == static_cast<int>(clients.size());
    });
  }
};

TEST(EnetTransport, HostAndTwoClientsGetStableIdsAndExchangeOnEveryChannel) {
  Game g(2);
  ASSERT_TRUE(g.connect_all());
  End& a = g.clients[0];
  End& b = g.clients[1];
  EXPECT_EQ(g.host.net.my_id(), 1);
  // The host is 1 and clients are numbered from 2. Which of a and b became 2 is left open, so the
  // checks below use my_id instead of fixed numbers.
  EXPECT_EQ(g.host.net.peer_ids(), (std::vector<int>{2, 3}));
  EXPECT_NE(a.net.my_id(), b.net.my_id());
  EXPECT_EQ(a.first(NetEventType::CONNECTED)->peer, 1);
  EXPECT_EQ(a.net.peer_ids(), (std::vector<int>{1}));

  // Each client names itself; the host must see that name as the sender id.
  for (End* c : {&a, &b}) {
    for (ChannelKind k : {ChannelKind::RELIABLE, ChannelKind::UNRELIABLE_ORDERED, ChannelKind::UNRELIABLE})
      ASSERT_EQ(c->net.send(1, k, bytes_of(c->net.my_id())), SendResult::OK);
    for (int i = 0; i < 30; ++i)
      ASSERT_EQ(c->net.send(1, ChannelKind::RELIABLE, bytes_of(1000 + i, 300)), SendResult::OK);
  }
  ASSERT_EQ(g.host.net.send_to_all(ChannelKind::RELIABLE, bytes_of(77)), SendResult::OK);
  ASSERT_EQ(g.host.net.send(a.net.my_id(), ChannelKind::UNRELIABLE, bytes_of(88)), SendResult::OK);

  ASSERT_TRUE(pump(g.all(), [&] {
    // Each client sent its id and 30 numbers reliably, so 2 * 31 = 62. The broadcast reaches both
    // clients, the single unreliable message only a.
    return g.host.received(ChannelKind::RELIABLE).size() == 62 &&
           g.host.received(ChannelKind::UNRELIABLE_ORDERED).size() == 2 &&
           g.host.received(ChannelKind::UNRELIABLE).size() == 2 &&
           a.received(ChannelKind::RELIABLE).size() == 1 && b.received(ChannelKind::RELIABLE).size() == 1 &&
           a.received(ChannelKind::UNRELIABLE).size() == 1;
  }));

  for (ChannelKind k : {ChannelKind::UNRELIABLE_ORDERED, ChannelKind::UNRELIABLE})
    for (const NetEvent* e : g.host.received(k)) EXPECT_EQ(int_of(*e), e->peer);
  // Reliable traffic from each client arrives whole and in order.
  for (End* c : {&a, &b}) {
    std::vector<int> seen;
    // Order is promised for each sender, not between senders, so the mixed list is split by peer
    // before the sequence is compared.
    for (const NetEvent* e : g.host.received(ChannelKind::RELIABLE))
      if (e->peer == c->net.my_id()) seen.push_back(int_of(*e));
    ASSERT_EQ(seen.size(), 31u);
    EXPECT_EQ(seen[0], c->net.my_id());
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i + 1)], 1000 + i);
  }
  // Each client sends its 4-byte id first and 300-byte messages after it, so the last arrival is a
  // long one whichever client it came from.
  EXPECT_EQ(g.host.received(ChannelKind::RELIABLE).back()->bytes.size(), 300u);
  EXPECT_EQ(int_of(*a.received(ChannelKind::RELIABLE)[0]), 77);
  EXPECT_EQ(a.received(ChannelKind::RELIABLE)[0]->peer, 1);
  EXPECT_EQ(int_of(*a.received(ChannelKind::UNRELIABLE)[0]), 88);
  EXPECT_TRUE(b.received(ChannelKind::UNRELIABLE).empty());
}

TEST(EnetTransport, SendRefusesWhatCannotGo) {
  Game g(1);
  ASSERT_TRUE(g.connect_all());
  EnetTransport& host = g.host.net;
  EnetTransport& client = g.clients[0].net;
  const int cid = client.my_id();
  EnetTransport closed;
  EnetTransport connecting;
  // This transport is never polled, so it is still connecting when the table reaches it.
  ASSERT_TRUE(connecting.connect(LOOPBACK, host.local_port()));

  struct Case {
    const char* what;
    EnetTransport* from;
    int to;
    ChannelKind kind;
    std::size_t size;
    SendResult want;
  };
  const std::size_t lim = EnetTransport::MAX_UNRELIABLE_BYTES;
  const Case cases[] = {
      {"unreliable at the limit", &client, 1, ChannelKind::UNRELIABLE, lim, SendResult::OK},
      {"ordered at the limit", &host, cid, ChannelKind::UNRELIABLE_ORDERED, lim, SendResult::OK},
      {"unreliable over", &client, 1, ChannelKind::UNRELIABLE, lim + 1, SendResult::TOO_LARGE},
      {"ordered over", &host, cid, ChannelKind::UNRELIABLE_ORDERED, lim + 1, SendResult::TOO_LARGE},
      {"broadcast over", &host, 0, ChannelKind::UNRELIABLE, lim + 1, SendResult::TOO_LARGE},
      {"reliable may be big", &host, cid, ChannelKind::RELIABLE, 20000, SendResult::OK},
      {"reliable over its limit", &host, cid, ChannelKind::RELIABLE,
       EnetTransport::MAX_RELIABLE_BYTES + 1, SendResult::TOO_LARGE},
      {"unknown client id", &host, 9, ChannelKind::RELIABLE, 8, SendResult::NO_PEER},
      {"host to itself", &host, 1, ChannelKind::RELIABLE, 8, SendResult::NO_PEER},
      {"client to another client", &client, cid, ChannelKind::RELIABLE, 8, SendResult::NO_PEER},
      {"closed transport", &closed, 1, ChannelKind::RELIABLE, 8, SendResult::NOT_CONNECTED},
      {"still connecting", &connecting, 1, ChannelKind::RELIABLE, 8, SendResult::NOT_CONNECTED},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> payload(c.size, 1);
    // A target of 0 marks a broadcast in this table; the other rows go to a single peer.
    SendResult got = c.to == 0 ? c.from->send_to_all(c.kind, payload) : c.from->send(c.to, c.kind, payload);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // The big reliable one really arrives in one piece.
  End& ce = g.clients[0];
  // Of the reliable sends in the table only the 20000-byte one is accepted for this client, so it
  // must be the first and only entry.
  ASSERT_TRUE(pump(g.all(), [&] { return !ce.received(ChannelKind::RELIABLE).empty(); }));
  EXPECT_EQ(ce.received(ChannelKind::RELIABLE)[0]->bytes.size(), 20000u);
}

TEST(EnetTransport, EachSideSeesTheOtherLeave) {
  Game g(2);
  ASSERT_TRUE(g.connect_all());
  End& a = g.clients[0];
  End& b = g.clients[1];
  const int aid = a.net.my_id();
  const int bid = b.net.my_id();

  a.net.close();
  EXPECT_EQ(a.net.status(), EnetTransport::Status::CLOSED);
  // a stays in the polled list although it is closed, so poll must also cope with a closed
  // transport.
  ASSERT_TRUE(pump(g.all(), [&] { return g.host.count(NetEventType::DISCONNECTED) == 1; }));
  EXPECT_EQ(g.host.first(NetEventType::DISCONNECTED)->peer, aid);
  EXPECT_EQ(g.host.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::LEFT);
  EXPECT_EQ(g.host.net.peer_ids(), std::vector<int>{bid});
  EXPECT_EQ(g.host.net.send(aid, ChannelKind::RELIABLE, bytes_of(1)), SendResult::NO_PEER);

  // A newcomer gets a fresh id, never the one that just left.
  End& c = g.add_client();
  ASSERT_TRUE(pump(g.all(), [&] { return c.net.status() == EnetTransport::Status::CONNECTED; }));
  EXPECT_GT(c.net.my_id(), bid);

  g.host.net.close();
  ASSERT_TRUE(pump(g.all(), [&] { return b.count(NetEventType::DISCONNECTED) == 1; }));
  EXPECT_EQ(b.first(NetEventType::DISCONNECTED)->peer, 1);
  EXPECT_EQ(b.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::LEFT);
  EXPECT_EQ(b.net.status(), EnetTransport::Status::CLOSED);
  // The id goes back to 0 once the link is gone, so a stale id cannot be mistaken for a live one.
  EXPECT_EQ(b.net.my_id(), 0);
}

TEST(EnetTransport, HostSendsAClientAway) {
  Game g(2);
  ASSERT_TRUE(g.connect_all());
  End& a = g.clients[0];
  const int aid = a.net.my_id();
  g.host.net.disconnect_peer(aid);
  // Nothing is polled in between, so the host has to forget the peer inside disconnect_peer itself
  // and not when the network confirms it.
  EXPECT_EQ(g.host.net.send(aid, ChannelKind::RELIABLE, bytes_of(1)), SendResult::NO_PEER);
  ASSERT_TRUE(pump(g.all(), [&] {
    // The host gets an event for its own kick as well, so code that reacts to departures needs no
    // second path for it.
    return a.count(NetEventType::DISCONNECTED) == 1 && g.host.count(NetEventType::DISCONNECTED) == 1;
  }));
  EXPECT_EQ(a.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::KICKED);
  EXPECT_EQ(g.host.first(NetEventType::DISCONNECTED)->peer, aid);
  EXPECT_EQ(g.host.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::KICKED);
  // ENet's own late disconnect of that peer is not reported a second time.
  pump(g.all(), [] { return false; }, 150);
  EXPECT_EQ(g.host.count(NetEventType::DISCONNECTED), 1);
  EXPECT_EQ(g.clients[1].count(NetEventType::DISCONNECTED), 0);
}

TEST(EnetTransport, FullHostRefusesAFourthClient) {
  Game g(3, 3);
  ASSERT_TRUE(g.connect_all());
  // connect itself still succeeds. The refusal comes later as a DISCONNECTED event with no
  // CONNECTED before it.
  End& late = g.add_client();
  ASSERT_TRUE(pump(g.all(), [&] { return late.count(NetEventType::DISCONNECTED) == 1; }));
  EXPECT_EQ(late.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::FULL);
  EXPECT_EQ(late.count(NetEventType::CONNECTED), 0);
  EXPECT_EQ(late.net.status(), EnetTransport::Status::CLOSED);
  EXPECT_EQ(g.host.count(NetEventType::CONNECTED), 3);
  // The refused client leaves no trace in the host's events, so the game above never hears of it.
  EXPECT_EQ(g.host.count(NetEventType::DISCONNECTED), 0);
  EXPECT_EQ(g.host.net.peer_ids().size(), 3u);

  // Room made by a leaver is room again.
  g.clients[0].net.close();
  End& next = g.add_client();
  ASSERT_TRUE(pump(g.all(), [&] { return next.net.status() == EnetTransport::Status::CONNECTED; }));
}

TEST(EnetTransport, AStallOfThisProcessIsNoSilenceOfThePeer) {
  // Both ends hold the loop longer than the time-out (a mission loading on each), with pings and
  // a call unanswered: the link survives and the call arrives. An end that keeps listening
  // still drops a peer that stays silent.
  End host, client;
  host.net.set_timeout_ms(600);
  client.net.set_timeout_ms(600);
  ASSERT_TRUE(host.net.host(0, 3, LOOPBACK));
  ASSERT_TRUE(client.net.connect(LOOPBACK, host.net.local_port()));
  ASSERT_TRUE(pump({&host, &client}, [&] {
    return client.net.status() == EnetTransport::Status::CONNECTED && host.count(NetEventType::CONNECTED) == 1;
  }));
  ASSERT_EQ(client.net.send(Transport::HOST_ID, ChannelKind::RELIABLE, bytes_of(7)), SendResult::OK);
  // Neither end is polled for 1500 ms, two and a half times the 600 ms time-out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(pump({&host, &client}, [&] { return !host.received(ChannelKind::RELIABLE).empty(); }));
  // Another 800 ms is longer than the time-out, so a drop that was merely delayed by the stall
  // would be seen here.
  pump({&host, &client}, [] { return false; }, 800);
  EXPECT_EQ(host.count(NetEventType::DISCONNECTED), 0);
  EXPECT_EQ(client.count(NetEventType::DISCONNECTED), 0);

  // Only the host is polled from here on, so the client really is silent to it and must be
  // dropped.
  EXPECT_TRUE(pump({&host}, [&] { return host.count(NetEventType::DISCONNECTED) == 1; }, 4000));
}

TEST(EnetTransport, ConnectingToNobodyFailsAfterTheTimeout) {
  // A bound socket that never answers stands in for a host that is not there.
  int hole = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(hole, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(hole, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  // The address was bound with port 0, so the port the system chose has to be read back before
  // anyone can connect to it.
  getsockname(hole, reinterpret_cast<sockaddr*>(&a), &len);

  End c;
  c.net.set_timeout_ms(300);
  ASSERT_TRUE(c.net.connect(LOOPBACK, ntohs(a.sin_port)));
  EXPECT_EQ(c.net.status(), EnetTransport::Status::CONNECTING);
  EXPECT_TRUE(pump({&c}, [&] { return c.count(NetEventType::DISCONNECTED) == 1; }, 4000));
  ::close(hole);
  // The pump above uses EXPECT so that the socket gets closed even when it fails. This check then
  // keeps the next line from reading through a null pointer.
  ASSERT_NE(c.first(NetEventType::DISCONNECTED), nullptr);
  EXPECT_EQ(c.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::CONNECT_FAILED);
  EXPECT_EQ(c.net.status(), EnetTransport::Status::CLOSED);
}

TEST(EnetTransport, RefusesBadAddressesAndABusyPort) {
  EnetTransport t;
  // Only a plain dotted IPv4 address of one machine is accepted: no names, missing or oversized
  // parts, wildcard, broadcast, IPv6 or leading space. A refusal leaves the transport closed.
  for (const char* bad : {"", "localhost", "1.2.3", "999.1.1.1", "0.0.0.0", "255.255.255.255", "::1",
                          " 127.0.0.1"}) {
    EXPECT_FALSE(t.connect(bad, 24680)) << bad;
    EXPECT_EQ(t.status(), EnetTransport::Status::CLOSED);
  }
  // Port 0 means "pick one" to host but names no target for connect.
  EXPECT_FALSE(t.connect(LOOPBACK, 0));
  EXPECT_FALSE(t.host(0, 3, "not.an.address"));

  EnetTransport first;
  ASSERT_TRUE(first.host(0, 3, LOOPBACK));
  EnetTransport second;
  EXPECT_FALSE(second.host(first.local_port(), 3, LOOPBACK));
  EXPECT_FALSE(second.last_error().empty());
  EXPECT_EQ(second.status(), EnetTransport::Status::CLOSED);
}

TEST(EnetTransport, IncomingLossDropsAboutThatShareOfItsKindOnly) {
  struct Case {
    ChannelKind kind;
    double percent;
    // The bands are wide enough that chance should not fail them. At 30 percent loss 700 of 1000
    // are expected with a standard deviation of about 14.5, so 620 to 780 lies more than five
    // deviations either way.
    int lo, hi;  // received out of 1000
  };
  const Case cases[] = {
      {ChannelKind::UNRELIABLE_ORDERED, 0, 1000, 1000},
      {ChannelKind::UNRELIABLE_ORDERED, 30, 620, 780},
      {ChannelKind::UNRELIABLE, 50, 420, 580},
      {ChannelKind::UNRELIABLE, 100, 0, 0},
  };
  for (const Case& c : cases) {
    Game g(1);
    ASSERT_TRUE(g.connect_all());
    End& cl = g.clients[0];
    // Loss can be simulated for unreliable kinds only, so the call has to refuse the reliable one.
    EXPECT_FALSE(g.host.net.set_incoming_loss(ChannelKind::RELIABLE, 50));
    ASSERT_TRUE(g.host.net.set_incoming_loss(c.kind, c.percent));
    // 20 batches of 50 make the 1000 messages that lo and hi refer to. Each batch ends with one
    // reliable message as a marker.
    for (int batch = 0; batch < 20; ++batch) {
      for (int i = 0; i < 50; ++i) ASSERT_EQ(cl.net.send(1, c.kind, bytes_of(i, 64)), SendResult::OK);
      ASSERT_EQ(cl.net.send(1, ChannelKind::RELIABLE, bytes_of(batch)), SendResult::OK);
      cl.net.flush();
      // One round of polling after each batch lets the host empty its socket, so that a full
      // buffer does not add losses of its own to the count.
      pump(g.all(), [] { return true; });
    }
    // Reliable traffic is never dropped; once it is all in, the unreliable burst is too.
    ASSERT_TRUE(pump(g.all(), [&] { return g.host.received(ChannelKind::RELIABLE).size() == 20; }));
    pump(g.all(), [] { return false; }, 100);
    const int got = static_cast<int>(g.host.received(c.kind).size());
    EXPECT_GE(got, c.lo) << c.percent;
    EXPECT_LE(got, c.hi) << c.percent;
  }
}

}  // namespace
}  // namespace zorvat

namespace zorvat {
namespace {

TEST(EnetTransport, CallsSentTheMomentAClientConnectsAllArriveInOrder) {
  End host, client;
  ASSERT_TRUE(host.net.host(0, 3, LOOPBACK));
  ASSERT_TRUE(client.net.connect(LOOPBACK, host.net.local_port()));
  bool sent = false;
  // The sends happen inside the condition, in the very round in which the host first reports the
  // client. The sent flag is needed because the condition runs again every round.
  ASSERT_TRUE(pump({&host, &client}, [&] {
    if (!sent && host.count(NetEventType::CONNECTED) == 1) {
      // Straight behind the id, on their own channels: they may overtake it.
      for (int i = 0; i < 20; ++i) host.net.send(2, ChannelKind::RELIABLE, bytes_of(i, 600));
      host.net.send(2, ChannelKind::INPUT, bytes_of(99));
      host.net.flush();
      sent = true;
    }
    return client.received(ChannelKind::RELIABLE).size() == 20;
  }));
  // Even if a call overtakes the id on the wire, the receiver has to hold it back and report
  // CONNECTED first.
  ASSERT_EQ(client.events.front().type, NetEventType::CONNECTED);
  const auto got = client.received(ChannelKind::RELIABLE);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(int_of(*got[static_cast<std::size_t>(i)]), i);
}

TEST(EnetTransport, APeerOfAnotherVersionIsRefusedAtConnect) {
  End host, client;
  ASSERT_TRUE(host.net.host(0, 3, LOOPBACK));
  // Has to be set before connect, because the version is judged while connecting.
  client.net.set_version(Transport::PROTOCOL_VERSION + 1);
  ASSERT_TRUE(client.net.connect(LOOPBACK, host.net.local_port()));
  ASSERT_TRUE(pump({&host, &client}, [&] { return client.count(NetEventType::DISCONNECTED) == 1; }));
  EXPECT_EQ(client.first(NetEventType::DISCONNECTED)->reason, DisconnectReason::WRONG_VERSION);
  EXPECT_EQ(client.count(NetEventType::CONNECTED), 0);
  // The host refuses before it reports anything, so there is neither an event nor a peer id to
  // clean up.
  EXPECT_EQ(host.count(NetEventType::CONNECTED), 0);
  EXPECT_TRUE(host.net.peer_ids().empty());
}

TEST(EnetTransport, InputHasALaneOfItsOwn) {
  End host, client;
  ASSERT_TRUE(host.net.host(0, 3, LOOPBACK));
  ASSERT_TRUE(client.net.connect(LOOPBACK, host.net.local_port()));
  ASSERT_TRUE(pump({&host, &client}, [&] { return client.count(NetEventType::CONNECTED) == 1; }));
  // The two kinds alternate, and each must deliver all five of its own. If they shared one order,
  // a late packet of one kind could push out the other.
  for (int i = 0; i < 5; ++i) {
    client.net.send(1, ChannelKind::INPUT, bytes_of(i));
    client.net.send(1, ChannelKind::UNRELIABLE_ORDERED, bytes_of(100 + i));
  }
  ASSERT_TRUE(pump({&host, &client}, [&] {
    return host.received(ChannelKind::INPUT).size() == 5 && host.received(ChannelKind::UNRELIABLE_ORDERED).size() == 5;
  }));
  // INPUT carried 0 to 4 and the other kind 100 to 104, so a last value of 4 also shows that the
  // two were not mixed.
  EXPECT_EQ(int_of(*host.received(ChannelKind::INPUT).back()), 4);
}

}  // namespace
}  // namespace zorvat
