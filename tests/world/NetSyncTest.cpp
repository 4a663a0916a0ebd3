// The world replicator between a host and a client mission: the snapshot's byte form and
// chunks, puppets and their glide, gone ids, the pilots' fields, the status, and input that
// does not fit its fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actors/Cache.hpp"
#include "actors/Enemy.hpp"
#include "actors/Shell.hpp"
#include "core/Net.hpp"
#include "engine/math/Rng.hpp"
#include "engine/net/Deflate.hpp"
#include "engine/net/ValueCodec.hpp"
#include "tests/world/CoopPairFixture.hpp"
#include "world/NetSyncWire.hpp"

namespace zorvat::test {
namespace {

// ---- byte form

NetValue sample_chunk() {
  NetValue c = NetValue::record();
  c.set("t", NetValue(7));
  NetValue e = NetValue::list();
  e.push(NetValue(NetList{NetValue(3), NetValue(0), NetValue(Vec2{12.5f, -4.0f}),
                          NetValue(NetList{NetValue("brute"), NetValue(true), NetValue(0.25), NetValue(Color{1, 0, 0, 1})})}));
  c.set("e", e);
  c.set("g", NetValue(NetList{NetValue(1), NetValue(2)}));
  return c;
}

TEST(NetSyncWire, ChunkRoundTripsWithTheEncodedSizeInItsLastThreeBytes) {
  const NetValue chunk = sample_chunk();
  auto bytes = NetSyncWire::pack(chunk);
  ASSERT_TRUE(bytes);
  auto plain = ValueCodec::encode(chunk, NetSyncWire::limits());
  ASSERT_TRUE(plain);
  const std::size_t n = bytes->size();
  EXPECT_EQ(static_cast<std::size_t>((*bytes)[n - 3]) | (static_cast<std::size_t>((*bytes)[n - 2]) << 8) |
                (static_cast<std::size_t>((*bytes)[n - 1]) << 16),
            plain->size());
  auto back = NetSyncWire::unpack(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, chunk);
  // The replicator's own chunks deflate against its dictionary, and come back through it.
  auto with_dict = NetSyncWire::pack(chunk, NetSync::dictionary());
  ASSERT_TRUE(with_dict);
  EXPECT_LT(with_dict->size(), bytes->size());
  auto again = NetSync::unpack(*with_dict);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, chunk);
}

std::vector<std::uint8_t> with_trailer(std::vector<std::uint8_t> body, std::size_t stated) {
  body.push_back(static_cast<std::uint8_t>(stated & 0xFF));
  body.push_back(static_cast<std::uint8_t>((stated >> 8) & 0xFF));
  body.push_back(static_cast<std::uint8_t>((stated >> 16) & 0xFF));
  return body;
}

TEST(NetSyncWire, UnpackRefusesEveryMalformedChunk) {
  const auto plain = *ValueCodec::encode(sample_chunk(), NetSyncWire::limits());
  const auto good = *Deflate::compress(plain);
  const auto list_plain = *ValueCodec::encode(NetValue(NetList{NetValue(1)}));
  const std::vector<std::uint8_t> zeros(NetSyncWire::MAX_PLAIN + 1, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> cut_short(good.begin(), good.end() - 2);
  std::vector<std::uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x5A;
  const std::vector<Case> cases = {
      {"empty", {}},
      {"trailer only", {1, 0, 0}},
      {"size zero", with_trailer(good, 0)},
      {"stated one short", with_trailer(good, plain.size() - 1)},
      {"stated one long", with_trailer(good, plain.size() + 1)},
      {"stated past the bound", with_trailer(good, NetSyncWire::MAX_PLAIN + 1)},
      {"a bomb under a small stated size", with_trailer(*Deflate::compress(zeros), 100)},
      {"stream cut short", with_trailer(cut_short, plain.size())},
      {"stream corrupted", with_trailer(flipped, plain.size())},
      {"not deflate at all", with_trailer(std::vector<std::uint8_t>(40, 0xFF), 40)},
      {"a list, not a record", with_trailer(*Deflate::compress(list_plain), list_plain.size())},
  };
  for (const Case& c : cases) EXPECT_FALSE(NetSyncWire::unpack(c.bytes)) << c.what;
  EXPECT_TRUE(NetSyncWire::unpack(with_trailer(good, plain.size()))) << "the same stream, honestly sized";
}

// ---- chunk cutting

NetList small_entries(int n) {
  NetList out;
  for (int i = 0; i < n; ++i)
    out.push_back(NetValue(NetList{NetValue(i + 1), NetValue(6), NetValue(Vec2{10.0f * static_cast<float>(i), 5.0f}),
                                   NetValue(NetList{NetValue(false)})}));
  return out;
}

// Entries that deflate poorly: random texts.
NetList bulky_entries(int n, std::size_t text_bytes) {
  Rng rng(5);
  NetList out;
  for (int i = 0; i < n; ++i) {
    std::string noise;
    for (std::size_t k = 0; k < text_bytes; ++k) noise.push_back(static_cast<char>('A' + rng.randi() % 58));
    out.push_back(NetValue(NetList{NetValue(i + 1), NetValue(17), NetValue(Vec2{}),
                                   NetValue(NetList{NetValue(noise), NetValue(150.0), NetValue(false)})}));
  }
  return out;
}

TEST(NetSyncWire, CutsBySizeWithinTheHeadAndTailCounts) {
  const NetValue status = NetValue::record();
  const NetValue none = NetValue::list();
  struct Case {
    const char* what;
    NetList entries;
    std::vector<std::size_t> counts;  // empty: only the bounds are checked
  };
  const std::vector<Case> cases = {
      {"no actors: one head", {}, {0}},
      {"23 small actors", small_entries(23), {6, 16, 1}},
      {"exactly one head and one tail", small_entries(22), {6, 16}},
      {"bulky actors", bulky_entries(40, 200), {}},
  };
  for (const Case& c : cases) {
    const auto cut = NetSyncWire::cut(c.entries, status, none, none, 9);
    ASSERT_FALSE(cut.chunks.empty()) << c.what;
    std::size_t total = 0;
    for (std::size_t i = 0; i < cut.chunks.size(); ++i) {
      EXPECT_LE(cut.chunks[i].size(), NetSyncWire::MAX_CHUNK) << c.what << " chunk " << i;
      EXPECT_LE(cut.counts[i], i == 0 ? NetSyncWire::HEAD_MAX : NetSyncWire::PER_CHUNK) << c.what;
      auto back = NetSyncWire::unpack(cut.chunks[i]);
      ASSERT_TRUE(back) << c.what;
      EXPECT_EQ(back->has("s"), i == 0) << c.what;
      EXPECT_EQ(back->field("t").get_int(0, 100), 9) << c.what << ": every chunk carries its tick";
      EXPECT_EQ(back->field("e").get_list(100)->size(), cut.counts[i]);
      total += cut.counts[i];
    }
    EXPECT_EQ(total, c.entries.size()) << c.what;
    if (!c.counts.empty()) {
      EXPECT_EQ(cut.counts, c.counts) << c.what;
    }
  }
  // 16 bulky entries would pass 1200 bytes: the size, not the count, cut them.
  const auto bulky = NetSyncWire::cut(bulky_entries(40, 200), status, none, none, 1);
  EXPECT_GT(bulky.chunks.size(), 3u);
  EXPECT_LT(*std::max_element(bulky.counts.begin() + 1, bulky.counts.end()), NetSyncWire::PER_CHUNK);
}

TEST(NetSyncWire, AnEntryTooLargeForAnyChunkIsLeftOutAlone) {
  NetList entries = small_entries(3);
  // Eight poorly compressing texts: well past one chunk's bytes on their own.
  NetList texts;
  for (const NetValue& e : bulky_entries(8, 200)) texts.push_back(e.at(3).at(0));
  entries.insert(entries.begin() + 1, NetValue(NetList{NetValue(99), NetValue(17), NetValue(Vec2{}), NetValue(texts)}));
  const auto cut = NetSyncWire::cut(entries, NetValue::record(), NetValue::list(), NetValue::list(), 1,
                                    NetSyncWire::MAX_CHUNK, 0, NetSyncWire::PER_CHUNK);
  EXPECT_EQ(cut.dropped, 1u);
  std::size_t total = 0;
  for (std::size_t n : cut.counts) total += n;
  EXPECT_EQ(total, 3u);
  for (const auto& c : cut.chunks) EXPECT_LE(c.size(), NetSyncWire::MAX_CHUNK);
}

// ---- host and client

class NetSyncPair : public CoopPair {};

TEST_F(NetSyncPair, WithNoActorsEverySnapshotIsOneHeadWithPilotsAndStatus) {
  // Clear the host's actor layer of everything but the pilots.
  for (const auto& c : host->world->actor_layer().children())
    if (!dynamic_cast<Pilot*>(c.get())) c->queue_free();
  steps(2);
  sent.clear();
  steps(12);  // 0.2 s: four snapshots
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& bytes : sent) {
    auto c = NetSync::unpack(bytes);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->has("s"));
    EXPECT_EQ(c->field("e").get_list(10)->size(), 0u);
    EXPECT_EQ(c->field("p").get_list(10)->size(), 2u);
  }
  EXPECT_TRUE(client->sync()->has_status());
}

TEST_F(NetSyncPair, HostActorsBecomePuppetsWithTheirFieldsAndNoFixedStep) {
  Enemy* e = host->world->spawn_enemy("brute", {900, 700}, true);
  ASSERT_NE(e, nullptr);
  e->set_physics_process(false);  // it stands where the test puts it
  e->hp = 37.0f;
  steps(4);
  const int id = host->sync()->id_of(e);
  ASSERT_GT(id, 0);
  auto* copy = dynamic_cast<Enemy*>(client->sync()->node(id));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, "brute");
  EXPECT_EQ(copy->armored, e->armored);
  EXPECT_FLOAT_EQ(copy->hp, 37.0f);
  EXPECT_TRUE(copy->alerted);
  EXPECT_FALSE(copy->is_physics_processing());
  EXPECT_EQ(client->sync()->id_of(copy), id);
  EXPECT_EQ(copy->get_parent(), &client->world->actor_layer());
  // It glides to where the host has it.
  e->position = {960, 700};
  steps(6);
  EXPECT_NEAR(copy->position.x, 960.0f, 1.0f);
}

TEST_F(NetSyncPair, AFreedActorIsNamedInTheNextSixHeads) {
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  steps(4);
  const int id = host->sync()->id_of(e);
  e->queue_free();
  steps(1);
  int named = 0;
  for (int i = 0; i < 8; ++i) {
    NetValue snap = host->sync()->build_snapshot();
    for (const NetValue& g : *snap.field("g").get_list(100))
      if (g.get_int(0, 1 << 30) == id) ++named;
  }
  EXPECT_EQ(named, NetSync::GONE_HEADS);
}

TEST_F(NetSyncPair, APuppetWhoseGoneHeadsWereAllLostGoesOneSecondAfterItsLastEntry) {
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  steps(4);
  const int id = host->sync()->id_of(e);
  ASSERT_NE(client->sync()->node(id), nullptr);
  e->queue_free();
  // The six heads that name it are lost; later ones arrive.
  int heads_lost = 0;
  keep = [&](const std::vector<std::uint8_t>& bytes) {
    if (is_head(bytes) && heads_lost < NetSync::GONE_HEADS) {
      ++heads_lost;
      return false;
    }
    return true;
  };
  steps(24);  // 0.4 s
  EXPECT_NE(client->sync()->node(id), nullptr) << "still within its second";
  const double took = [&] {
    for (int i = 0; i < 120; ++i) {
      steps(1);
      if (!client->sync()->node(id)) return (i + 25) / 60.0;
    }
    return 99.0;
  }();
  EXPECT_GT(took, 0.95);
  EXPECT_LT(took, 1.1);
}

TEST_F(NetSyncPair, TheLocalPilotKeepsItsPositionWhileHostFieldsFollow) {
  steps(2);
  Pilot* own = client->world->local_pilot();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->peer_id, 2);
  Pilot* copy = host->world->pilot_for(2);
  ASSERT_NE(copy, nullptr);
  own->position = {500, 400};
  copy->position = {300, 300};
  copy->net_pos = copy->position;
  copy->hp = 41.0f;
  copy->shield = 3.0f;
  copy->grenades = 0;
  copy->missile_cd = 2.5f;
  copy->add_chip("rapid");
  copy->add_chip("rapid");
  ASSERT_GE(copy->chip_level("rapid"), 1);
  // Host steps until a snapshot goes; the client's own mech does not move in between.
  const std::size_t before = sent.size();
  for (int i = 0; i < 6 && sent.size() == before; ++i) {
    client->tree.step_frame(SceneTree::FIXED_STEP);
    host->step();
  }
  ASSERT_GT(sent.size(), before);
  EXPECT_EQ(own->position, (Vec2{500, 400}));
  EXPECT_FLOAT_EQ(own->hp, copy->hp);
  EXPECT_NEAR(own->shield, copy->shield, 1.0 / 256) << "reals travel on a fine grid";
  EXPECT_EQ(own->grenades, copy->grenades);
  EXPECT_NEAR(own->missile_cd, copy->missile_cd, 1.0 / 256);
  EXPECT_EQ(own->chip_level("rapid"), copy->chip_level("rapid")) << "levels travel with the upgrades";
  EXPECT_EQ(own->chips, copy->chips);
  // And the other pilot, the host's own mech, glides to the host's position.
  Pilot* lead = client->world->pilot_for(1);
  host->world->pilot_for(1)->position = {700, 200};
  steps(8);
  EXPECT_NEAR(lead->position.x, 700.0f, 1.0f);
  EXPECT_EQ(lead->net_role, Pilot::ROLE_PUPPET);
  EXPECT_FALSE(lead->is_physics_processing());
}

TEST_F(NetSyncPair, AnAlarmChangeRaisesAlarmChangedOnceOnTheClient) {
  std::vector<int> heard;
  client->game->alarm_changed.connect([&](int level) { heard.push_back(level); });
  steps(4);
  host->world->get_director()->alarm = 2;
  steps(20);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  EXPECT_EQ(client->world->get_director()->alarm, 2);
}

TEST_F(NetSyncPair, TheClientShowsTheHostObjectiveAndWaitsBeforeTheFirstHead) {
  EXPECT_EQ(json::get_text(client->world->objective_status(), "line", ""), "WAITING FOR THE HOST");
  steps(4);
  EXPECT_EQ(client->world->objective_status(), host->world->objective_status());
  EXPECT_EQ(client->world->objective_point(), host->world->objective_point());
}

TEST_F(NetSyncPair, TheClientSendsItsOwnMechThirtyTimesASecondAndTheHostCopyFollows) {
  steps(2);
  inputs.clear();
  client->world->local_pilot()->position = {420, 330};
  steps(60);
  EXPECT_NEAR(static_cast<double>(inputs.size()), 30.0, 1.0);
  EXPECT_EQ(host->world->pilot_for(2)->net_pos, (Vec2{420, 330}));
}

TEST_F(NetSyncPair, AClientInputThatDoesNotFitIsIgnoredWhole) {
  steps(2);
  Pilot* copy = host->world->pilot_for(2);
  ASSERT_NE(copy, nullptr);
  const Vec2 kept = copy->net_pos;
  auto input = [](NetValue pos, NetValue vel, NetValue aim, NetValue manual, NetValue automatic) {
    NetValue in = NetValue::record();
    in.set("pos", std::move(pos));
    in.set("vel", std::move(vel));
    in.set("aim", std::move(aim));
    in.set("manual", std::move(manual));
    in.set("auto", std::move(automatic));
    return in;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Vec2 p{640, 480};
  struct Case {
    const char* what;
    NetValue in;
  };
  const std::vector<Case> cases = {
      {"not a record", NetValue(NetList{NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true)})},
      {"position a number", input(NetValue(3), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"position not finite", input(NetValue(Vec2{inf, 0}), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"speed past any dash", input(NetValue(p), NetValue(Vec2{1e7f, 0}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"aim far from a unit", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{50, 0}), NetValue(true), NetValue(true))},
      {"fire flag a text", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue("yes"), NetValue(true))},
      {"auto-aim missing", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue())},
  };
  for (const Case& c : cases) {
    host->world->net_remote_input(2, c.in);
    EXPECT_EQ(copy->net_pos, kept) << c.what;
  }
  const NetValue good = input(NetValue(p), NetValue(Vec2{10, 0}), NetValue(Vec2{0, 1}), NetValue(true), NetValue(false));
  host->world->net_remote_input(1, good);
  EXPECT_EQ(host->world->pilot_for(1)->net_pos, Vec2{}) << "the host's own mech takes no input";
  host->world->net_remote_input(2, good);
  EXPECT_EQ(copy->net_pos, p);
  EXPECT_TRUE(copy->net_manual);
  EXPECT_FALSE(copy->net_auto);
}

TEST_F(NetSyncPair, ATailWhoseHeadWasLostStartsItsOwnGlide) {
  for (int i = 0; i < 23; ++i) host->world->spawn_enemy("skitter", {400.0f + 20.0f * static_cast<float>(i), 900}, true);
  steps(4);
  // Only tails get through for a while.
  keep = [](const std::vector<std::uint8_t>& bytes) { return !is_head(bytes); };
  steps(9);
  NetSync* s = client->sync();
  EXPECT_LT(s->since_head(), 0.02) << "a tail of a newer tick restarts the glide clock";
  EXPECT_NEAR(s->gap(), 0.05, 0.02);
  EXPECT_EQ(s->tick(), host->sync()->tick());
}

// A chunk of our own, for the malformed-input table.
NetValue chunk_with(NetList entries, std::int64_t tick) {
  NetValue c = NetValue::record();
  c.set("t", NetValue(tick));
  c.set("e", NetValue(std::move(entries)));
  return c;
}

NetValue cache_entry(int id, NetValue opened, Vec2 at = {600, 600}) {
  return NetValue(NetList{NetValue(id), NetValue(6), NetValue(at), NetValue(NetList{std::move(opened)})});
}

TEST_F(NetSyncPair, EntriesThatDoNotFitTheirFieldsAreDroppedAloneAndNothingElse) {
  const float inf = std::numeric_limits<float>::infinity();
  // An enemy's values as a host would send them, with its kind replaced.
  auto enemy_values = [](const char* kind) {
    Enemy model;
    model.kind = kind;
    const auto& row = NetSync::REG()[0];
    NetList v;
    for (const auto& f : row.ctor) v.push_back(f.get(model));
    for (const auto& f : row.state) v.push_back(f.get(model));
    return v;
  };
  struct Case {
    const char* what;
    NetValue entry;
  };
  const std::vector<Case> cases = {
      {"type id past the table", NetValue(NetList{NetValue(50), NetValue(99), NetValue(Vec2{}), NetValue(NetList{})})},
      {"negative type id", NetValue(NetList{NetValue(51), NetValue(-1), NetValue(Vec2{}), NetValue(NetList{NetValue(true)})})},
      {"one value too many", NetValue(NetList{NetValue(52), NetValue(6), NetValue(Vec2{}),
                                              NetValue(NetList{NetValue(true), NetValue(true)})})},
      {"no values", NetValue(NetList{NetValue(53), NetValue(6), NetValue(Vec2{}), NetValue(NetList{})})},
      {"a text for a flag", cache_entry(54, NetValue("yes"))},
      {"position not a vector", NetValue(NetList{NetValue(55), NetValue(6), NetValue(3), NetValue(NetList{NetValue(true)})})},
      {"position far off any map", cache_entry(56, NetValue(true), Vec2{inf, 0})},
      {"id zero", cache_entry(0, NetValue(true))},
      {"id in the pilots' range", cache_entry(NetSync::PILOT_ID_BASE + 1, NetValue(true))},
      {"an enemy kind no table knows", NetValue(NetList{NetValue(57), NetValue(0), NetValue(Vec2{}),
                                                        NetValue(enemy_values("dragon"))})},
      {"a short entry", NetValue(NetList{NetValue(58), NetValue(6)})},
      {"an entry that is a record", NetValue::record()},
  };
  steps(4);
  const std::size_t before = client->sync()->puppet_count();
  NetList entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  entries.push_back(cache_entry(60, NetValue(true)));
  entries.push_back(NetValue(NetList{NetValue(61), NetValue(0), NetValue(Vec2{700, 700}),
                                     NetValue(enemy_values("skitter"))}));
  client->sync()->apply(chunk_with(entries, client->sync()->tick() + 1));
  EXPECT_EQ(client->sync()->puppet_count(), before + 2) << "only the two good entries made puppets";
  auto* cache = dynamic_cast<Cache*>(client->sync()->node(60));
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(cache->opened);
  EXPECT_NE(dynamic_cast<Enemy*>(client->sync()->node(61)), nullptr);
  for (int id = 50; id <= 58; ++id) EXPECT_EQ(client->sync()->node(id), nullptr) << id;
  // A bad value for a puppet that exists leaves it as it was.
  client->sync()->apply(chunk_with({cache_entry(60, NetValue(3.5))}, client->sync()->tick() + 1));
  EXPECT_TRUE(cache->opened);
}

TEST_F(NetSyncPair, AMalformedHeadKeepsThePilotsAndStatusItCannotRead) {
  steps(4);
  Pilot* lead = client->world->pilot_for(1);
  const float hp = lead->hp;
  NetValue c = chunk_with({}, client->sync()->tick() + 1);
  NetList view(NetSync::PILOT_VIEW().size(), NetValue(0.0));
  NetList auth(NetSync::PILOT_AUTH().size(), NetValue(1.0));  // flags and lists given as numbers
  c.set("p", NetValue(NetList{NetValue(NetList{NetValue(1), NetValue(Vec2{}), NetValue(view), NetValue(auth)})}));
  NetValue s = NetValue::record();
  s.set("alarm", NetValue(9));
  s.set("obj", NetValue("not a record"));
  s.set("pt", NetValue(Vec2{1, 2}));
  c.set("s", s);
  c.set("g", NetValue("not a list"));
  const Json obj_before = client->world->objective_status();
  const int alarm_before = client->world->get_director()->alarm;
  client->sync()->apply(c);
  EXPECT_FLOAT_EQ(lead->hp, hp);
  EXPECT_EQ(client->world->get_director()->alarm, alarm_before);
  EXPECT_EQ(client->world->objective_status(), obj_before);
  EXPECT_EQ(client->world->objective_point(), (Vec2{1, 2})) << "what does fit is still taken";
}

TEST_F(NetSyncPair, ALandedShellOnTheClientWaitsForTheHostsRemovalInsteadOfComingBack) {
  steps(2);
  Shell* shell = host->world->lob_shell({600, 600}, {900, 600});
  steps(3);
  const int id = host->sync()->id_of(shell);
  Node* copy = client->sync()->node(id);
  ASSERT_NE(copy, nullptr);
  // The client's copy flies ahead on its own frames and lands before the host's does.
  static_cast<Shell*>(copy)->_t = static_cast<Shell*>(copy)->_dur;
  client->tree.step_frame(SceneTree::FIXED_STEP);
  steps(2);
  EXPECT_EQ(client->sync()->node(id), copy) << "the same puppet, not a fresh one";
  EXPECT_FALSE(static_cast<CanvasItem*>(copy)->visible);
  for (int i = 0; i < 120 && client->sync()->node(id); ++i) steps(1);
  EXPECT_EQ(client->sync()->node(id), nullptr) << "gone with the host's";
}

TEST_F(NetSyncPair, AfterTheMissionIsFinishedSnapshotsAreIgnored) {
  steps(4);
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  client->world->finished = true;
  steps(4);
  EXPECT_EQ(client->sync()->node(host->sync()->id_of(e)), nullptr);
}

// A mission that leaves the tree after the next one registered must not unhook the next one.
TEST(NetSyncWorld, AMissionRegistersWithNetAndALeavingOneUnhooksOnlyItself) {
  SceneTree tree;
  Game* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
  Net* net = tree.root()->add_child(std::make_unique<Net>());
  auto mission = [&] {
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = World::NET_HOST;
    w->net_players = {1, 2};
    w->setup("earth_01", 1, Json::object());
    return tree.root()->add_child(std::move(w));
  };
  World* first = mission();
  EXPECT_EQ(net->world_node(), first);
  ASSERT_NE(first->sync.get(), nullptr);
  EXPECT_EQ(first->sync->get_name(), "NetSync");
  first->queue_free();  // as the router swaps screens: the old one goes at the end of the frame
  World* second = mission();
  EXPECT_EQ(net->world_node(), second);
  tree.step_frame(SceneTree::FIXED_STEP);
  EXPECT_EQ(net->world_node(), second) << "the first one's leaving kept the second";
  EXPECT_TRUE(net->has_world());
  tree.root()->remove_child(second);
  EXPECT_FALSE(net->has_world());
}

}  // namespace
}  // namespace zorvat::test
