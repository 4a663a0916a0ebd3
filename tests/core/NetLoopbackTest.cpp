// Net over real sockets on loopback only: three clients through ENet, and the LAN finder.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <thread>
#include <unistd.h>

#include "core/net/DiscoveryBeacon.hpp"
#include "core/net/Net.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/net/EnetTransport.hpp"

using namespace zorvat;

namespace {

using Clock = std::chrono::steady_clock;

// Makes a Net outside any scene tree, so it moves only when a test calls process on it. The name
// is captured by value because make_me is called long after this function has returned.
std::unique_ptr<Net> device(const std::string& name) {
  auto net = std::make_unique<Net>();
  net->make_me = [name] { return Json{{"name", name}, {"loadout", SaveData::default_loadout()}}; };
  return net;
}

// Processes the Nets in turn on one thread until the condition holds or real time runs out. They
// have to be pumped together: a message from one end is of no use until the other end is processed
// too. The check after the loop gives the condition a last chance, and a timeout comes back as
// false for the caller to assert on.
bool pump(const std::vector<Net*>& nets, const std::function<bool()>& done, int ms = 4000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    for (Net* n : nets) n->process(0.002);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// A port for this test run, away from the game's own.
std::uint16_t test_port(int offset) { return static_cast<std::uint16_t>(30000 + (getpid() % 5000) * 4 + offset); }

}  // namespace

TEST(NetLoopback, ThreeClientsShareOneLobbyAndSeedAndHearTheHostLeave) {
  auto host = device("HOST");
  // The tests here use offsets 0 to 3, so none takes another's port. Process id 1234 gives 34936
  // to 34939, and the highest possible value is 49999, which fits 16 bits.
  host->game_port = test_port(0);
  host->find_port = test_port(1);
  // Beacons stay on this machine instead of going out to the network.
  host->beacon_to = {"127.0.0.1"};
  ASSERT_TRUE(host->host_game());
  std::vector<std::unique_ptr<Net>> clients;
  std::vector<Net*> all{host.get()};
  std::vector<std::string> left;
  std::vector<std::int64_t> seeds;
  host->start_mission.connect([&](const std::string&, int, std::int64_t s) { seeds.push_back(s); });
  for (const char* n : {"A", "B", "C"}) {
    clients.push_back(device(n));
    // The plain pointers kept in all stay valid while clients grows, because the vector moves the
    // owners and not the Nets themselves.
    Net* c = clients.back().get();
    c->game_port = host->game_port;
    c->left_game.connect([&](const std::string& why) { left.push_back(why); });
    c->start_mission.connect([&](const std::string&, int, std::int64_t s) { seeds.push_back(s); });
    c->join("127.0.0.1");
    all.push_back(c);
  }
  // The host counts itself, so three clients make four players. Wait for all the ends, since the
  // lists fill up at different moments.
  ASSERT_TRUE(pump(all, [&] {
    for (auto& c : clients)
      if (c->players.size() != 4) return false;
    return host->players.size() == 4;
  }));
  for (auto& c : clients) EXPECT_EQ(c->ids(), host->ids());
  // These two clients joined the host and not each other, so the name has reached this one through
  // the host. The id is asked for rather than assumed, as the order of connecting is not fixed.
  EXPECT_EQ(clients[2]->players.at(clients[0]->my_id())["name"], "A");

  host->set_lobby("earth_02", 3);
  host->start();
  // Four starts: one on the host and one on each client.
  ASSERT_TRUE(pump(all, [&] { return seeds.size() == 4; }));
  for (auto s : seeds) EXPECT_EQ(s, seeds[0]);

  host->leave();
  ASSERT_TRUE(pump(all, [&] { return left.size() == 3; }));
  for (const auto& why : left) EXPECT_EQ(why, Net::HOST_LEFT);
  for (auto& c : clients) EXPECT_FALSE(c->active());
}

TEST(NetLoopback, TheFinderListsBeaconingHostsWithinItsLimits) {
  const std::uint16_t port = test_port(2);
  std::uint64_t now = 1000;
  auto finder = device("LOOKING");
  finder->find_port = port;
  // The finder's clock is this variable, so hosts grow old only when the test moves it.
  finder->clock_ms = [&] { return now; };
  int changes = 0;
  finder->hosts_changed.connect([&] { ++changes; });
  finder->find_games();
  ASSERT_TRUE(finder->finding());
  // A second finder on the same machine shares the port.
  auto other = device("ALSO");
  other->find_port = port;
  other->find_games();
  EXPECT_TRUE(other->finding());

  // Waits at least 100 ms of real time for datagrams to arrive. The zero passed to process adds no
  // time of its own.
  auto read = [&] {
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      finder->process(0.0);
    }
  };
  // Senders on 127.0.0.2 and up stand in for hosts on other machines.
  std::deque<UdpBroadcast> senders;
  // Host n sends from 127.0.0.(n + 1), so host 1 is 127.0.0.2. Missing senders are opened in order
  // up to n, and a deque lets the list grow without moving open sockets. A failed ASSERT_TRUE
  // leaves this lambda, not the test.
  auto send_from = [&](int host, const std::string& text) {
    while (static_cast<int>(senders.size()) < host) {
      senders.emplace_back();
      ASSERT_TRUE(senders.back().open(0, "127.0.0." + std::to_string(senders.size() + 1)));
    }
    senders[static_cast<std::size_t>(host - 1)].send_to("127.255.255.255", port, text);
  };
  send_from(1, DiscoveryBeacon::text("IRON", 2, 4));
  send_from(1, "OTHER|x|1|4");
  send_from(1, "ZORVAT");
  read();
  ASSERT_EQ(finder->hosts.size(), 1u);
  EXPECT_EQ(finder->hosts.at("127.0.0.2")["name"], "IRON");
  EXPECT_EQ(finder->hosts.at("127.0.0.2")["full"], false);
  // The two malformed lines neither added a host nor raised the signal.
  EXPECT_EQ(changes, 1);

  // Filling up is a change too, so the list stops offering JOIN.
  send_from(1, DiscoveryBeacon::text("IRON", 4, 4));
  read();
  EXPECT_EQ(finder->hosts.at("127.0.0.2")["full"], true);
  EXPECT_EQ(changes, 2);
  // The same beacon again brings no news, so the signal must stay quiet.
  send_from(1, DiscoveryBeacon::text("IRON", 4, 4));
  read();
  EXPECT_EQ(changes, 2);

  // The name alone is as long as the limit, so the whole line exceeds it whatever the limit is. It
  // comes from a host not yet listed, which would show up as a second entry.
  send_from(2, "ZORVAT|" + std::string(DiscoveryBeacon::MAX_BYTES, 'x') + "|1|4");  // too long
  read();
  EXPECT_EQ(finder->hosts.size(), 1u);
  // With the first host this makes 30 senders, more than the list may hold; the surplus is left
  // out.
  for (int h = 2; h <= 30; ++h) send_from(h, DiscoveryBeacon::text("H" + std::to_string(h), 1, 4));
  read();
  EXPECT_EQ(finder->hosts.size(), Net::MAX_HOSTS);

  // One millisecond past the limit. The beacons all arrived while the clock stood at 1000, so the
  // hosts expire together.
  now += Net::HOST_FORGET_MS + 1;
  read();
  EXPECT_TRUE(finder->hosts.empty());
  finder->stop_finding();
  EXPECT_FALSE(finder->finding());
}

TEST(NetLoopback, AHostBeaconsEverySecondWhileInTheLobby) {
  const std::uint16_t port = test_port(3);
  auto finder = device("LOOKING");
  finder->find_port = port;
  finder->find_games();
  ASSERT_TRUE(finder->finding());
  auto host = device("IRON|FALCON");
  // Port 0 lets the system pick a free one. Nobody joins in this test, so the number is not
  // needed.
  host->game_port = 0;
  host->find_port = port;
  host->beacon_to = {"127.255.255.255"};
  ASSERT_TRUE(host->host_game());
  ASSERT_TRUE(pump({host.get(), finder.get()}, [&] { return !finder->hosts.empty(); }, 2000));
  // The bar in the name has to survive the trip through a real beacon. The entry is taken from the
  // front because the sender's address is up to the system.
  EXPECT_EQ(finder->hosts.begin()->second["name"], "IRON|FALCON");
  EXPECT_EQ(finder->hosts.begin()->second["full"], false);
}
