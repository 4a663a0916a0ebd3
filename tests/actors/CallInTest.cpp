/*
 * Drops each kind of call-in into the fixture's world and checks whom it hits, spares, wakes or
 * heals. A test places pilots and enemies, creates the call-in with call(), runs it with land()
 * and then reads what the fake enemies and the world recorded. Many expected values come from the
 * CallIns rows, so those checks follow changes to the data, while positions are fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/ShotsFixture.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "data/gear/CallIns.hpp"

namespace zorvat::test {
namespace {

class CallInTest : public ShotsFixture {
 protected:
  // A null `by` leaves the call-in without a caller. The fields are set before add(), so the node
  // enters the world complete.
  CallIn* call(const std::string& kind, Vec2 at, Pilot* by) {
    auto c = std::make_unique<CallIn>();
    c->kind = kind;
    c->world = world;
    if (by) c->by = by;
    c->position = at;
    return add(std::move(c));
  }
  // Steps until the call-in lands, then `after` more.
  void land(CallIn* c, int after = 0) {
    // The cap of 1000 steps, about 16.7 s of game time, keeps a call-in that never lands from
    // hanging the run. A failed ASSERT leaves only land(), so the calling test still goes on.
    for (int i = 0; i < 1000 && !c->_landed; ++i) steps(1);
    ASSERT_TRUE(c->_landed);
    steps(after);
  }
  // Also enters the pilot in game->pilots; the shield and fire run tests, which expect an effect
  // on the pilot itself, use this.
  Pilot& listed_pilot(Vec2 at) {
    Pilot& p = pilot(at);
    game->pilots.emplace_back(&p);
    return p;
  }
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (const auto& n : world->children())
      if (auto* x = dynamic_cast<T*>(n.get()); x && !x->is_queued_for_deletion()) out.push_back(x);
    // The pointers are borrowed from the world, so use them before stepping it again.
    return out;
  }
};

TEST_F(CallInTest, OrbitalHitsEnemiesThroughTheCallerAndHurtsPilotsAsFriendlyFire) {
  Pilot& p = pilot({100, 100});
  const CallInDef& row = CallIns::get_call("orbital");
  // The centres lie 10 and 40 px beyond the radius, so the first is hit only if the enemy's own
  // size counts.
  FakeEnemy* in = enemy({400 + static_cast<float>(row.radius) + 10.0f, 300});  // its edge is inside
  FakeEnemy* out = enemy({400 + static_cast<float>(row.radius) + 40.0f, 300});
  CallIn* c = call("orbital", {400, 300}, &p);
  // Stops two steps short of the landing: a delay of 1.5 s would give 88 steps.
  steps(static_cast<int>(row.delay * 60.0) - 2);
  EXPECT_TRUE(in->hits.empty()) << "nothing before the delay";
  land(c);
  ASSERT_EQ(in->hits.size(), 1u);
  EXPECT_FLOAT_EQ(in->hits[0].amount, static_cast<float>(row.damage));
  EXPECT_EQ(in->hits[0].by, &p);
  EXPECT_TRUE(out->hits.empty());
  ASSERT_EQ(world->blasts.size(), 1u);
  EXPECT_EQ(world->blasts[0].source, "your own Orbital Strike");
}

TEST_F(CallInTest, ACallerGoneStillLandsOnEnemiesDirectly) {
  FakeEnemy* e = enemy({400, 300});
  CallIn* c = call("orbital", {400, 300}, nullptr);
  land(c);
  ASSERT_EQ(e->hits.size(), 1u);
  // The hit still arrives, but with nobody to credit for it.
  EXPECT_EQ(e->hits[0].by, nullptr);
}

TEST_F(CallInTest, DroneStrikeLandsFourMissilesAndSparesThePilots) {
  Pilot& p = pilot({100, 100});
  FakeEnemy* e = enemy({400, 300}, 16.0f, "skitter", 1e6f);
  CallIn* c = call("drone", {400, 300}, &p);
  land(c, 60);
  EXPECT_EQ(e->hits.size(), 4u);
  // The orbital test finds its friendly fire in world->blasts, so an empty list shows that the
  // pilots were spared.
  EXPECT_TRUE(world->blasts.empty());
}

TEST_F(CallInTest, DecoyWakesSleepersBlastsWhenBittenToNothing) {
  Pilot& p = pilot({100, 100});
  FakeEnemy* sleeper = enemy({600, 300});
  FakeEnemy* tower = enemy({500, 300}, 16.0f, "beacon");
  FakeEnemy* sentry = enemy({400, 400}, 16.0f, "sentry");
  // About 539 px from the decoy, too far to be woken. The tower and the sentry are only 100 px
  // away, nearer than the sleeper, so they stay unalerted because of their kind.
  FakeEnemy* far = enemy({400 + 500, 300 + 200});
  CallIn* c = call("decoy", {400, 300}, &p);
  land(c, 2);
  EXPECT_TRUE(c->is_in_group("decoys"));
  EXPECT_FLOAT_EQ(c->radius, CallIn::DECOY_RADIUS);
  EXPECT_TRUE(sleeper->alerted);
  EXPECT_FALSE(tower->alerted);
  EXPECT_FALSE(sentry->alerted);
  EXPECT_FALSE(far->alerted);
  c->hurt(CallIn::DECOY_HP, {}, "bite");
  EXPECT_TRUE(sleeper->hits.empty());
  // The decoy's death and its blast are checked one step after the fatal hurt, so the node must
  // still exist then.
  steps(1);
  EXPECT_TRUE(c->dead);
  EXPECT_EQ(sleeper->hits.size(), 0u) << "600 px away: outside the blast";
  EXPECT_EQ(tower->hits.size(), 1u);
  EXPECT_TRUE(world->blasts.empty()) << "the decoy's blast spares the pilots";
}

TEST_F(CallInTest, TurretShootsOnlyAlertedEnemies) {
  Pilot& p = pilot({100, 100});
  // Stands 40 px from the turret, right on the line to the hunter at 200 px. The test thus fails
  // if the turret picks the nearest enemy or if a shot stops at the unaware one.
  FakeEnemy* unaware = enemy({440, 300});
  FakeEnemy* hunter = enemy({600, 300});
  hunter->alerted = true;
  CallIn* c = call("turret", {400, 300}, &p);
  land(c, 60);
  EXPECT_TRUE(unaware->hits.empty());
  ASSERT_FALSE(hunter->hits.empty());
  EXPECT_EQ(hunter->hits[0].ap, 1);
  EXPECT_FLOAT_EQ(hunter->hits[0].amount, static_cast<float>(CallIns::get_call("turret").damage));
  EXPECT_GT(c->_aim.x, 0.99f);
}

TEST_F(CallInTest, ShieldPutsEnemiesOnItsEdgeAndHealsPilotsInside) {
  Pilot& p = listed_pilot({400, 300});
  p.hp = 50.0f;
  FakeEnemy* e = enemy({450, 300}, 16.0f);
  FakeEnemy* boss = enemy({350, 300}, 40.0f, "boss");
  CallIn* c = call("shield", {400, 300}, &p);
  land(c, 60);
  const float r = static_cast<float>(CallIns::get_call("shield").radius);
  EXPECT_TRUE(c->is_in_group("domes"));
  // Dome radius, enemy radius and 1 px of gap: a dome of 100 would put this enemy 117 px from the
  // centre.
  EXPECT_NEAR(e->position.distance_to({400, 300}), r + 16.0f + 1.0f, 0.5f);
  EXPECT_GT(e->pushed.x, 0.0f);
  EXPECT_EQ(boss->position, Vec2(350, 300));
  // The 60 steps after landing make one second, so the pilot gains one second's worth of healing.
  EXPECT_NEAR(p.hp, 50.0f + static_cast<float>(CallIns::get_call("shield").heal), 1.0f);
}

TEST_F(CallInTest, EmpWithNoMachineShowsNoText) {
  Pilot& p = pilot({100, 100});
  CallIn* c = call("emp", {400, 300}, &p);
  land(c);
  ASSERT_EQ(world->emps.size(), 1u);
  EXPECT_FLOAT_EQ(world->emps[0].radius, static_cast<float>(CallIns::get_call("emp").radius));
  // The world's record carries the stun value in its damage field.
  EXPECT_FLOAT_EQ(world->emps[0].damage, static_cast<float>(CallIns::get_call("emp").stun));
  EXPECT_TRUE(world->texts.empty());
}

TEST_F(CallInTest, FireRunBurnsAlongItsLineAndTouchesOnlyShields) {
  Pilot& p = listed_pilot({400, 360});  // on the line, which runs across `dir`
  p.world = world;
  const float shield = p.shield;
  FakeEnemy* on = enemy({400, 200});
  FakeEnemy* off = enemy({560, 300});
  CallIn* c = call("napalm", {400, 300}, &p);
  // Set before the first step. With `dir` along x the fire lies along x = 400, so `on` is in it
  // and `off` is 160 px to the side.
  c->dir = {1, 0};
  land(c, 1);
  ASSERT_FALSE(on->burns.empty());
  EXPECT_FLOAT_EQ(on->burns[0].amount, CallIn::FIRE_BURN);
  ASSERT_FALSE(on->hits.empty());
  EXPECT_FLOAT_EQ(on->hits[0].amount, CallIn::FIRE_DAMAGE);
  EXPECT_TRUE(off->burns.empty());
  // The pilot loses only the friendly share of the damage, and the shield takes all of it.
  EXPECT_FLOAT_EQ(p.shield, shield - CallIn::FIRE_DAMAGE * ActorWorld::FRIENDLY_SHARE);
  EXPECT_FLOAT_EQ(p.hp, Pilot::MAX_HP);
}

TEST_F(CallInTest, SwarmReleasesSixDronesThatSpreadOverTargets) {
  Pilot& p = pilot({100, 100});
  FakeEnemy* a = enemy({500, 300}, 16.0f, "skitter", 1e6f);
  FakeEnemy* b = enemy({600, 300}, 16.0f, "skitter", 1e6f);
  CallIn* c = call("swarm", {400, 300}, &p);
  land(c, 1);
  const auto drones = all<SwarmDrone>();
  ASSERT_EQ(drones.size(), 6u);
  int on_a = 0, on_b = 0;
  for (SwarmDrone* d : drones) {
    // land() ran one step past the landing, so one step of the drones' time is gone.
    EXPECT_FLOAT_EQ(d->left, static_cast<float>(CallIns::get_call("swarm").time) - 1.0f / 60.0f);
    on_a += d->target.get() == a;
    on_b += d->target.get() == b;
  }
  EXPECT_GT(on_a, 0);
  EXPECT_GT(on_b, 0) << "a second drone prefers the enemy nobody hunts yet";
}

TEST_F(CallInTest, WingmanIgnoresUnawareEnemiesAndFollowsItsPilot) {
  Pilot& p = pilot({300, 300});
  enemy({350, 300});
  auto d = std::make_unique<SwarmDrone>();
  d->follow = true;
  d->setup(p, 0.0f);
  SwarmDrone* w = add(std::move(d));
  steps(2);
  EXPECT_FALSE(w->target);
  p.position = {600, 400};
  steps(2);
  EXPECT_EQ(w->home, Vec2(600, 400));
  // Four steps have run, yet only one is missing from the time, so a following drone must not run
  // out while its pilot is there.
  EXPECT_FLOAT_EQ(w->left, SwarmDrone::WINGMAN_LEFT - 1.0f / 60.0f);
}

}  // namespace
}  // namespace zorvat::test
