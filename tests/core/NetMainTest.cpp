// Net inside the running program: the start reaches Main on the host and on a client, and the
// host relays radio lines and objectives to the clients while a mission runs.
#include <gtest/gtest.h>

#include <map>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/net/MemoryTransport.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "tests/core/ProfileFixture.hpp"
#include "tests/support/StubScreens.hpp"

using namespace zorvat;

namespace {

using Stub = zorvat::test::StubScreen;

// Takes the place of a mission's world on either end: it keeps the events it is handed, in order,
// and ignores the other calls.
struct Recorder : NetWorld {
  std::vector<std::pair<std::string, NetList>> events;
  void net_apply_packet(std::span<const std::uint8_t>) override {}
  void net_fx(const std::string&, const NetList&) override {}
  void net_event(const std::string& name, const NetList& args) override { events.emplace_back(name, args); }
  void net_remote_input(int, const NetValue&) override {}
  void net_remote_act(int, const std::string&, const NetList&) override {}
  void on_peer_left(int) override {}
};

// The host side is the whole program in a scene tree, while the client is a bare Net outside it.
// Both talk over one in-memory network, so nothing depends on sockets or real time.
class NetMain : public zorvat::test::ProfileFixture {
 protected:
  void build() {
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<FakeWebBridge>(), path));
    // The host's entry in the player list takes its name from this.
    game->data.set("callsign", "HOSTY");
    net = tree.root()->make_child<Net>();
    net->make_transport = [this] { return std::make_unique<MemoryTransport>(network, "10.9.0.1"); };
    // Keeps the setup of world screens alone, copied as they are made, so that it outlives the
    // screen.
    Main::Screens s = zorvat::test::stub_screens([this](Stub& screen) {
      if (screen.get_name() == "world") worlds.push_back(screen.setup);
    });
    s.training_step = [](Node*) { return 0; };
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, std::move(s), std::vector<std::string>{}));
    client.make_transport = [this] { return std::make_unique<MemoryTransport>(network, "unused"); };
    client.make_me = [] { return Json{{"name", "GUEST"}, {"loadout", SaveData::default_loadout()}}; };
    client.start_mission.connect([this](const std::string& m, int t, std::int64_t seed) {
      client_start = {m, t, seed};
    });
  }
  // One frame for both ends. The tree drives the host's Net, but the client has to be processed by
  // hand. The network clock then moves on 17 ms, about a sixtieth of a second. A message and its
  // answer can take several frames, hence the spare frames in the calls.
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      tree.step_fixed();
      tree.step_frame(1.0 / 60.0);
      client.process(1.0 / 60.0);
      network.advance(17);
    }
  }

  // Members are destroyed in reverse order, so being declared before the tree and the client is
  // what makes this hold.
  MemoryNetwork network;  // outlives every transport on it
  SceneTree tree;
  Game* game = nullptr;
  Net* net = nullptr;
  Main* main = nullptr;
  Net client;
  std::vector<MissionSetup> worlds;
  std::tuple<std::string, int, std::int64_t> client_start{"", 0, 0};
};

TEST_F(NetMain, TheStartReachesMainAndTheHostRelaysTheRadio) {
  build();
  step(2);
  ASSERT_TRUE(net->host_game());
  // The host has id 1; the client gets 2, as the setup shows further down.
  EXPECT_EQ(net->players.at(1)["name"], "HOSTY");
  EXPECT_TRUE(net->players.at(1)["loadout"].contains("kchips"));
  client.join("10.9.0.1");
  step(10);
  ASSERT_EQ(client.players.size(), 2u);
  net->set_lobby("earth_02", 2);
  net->start();
  step(5);
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_EQ(worlds[0].map_id, "earth_02");
  EXPECT_EQ(worlds[0].net_mode, MissionSetup::NET_HOST);
  EXPECT_EQ(worlds[0].net_players, (std::vector<int>{1, 2}));
  EXPECT_EQ(std::get<0>(client_start), "earth_02");
  // Both ends must start from the same seed.
  EXPECT_EQ(std::get<2>(client_start), worlds[0].net_seed);

  Recorder host_world, client_world;
  Node* host_node = main->current();
  ASSERT_NE(host_node, nullptr);
  game->say.emit("nobody hears this: no mission registered yet");
  // From here on the host has a mission to relay for, and radio lines and objectives go out to the
  // client.
  net->set_world(host_node, &host_world);
  // The client has no screens of its own, so a loose node does for the world it registers.
  Node client_node("world");
  client.set_world(&client_node, &client_world);
  game->say.emit("CONTACT");
  game->objective_changed.emit("RELAYS", "2 left");
  step(5);
  // Exactly two: the line sent before the world was registered was dropped, not held back and
  // delivered late.
  ASSERT_EQ(client_world.events.size(), 2u);
  EXPECT_EQ(client_world.events[0].first, "say");
  EXPECT_EQ(client_world.events[0].second.at(0), NetValue("CONTACT"));
  EXPECT_EQ(client_world.events[1].first, "objective");
  EXPECT_EQ(client_world.events[1].second.size(), 2u);
}

}  // namespace
