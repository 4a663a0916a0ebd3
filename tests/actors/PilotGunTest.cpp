/*
 * Fires guns from a live pilot and checks the bolts, hits, burns and cooldown that result. A test
 * places the pilot and enemies, sets chips or modifiers, then advances fixed steps, sixty to the
 * second. The gun fires by itself at an alerted enemy, while an unaware one can be hit but does
 * not draw the aim. Bolt guns are read through the bolts in the world, the others through the hits
 * recorded on the enemies. Upgrades go on before the first step, because the first shot already
 * leaves on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/PilotGunFixture.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

class PilotGun : public PilotGunFixture {};

float angle_of(Vec2 v) { return std::atan2(v.y, v.x); }

}  // namespace

struct RateCase {
  const char* gun;
  double rate;
};

class PilotGunRate : public PilotGunFixture, public testing::WithParamInterface<RateCase> {};

// Shots land on whole fixed steps, so a rate reads as shots per second within one.
TEST_P(PilotGunRate, FiresAtItsRateAtTheAutoTarget) {
  live_pilot({160, 160}, GetParam().gun);
  alerted({360, 160});
  // 180 steps are three seconds, so the pulse should fire about 21 times and the rail, at 2.85,
  // two or three times.
  steps(180);
  EXPECT_GT(shots(), 0);
  EXPECT_NEAR(shots(), GetParam().rate * 3.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Guns, PilotGunRate,
                         testing::Values(RateCase{"pulse", 7}, RateCase{"scatter", 1.5}, RateCase{"rail", 0.95},
                                         RateCase{"arc", 3}, RateCase{"rocket", 1.3}, RateCase{"torch", 10}));

struct FanCase {
  const char* gun;
  int pellets;
  float spread;
};

class PilotGunFan : public PilotGunFixture, public testing::WithParamInterface<FanCase> {};

TEST_P(PilotGunFan, BoltGunsFanTheirPelletsAcrossTheSpread) {
  const FanCase& c = GetParam();
  live_pilot({160, 400}, c.gun);
  alerted({460, 400});
  // One step is enough for the first volley and leaves no time for a second one to mix into the
  // count.
  steps(1);
  auto b = bolts();
  ASSERT_EQ(static_cast<int>(b.size()), c.pellets);
  // Both start outside the range of atan2, about -3.14 to 3.14, so the first bolt replaces them.
  float lo = 9.0f, hi = -9.0f;
  for (Bolt* x : b) {
    lo = std::min(lo, angle_of(x->velocity));
    hi = std::max(hi, angle_of(x->velocity));
  }
  EXPECT_NEAR(hi - lo, c.spread, 0.061f);  // plus at most two jitters of 0.03
  // Each outer pellet may be off by 0.03, which moves the midpoint by 0.03 at most.
  EXPECT_NEAR((hi + lo) / 2.0f, 0.0f, 0.031f);
}

INSTANTIATE_TEST_SUITE_P(Guns, PilotGunFan, testing::Values(FanCase{"pulse", 1, 0.0f}, FanCase{"scatter", 7, 0.55f}));

TEST_F(PilotGun, RocketsFanExactlyAndHomeOnTheTarget) {
  Pilot* p = live_pilot({160, 400}, "rocket");
  FakeEnemy* e = alerted({560, 400});
  p->kchips = {{"hive", 1}};
  steps(1);
  auto b = bolts();
  ASSERT_EQ(b.size(), 4u);  // three pellets and one from the Hive chip
  std::vector<float> a;
  for (Bolt* x : b) {
    EXPECT_TRUE(x->is_rocket);
    EXPECT_EQ(x->homing.get(), e);
    EXPECT_FLOAT_EQ(x->blast, 70.0f);
    a.push_back(angle_of(x->velocity));
  }
  // Sorting makes the check independent of the order in which the rockets were spawned. Four
  // rockets over 0.7 rad sit at about -0.35, -0.117, 0.117 and 0.35.
  std::sort(a.begin(), a.end());
  EXPECT_NEAR(a.front(), -0.35f, 1e-4f);
  EXPECT_NEAR(a[1] - a[0], 0.7f / 3.0f, 1e-4f);
  EXPECT_NEAR(a.back(), 0.35f, 1e-4f);
}

TEST(PilotFan, ALoneShotFliesStraightAndSeveralShareTheSpread) {
  // The ends of the fan lie at minus and plus half the spread. Counts of one and zero must give 0,
  // since dividing the spread by count - 1 would not work for one shot.
  struct Case { int i, count; float spread, want; };
  const Case cases[] = {
      {0, 1, 0.7f, 0.0f},   {0, 0, 0.7f, 0.0f},   {0, 2, 0.7f, -0.35f}, {1, 2, 0.7f, 0.35f},
      {0, 3, 0.7f, -0.35f}, {1, 3, 0.7f, 0.0f},   {2, 3, 0.7f, 0.35f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Pilot::fan_offset(c.i, c.count, c.spread), c.want, 1e-6f) << c.i << " of " << c.count;
}

TEST_F(PilotGun, ALoneRocketFliesStraightAtItsTarget) {
  Pilot* p = live_pilot({160, 400}, "rocket");
  alerted({560, 400});
  steps(1);
  // The loadout's own volley has to go first, so that the single bolt counted below can only come
  // from the changed gun.
  for (Bolt* b : bolts()) b->queue_free();
  tree.step_frame(1.0 / 60.0);
  p->gun.pellets = 1;
  // Without this the rocket's cooldown would still be running and the next step would fire
  // nothing.
  p->_fire_cd = 0.0f;
  steps(1);
  auto b = bolts();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(angle_of(b[0]->velocity), 0.0f, 1e-4f);
}

TEST_F(PilotGun, RailHitsEveryEnemyOnTheLineOnceAndStopsAtTheWall) {
  Pilot* p = live_pilot({160, 280}, "rail");
  // Only this enemy is alerted, so the rail aims level along y 280, straight at the wall block
  // that shields the one at x 1000.
  FakeEnemy* near = alerted({500, 280});
  FakeEnemy* off_line = enemy({650, 280 + 16 + 8 + 4});  // just outside radius + 8
  // 23 px off the line, inside radius 16 + 8 = 24, whereas the one above is 28 px off.
  FakeEnemy* grazed = enemy({700, 280 + 16 + 7});
  FakeEnemy* behind_wall = enemy({1000, 280});
  steps(1);
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_FLOAT_EQ(near->hits[0].amount, 62.0f);
  EXPECT_EQ(near->hits[0].ap, 1);
  EXPECT_EQ(grazed->hits.size(), 1u);
  EXPECT_TRUE(off_line->hits.empty());
  EXPECT_TRUE(behind_wall->hits.empty());
  // At 0.95 shots a second the wait is about 1.05 s, still over one second right after the shot.
  EXPECT_EQ(p->_fire_cd > 1.0f, true);
}

TEST_F(PilotGun, EchoChipRepeatsTheRailAtItsPowerHalfASecondLater) {
  Pilot* p = live_pilot({160, 480}, "rail");
  FakeEnemy* e = alerted({500, 480});
  p->kchips = {{"echo", 1}};
  steps(1);
  ASSERT_EQ(e->hits.size(), 1u);
  // 33 steps are 0.55 s: past the echo's half second but well before the rail's own next shot at
  // about 1.05 s, so the second hit must be the echo.
  steps(33);
  ASSERT_EQ(e->hits.size(), 2u);
  EXPECT_FLOAT_EQ(e->hits[1].amount, 62.0f * p->kv("echo") / 100.0f);
  // A zero here would let the damage comparison above pass with an echo that does nothing.
  EXPECT_GT(p->kv("echo"), 0.0f);
}

TEST_F(PilotGun, ArcWithoutATargetHitsNothing) {
  live_pilot({160, 160}, "arc");
  FakeEnemy* unaware_far = enemy({160, 500});  // not alerted, far off the aim line
  // With nobody alerted, the held aim is what makes the gun fire. The muzzle count below proves
  // that it did, so the missing hits are not just silence.
  input.action_press("aim_right");
  steps(60);
  EXPECT_GT(shots(), 0);
  EXPECT_TRUE(unaware_far->hits.empty());
}

class PilotGunArc : public PilotGunFixture, public testing::WithParamInterface<std::pair<bool, int>> {};

// A line of six enemies 150 px apart: three jumps reach four, Ricochet adds one.
TEST_P(PilotGunArc, JumpsToEachNearbyEnemyOnceWithFalloff) {
  const auto [ricochet, reached] = GetParam();
  Pilot* p = live_pilot({120, 560}, "arc");
  if (ricochet) {
    ASSERT_TRUE(p->add_chip("ricochet"));
  }
  std::vector<FakeEnemy*> line;
  // Only the first enemy is alerted and draws the shot. The rest are unaware, which shows that a
  // jump does not need an alerted enemy.
  for (int i = 0; i < 6; ++i) line.push_back(i == 0 ? alerted({300, 560}) : enemy({300.0f + 150.0f * i, 560}));
  steps(1);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& hits = line[static_cast<std::size_t>(i)]->hits;
    if (i < reached) {
      ASSERT_EQ(hits.size(), 1u);
      // Each jump keeps 80% of the damage: 15, 12, 9.6, 7.68 and, with Ricochet, 6.144.
      EXPECT_NEAR(hits[0].amount, 15.0f * std::pow(0.8f, static_cast<float>(i)), 1e-3f);
    } else {
      EXPECT_TRUE(hits.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Upgrades, PilotGunArc, testing::Values(std::pair{false, 4}, std::pair{true, 5}));

TEST_F(PilotGun, ArcWithOneTargetAndNobodyCloseHitsOnlyIt) {
  live_pilot({120, 560}, "arc");
  FakeEnemy* first = alerted({300, 560});
  // 195 px from the first enemy is too far for a jump, while the 150 px gaps in the line test are
  // not.
  FakeEnemy* far = enemy({300, 560 - 195});
  steps(1);
  EXPECT_EQ(first->hits.size(), 1u);
  EXPECT_TRUE(far->hits.empty());
}

TEST_F(PilotGun, FlameBurnsWhatIsInsideItsCone) {
  live_pilot({160, 160}, "torch");
  FakeEnemy* in_cone = alerted({360, 160});
  // Reach counts to the enemy's edge: 265 px is past 250 but within 250 + 16. It also stands
  // behind the first enemy, so the flame is not stopped by a body in its way.
  FakeEnemy* edge_reach = enemy({160 + 250 + 15, 160});  // 265 centre to centre, radius 16
  // Only about 213 px away, well within reach, so the angle alone keeps it unhurt.
  FakeEnemy* wide = enemy({300, 160 + 160});              // about 0.85 rad off the aim
  steps(1);
  ASSERT_EQ(in_cone->hits.size(), 1u);
  EXPECT_FLOAT_EQ(in_cone->hits[0].amount, 4.0f);
  ASSERT_EQ(in_cone->burns.size(), 1u);
  EXPECT_FLOAT_EQ(in_cone->burns[0].amount, 2.0f);
  EXPECT_EQ(edge_reach->hits.size(), 1u);
  EXPECT_TRUE(wide->hits.empty());
}

TEST_F(PilotGun, RunUpgradesChangeTheGun) {
  Pilot* p = live_pilot({160, 280}, "rail");
  FakeEnemy* e = alerted({500, 280});
  ASSERT_TRUE(p->add_chip("heavy"));
  ASSERT_TRUE(p->add_chip("apround"));
  steps(1);
  ASSERT_EQ(e->hits.size(), 1u);
  // Heavy adds a quarter, 62 to 77.5, and apround raises the piercing from 1 to 2.
  EXPECT_FLOAT_EQ(e->hits[0].amount, 62.0f * 1.25f);
  EXPECT_EQ(e->hits[0].ap, 2);
}

TEST_F(PilotGun, BladesModifierSilencesTheGun) {
  world->mods = {"blades"};
  live_pilot({160, 160}, "pulse");
  alerted({360, 160});
  input.action_press("aim_right");
  // A second would give a pulse about seven shots, and both an alerted target and a held aim ask
  // for them.
  steps(60);
  EXPECT_EQ(shots(), 0);
}

TEST(PilotGunLift, BarrelSitsAboveAndRightOfTheAimLine) {
  Pilot p;
  const Vec2 right = p.gun_lift({1, 0});
  // The barrel is 0.95 * 41 forward and 0.6 * 41 to the side, turned with the aim. Its y is then
  // squashed by 0.72 and raised by 68, and 40 px along the aim are taken off. Aiming right gives
  // about (-1.05, -50.29).
  EXPECT_NEAR(right.x, 0.95f * 41.0f - 40.0f, 1e-3f);
  EXPECT_NEAR(right.y, 0.6f * 41.0f * 0.72f - 68.0f, 1e-3f);
  const Vec2 down = p.gun_lift({0, 1});
  EXPECT_NEAR(down.x, -0.6f * 41.0f, 1e-3f);
  // Aiming down turns the forward part into y, so the 40 px come off y here and not x: about
  // -79.96.
  EXPECT_NEAR(down.y, (0.95f * 41.0f) * 0.72f - 68.0f - 40.0f, 1e-3f);
}
