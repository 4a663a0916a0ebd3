// Net over the in-memory transport: hellos and their repairs, the lobby, the start, the
// host-only calls, the join time-out, leaving and the loss rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>

#include "core/net/Net.hpp"
#include "core/net/NetJson.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/net/MemoryTransport.hpp"
#include "engine/net/ValueCodec.hpp"

using namespace zorvat;

namespace {

// A device added without an address of its own gets this one, so it can host here, and the clients
// and raw peers in these tests dial the same value.
constexpr const char* HOST_ADDRESS = "10.9.0.1";
constexpr double FRAME = 1.0 / 60.0;

// The base is the default loadout, with the gun replaced and the chips emptied. A test that reads
// back another gun or chip therefore knows the change came over the wire.
Json info(const std::string& name, const std::string& gun = "pulse") {
  Json loadout = SaveData::default_loadout();
  loadout["gun"] = gun;
  loadout["kchips"] = Json::object();
  return Json{{"name", name}, {"loadout", loadout}};
}

// A stand-in mission that records what Net hands it.
struct FakeWorld : Node, NetWorld {
  // Only arrivals are counted and the arguments are ignored, so these tests prove that a call got
  // through the filters of Net, not what it carried.
  int packets = 0, inputs = 0, acts = 0, events = 0, fxs = 0;
  std::vector<int> left;
  void net_apply_packet(std::span<const std::uint8_t>) override { ++packets; }
  void net_fx(const std::string&, const NetList&) override { ++fxs; }
  void net_event(const std::string&, const NetList&) override { ++events; }
  void net_remote_input(int, const NetValue&) override { ++inputs; }
  void net_remote_act(int, const std::string&, const NetList&) override { ++acts; }
  void on_peer_left(int peer) override { left.push_back(peer); }
};

// One player's Net with its signals recorded. The lambdas below capture this, so a Device must
// stay at one address for its whole life.
struct Device {
  std::unique_ptr<Net> net = std::make_unique<Net>();
  // A join that does not succeed lands in failed, and the end of a game already joined lands in
  // left. Tests check the sizes too, so a signal fired twice is caught.
  std::vector<std::string> failed, left;
  struct Start {
    std::string map;
    int threat;
    std::int64_t seed;
  };
  std::vector<Start> starts;
  Json me;

  Device(MemoryNetwork& network, std::string address, Json player) : me(std::move(player)) {
    // The address is captured by copy because the transport is made later, in host_game or join,
    // when the constructor's parameter is gone. The network is captured by reference and must
    // outlive the Device.
    net->make_transport = [&network, address] { return std::make_unique<MemoryTransport>(network, address); };
    // Reads me at the moment of the call, so a test can change me and then call update_me to send
    // the new data.
    net->make_me = [this] { return me; };
    net->connection_failed.connect([this](const std::string& why) { failed.push_back(why); });
    net->left_game.connect([this](const std::string& why) { left.push_back(why); });
    net->start_mission.connect(
        [this](const std::string& m, int t, std::int64_t s) { starts.push_back({m, t, s}); });
  }
};

// A host and its clients on one in-memory network, stepped a frame at a time.
struct Lan {
  MemoryNetwork network{7};
  // A deque leaves existing elements where they are on emplace_back. That keeps the captured this
  // pointers and the references returned by add and join valid, which a growing vector would not.
  std::deque<Device> devices;

  // An empty address means the host's address, so a second device added this way competes for the
  // same port.
  Device& add(const std::string& name, const std::string& address = "") {
    devices.emplace_back(network, address.empty() ? HOST_ADDRESS : address, info(name));
    return devices.back();
  }
  Device& host() { return devices.front(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Every device runs its frame before the network clock moves, so they all see the same
      // network time within a frame.
      for (Device& d : devices) d.net->process(FRAME);
      network.advance(17);
    }
  }
  // Ten frames are enough for the connection, the hello and the lobby answer. The join may also
  // have been refused by then, so callers check the returned device.
  Device& join(const std::string& name) {
    Device& d = add(name, "unused");
    d.net->join(HOST_ADDRESS);
    step(10);
    return d;
  }
};

// A raw peer that speaks the wire form directly, to send what a real Net never would.
struct RawPeer {
  MemoryTransport link;
  std::vector<NetEvent> got;
  RawPeer(MemoryNetwork& n, std::string address) : link(n, std::move(address)) {}
  // A packet is one byte for the call followed by the encoded argument list, so args must be a
  // value the codec can encode. The lane is a parameter so that a test can pick the wrong one.
  void call(int to, Net::Call c, const NetValue& args, ChannelKind lane = ChannelKind::RELIABLE) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(c)};
    auto enc = *ValueCodec::encode(args);
    bytes.insert(bytes.end(), enc.begin(), enc.end());
    link.send(to, lane, bytes);
  }
  // Moves what has arrived into got, which only grows. The counts from calls cover nothing that
  // has not been polled yet.
  void poll() {
    for (NetEvent& e : link.poll()) got.push_back(std::move(e));
  }
  // Counts over the whole life of the peer, so a test for silence compares a count before and
  // after. Empty packets are skipped before their first byte is read.
  int calls(Net::Call c) const {
    int n = 0;
    for (const NetEvent& e : got)
      if (e.type == NetEventType::RECEIVED && !e.bytes.empty() && e.bytes[0] == static_cast<std::uint8_t>(c)) ++n;
    return n;
  }
};

}  // namespace

TEST(Net, HelloFillsEveryLobbyAndStartGivesAllTheSameMission) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  EXPECT_TRUE(host.net->is_host());
  EXPECT_EQ(host.net->ids(), std::vector<int>{1});
  Device& a = lan.join("ALPHA");
  Device& b = lan.join("BRAVO");
  // The host is always 1 and clients are numbered in the order they joined, so ALPHA is 2 and
  // BRAVO is 3 on every device.
  EXPECT_EQ(host.net->ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.net->ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.net->players.at(2)["name"], "ALPHA");
  EXPECT_EQ(host.net->pending, 0);
  EXPECT_EQ(a.net->my_id(), 2);
  EXPECT_TRUE(a.net->joining_to == HOST_ADDRESS);

  host.net->set_lobby("earth_03", 4);
  lan.step(5);
  EXPECT_EQ(b.net->lobby["map"], "earth_03");
  EXPECT_EQ(b.net->lobby["threat"], 4);

  // A closed loadout overlay sends a new hello; every lobby sees the new gun.
  a.me = info("ALPHA", "scatter");
  a.net->update_me();
  lan.step(5);
  EXPECT_EQ(b.net->players.at(2)["loadout"]["gun"], "scatter");

  host.net->start();
  lan.step(5);
  ASSERT_EQ(host.starts.size(), 1u);
  ASSERT_EQ(a.starts.size(), 1u);
  ASSERT_EQ(b.starts.size(), 1u);
  // The host was given no seed, so the test can only require that both sides got the same one.
  EXPECT_EQ(a.starts[0].seed, host.starts[0].seed);
  EXPECT_EQ(b.starts[0].map, "earth_03");
  EXPECT_EQ(b.starts[0].threat, 4);
  EXPECT_EQ(b.net->own_loadout()["gun"], "pulse");
  EXPECT_EQ(a.net->own_loadout()["gun"], "scatter");
}

TEST(Net, TheFourthFriendIsRefusedAndALatecomerToAMissionIsSentAway) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  // Three friends plus the host make four players, which fills the lobby before D tries.
  for (const char* n : {"A", "B", "C"}) lan.join(n);
  ASSERT_EQ(host.net->players.size(), 4u);
  Device& late = lan.join("D");
  lan.step(5);
  EXPECT_FALSE(late.net->active());
  ASSERT_EQ(late.failed.size(), 1u);
  EXPECT_EQ(late.failed[0], Net::FAIL_FULL);
  EXPECT_EQ(host.net->players.size(), 4u);

  // One leaves; during the mission a newcomer is disconnected at once.
  lan.devices[3].net->leave();
  lan.step(5);
  EXPECT_EQ(host.net->players.size(), 3u);
  // The devices are host, A, B, C and D in order, so index 3 was C and index 1 is A, who must see
  // the shorter list as well.
  EXPECT_EQ(lan.devices[1].net->players.size(), 3u);
  FakeWorld world;
  // Setting a world is what puts the host in a mission. Only three of four places are taken now,
  // so E cannot be turned away for a full lobby.
  host.net->set_world(&world, &world);
  Device& during = lan.join("E");
  lan.step(10);
  EXPECT_FALSE(during.net->active());
  EXPECT_EQ(host.net->players.size(), 3u);
  // A refused newcomer must not stay counted as pending.
  EXPECT_EQ(host.net->pending, 0);
}

TEST(Net, AClientWhoseHostNeverAnswersFailsAfterTenSecondsHellingEvery1_5s) {
  MemoryNetwork network;
  RawPeer silent(network, HOST_ADDRESS);
  // The raw peer accepts the connection but never answers a hello, so this reaches the join
  // time-out and not the failure for an unreachable address.
  ASSERT_TRUE(silent.link.host(0, 3));
  Device d(network, "x", info("LONELY"));
  d.net->join(HOST_ADDRESS);
  double t = 0.0;
  while (t < 9.9) {
    d.net->process(FRAME);
    silent.poll();
    network.advance(17);
    t += FRAME;
  }
  EXPECT_TRUE(d.net->active());
  EXPECT_TRUE(d.failed.empty());
  // Two at the start (the connection and the first frame), then one every 1.5 s.
  EXPECT_GE(silent.calls(Net::Call::HELLO), 7);
  // In 9.9 s there is room for six repeats at 1.5 s, so about 2 + 6 = 8 hellos are expected, with
  // one either way allowed for frame rounding.
  EXPECT_LE(silent.calls(Net::Call::HELLO), 9);
  // Twenty frames add a third of a second and carry the total past ten. The network is not
  // advanced here, so the time-out has to run on the time handed to process.
  for (int i = 0; i < 20; ++i) d.net->process(FRAME);
  EXPECT_FALSE(d.net->active());
  ASSERT_EQ(d.failed.size(), 1u);
  EXPECT_EQ(d.failed[0], Net::FAIL_TIMEOUT);
}

TEST(Net, BadAddressesAndABusyPortFailWithTheirSentences) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  Device& second = lan.add("AGAIN");  // the same address: the port is taken
  EXPECT_FALSE(second.net->host_game());
  EXPECT_FALSE(second.net->active());
  ASSERT_EQ(second.failed.size(), 1u);
  EXPECT_EQ(second.failed[0], Net::FAIL_HOST);
  // An empty text, a bare number, words and a part above 255 are all refused inside join itself,
  // as no frame is stepped before the check.
  for (const char* bad : {"", "1042", "not.an.address.x", "300.1.1.1"}) {
    Device& d = lan.add("J", "unused");
    d.net->join(bad);
    ASSERT_EQ(d.failed.size(), 1u) << bad;
    EXPECT_EQ(d.failed[0], Net::FAIL_CODE);
  }
  Device& nobody = lan.add("K", "unused");
  // This address is well formed but nobody hosts there, so the failure can only come after
  // waiting. Six seconds of frames cover that wait.
  nobody.net->join("10.9.9.9");
  lan.step(60 * 6);
  ASSERT_EQ(nobody.failed.size(), 1u);
  EXPECT_EQ(nobody.failed[0], Net::FAIL_REACH);
}

TEST(Net, APeerOfAnotherVersionIsRefusedWithAClearSentence) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  // Must be set before the join, since the client presents its version while connecting.
  lan.network.client_version = Transport::PROTOCOL_VERSION + 1;
  Device& d = lan.join("NEWER");
  ASSERT_EQ(d.failed.size(), 1u);
  EXPECT_EQ(d.failed[0], Net::FAIL_VERSION);
  EXPECT_EQ(host.net->players.size(), 1u);
}

TEST(Net, TheHostGoingAwayDropsEveryClientWithOneSentence) {
  for (bool killed : {false, true}) {
    Lan lan;
    Device& host = lan.add("HOST");
    ASSERT_TRUE(host.net->host_game());
    Device& a = lan.join("A");
    ASSERT_EQ(a.net->players.size(), 2u);
    // The cut takes the host off the network without a goodbye, while leave ends the game in
    // order. Both must look the same to the client.
    if (killed) lan.network.cut(HOST_ADDRESS);
    else host.net->leave();
    // Four seconds leave time for the client to notice a host that simply went silent.
    lan.step(60 * 4);
    EXPECT_FALSE(a.net->active()) << killed;
    ASSERT_EQ(a.left.size(), 1u) << killed;
    EXPECT_EQ(a.left[0], Net::HOST_LEFT);
    // The client had already joined, so the loss is reported through left_game and not as a failed
    // connection.
    EXPECT_TRUE(a.failed.empty());
    EXPECT_TRUE(a.net->players.empty());
  }
}

TEST(Net, AHelloIsRepairedBeforeAnyoneSeesIt) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  RawPeer p(lan.network, "unused");
  ASSERT_TRUE(p.link.connect(HOST_ADDRESS, 0));
  // The link needs a few frames and polls to finish connecting before the hello can be sent.
  for (int i = 0; i < 5; ++i) {
    lan.step();
    p.poll();
  }
  NetValue loadout;
  // An unknown gun and a melee of the wrong type fall back to pulse and fist, a known gadget
  // stays, and an unknown key is dropped.
  loadout.set("gun", "laser_of_doom").set("melee", 42).set("gadget", "frag").set("secret", "x");
  NetValue calls;
  // The unknown entry and the repeated orbital go, and the list stops at three: orbital, turret,
  // decoy. The drones no longer fit.
  for (const char* c : {"orbital", "nope", "orbital", "turret", "decoy", "drones"}) calls.push(c);
  loadout.set("callins", calls);
  NetValue chips;
  // Levels of 9 are cut to 3, and only three of these five chips are kept. Overheat comes on top
  // of them because it belongs to the chosen gun.
  for (const char* c : {"headstart", "pockets", "sparepin", "steady", "medic"}) chips.set(c, 9);
  chips.set("overheat", 2).set("dragon", 2).set("nonsense", 1);  // pulse's gear chip, scatter's, junk
  loadout.set("kchips", chips);
  NetValue hello;
  // This name is 51 bytes long, with blanks, a control character and a bar, so it tests both the
  // cleaning and the limit of 24.
  hello.set("name", std::string("  BAD\x01|NAME") + std::string(40, 'Z')).set("loadout", loadout);
  p.call(1, Net::Call::HELLO, NetValue(NetList{hello}));
  lan.step(3);
  ASSERT_EQ(host.net->players.count(2), 1u);
  const Json& got = host.net->players.at(2);
  const std::string name = got["name"];
  EXPECT_LE(name.size(), 24u);
  EXPECT_EQ(name.find('|'), std::string::npos);
  EXPECT_EQ(name.find('\x01'), std::string::npos);
  const Json& l = got["loadout"];
  EXPECT_EQ(l["gun"], "pulse");
  EXPECT_EQ(l["melee"], "fist");
  EXPECT_EQ(l["gadget"], "frag");
  EXPECT_FALSE(l.contains("secret"));
  ASSERT_EQ(l["callins"].size(), 3u);
  EXPECT_EQ(l["callins"][0], "orbital");
  EXPECT_EQ(l["callins"][1], "turret");
  EXPECT_EQ(l["kchips"], (Json{{"headstart", 3}, {"pockets", 3}, {"sparepin", 3}, {"overheat", 2}}));

  // Wrong arity or type, and the calls only the host may send, change nothing.
  const auto before = host.net->players;
  p.call(1, Net::Call::HELLO, NetValue(NetList{hello, hello}));
  p.call(1, Net::Call::HELLO, NetValue(NetList{NetValue("text")}));
  NetValue fake_players;
  fake_players.push(NetValue(NetList{NetValue(1), hello}));
  p.call(1, Net::Call::LOBBY, NetValue(NetList{fake_players, NetValue::record()}));
  p.call(1, Net::Call::START, NetValue(NetList{NetValue("earth_01"), NetValue(1), NetValue(5), fake_players}));
  lan.step(3);
  // The whole player table is compared, so even a partial change by one of the bad calls would
  // show.
  EXPECT_EQ(host.net->players, before);
  EXPECT_TRUE(host.starts.empty());
}

TEST(Net, AClientClampsWhatTheHostSendsAndDropsWhatItDoesNotKnow) {
  MemoryNetwork network;
  RawPeer host(network, HOST_ADDRESS);
  ASSERT_TRUE(host.link.host(0, 3));
  Device d(network, "x", info("ME"));
  d.net->join(HOST_ADDRESS);
  FakeWorld world;
  d.net->set_world(&world, &world);
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      d.net->process(FRAME);
      host.poll();
      network.advance(17);
    }
  };
  step(5);
  // Builds the player list in its wire form, a list of pairs of id and player data, with ids from
  // 1 to n.
  auto players = [](int n) {
    NetValue l = NetValue::list();
    for (int id = 1; id <= n; ++id) {
      NetValue p = NetValue::list();
      p.push(id).push(NetJson::to_net(info("P" + std::to_string(id))));
      l.push(p);
    }
    return l;
  };
  NetValue wild;
  // The map is unknown and the threat too high. The lobby is still accepted, with earth_01 and 10
  // in their place.
  wild.set("map", "the_moon").set("threat", 99);
  host.call(2, Net::Call::LOBBY, NetValue(NetList{players(5), wild}));  // five players: refused whole
  step(3);
  EXPECT_TRUE(d.net->players.empty());
  host.call(2, Net::Call::LOBBY, NetValue(NetList{players(2), wild}));
  step(3);
  EXPECT_EQ(d.net->players.size(), 2u);
  EXPECT_EQ(d.net->lobby["map"], "earth_01");
  EXPECT_EQ(d.net->lobby["threat"], 10);

  NetValue neg;
  neg.set("map", "earth_02").set("threat", -3);
  host.call(2, Net::Call::LOBBY, NetValue(NetList{players(2), neg}));
  step(3);
  EXPECT_EQ(d.net->lobby["map"], "earth_02");
  EXPECT_EQ(d.net->lobby["threat"], 1);

  host.call(2, Net::Call::START, NetValue(NetList{NetValue("the_moon"), NetValue(50), NetValue(77), players(2)}));
  step(3);
  ASSERT_EQ(d.starts.size(), 1u);
  EXPECT_EQ(d.starts[0].map, "earth_01");
  EXPECT_EQ(d.starts[0].threat, 10);
  EXPECT_EQ(d.starts[0].seed, 77);

  // Unknown calls, wrong lanes, wrong arity, and the calls only a host obeys, reach nothing.
  const std::uint8_t unknown[] = {99, 1, 0};
  host.link.send(2, ChannelKind::RELIABLE, unknown);
  host.call(2, Net::Call::EVENT, NetValue(NetList{NetValue("say")}));                         // arity
  host.call(2, Net::Call::EVENT, NetValue(NetList{NetValue(3), NetValue::list()}));           // type
  host.call(2, Net::Call::FX, NetValue(NetList{NetValue("boom"), NetValue::list()}));         // reliable lane
  host.call(2, Net::Call::ACT, NetValue(NetList{NetValue("melee"), NetValue::list()}));       // host-bound
  // Map, threat and players are all acceptable here, which leaves the negative seed as the bad
  // value. The call is dropped whole and not repaired as the map and threat were above.
  host.call(2, Net::Call::START, NetValue(NetList{NetValue("earth_01"), NetValue(1), NetValue(-5), players(2)}));
  step(3);
  EXPECT_EQ(world.events + world.fxs + world.acts, 0);
  EXPECT_EQ(d.starts.size(), 1u);
  // The same two calls in their proper form do arrive, which shows that the zeros above came from
  // the checks and not from a dead link.
  host.call(2, Net::Call::EVENT, NetValue(NetList{NetValue("say"), NetValue(NetList{NetValue("hi")})}));
  host.call(2, Net::Call::FX, NetValue(NetList{NetValue("boom"), NetValue::list()}), ChannelKind::UNRELIABLE);
  step(3);
  EXPECT_EQ(world.events, 1);
  EXPECT_EQ(world.fxs, 1);

  // A client sends no effects or events of its own.
  const int before = host.calls(Net::Call::FX) + host.calls(Net::Call::EVENT);
  d.net->fx("boom", {});
  d.net->event("say", {NetValue("x")});
  step(3);
  EXPECT_EQ(host.calls(Net::Call::FX) + host.calls(Net::Call::EVENT), before);
}

TEST(Net, EffectsWaitForAMissionAndSkipTheGivenPeer) {
  Lan lan;
  Device& host = lan.add("HOST");
  ASSERT_TRUE(host.net->host_game());
  Device& a = lan.join("A");
  Device& b = lan.join("B");
  FakeWorld wa, wb;
  // Both clients have a world before the host sends, so a count of zero can only mean that the
  // host held the effect back.
  a.net->set_world(&wa, &wa);
  b.net->set_world(&wb, &wb);
  host.net->fx("boom", {});  // still in the lobby: nothing goes out
  lan.step(3);
  EXPECT_EQ(wa.fxs + wb.fxs, 0);
  FakeWorld wh;
  host.net->set_world(&wh, &wh);
  // The last argument means opposite things in these two calls: fx skips peer 3, while event goes
  // to peer 3 alone. So A gets the effect and B gets the event.
  host.net->fx("boom", {}, 3);
  host.net->event("chips", {}, 3);
  lan.step(3);
  EXPECT_EQ(wa.fxs, 1);
  EXPECT_EQ(wb.fxs, 0);
  EXPECT_EQ(wa.events, 0);
  EXPECT_EQ(wb.events, 1);
  // A client dropping out mid-mission is handed to the mission.
  a.net->leave();
  lan.step(5);
  EXPECT_EQ(wh.left, std::vector<int>{2});
  // B keeps id 3 after A has gone, as ids are not closed up.
  EXPECT_EQ(b.net->ids(), (std::vector<int>{1, 3}));
}

TEST(Net, TheLossRuleReadsItsRateOnceAndDropsOnlySnapshotsAndInputs) {
  struct Case {
    const char* text;
    double rate;
  };
  // The text is a percentage: 12.5 gives 0.125. Unset, empty or non-numeric text gives 0, and
  // results are held between 0 and 1, so 250 gives 1 and -5 gives 0.
  for (Case c : {Case{nullptr, 0.0}, Case{"", 0.0}, Case{"abc", 0.0}, Case{"30", 0.3}, Case{"12.5", 0.125},
                 Case{"250", 1.0}, Case{"-5", 0.0}})
    EXPECT_DOUBLE_EQ(Net::loss_from_env(c.text), c.rate) << (c.text ? c.text : "unset");

  setenv("ZORVAT_NET_LOSS", "50", 1);
  Lan lan;
  Device& host = lan.add("HOST");
  // Net reads the variable when it is constructed, so clearing it here leaves the host at 0.5 and
  // gives the client added later no loss. The inputs are therefore dropped on the host's side.
  unsetenv("ZORVAT_NET_LOSS");
  EXPECT_DOUBLE_EQ(host.net->loss_rate(), 0.5);
  ASSERT_TRUE(host.net->host_game());
  Device& a = lan.join("A");
  FakeWorld world;
  host.net->set_world(&world, &world);
  // One input and one act go out per frame, so both counts would be 200 without loss.
  for (int i = 0; i < 200; ++i) {
    NetValue input;
    input.set("move", Vec2{1, 0});
    a.net->send_input(input);
    a.net->act("melee", {});
    lan.step();
  }
  lan.step(5);
  EXPECT_EQ(world.acts, 200);
  // At a rate of one half about 100 of 200 inputs arrive, with a standard deviation near 7. Limits
  // 40 away from that fail only if the rule itself is wrong.
  EXPECT_GT(world.inputs, 60);
  EXPECT_LT(world.inputs, 140);
}
