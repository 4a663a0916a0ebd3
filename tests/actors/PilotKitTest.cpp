/*
 * Exercises grenades, missile salvos and call-ins, from the button press to the landing point, and
 * the messages that carry these acts from a client to its host. The first group uses the walled
 * room with real input: a live pilot reads presses during fixed steps, while other tests call its
 * aiming and throwing methods directly. The second builds a long street, because a call-in reaches
 * farther than that room allows. The last feeds JSON acts to a remote pilot, which must check them
 * against its own cooldowns, stocks and offers, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "actors/EnemyFixture.hpp"
#include "actors/PilotGunFixture.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/ordnance/Grenade.hpp"
#include "actors/ordnance/Missile.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat::test {
namespace {

// The ShotWorld room: 14 x 8 cells of 80 px, walled round, one wall block at x 800-880, y 240-320.
class KitTest : public PilotGunFixture {
 protected:
  // Collects the world's live children of one type. Nodes queued for deletion are skipped, so a
  // test can free one and look again at once. The world keeps ownership, and the pointers last
  // only until the node is freed.
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (const auto& n : world->children())
      if (auto* x = dynamic_cast<T*>(n.get()); x && !x->is_queued_for_deletion()) out.push_back(x);
    return out;
  }
  // Holds the gadget button for the given number of steps and lets go. The extra step after the
  // release gives the pilot a chance to see it and throw. Returns the last grenade in child order,
  // or null if there is none.
  Grenade* tap_or_hold(Pilot* p, int held_steps) {
    input.action_press("gadget");
    steps(held_steps);
    input.action_release("gadget");
    steps(1);
    (void)p;
    auto list = all<Grenade>();
    return list.empty() ? nullptr : list.back();
  }
};

TEST_F(KitTest, QuickTapThrowsAtTheClusterHoldingAimsAtThePointer) {
  // The pointer sits on the lone enemy, away from the cluster, so the landing point shows which of
  // the two rules chose it.
  world->mouse = Vec2{300, 150};
  // Three alerted enemies bunched to the lower right, one alone up left by the pointer.
  for (Vec2 at : {Vec2{520, 450}, Vec2{560, 470}, Vec2{540, 420}}) alerted(at);
  alerted({300, 150});
  {
    Pilot* p = live_pilot({250, 400});
    Grenade* g = tap_or_hold(p, 1);
    ASSERT_TRUE(g);
    // The three bunched enemies average about (540, 447), and the allowance of 40 px accepts a
    // spot on or near one of them.
    EXPECT_LT(g->_to.distance_to({540, 447}), 40.0f) << "tap: the densest cluster";
    // The first grenade must be gone before the second throw, or the helper could hand back the
    // old one.
    g->queue_free();
    steps(1);
    // Clears what the first throw cost, so that the second is not refused for want of stock or by
    // the cooldown.
    p->gadget_cd = 0.0f;
    p->grenades = 2;
    // Wait for the tap time to pass while the button is held: the pointer decides.
    g = tap_or_hold(p, 20);
    ASSERT_TRUE(g);
    EXPECT_LT(g->_to.distance_to({300, 150}), 2.0f) << "hold: the pointer";
  }
}

// The rings a held grenade or call-in draws, as (centre, radius) in the pilot's own space.
std::vector<std::pair<Vec2, float>> aim_rings(Pilot& p) {
  // The canvas holds the commands of its last drawing, so a fresh one is forced before they are
  // read.
  p.queue_redraw();
  p.update_canvas();
  const Canvas& c = p.canvas();
  std::vector<std::pair<Vec2, float>> out;
  for (const Canvas::Command& cmd : c.commands()) {
    // Arcs of fewer than eight vertices are too coarse to be taken for a ring.
    if (cmd.kind != Canvas::Kind::ARC || cmd.vertex_count < 8) continue;
    Vec2 sum;
    for (int i = 0; i < cmd.vertex_count; ++i) {
      const SDL_FPoint v = c.vertices()[static_cast<std::size_t>(cmd.first_vertex + i)].position;
      sum += Vec2{v.x, v.y};
    }
    // The mean of the vertices is the centre only for a full, evenly divided circle. A partial arc
    // would give a point off to one side.
    const Vec2 centre = sum / static_cast<float>(cmd.vertex_count);
    const SDL_FPoint v0 = c.vertices()[static_cast<std::size_t>(cmd.first_vertex)].position;
    out.push_back({centre, Vec2{v0.x, v0.y}.distance_to(centre)});
  }
  return out;
}

// The few pixels of slack absorb what aim_rings loses by working from vertices, such as the width
// of the stroke.
bool has_ring(const std::vector<std::pair<Vec2, float>>& rings, Vec2 at, float radius) {
  for (const auto& [c, r] : rings)
    if (c.distance_to(at) < 3.0f && std::abs(r - radius) < 4.0f) return true;
  return false;
}

TEST_F(KitTest, AHeldGrenadeOrCallInShowsWhereItWillLandUntilLetGo) {
  world->mouse = Vec2{600, 450};
  Pilot* p = live_pilot({250, 400});
  p->call_ids = {"orbital"};
  // One cooldown for each entry in call_ids, in the same order; zero means ready.
  p->call_cd = {0.0f};
  struct Case {
    const char* action;
    float radius;
  };
  const Case cases[] = {
      {"gadget", static_cast<float>(Kit::get_gadget(p->gadget_id).radius)},
      {"call1", static_cast<float>(CallIns::get_call("orbital").radius)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    input.action_press(c.action);
    // A third of a second, long enough to count as a hold, so the pointer sets the target.
    steps(20);
    const Vec2 target = std::string(c.action) == "gadget" ? p->nade_target : p->call_target;
    EXPECT_LT(target.distance_to(*world->mouse), 2.0f);
    // The pilot draws in its own space, so the world target is made relative: (600, 450) seen from
    // (250, 400) is (350, 50).
    EXPECT_TRUE(has_ring(aim_rings(*p), target - p->position, c.radius)) << "a ring at the aimed point";
    input.action_release(c.action);
    steps(1);
    EXPECT_FALSE(has_ring(aim_rings(*p), target - p->position, c.radius)) << "gone once let go";
  }
}

TEST_F(KitTest, GrenadeLandingStopsShortOfWallsAndAtItsRange) {
  struct Case {
    const char* what;
    Vec2 from;
    Vec2 at;
    Vec2 want;
  };
  // The block's face is at x 800 and a grenade stops 20 px before it, at 780. Open ground is cut
  // at 560 px, so 100 becomes 660. From 790 the wall is only 10 px off, and stepping back 20 would
  // land behind the pilot, so it drops at the feet.
  const Case cases[] = {
      {"through the wall block", {600, 280}, {1000, 280}, {780, 280}},
      {"past 560 px", {100, 450}, {1000, 450}, {660, 450}},
      {"open and near", {100, 450}, {300, 450}, {300, 450}},
      {"wall within 20 px", {790, 280}, {1000, 280}, {790, 280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pilot& p = pilot(c.from);
    const Vec2 got = p.nade_landing(c.at);
    EXPECT_NEAR(got.x, c.want.x, 0.5f);
    EXPECT_NEAR(got.y, c.want.y, 0.5f);
  }
}

TEST_F(KitTest, ThrowsSpendTheStockOrAFreeGrenade) {
  Pilot* p = live_pilot({200, 450});
  steps(1);
  // A free grenade goes before the stock: the first throw below leaves both the stock and the
  // cooldown untouched, and only the second one pays.
  p->free_nades = 1;
  ASSERT_TRUE(p->throw_grenade({400, 450}));
  EXPECT_EQ(p->grenades, p->max_grenades());
  EXPECT_FLOAT_EQ(p->gadget_cd, 0.0f);
  EXPECT_EQ(std::count(world->texts.begin(), world->texts.end(), "FREE GRENADE"), 1);
  ASSERT_TRUE(p->throw_grenade({400, 450}));
  EXPECT_EQ(p->grenades, p->max_grenades() - 1);
  EXPECT_FLOAT_EQ(p->gadget_cd, p->gadget_cooldown()) << "from a full stock the refill starts";
  p->grenades = 0;
  // The free grenade is spent by now as well, so there is nothing left to throw.
  EXPECT_EQ(p->throw_grenade({400, 450}), nullptr);
}

TEST_F(KitTest, SalvoWithNoTargetFliesAheadOrToTheWall) {
  struct Case {
    Vec2 from;
    Vec2 want;
  };
  // With no target the salvo aims 420 px ahead: 200 becomes 620. From 600 that would be 1020, but
  // the block cuts it at its face, 800, without the gap a grenade leaves.
  for (const Case& c : {Case{{200, 450}, {620, 450}}, Case{{600, 280}, {800, 280}}}) {
    Pilot* p = live_pilot(c.from);
    steps(1);
    p->aim_dir = {1, 0};
    p->missiles = 1;
    ASSERT_TRUE(p->fire_missiles());
    auto ms = all<Missile>();
    // Both cases share one world, so only the missiles of this case's pilot are kept.
    std::erase_if(ms, [p](Missile* m) { return m->shooter.get() != p; });
    ASSERT_EQ(static_cast<int>(ms.size()), Kit::get_missile("hunter").salvo);
    for (Missile* m : ms) {
      EXPECT_FALSE(m->target);
      EXPECT_NEAR(m->_to.x, c.want.x, 0.5f);
      EXPECT_NEAR(m->_to.y, c.want.y, 0.5f);
      m->queue_free();
    }
    EXPECT_FALSE(p->fire_missiles()) << "one charge";
    steps(1);
  }
}

TEST_F(KitTest, MissileTargetsBySpread) {
  Pilot& p = pilot({200, 450});
  FakeEnemy* big = alerted({500, 450}, 16.0f, "jugg", 2000.0f);
  // Nearer than the jugg, yet the jugg is served first.
  FakeEnemy* small = alerted({400, 400}, 16.0f, "skitter", 60.0f);
  FakeEnemy* sleepy = enemy({300, 300}, 16.0f, "beacon", 100.0f);
  (void)sleepy;
  p.missile_id = "hunter";
  auto t = p.missile_targets();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(std::count(t.begin(), t.end(), big), 4) << "four hunters do not cover the jugg's health";
  // At 70 health two hunters are enough and one is not, so the other two pass on to the skitter.
  big->hp = 70.0f;
  t = p.missile_targets();
  EXPECT_EQ(t[0], big);
  EXPECT_EQ(t[1], big);
  EXPECT_EQ(t[2], small);
  EXPECT_EQ(t[3], small);
  p.missile_id = "swarm";
  t = p.missile_targets();
  ASSERT_EQ(t.size(), 8u);
  // Swarm missiles take turns between the two alerted enemies, without regard to health.
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], i % 2 == 0 ? t[0] : t[1]);
  EXPECT_TRUE(std::find(t.begin(), t.end(), sleepy) == t.end()) << "an unaware tower is never a target";
  p.missile_id = "buster";
  EXPECT_EQ(p.missile_targets().size(), 1u);
}

// A long open street, 30 x 12 cells of 80 px, with a building at cells 20-22, rows 2-9.
std::vector<std::string> street_rows() {
  std::vector<std::string> rows;
  for (int y = 0; y < 12; ++y) {
    std::string r(30, '.');
    r.front() = r.back() = '#';
    if (y == 0 || y == 11) r = std::string(30, '#');
    // The building covers x 1600 to 1840 and y 160 to 800. Rows 1 and 10 stay open, so the street
    // runs past it on both sides.
    if (y >= 2 && y <= 9) r[20] = r[21] = r[22] = '#';
    rows.push_back(r);
  }
  return rows;
}

class CallAimTest : public testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>(std::make_unique<NullWebBridge>(), "");
    game->say.connect([this](const std::string& line) { said.push_back(line); });
    world = tree.root()->make_child<EnemyWorld>(street_rows());
    world->game = game.get();
  }
  // The fixture owns this pilot and it is not in the tree, so stepping the tree does not run it.
  // Each call destroys the previous pilot, and references to that one must not be used afterwards.
  Pilot& pilot(Vec2 at) {
    p = std::make_unique<Pilot>();
    p->position = at;
    p->world = world;
    p->call_ids = {"orbital", "turret", "decoy"};
    p->call_cd = {0.0f, 0.0f, 0.0f};
    return *p;
  }
  // Members are destroyed from the bottom up: the pilot goes before the tree whose world it points
  // to, and the tree before the game that the world points to.
  std::unique_ptr<Game> game;
  SceneTree tree;
  EnemyWorld* world = nullptr;
  std::unique_ptr<Pilot> p;
  std::vector<std::string> said;
};

TEST_F(CallAimTest, CallInsAreClampedPulledOutOfBuildingsAndNeverBehindThePilot) {
  struct Case {
    const char* what;
    Vec2 from;
    Vec2 at;
    Vec2 want;
  };
  // The reach ends at 950 px, so 200 gives 1150. A spot inside the building is pulled back to
  // 1570, 30 px before its face at 1600. From 1580 that would lie behind the pilot, so the call
  // lands where the pilot stands.
  const Case cases[] = {
      {"beyond 950 px", {200, 480}, {1500, 480}, {1150, 480}},
      {"into a building", {1200, 480}, {1700, 480}, {1570, 480}},
      {"from right at the wall", {1580, 480}, {1700, 480}, {1580, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pilot& me = pilot(c.from);
    CallIn* ci = me.call_in(0, c.at);
    ASSERT_TRUE(ci);
    EXPECT_NEAR(ci->position.x, c.want.x, 0.5f);
    EXPECT_NEAR(ci->position.y, c.want.y, 0.5f);
    // In the last case the landing point is the pilot's own position, so the direction cannot come
    // from the distance between them and must still point along the aim.
    EXPECT_GE(ci->dir.x, 0.99f);
    EXPECT_FLOAT_EQ(me.call_cd[0], 90.0f);
    EXPECT_EQ(me.call_in(0, c.at), nullptr) << "a recharging slot does nothing";
    // The pilot has slots 0 to 2, so one past the end and a negative index must both be refused.
    EXPECT_EQ(me.call_in(3, c.at), nullptr);
    EXPECT_EQ(me.call_in(-1, c.at), nullptr);
    ci->queue_free();
    tree.step_fixed(1);
  }
  EXPECT_EQ(said.front(), "Orbital Strike on the way.");
}

TEST_F(CallAimTest, AutoSpotPicksTheDensestAlertedCluster) {
  Pilot& me = pilot({200, 480});
  me.aim_dir = {1, 0};
  EXPECT_NEAR(me.auto_call_spot().x, 580.0f, 0.5f) << "380 px ahead with nobody around";
  Enemy* lone = world->spawn_enemy("skitter", {600, 300}, true);
  Enemy* a = world->spawn_enemy("skitter", {900, 700}, true);
  world->spawn_enemy("skitter", {950, 720}, true);
  world->spawn_enemy("skitter", {800, 300}, false);  // unaware: counts for nothing
  ASSERT_TRUE(lone && a);
  // The spot is an enemy's own position and not the middle of the pair, which would be (925, 710).
  EXPECT_EQ(me.auto_call_spot(), a->position);
}

}  // namespace
}  // namespace zorvat::test

namespace zorvat::test {
namespace {

// The host's copy of a client's mech in the ShotWorld room.
class RemoteActTest : public ShotsFixture {
 protected:
  // Makes a pilot in the remote role, the one whose take_act accepts acts, with a single call slot
  // that is ready.
  Pilot& remote(Vec2 at) {
    Pilot& p = pilot(at);
    p.net_role = Pilot::ROLE_REMOTE;
    p.call_ids = {"orbital"};
    p.call_cd = {0.0f};
    return p;
  }
};

TEST_F(RemoteActTest, EveryActIsCheckedBeforeItRuns) {
  Pilot& p = remote({200, 450});
  struct Case {
    const char* what;
    Json act;
    bool taken;
  };
  // The cases run in order on one pilot and build on each other: the repeated call and the second
  // strike are refused only because the ones before them were taken.
  const Case cases[] = {
      {"not a record", Json::array({1, 2}), false},
      {"no act", Json{{"at", {300, 450}}}, false},
      {"an unknown act", Json{{"act", "teleport"}}, false},
      {"a grenade off the map", Json{{"act", "nade"}, {"at", {1e9, 450}}}, false},
      {"a grenade at text", Json{{"act", "nade"}, {"at", "here"}}, false},
      {"a grenade", Json{{"act", "nade"}, {"at", {300, 450}}}, true},
      {"a call from a slot it lacks", Json{{"act", "call"}, {"slot", 4}, {"at", {300, 450}}}, false},
      {"a call with a text slot", Json{{"act", "call"}, {"slot", "0"}, {"at", {300, 450}}}, false},
      {"a call", Json{{"act", "call"}, {"slot", 0}, {"at", {300, 450}}}, true},
      {"the same call while it recharges", Json{{"act", "call"}, {"slot", 0}, {"at", {300, 450}}}, false},
      {"a strike landing far from the mech", Json{{"act", "land"}, {"dir", {1, 0}}, {"at", {1000, 450}}}, false},
      {"a strike with no direction", Json{{"act", "land"}, {"dir", {0, 0}}, {"at", {210, 450}}}, false},
      {"a strike", Json{{"act", "land"}, {"dir", {1, 0}}, {"at", {210, 450}}}, true},
      {"a second strike at once", Json{{"act", "land"}, {"dir", {1, 0}}, {"at", {210, 450}}}, false},
      {"an upgrade never offered", Json{{"act", "chip"}, {"id", "rapid"}}, false},
      {"a salvo", Json{{"act", "missile"}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(p.take_act(c.act), c.taken) << c.what;
  // One grenade was accepted, so one is gone; the refused throws cost nothing.
  EXPECT_EQ(p.grenades, p.max_grenades() - 1);
  EXPECT_GT(p.call_cd[0], 0.0f);
  EXPECT_GT(p.strike_cd, 0.0f);
  Pilot& local = pilot({300, 300});
  EXPECT_FALSE(local.take_act(Json{{"act", "missile"}})) << "only a client's copy takes acts";
}

TEST_F(RemoteActTest, AClaimedDashStrikeNeedsADashAndAPickIsTakenOnce) {
  Pilot& p = remote({200, 450});
  FakeEnemy* e = enemy({280, 450}, 16.0f, "brute", 1e6f);
  // An alerted enemy gets no sneak bonus, so the damage is the plain 120 or its double.
  e->alerted = true;
  const Json land{{"act", "land"}, {"dir", {1, 0}}, {"boost", true}, {"at", {200, 450}}};
  ASSERT_TRUE(p.take_act(land));
  EXPECT_FLOAT_EQ(e->taken(), 120.0f) << "no dash seen: a plain strike";
  // Only the strike cooldown is cleared, so the next landing is judged on the dash alone.
  p.strike_cd = 0.0f;
  ASSERT_TRUE(p.take_act(Json{{"act", "dash"}, {"dir", {0, 1}}}));
  EXPECT_FALSE(p.take_act(Json{{"act", "dash"}, {"dir", {0, 1}}})) << "the dash recharges";
  ASSERT_TRUE(p.take_act(land));
  // With a dash on record the same message is worth 240, although the dash went another way than
  // the strike.
  EXPECT_FLOAT_EQ(e->taken(), 120.0f + 240.0f);

  p.offered = {"rapid", "heavy", "reach"};
  // A pick outside the offer is refused and does not use the offer up, as the next line shows.
  EXPECT_FALSE(p.take_act(Json{{"act", "chip"}, {"id", "pierce"}}));
  EXPECT_TRUE(p.take_act(Json{{"act", "chip"}, {"id", "heavy"}}));
  EXPECT_FALSE(p.take_act(Json{{"act", "chip"}, {"id", "rapid"}})) << "one pick per offer";
  EXPECT_EQ(p.chips, std::vector<std::string>{"heavy"});
}

TEST_F(RemoteActTest, WhatAClientSendsItsHostTakes) {
  Pilot& own = pilot({200, 450});
  own.net_role = Pilot::ROLE_OWN;
  own.call_ids = {"orbital"};
  own.call_cd = {0.0f};
  std::vector<Json> sent;
  // Catches what the client would send, so the test can hand the acts to the host's copy itself.
  own.act_out = [&](const Json& act) { sent.push_back(act); };
  Pilot& copy = remote({200, 450});
  EXPECT_EQ(own.throw_grenade({300, 450}), nullptr) << "the client's own mech throws nothing itself";
  EXPECT_TRUE(own.fire_missiles());
  EXPECT_EQ(own.call_in(0, {400, 450}), nullptr);
  own.start_strike();
  own._land_strike();
  // One act each for the grenade, the salvo, the call and the strike; starting and landing a
  // strike send one between them.
  ASSERT_EQ(sent.size(), 4u);
  for (const Json& act : sent) EXPECT_TRUE(copy.take_act(act)) << act.dump();
  // Both sides spend their own stock, the client when it sends and the host when it accepts, so
  // the counts must agree.
  EXPECT_EQ(copy.grenades, own.grenades);
  EXPECT_EQ(copy.missiles, own.missiles);
}

}  // namespace
}  // namespace zorvat::test
