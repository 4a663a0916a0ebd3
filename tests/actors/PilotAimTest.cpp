/*
 * Exercises a pilot's gun and special: which enemy auto-aim or hand aim settles on, what a dealt
 * hit does to the enemy and to the special's charge, and what a special changes at once. Targeting
 * tests place enemies around a live pilot, run steps() and read target, firing and aim_dir. Damage
 * tests call deal() directly and read the hits that the fake enemies record. deal() also builds
 * the charge that _use_zorvation() spends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actors/PilotGunFixture.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

class PilotAim : public PilotGunFixture {};

struct ArmourCase {
  const char* name;
  float near_share;  // armour factor of the enemy at 300 px; the one at 500 px has none
  bool picks_near;
};

class PilotAimArmour : public PilotGunFixture, public testing::WithParamInterface<ArmourCase> {};

}  // namespace

// The enemies stand 60, 400, 300 and 950 px away. The closest is not alerted and the last is out
// of range, so the one 300 px straight below wins, and aim_dir.y is 1 because y grows downwards.
TEST_F(PilotAim, AutoAimPicksTheNearestAlertedEnemyInSight) {
  Pilot* p = live_pilot({160, 160}, "rail");
  enemy({220, 160});                        // nearest, but never alerted
  FakeEnemy* far = alerted({560, 160});
  FakeEnemy* mid = alerted({160, 460});
  alerted({160 + 950, 160});                // out of range (900)
  steps(1);
  EXPECT_EQ(p->target.get(), mid);
  EXPECT_TRUE(p->firing);
  EXPECT_NEAR(p->aim_dir.y, 1.0f, 1e-4f);
  (void)far;
}

TEST_F(PilotAim, WallsHideTargetsAndUnalertedOnesStaySafe) {
  Pilot* p = live_pilot({700, 280}, "pulse");
  FakeEnemy* behind = alerted({1000, 280});  // past the wall block at x 800-880
  FakeEnemy* unaware = enemy({700, 480});
  steps(60);
  EXPECT_EQ(p->target.get(), nullptr);
  EXPECT_FALSE(p->firing);
  EXPECT_EQ(shots(), 0);
  EXPECT_TRUE(behind->hits.empty());
  EXPECT_TRUE(unaware->hits.empty());
}

// With a factor of 0.3 the near enemy counts as 300 + 420 = 720 px away and loses to the plain one
// at 500. At exactly 0.5 there is no penalty, so it stays at 300 and wins.
TEST_P(PilotAimArmour, HeavyArmourCountsAsFourHundredTwentyPixelsFarther) {
  const ArmourCase& c = GetParam();
  Pilot* p = live_pilot({160, 160}, "rail");
  auto* near = world->make_child<ArmouredEnemy>(Vec2{460, 160}, c.near_share);
  FakeEnemy* far = alerted({660, 160});
  steps(1);
  EXPECT_EQ(p->target.get(), c.picks_near ? static_cast<EnemyBody*>(near) : far);
}

INSTANTIATE_TEST_SUITE_P(Shares, PilotAimArmour,
                         testing::Values(ArmourCase{"halves_more", 0.3f, false}, ArmourCase{"exactly_half", 0.5f, true},
                                         ArmourCase{"light", 0.8f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An offset of 0.25 lies within the 0.3 limit, so aim_dir turns to the enemy's angle; at 0.32 it
// stays on the stick's angle of 0.
TEST_F(PilotAim, HandAimSnapsWithinPointThreeRadiansEvenToUnawareEnemies) {
  struct Case {
    float off;  // angle of the enemy from the stick's direction
    bool snaps;
  };
  for (const Case c : {Case{0.25f, true}, Case{0.32f, false}}) {
    SCOPED_TRACE(c.off);
    Pilot* p = live_pilot({160, 320}, "pulse");
    FakeEnemy* e = enemy(p->position + Vec2{300, 0}.rotated(c.off));
    p->touch_aim = {1, 0};
    steps(1);
    EXPECT_TRUE(p->firing);
    EXPECT_EQ(p->_pick_target_near({1, 0}), c.snaps ? e : nullptr);
    EXPECT_NEAR(p->aim_dir.angle(), c.snaps ? c.off : 0.0f, 1e-3f);
    // Both cases share one world, so this pair is marked dead to keep it out of the next round.
    e->dead = true;
    p->dead = true;
  }
}

TEST_F(PilotAim, CloakedOrArrivingPicksNothingButTheStickStillFires) {
  Pilot* p = live_pilot({160, 160}, "pulse");
  alerted({400, 160});
  p->arriving = true;
  steps(1);
  EXPECT_EQ(p->target.get(), nullptr);
  EXPECT_FALSE(p->firing);
  // The enemy is to the right and the stick points down, so an aim_dir.y of 1 shows that the shot
  // follows the stick.
  input.action_press("aim_down");
  steps(1);
  EXPECT_TRUE(p->firing);
  EXPECT_EQ(shots(), 1);
  EXPECT_NEAR(p->aim_dir.y, 1.0f, 1e-4f);
}

TEST_F(PilotAim, AutoAimOffLeavesTheGunToTheHand) {
  set_auto_aim(false);
  Pilot* p = live_pilot({160, 160}, "pulse");
  alerted({400, 160});
  steps(30);
  EXPECT_EQ(shots(), 0);
  EXPECT_EQ(p->target.get(), nullptr);
}

// --- deal and the special ---

TEST_F(PilotAim, DealScalesUnderGlassAndChargesTheSpecial) {
  struct Case {
    const char* name;
    bool glass;
    int charge_level;  // of the run upgrade "charge"; 0 when not taken
    float reaches;
    float charge;
  };
  // Charge grows by the damage that reaches the enemy divided by 14: 10 gives 0.714, and glass
  // raises the hit to 15 and so the charge to 1.071. The charge chip multiplies only the charge,
  // by 1.4 at level 1 and 1.6 at level 2.
  const Case cases[] = {
      {"plain", false, 0, 10.0f, 10.0f / 14.0f},
      {"glass", true, 0, 15.0f, 15.0f / 14.0f},
      {"charge_1", false, 1, 10.0f, 10.0f / 14.0f * 1.4f},
      {"charge_2", false, 2, 10.0f, 10.0f / 14.0f * 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->mods.clear();
    if (c.glass) world->mods = {"glass"};
    Pilot& p = pilot({160, 160});
    for (int i = 0; i < c.charge_level; ++i) ASSERT_TRUE(p.add_chip("charge"));
    FakeEnemy* e = enemy({400, 160});
    p.deal(e, 10.0f, {5, 0}, 2);
    ASSERT_EQ(e->hits.size(), 1u);
    EXPECT_FLOAT_EQ(e->hits[0].amount, c.reaches);
    EXPECT_EQ(e->hits[0].by, &p);
    EXPECT_EQ(e->hits[0].ap, 2);
    EXPECT_NEAR(p.zorvation_charge, c.charge, 1e-4f);
  }
}

TEST_F(PilotAim, DealSkipsDeadEnemiesAndNeverChargesPastFullOrWhileRunning) {
  Pilot& p = pilot({160, 160});
  FakeEnemy* e = enemy({400, 160});
  p.deal(nullptr, 10.0f, {}, 9);
  e->dead = true;
  p.deal(e, 10.0f, {}, 9);
  EXPECT_TRUE(e->hits.empty());
  e->dead = false;
  // A hit of 1000 would add about 71 to the 99, so the cap at 100 must act.
  p.zorvation_charge = 99.0f;
  p.deal(e, 1000.0f, {}, 9);
  EXPECT_FLOAT_EQ(p.zorvation_charge, 100.0f);
  p.zorvation_charge = 0.0f;
  p.zorvation_left = 1.0f;
  p.deal(e, 500.0f, {}, 9);
  EXPECT_FLOAT_EQ(p.zorvation_charge, 0.0f);
}

// The blast reaches 90 px plus the enemy's 16 px radius, so the enemy 106 px away is just hit. The
// one at 160 px is beyond that but only 80 px from the enemy the blast kills, so a second blast
// would show up there.
TEST_F(PilotAim, KillChainBlastsNeighboursButStartsNoSecondBlast) {
  Pilot& p = pilot({160, 160});
  ASSERT_TRUE(p.add_chip("chain"));
  FakeEnemy* victim = enemy({400, 300}, 16.0f, "skitter", 5.0f);
  FakeEnemy* close = enemy({480, 300}, 16.0f, "skitter", 10.0f);  // dies to the blast
  FakeEnemy* next_to_close = enemy({560, 300});                   // 160 px from the victim
  FakeEnemy* edge = enemy({400, 300 + 90 + 16});
  p.deal(victim, 10.0f, {}, 0);
  ASSERT_EQ(close->hits.size(), 1u);
  EXPECT_FLOAT_EQ(close->hits[0].amount, 22.0f);
  EXPECT_EQ(close->hits[0].ap, EnemyBody::FULL_AP);
  EXPECT_GT(close->hits[0].push.x, 0.0f);
  EXPECT_EQ(edge->hits.size(), 1u);
  EXPECT_TRUE(next_to_close->hits.empty());
}

TEST_F(PilotAim, ShockSlowsWhatItHits) {
  Pilot& p = pilot({160, 160});
  ASSERT_TRUE(p.add_chip("shock"));
  FakeEnemy* e = enemy({400, 160});
  p.deal(e, 1.0f, {}, 9);
  EXPECT_FLOAT_EQ(e->slowed, 1.5f);
}

TEST_F(PilotAim, SpecialStartsOnlyWhenFullAndNeverRestartsWhileRunning) {
  Pilot* p = live_pilot({160, 160});
  p->zorvation_charge = 99.0f;
  input.action_press("zorvation");
  steps(1);
  EXPECT_FLOAT_EQ(p->zorvation_left, 0.0f);
  input.action_release("zorvation");
  steps(1);
  p->zorvation_charge = 100.0f;
  input.action_press("zorvation");
  steps(1);
  EXPECT_FLOAT_EQ(p->zorvation_charge, 0.0f);
  EXPECT_NEAR(p->zorvation_left, 8.0f, 1e-3f);
  EXPECT_TRUE(p->overclocked());
  p->zorvation_charge = 100.0f;
  // Called directly with a full charge while the special still runs: it must neither spend the
  // charge nor reset the timer.
  p->_use_zorvation();
  EXPECT_FLOAT_EQ(p->zorvation_charge, 100.0f);
  EXPECT_NEAR(p->zorvation_left, 8.0f, 0.02f);
}

TEST_F(PilotAim, EmpBlastsThroughWallsAndClearsEnemyBolts) {
  Pilot* p = live_pilot({700, 280});
  p->loadout = Json::object();
  p->zorvation_id = "emp";
  p->zorvation_charge = 100.0f;
  FakeEnemy* drone = enemy({1000, 280}, 16.0f, "drone");  // behind the wall block
  FakeEnemy* grunt = enemy({700, 500}, 16.0f, "skitter");
  FakeEnemy* boss = enemy({400, 280}, 40.0f, "boss");
  FakeEnemy* far = enemy({700 - 340 - 20, 120}, 16.0f, "skitter");
  auto* near_bolt = world->make_child<Bolt>();
  near_bolt->position = {1000, 300};
  near_bolt->setup_enemy(*world, {1, 0}, 0.0f, 5.0f, 4.0f, Color{}, 100.0f);
  auto* far_bolt = world->make_child<Bolt>();
  far_bolt->position = {150, 600};
  far_bolt->setup_enemy(*world, {1, 0}, 0.0f, 5.0f, 4.0f, Color{}, 100.0f);
  p->_use_zorvation();
  ASSERT_EQ(drone->hits.size(), 1u);
  EXPECT_FLOAT_EQ(drone->hits[0].amount, 120.0f);
  EXPECT_FLOAT_EQ(drone->_stun, 3.0f);
  ASSERT_EQ(grunt->hits.size(), 1u);
  EXPECT_FLOAT_EQ(grunt->hits[0].amount, 25.0f);
  EXPECT_FLOAT_EQ(boss->_stun, 0.5f);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_TRUE(near_bolt->is_queued_for_deletion());
  EXPECT_FALSE(far_bolt->is_queued_for_deletion());
  EXPECT_FLOAT_EQ(p->zorvation_charge, 0.0f);
}

TEST_F(PilotAim, RepairAndCloakSpecialsTakeHoldAtOnce) {
  Pilot& repair = pilot({160, 160});
  repair.zorvation_id = "repair";
  repair.zorvation_charge = 100.0f;
  repair.shield = 3.0f;
  repair._use_zorvation();
  EXPECT_FLOAT_EQ(repair.shield, repair.max_shield());
  EXPECT_FLOAT_EQ(repair.zorvation_left, 5.0f);

  Pilot& cloak = pilot({160, 160});
  cloak.zorvation_id = "cloak";
  cloak.zorvation_charge = 100.0f;
  FakeEnemy* grunt = enemy({400, 160});
  FakeEnemy* sentry = enemy({400, 260}, 16.0f, "sentry");
  // Both enemies start from the same windup, so the difference afterwards comes from their kind:
  // cloaking cancels the first one's attack but not the sentry's.
  grunt->_windup = sentry->_windup = 0.7f;
  cloak._use_zorvation();
  EXPECT_TRUE(cloak.cloaked());
  EXPECT_FLOAT_EQ(grunt->_windup, 0.0f);
  EXPECT_FLOAT_EQ(sentry->_windup, 0.7f);
}
