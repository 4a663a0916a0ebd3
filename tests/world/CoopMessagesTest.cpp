// A co-op pair's messages beside the snapshots: a client's acts on the host's copy of its mech,
// the host's events and effects on the client, and a player who leaves.
#include <cmath>
#include <limits>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/ordnance/Grenade.hpp"
#include "core/net/NetJson.hpp"
#include "data/gear/Kit.hpp"
#include "tests/world/CoopPairFixture.hpp"
#include "world/fx/Swing.hpp"

namespace zorvat::test {
namespace {

// Turns callback arguments into what the receiving World takes. Each element is converted on its
// own, so a nested array such as a point stays one argument.
NetList to_list(const Json& args) {
  NetList out;
  for (const Json& a : args) out.push_back(NetJson::to_net(a));
  return out;
}

// A point travels as one argument, a list of two numbers: v2(0, 1) is the list 0, 1.
NetValue v2(float x, float y) { return NetValue(NetList{NetValue(x), NetValue(y)}); }
NetValue v2(Vec2 p) { return v2(p.x, p.y); }
// Packs the names into a single argument that is itself a list, so act("chips", {ids({"legs"})})
// sends one argument, not one for each name.
NetValue ids(std::initializer_list<const char*> list) {
  NetList l;
  for (const char* s : list) l.emplace_back(s);
  return NetValue(std::move(l));
}

// Counts direct children only, including types derived from T. A node queued for deletion can
// still sit among the children, so it is left out.
template <class T>
int count_of(const Node& parent) {
  int n = 0;
  for (const auto& c : parent.children())
    if (dynamic_cast<const T*>(c.get()) && !c->is_queued_for_deletion()) ++n;
  return n;
}

// The pair wired both ways: the host's effects go to the client unless it is the one skipped,
// its events to the client when meant for it, and the client's acts to the host as peer 2.
class CoopMessages : public CoopPair {
 protected:
  // One effect as the host sent it, with the peer that was to be passed over.
  struct SentFx {
    std::string name;
    int except;
  };
  // The base SetUp must run first, since it creates the two devices whose callbacks are set here.
  // Every callback delivers inside the call that sends, so a test can check the other side without
  // stepping.
  void SetUp() override {
    CoopPair::SetUp();
    host->world->fx_out = [this](const std::string& name, const Json& args, int except) {
      // Recorded ahead of the filter, so a test also sees the effects the client was not given.
      fx.push_back({name, except});
      if (except != 2) client->world->net_fx(name, to_list(args));
    };
    host->world->event_out = [this](const std::string& name, const Json& args, int peer) {
      events.push_back(name);
      // Peer 0 addresses everyone and 2 this client; an event for another peer is recorded but not
      // delivered.
      if (peer == 0 || peer == 2) client->world->net_event(name, to_list(args));
    };
    host->world->shout_out = [this](const std::string& text, Color c) {
      // A shout has no path of its own: it goes out as an event to everyone, with its colour as a
      // list of four numbers.
      host->world->event_out("shout", Json::array({text, Json::array({c.r, c.g, c.b, c.a})}), 0);
    };
    client->world->act_out = [this](const std::string& name, const Json& args) {
      host->world->net_remote_act(2, name, to_list(args));
    };
    // The mission is already running when a test body starts. Whatever was sent during these steps
    // stays in fx and events, so tests pick entries by name.
    steps(30);
  }
  Pilot* remote() const { return host->world->pilot_for(2); }
  Pilot* own() const { return client->world->local_pilot(); }
  // Goes straight to the host without the client's own checks, so a test can send arguments or a
  // sender the client would not produce.
  void act(const std::string& name, NetList args, int peer = 2) { host->world->net_remote_act(peer, name, args); }

  std::vector<SentFx> fx;
  std::vector<std::string> events;
};

// What a refused act must leave as it was.
struct Print {
  // Equality is exact for every field, floats included, so no step may run between two prints that
  // are compared. The actor count shows a grenade or other actor that should not have appeared.
  // The upgrade offer is not part of it.
  int grenades, missiles;
  float dash_t, strike_cd, punch_t, charge_left;
  std::vector<float> call_cd;
  std::vector<std::string> chips;
  bool immune;
  Vec2 at;
  int actors;
  bool operator==(const Print&) const = default;
};

// The values fill Print by position, so a field added or moved there must be added or moved here
// too.
Print print_of(const Pilot& p, World& w) {
  return {p.grenades, p.missiles,         p._dash_t, p.strike_cd, p._punch_t, p.zorvation_left,
          p.call_cd,  p.chips,            p.immune,  p.position,
          static_cast<int>(w.actor_layer().children().size())};
}

// Each row spoils one thing about an act, sends it as a peer and expects the host's copy to be
// exactly as before.
TEST_F(CoopMessages, ForgedActsAreRefusedWithNothingChanged) {
  Pilot* p = remote();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->net_role, Pilot::ROLE_REMOTE);
  // The recharging row relies on slot 0 holding a call-in; with an empty list it would say nothing
  // about the cooldown.
  ASSERT_FALSE(p->call_ids.empty());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // At 700 px this enemy is beyond a strike, while the strikes that are meant to land use enemies
  // 90 and 110 px away.
  Enemy* far = host->world->spawn_enemy("skitter", p->position + Vec2{700.0f, 0.0f});
  ASSERT_NE(far, nullptr);
  steps(2);
  const int far_id = host->sync()->id_of(far);
  // An id of 0 would make the out-of-reach rows send the same value as the rows that name no
  // target.
  ASSERT_GT(far_id, 0);
  // Arguments and preparation are functions because they depend on the mech when the row runs,
  // such as its position. The sender comes last with a default, so only a row about another sender
  // has to give one.
  struct Case {
    const char* why;
    std::string name;
    std::function<NetList(Pilot&)> args;
    std::function<void(Pilot&)> before;
    int peer = 2;
  };
  auto none = [](Pilot&) {};
  const std::vector<Case> cases = {
      {"dash without a direction", "dash", [](Pilot&) { return NetList{v2(0, 0)}; }, none},
      {"dash not a number", "dash", [&](Pilot&) { return NetList{v2(nan, 1)}; }, none},
      {"dash during its cooldown", "dash", [](Pilot&) { return NetList{v2(1, 0)}; },
       [](Pilot& q) { q._dash_cd = 1.0f; }},
      {"dash as text", "dash", [](Pilot&) { return NetList{NetValue("east")}; }, none},
      {"strike landing across the map", "land",
       [](Pilot& q) { return NetList{v2(1, 0), NetValue(0), NetValue(false), v2(q.position + Vec2{900, 0})}; }, none},
      {"strike during its cooldown", "land",
       [](Pilot& q) { return NetList{v2(1, 0), NetValue(0), NetValue(false), v2(q.position)}; },
       [](Pilot& q) { q.strike_cd = 0.5f; }},
      {"strike on an unknown actor", "land",
       [](Pilot& q) { return NetList{v2(1, 0), NetValue(9999), NetValue(false), v2(q.position)}; }, none},
      {"strike on an enemy out of reach", "land",
       [&](Pilot& q) { return NetList{v2(1, 0), NetValue(far_id), NetValue(false), v2(q.position)}; }, none},
      {"strike a step off on an enemy out of reach", "land",
       [&](Pilot& q) { return NetList{v2(1, 0), NetValue(far_id), NetValue(false), v2(q.position + Vec2{60, 0})}; },
       none},
      {"strike boost as a number", "land",
       [](Pilot& q) { return NetList{v2(1, 0), NetValue(0), NetValue(1), v2(q.position)}; }, none},
      {"strike short of fields", "land", [](Pilot&) { return NetList{v2(1, 0)}; }, none},
      {"grenade with none left", "nade", [](Pilot& q) { return NetList{v2(q.position + Vec2{100, 0})}; },
       [](Pilot& q) { q.grenades = 0; }},
      {"grenade off the map", "nade", [](Pilot&) { return NetList{v2(-50, -50)}; }, none},
      {"call-in slot past the list", "call", [](Pilot& q) { return NetList{NetValue(5), v2(q.position)}; }, none},
      {"call-in slot below 0", "call", [](Pilot& q) { return NetList{NetValue(-1), v2(q.position)}; }, none},
      {"call-in slot as text", "call", [](Pilot& q) { return NetList{NetValue("0"), v2(q.position)}; }, none},
      {"call-in still recharging", "call", [](Pilot& q) { return NetList{NetValue(0), v2(q.position)}; },
       [](Pilot& q) { q.call_cd[0] = 5.0f; }},
      {"upgrade never offered", "chip", [](Pilot&) { return NetList{NetValue("legs")}; },
       [](Pilot& q) { q.offered.clear(); }},
      {"take-all beyond the offer", "chips", [](Pilot&) { return NetList{ids({"legs", "shield"})}; },
       [](Pilot& q) { q.offered = {"legs"}; }},
      {"take-all naming one twice", "chips", [](Pilot&) { return NetList{ids({"legs", "legs"})}; },
       [](Pilot& q) { q.offered = {"legs", "shield"}; }},
      {"special without its charge", "od", [](Pilot&) { return NetList{}; },
       [](Pilot& q) { q.zorvation_charge = 10.0f; }},
      {"salvo with no missile", "missile", [](Pilot&) { return NetList{}; }, [](Pilot& q) { q.missiles = 0; }},
      {"salvo with extra fields", "missile", [](Pilot&) { return NetList{NetValue(1)}; }, none},
      {"an act nobody knows", "teleport", [](Pilot& q) { return NetList{v2(q.position)}; }, none},
      {"a sender with no mech", "dash", [](Pilot&) { return NetList{v2(1, 0)}; }, none, 7},
      {"a downed mech's dash", "dash", [](Pilot&) { return NetList{v2(1, 0)}; },
       [](Pilot& q) { q.dead = true; }},
      {"a downed mech's grenade", "nade", [](Pilot& q) { return NetList{v2(q.position + Vec2{100, 0})}; },
       [](Pilot& q) { q.dead = true; }},
  };
  for (const Case& c : cases) {
    // All rows share one mech, so what an earlier row used up or blocked is restored here.
    // Otherwise a row could be refused for the previous row's reason. The offer and the charge are
    // not restored: a row that depends on them sets them itself.
    p->_dash_cd = 0.0f;
    p->strike_cd = 0.0f;
    p->grenades = 2;
    p->missiles = 1;
    p->dead = false;
    std::fill(p->call_cd.begin(), p->call_cd.end(), 0.0f);
    // Runs before the print is taken, so the row's own preparation does not count as a change.
    c.before(*p);
    const std::vector<std::string> offer = p->offered;
    const Print was = print_of(*p, *host->world);
    act(c.name, c.args(*p), c.peer);
    EXPECT_EQ(print_of(*p, *host->world), was) << c.why;
    // A refused take-all must leave the offer whole. With only legs on offer, a request for legs
    // and shield may neither add legs nor spend the offer.
    if (c.name == "chips") {
      EXPECT_EQ(p->offered, offer) << c.why;
    }
  }
}

// The acts run one after another on the same mech with no steps between, so the timers still hold
// their starting values when checked.
TEST_F(CoopMessages, FairActsRunOnTheHostsCopy) {
  Pilot* p = remote();
  ASSERT_NE(p, nullptr);
  act("dash", {v2(0, 1)});
  EXPECT_FLOAT_EQ(p->_dash_t, Pilot::DASH_TIME);
  EXPECT_FLOAT_EQ(p->_dash_dir.y, 1.0f);

  // A throw into the wall comes down short of it, as the host's own would.
  const Vec2 into_wall{p->position.x, MapGrid::CELL * 0.5f};
  const int before = count_of<Grenade>(host->world->actor_layer());
  act("nade", {v2(into_wall)});
  ASSERT_EQ(count_of<Grenade>(host->world->actor_layer()), before + 1);
  for (const auto& c : host->world->actor_layer().children())
    if (auto* g = dynamic_cast<Grenade*>(c.get())) {
      // The wall row ends one cell down, so the landing point must be at least NADE_WALL_BACK
      // below that, with 1 px allowed for rounding.
      EXPECT_GE(g->_to.y, MapGrid::CELL + Pilot::NADE_WALL_BACK - 1.0f);
    }

  p->offered = {"legs", "shield"};
  // Sent in the opposite order to the offer, which shows that upgrades are added in the order the
  // client names them.
  act("chips", {ids({"shield", "legs"})});
  EXPECT_EQ(p->chips, (std::vector<std::string>{"shield", "legs"}));
  EXPECT_TRUE(p->offered.empty());
  act("chips", {ids({"shield"})});  // the offer is spent
  EXPECT_EQ(p->chip_level("shield"), 1);

  p->zorvation_charge = Pilot::MAX_CHARGE;
  act("od", {});
  EXPECT_GT(p->zorvation_left, 0.0f);
}

TEST_F(CoopMessages, AStrikeOnANamedEnemyInReachLandsOnIt) {
  Pilot* p = remote();
  Enemy* e = host->world->spawn_enemy("brute", p->position + Vec2{90.0f, 0.0f}, true);
  ASSERT_NE(e, nullptr);
  steps(2);
  ASSERT_GT(host->sync()->id_of(e), 0);
  // Read after the steps that give the enemy its id, so only the strike can account for the loss.
  const float hp = e->hp;
  act("land", {v2(1, 0), NetValue(host->sync()->id_of(e)), NetValue(false), v2(p->position)});
  EXPECT_LT(e->hp, hp);
  EXPECT_EQ(p->_lunge_target.get(), e);
}

TEST_F(CoopMessages, AnActAfterTheEndDoesNothing) {
  Pilot* p = remote();
  host->world->end_mission(true);
  // Taken after the mission ends, so anything the ending itself changes is not blamed on the acts.
  const Print was = print_of(*p, *host->world);
  act("nade", {v2(p->position + Vec2{100, 0})});
  act("dash", {v2(1, 0)});
  // With a valid offer in place, the ended mission is what stands in the way of this pick.
  p->offered = {"legs"};
  act("chip", {NetValue("legs")});
  EXPECT_EQ(print_of(*p, *host->world), was);
}

// Being down blocks a dash or a grenade but not the upgrade pick. The shield goes up and down with
// the picking flag, and a number in place of the flag is ignored, not read as true.
TEST_F(CoopMessages, ADownedClientStillPicksAndItsShieldFollowsThePick) {
  Pilot* p = remote();
  p->dead = true;
  act("picking", {NetValue(true)});
  EXPECT_TRUE(p->immune);
  p->offered = {"legs", "shield"};
  act("chip", {NetValue("legs")});
  EXPECT_TRUE(p->has_chip("legs"));
  act("picking", {NetValue(false)});
  EXPECT_FALSE(p->immune);
  act("picking", {NetValue(1)});  // not a flag
  EXPECT_FALSE(p->immune);
}

TEST_F(CoopMessages, AClientsStrikeIsDrawnOnceOnEveryScreen) {
  Pilot* me = own();
  ASSERT_NE(me, nullptr);
  CanvasItem& client_fx = *client->world->fx_layer.get();
  me->start_strike();
  // The punch comes some steps after the strike starts, so this waits for it, for at most 20
  // steps.
  for (int i = 0; i < 20 && me->_punch_t <= 0.0f; ++i) steps(1);
  ASSERT_GT(me->_punch_t, 0.0f);
  steps(1);
  // The striker's own swing, and none of the host's copies of it.
  EXPECT_EQ(count_of<Swing>(client_fx), 1);
  // The host's copy of the swing must go out once and skip peer 2, who has already drawn its own.
  int swings_for_others = 0;
  for (const SentFx& f : fx) {
    if (f.name == "punch_fx") {
      EXPECT_EQ(f.except, 2);
      ++swings_for_others;
    }
  }
  // Every other peer draws the host's one copy.
  EXPECT_EQ(swings_for_others, 1);
  // The skip has to end with the act, or it would still be set for later effects.
  EXPECT_EQ(host->world->_fx_skip, 0);
}

TEST_F(CoopMessages, HostEventsReachTheClient) {
  std::vector<std::string> shouted;
  client->world->shouted.connect([&](const std::string& t, Color) { shouted.push_back(t); });
  host->world->shout("MEGA KILL!", Palette::AMBER);
  EXPECT_EQ(shouted, std::vector<std::string>{"MEGA KILL!"});

  std::vector<std::vector<std::string>> offers;
  client->game->chip_offer.connect([&](const std::vector<std::string>& o) { offers.push_back(o); });
  client->world->net_event("chips", {ids({"legs", "shield"})});
  // One unknown name rejects the whole list, and the bare text below is rejected too, so only the
  // first of the three messages makes an offer.
  client->world->net_event("chips", {ids({"legs", "no_such_upgrade"})});
  client->world->net_event("chips", {NetValue("legs")});
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0], (std::vector<std::string>{"legs", "shield"}));

  client->world->net_event("dropship", {});
  // The client's dropship belongs to the effects layer and is for show only.
  int ships = 0;
  for (const auto& c : client->world->fx_layer->children())
    if (auto* d = dynamic_cast<Dropship*>(c.get())) {
      ++ships;
      EXPECT_TRUE(d->visual_only);
    }
  EXPECT_EQ(ships, 1);
}

TEST_F(CoopMessages, TheHostsEndBooksTheClientsMissionWithTheHostsTallies) {
  // Added on the host alone, so the 7 found on the client must have come with the end of the
  // mission.
  host->world->stats.add("kills", 7);
  host->world->end_mission(true);
  EXPECT_TRUE(client->world->finished);
  EXPECT_EQ(client->world->stats.get_int("kills"), 7);
  const Json* life = client->game->data.find("lifetime");
  ASSERT_NE(life, nullptr);
  EXPECT_EQ(json::get_int(*life, "missions", 0), 1);
  EXPECT_EQ(json::get_int(*life, "wins", 0), 1);
}

TEST_F(CoopMessages, UnknownEffectsAndSoundsFromTheHostDrawAndPlayNothing) {
  CanvasItem& layer = *client->world->fx_layer.get();
  const std::size_t was = layer.children().size();
  client->world->net_fx("explode", {v2(100, 100)});
  client->world->net_fx("burst", {v2(100, 100)});  // short of fields
  client->world->net_fx("snd", {NetValue("../../boom")});
  client->world->net_fx("snd", {NetValue(3)});
  EXPECT_EQ(layer.children().size(), was);
  // The same effect with all its fields does draw, which shows that the earlier one was refused
  // for its arguments and not for its name.
  client->world->net_fx("burst", to_list(Json::array({Json::array({100, 100}), Json::array({1, 0, 0, 1}), 4, 100, 3})));
  EXPECT_EQ(layer.children().size(), was + 1);
}

TEST_F(CoopMessages, APlayerWhoLeavesStandingBecomesABotAndADownedOneStaysDown) {
  std::vector<std::string> radio;
  host->game->say.connect([&](const std::string& t) { radio.push_back(t); });
  Pilot* p = remote();
  p->dead = true;
  // A downed mech keeps its remote role here, so the same peer can leave again below once the mech
  // is standing.
  host->world->on_peer_left(2);
  EXPECT_TRUE(p->dead);
  EXPECT_FALSE(p->bot);
  EXPECT_EQ(p->net_role, Pilot::ROLE_REMOTE);
  EXPECT_TRUE(radio.empty());

  p->dead = false;
  p->immune = true;  // its player left with the upgrade pick open
  host->world->on_peer_left(2);
  EXPECT_TRUE(p->bot);
  EXPECT_EQ(p->net_role, Pilot::ROLE_LOCAL);
  EXPECT_FALSE(p->immune);
  EXPECT_EQ(radio, std::vector<std::string>{"Our friend dropped out. I'll keep their mech firing."});
}

}  // namespace
}  // namespace zorvat::test

namespace zorvat::test {
namespace {

TEST_F(CoopMessages, AClientsStrikeNamesItsTargetAndTheHostsEnemyTakesIt) {
  Pilot* me = own();
  Pilot* copy = remote();
  Enemy* e = host->world->spawn_enemy("brute", copy->position + Vec2{110.0f, 0.0f}, true);
  ASSERT_NE(e, nullptr);
  // Without this the enemy could walk out of reach before the punch.
  e->set_physics_process(false);  // it holds still for the strike
  steps(10);
  // The client can only aim at its own copy of the enemy, so that copy must have arrived by
  // snapshot first.
  ASSERT_NE(client->sync()->node(host->sync()->id_of(e)), nullptr);
  const float hp = e->hp;
  me->aim_dir = {1.0f, 0.0f};
  me->start_strike();
  ASSERT_NE(me->_lunge_target.get(), nullptr);
  for (int i = 0; i < 30 && me->_punch_t <= 0.0f; ++i) steps(1);
  // The client locked on to its own copy; the id it sent has to lead the host back to the original
  // enemy.
  EXPECT_EQ(copy->_lunge_target.get(), e);
  EXPECT_LT(e->hp, hp);
}

}  // namespace
}  // namespace zorvat::test
