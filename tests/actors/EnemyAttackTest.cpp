/*
 * Plays the enemies' attacks out in a simulated room and checks aim, damage, cooldowns, stuns and
 * shoves. A test places a pilot and an enemy, writes the enemy's timers, aim and flags directly to
 * reach the moment it wants, advances the tree in steps of 1/60 s, then reads back those fields,
 * the bolts and shells, or what the recording world and director kept. Cases in a loop share one
 * tree, so leftovers of a pass have to be freed before the next one counts anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/Shell.hpp"
#include "core/Palette.hpp"
#include "data/Threat.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// The room's wall block fills x 720-880, y 240-720; the bottom row y 800-880 is open end to end.
const Vec2 WEST{300, 480};
// East of the block at a height within its span: the line from the sniper at {200, 480} meets the
// west face at about y 558, well away from a corner.
const Vec2 BEHIND_BLOCK{1000, 600};
// 40 px above the bottom wall and 120 px below the block, so charges, rolls and shots run the
// length of the room unhindered.
constexpr float LANE_Y = 840.0f;

class EnemyAttackFixture : public EnemyFixture {
 protected:
  // Returns an enemy that may attack on the very next step. The cooldown is cleared after the
  // spawn because start-up draws a random first one. The kind must be a known one, since enemy()
  // gives null for others.
  Enemy* hunter(const char* kind, Vec2 at, Vec2 face = {1, 0}) {
    Enemy* e = enemy(kind, at, face);
    e->alert(false);
    e->_shot_cd = 0.0f;
    return e;
  }
  // Skips bolts that are already gone but still in the group. The pointers are borrowed from the
  // tree, so use them before stepping on.
  std::vector<Bolt*> bolts() const {
    std::vector<Bolt*> out;
    for (Node* n : tree.get_nodes_in_group("enemy_bolts"))
      if (auto* b = dynamic_cast<Bolt*>(n); b && !b->gone()) out.push_back(b);
    return out;
  }
  std::vector<Shell*> shells() const {
    std::vector<Shell*> out;
    for (const auto& c : world->children())
      if (auto* s = dynamic_cast<Shell*>(c.get()); s && !s->landed()) out.push_back(s);
    return out;
  }
  // Steps while `more` holds, at most `limit` steps.
  template <class More>
  void run_while(More more, int limit) {
    // The condition is tested before each step, so one that is already false costs no step, and
    // one that turns false on the last allowed step still passes.
    for (int i = 0; i < limit && more(); ++i) steps(1);
    // A failed ASSERT leaves this helper, not the test that called it; the caller goes on to its
    // own checks.
    ASSERT_FALSE(more()) << "still going after " << limit << " steps";
  }
  // Counts health and shield together against the full base amounts, so a test need not know which
  // of the two a hit drained.
  static float taken(const Pilot& p) { return Pilot::MAX_HP + Pilot::BASE_SHIELD - p.hp - p.shield; }
};

}  // namespace

// While the pilot is in sight the lock direction follows it; once it is hidden the last direction
// stands. The bolt must fly along that stored direction, not toward the pilot's new place.
TEST_F(EnemyAttackFixture, SniperFiresAlongTheLastDirectionItTracked) {
  Pilot& p = pilot({600, 420});
  Enemy* s = hunter("sniper", {200, 480});
  steps(1);
  ASSERT_GT(s->_windup, 0.0f) << "the aim starts with the target in sight";
  seconds(0.3f);
  p.position = {620, 380};  // still in sight: the aim follows
  steps(2);
  const Vec2 tracked = (p.position - s->position).normalized();
  // Between unit vectors a dot product of 0.9999 allows about 0.8 degrees of error.
  EXPECT_GT(s->_lock_dir.dot(tracked), 0.9999f);
  p.position = BEHIND_BLOCK;
  ASSERT_FALSE(world->has_los(s->position, p.position));
  while (s->_windup > 0.0f) steps(1);
  const std::vector<Bolt*> shot = bolts();
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_GT(shot[0]->velocity.normalized().dot(tracked), 0.9999f);
  EXPECT_FLOAT_EQ(shot[0]->damage, 24.0f);
  EXPECT_EQ(shot[0]->source, "sniper");
  EXPECT_FLOAT_EQ(s->_shot_cd, Enemy::SNIPE_CD);
}

// The slam depends on distance alone, the burst on distance and facing. The last two cases
// straddle the reach: 129 px slams even with its back turned, 130 px does neither.
TEST_F(EnemyAttackFixture, JuggBurstsOnlyWhereItFacesAndSlamsOnlyClose) {
  struct Case {
    const char* name;
    float d;
    Vec2 face;
    bool slam;
    bool burst;
  };
  const Case cases[] = {
      {"facing away at mid range", 300, {-1, 0}, false, false},
      {"facing the target at mid range", 300, {1, 0}, false, true},
      {"just within slam reach, facing away", 129, {-1, 0}, true, false},
      {"at 130 px: too far to slam, too near to burst", 130, {1, 0}, false, false},
  };
  Pilot& p = pilot(WEST);
  Enemy* j = hunter("jugg", WEST);
  // One enemy serves all the cases, so its place, facing and attack timers are put back first; a
  // leftover wind-up would decide the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    j->position = WEST;
    j->face = c.face;
    j->_shot_cd = 0.0f;
    j->_windup = 0.0f;
    j->_jugg_burst = 0;
    p.position = WEST + Vec2{c.d, 0};
    steps(1);
    EXPECT_EQ(j->_windup > 0.0f, c.slam);
    // A burst shows as bolts still to come or as a first bolt already in the air, whichever the
    // single step has reached.
    EXPECT_EQ(j->_jugg_burst > 0 || !bolts().empty(), c.burst);
    for (Bolt* b : bolts()) b->queue_free();
    tree.step_frame(1.0 / 60);
  }
}

TEST_F(EnemyAttackFixture, JuggBurstIsFourPlasmaBoltsAndTheSlamHitsThroughWalls) {
  Pilot& p = pilot({630, LANE_Y});  // far enough that no bolt has reached it yet
  Enemy* j = hunter("jugg", {200, LANE_Y});
  seconds(0.7f);  // four marks of 0.12 s, the first up to 0.12 s away
  std::vector<Bolt*> shot = bolts();
  ASSERT_EQ(shot.size(), 4u);
  for (Bolt* b : shot) {
    EXPECT_FLOAT_EQ(b->damage, 4.0f);
    EXPECT_EQ(b->color, Color::hex("#FF7A3D"));
  }
  // Across the block's corner, out of sight, the slam still lands.
  j->position = {660, 220};
  // About 108 px away, inside the slam's reach of just under 130. The line between the two is at y
  // 244 where it meets x 720, 4 px inside the block's corner, which cuts the sight.
  p.position = {760, 260};
  j->_shot_cd = 0.0f;
  const float before = taken(p);
  seconds(1.0f);
  EXPECT_GT(taken(p), before);
}

TEST_F(EnemyAttackFixture, RollerRollingIntoAWallIsDazedAndTakesHalfAgain) {
  Pilot& p = pilot({600, 300});
  Enemy* r = hunter("roller", {260, 480});
  r->_shot_cd = 99.0f;
  r->_lock_dir = {-1, 0};
  // Runs out on the next step, so the roll starts through the normal change from wind-up to
  // charge, along the lock direction toward the west wall's face at x 80.
  r->_windup = 1e-4f;
  seconds(0.4f);
  EXPECT_EQ(world->dazes, 1);
  EXPECT_EQ(r->_charge_t, 0.0f);
  EXPECT_GT(r->_stun, 2.9f);
  EXPECT_NEAR(r->hurt(10.0f, {1, 0}, &p, 0), 15.0f, 1e-4f) << "open core: no armour and half again";
  seconds(3.2f);
  EXPECT_EQ(r->_stun, 0.0f);
  // With the stun over the armour holds again: 10 damage at piercing 0 times the factor 0.3 leaves
  // 3.
  EXPECT_NEAR(r->hurt(10.0f, {1, 0}, &p, 0), 3.0f, 1e-4f) << "closed again";
}

// Setting the remaining roll time starts the roll without a wind-up. The distance covered shows
// that it ran its full time.
TEST_F(EnemyAttackFixture, RollThatMeetsNoWallEndsWithoutADaze) {
  Enemy* r = enemy("roller", {200, LANE_Y});
  r->_lock_dir = {1, 0};
  r->_charge_t = Enemy::ROLL_TIME;
  seconds(1.6f);
  EXPECT_EQ(world->dazes, 0);
  EXPECT_EQ(r->_stun, 0.0f);
  EXPECT_NEAR(r->position.x, 200.0f + Enemy::ROLL_SPEED * Enemy::ROLL_TIME, 15.0f);
}

TEST_F(EnemyAttackFixture, RollCrushesTheSmallKindsAndSparesTheBig) {
  struct Case {
    const char* kind;
    bool crushed;
  };
  const Case cases[] = {{"skitter", true}, {"spitter", true}, {"leaper", true}, {"drone", true},
                        {"sniper", true},  {"mortar", true},  {"beacon", true}, {"brute", false},
                        {"sentry", false}, {"jugg", false},   {"boss", false},  {"titan", false}};
  Enemy* r = enemy("roller", {200, LANE_Y});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    r->position = {200, LANE_Y};
    r->_lock_dir = {1, 0};
    r->_charge_t = Enemy::ROLL_TIME;
    Enemy* v = enemy(c.kind, {450, LANE_Y});
    seconds(0.5f);
    EXPECT_EQ(v->dead, c.crushed);
    // A spared kind may be hurt but keeps over half its health. It is freed so that it does not
    // stand in the lane during the next pass.
    if (!v->dead) {
      EXPECT_GT(v->hp, 0.5f * v->max_hp);
      v->queue_free();
    }
    tree.step_frame(1.0 / 60);
  }
}

TEST_F(EnemyAttackFixture, SlamAndRollShoveOnlyAPilotTheyHit) {
  struct Case {
    const char* name;
    bool immune;
    bool dashing;
    bool shoved;
  };
  const Case cases[] = {
      {"plain", false, false, true}, {"immune", true, false, false}, {"dashing", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pilot& p = pilot({400, 480});
    p.immune = c.immune;
    p._dash_t = c.dashing ? 1.0f : 0.0f;
    Enemy* j = hunter("jugg", {300, 480});
    // Lets the slam land on the next step. The pilot is 100 px east, inside the reach, so the push
    // goes along +x.
    j->_windup = 1e-4f;
    steps(1);
    EXPECT_EQ(p._knock.x > Enemy::SLAM_SHOVE * 0.9f, c.shoved) << "slam";
    EXPECT_EQ(taken(p) > 0.0f, c.shoved);
    j->queue_free();
    tree.step_frame(1.0 / 60);

    p._knock = {};
    p.position = {380, LANE_Y + 20.0f};
    Enemy* r = enemy("roller", {300, LANE_Y});
    r->_lock_dir = {1, 0};
    r->_charge_t = Enemy::ROLL_TIME;
    steps(1);
    // Shoved off the lane toward the side it stands on: +y here.
    EXPECT_EQ(p._knock.y > Enemy::ROLL_SHOVE * 0.9f, c.shoved) << "roll";
    steps(10);
    EXPECT_LT(p._knock.y, Enemy::ROLL_SHOVE * 2.0f) << "one roll hits a pilot once";
    r->queue_free();
    tree.step_frame(1.0 / 60);
    // Takes the pilot off the list of targets for the next pass; the fixture still owns the
    // object.
    game->pilots.clear();
  }
}

// A single blow takes the boss from full health to the share left, so at 0.3 it jumps over phase
// two without stopping in it.
TEST_F(EnemyAttackFixture, BossSkippingPhaseTwoSaysPhaseThreeAndSpeedsUp) {
  struct Case {
    const char* kind;
    float share_left;
    int phase;
    const char* line;
    float speed;
  };
  const Case cases[] = {
      {"boss", 0.5f, 2, "It's changing. Phase 2, Captain.", 100.0f},
      {"boss", 0.3f, 3, "It's desperate now. Keep moving!", 130.0f},
      {"titan", 0.3f, 3, "It's desperate now. Keep moving!", 104.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.share_left));
    said.clear();
    Enemy* b = enemy(c.kind, WEST);
    b->hurt(b->max_hp * (1.0f - c.share_left), {}, nullptr);
    EXPECT_EQ(b->boss_phase, c.phase);
    EXPECT_NE(std::find(said.begin(), said.end(), c.line), said.end());
    EXPECT_EQ(std::count(said.begin(), said.end(), std::string("It's changing. Phase 2, Captain.")), c.phase == 2 ? 1 : 0);
    EXPECT_FLOAT_EQ(b->speed, c.speed);
    b->queue_free();
    tree.step_frame(1.0 / 60);
  }
}

TEST_F(EnemyAttackFixture, QueenFansAndChargesFasterInHerLastPhase) {
  struct Case {
    float share_left;
    float volley_cd;
    float windup;
  };
  // The shares lie on either side of one third. Below it both times shrink by a quarter: 3.2 to
  // 2.4 s between volleys, 1.0 to 0.75 s of wind-up.
  const Case cases[] = {{0.34f, 3.2f, 1.0f}, {0.33f, 2.4f, 0.75f}};
  Pilot& p = pilot({200, LANE_Y});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share_left);
    Enemy* q = hunter("boss", {600, LANE_Y});
    q->hp = q->max_hp * c.share_left;
    q->_volley_cd = 0.0f;
    q->_hatch_cd = 99.0f;
    steps(1);
    EXPECT_EQ(bolts().size(), 7u);
    EXPECT_NEAR(q->_volley_cd, c.volley_cd, 1e-4f);
    EXPECT_NEAR(q->_windup, c.windup, 1e-4f);
    EXPECT_GT(q->_lock_dir.dot((p.position - q->position).normalized()), 0.999f);
    for (Bolt* b : bolts()) b->queue_free();
    q->queue_free();
    tree.step_frame(1.0 / 60);
  }
}

TEST_F(EnemyAttackFixture, QueenHatchesThreeSkittersUnlessTheFieldIsFull) {
  pilot({200, LANE_Y});
  Enemy* q = hunter("boss", {600, LANE_Y});
  q->hp = q->max_hp * 0.5f;
  q->_shot_cd = q->_volley_cd = 99.0f;
  q->_hatch_cd = 0.0f;
  // The fake director reports this number as it stands, so the field counts as full although the
  // queen is alone in the room.
  director->alive_count = Threat::CAP[1];
  steps(1);
  EXPECT_EQ(world->living_enemies().size(), 1u) << "at the cap the brood is skipped";
  // A skipped brood still uses up its turn: the wait starts over at 12 s, and 0.02 allows for one
  // step of 1/60 s.
  EXPECT_NEAR(q->_hatch_cd, 12.0f, 0.02f);
  director->alive_count = 0;
  q->_hatch_cd = 0.0f;
  steps(1);
  int skitters = 0;
  for (Enemy* e : world->living_enemies())
    if (e->kind == "skitter") {
      ++skitters;
      EXPECT_TRUE(e->alerted);
      // One of the three spots lies in the wall row below her: it comes out short of it.
      EXPECT_FALSE(world->is_wall(world->cell_of(e->position)));
      EXPECT_LT(e->position.y, 880.0f - 10.0f);
    }
  EXPECT_EQ(skitters, 3);
}

TEST_F(EnemyAttackFixture, TitanWithoutSightNeverSweepsAndFiresSalvosOfEight) {
  Pilot& p = pilot({1100, 480});
  Enemy* t = hunter("titan", {420, 480});
  t->hp = t->max_hp * 0.3f;
  t->boss_phase = 3;
  t->speed = 0.0f;  // it stays behind the block
  ASSERT_FALSE(world->has_los(t->position, p.position));
  for (int i = 0; i < static_cast<int>(9.0f * 60.0f); ++i) {
    steps(1);
    ASSERT_EQ(t->_windup, 0.0f);
    ASSERT_EQ(t->_charge_t, 0.0f);
  }
  const std::vector<Shell*> lobbed = shells();
  // With salvos 3.2 s apart the fourth is due at 9.6 s, after the loop's 9 s, which leaves 3 times
  // 8 shells.
  EXPECT_EQ(lobbed.size(), 24u) << "at 0, 3.2 and 6.4 s";
  ASSERT_GE(lobbed.size(), 8u);
  EXPECT_EQ(lobbed[0]->_to, p.position);
  // The first shell goes for the pilot itself; the other seven are aimed into a ring 90 to 220 px
  // around it.
  for (std::size_t i = 1; i < 8; ++i) {
    const float d = lobbed[i]->_to.distance_to(p.position);
    EXPECT_GE(d, 89.9f);
    EXPECT_LE(d, 220.1f);
  }
  EXPECT_EQ(director->swarms.size(), 0u) << "the first call comes after 12 s";
  seconds(3.5f);
  ASSERT_EQ(director->swarms.size(), 1u);
  EXPECT_EQ(director->swarms[0].first, 4);
}

TEST_F(EnemyAttackFixture, TitanSweepsItsBeamAcrossAPilotInSight) {
  Pilot& p = pilot({700, LANE_Y});
  Enemy* t = hunter("titan", {400, LANE_Y});
  t->boss_phase = 2;
  t->_titan_turn = 1;
  steps(1);
  ASSERT_GT(t->_windup, 0.0f) << "every second attack with sight";
  // The pilot is due east, at angle 0. The beam starts 0.95 rad to one side and ends 0.95 rad to
  // the other, so it crosses the pilot halfway.
  EXPECT_NEAR(t->_lock_dir.angle(), -0.95f, 1e-3f);
  EXPECT_EQ(taken(p), 0.0f);
  run_while([&] { return t->_windup > 0.0f; }, 70);
  ASSERT_GT(t->_charge_t, 0.0f);
  run_while([&] { return t->_charge_t > 0.0f; }, 130);
  EXPECT_NEAR(t->_lock_dir.angle(), 0.95f, 0.05f);
  EXPECT_GT(taken(p), 0.0f);
  EXPECT_NEAR(t->_shot_cd, 5.0f, 0.05f) << "the cooldown waits while the sweep it started runs";
}

TEST_F(EnemyAttackFixture, RestingTowerIsBlindEvenAtPointBlankThenWatchesAgain) {
  Enemy* t = enemy("beacon", WEST);
  Pilot& p = pilot(WEST + Vec2{30, 0});
  seconds(1.1f);
  ASSERT_EQ(director->swarms.size(), 1u);
  // Checked on each step, because a meter that rose and fell again would not show at the end.
  for (int i = 0; i < 24 * 60; ++i) {
    steps(1);
    ASSERT_EQ(t->spotting, 0.0f);
  }
  // The first call came within 1.1 s, so the rest ends by 26.1 s. Spotting again takes up to 1.1 s
  // more, and this wait runs to 27.6 s.
  seconds(2.5f);
  EXPECT_EQ(director->swarms.size(), 2u) << "after its 25 s rest it sees again";
  (void)p;
}

TEST_F(EnemyAttackFixture, StaggerCancelsEveryAttackInProgress) {
  struct Case {
    const char* name;
    const char* kind;
    float windup;
    float charge;
    float leap;
  };
  const Case cases[] = {
      {"brute wind-up", "brute", 0.5f, 0, 0},  {"brute charge", "brute", 0, 0.3f, 0},
      {"sniper aim", "sniper", 1.0f, 0, 0},    {"leap", "leaper", 0, 0, 0.2f},
      {"titan sweep", "titan", 0, 1.0f, 0},    {"roll", "roller", 0, 1.0f, 0},
  };
  Pilot& p = pilot({1300, LANE_Y});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = hunter(c.kind, {300, LANE_Y});
    e->_shot_cd = 99.0f;
    // Stops ordinary walking, so any movement measured below comes from the attack.
    e->speed = 0.0f;
    e->_lock_dir = {1, 0};
    e->_windup = c.windup;
    e->_charge_t = c.charge;
    e->_leap_t = c.leap;
    e->_leap_from = e->position;
    // The leap is aimed at the pilot itself, so one that went on despite the stagger would hurt it
    // and fail the last check.
    e->_leap_to = p.position;
    e->stagger(0.5f);
    EXPECT_EQ(e->_windup, 0.0f);
    EXPECT_EQ(e->_charge_t, 0.0f);
    EXPECT_EQ(e->_leap_t, 0.0f);
    const Vec2 at = e->position;
    steps(20);
    EXPECT_LT(e->position.distance_to(at), 5.0f) << "it stops where it is";
    e->queue_free();
    tree.step_frame(1.0 / 60);
  }
  EXPECT_EQ(taken(p), 0.0f) << "no landing blow";
}

// Unlike a stagger, stun_at_least drops a wind-up but lets the brute's charge run on. The titan's
// sweep does neither: its timer stands still for the stun and then continues.
TEST_F(EnemyAttackFixture, EmpCancelsWindUpsOnlyAndASweepResumesAfterIt) {
  pilot({1300, 160});
  Enemy* b = hunter("brute", {300, LANE_Y});
  b->_shot_cd = 99.0f;
  b->_windup = 0.5f;
  b->stun_at_least(1.0f);
  EXPECT_EQ(b->_windup, 0.0f);

  b->_stun = 0.0f;
  b->_lock_dir = {1, 0};
  b->_charge_t = Enemy::BRUTE_CHARGE_TIME;
  b->stun_at_least(1.0f);
  seconds(0.3f);
  EXPECT_GT(b->position.x, 450.0f) << "a running charge carries on through the stun";

  Enemy* t = hunter("titan", {400, 160});
  t->_charge_t = 1.0f;
  t->_sweep_from = 0.0f;
  t->stun_at_least(0.5f);
  seconds(0.4f);
  EXPECT_FLOAT_EQ(t->_charge_t, 1.0f) << "the sweep waits out the stun";
  // This brings the clock to 0.8 s, about 0.3 s past the stun, so part of the sweep's 1.0 s is
  // used up but not all of it.
  seconds(0.4f);
  EXPECT_LT(t->_charge_t, 1.0f);
  EXPECT_GT(t->_charge_t, 0.0f);
}

TEST_F(EnemyAttackFixture, ChargeHitsTheFirstPilotOrStunsTheChargerOnAWall) {
  struct Case {
    const char* kind;
    float hit;
    const char* source;
    float stun;
  };
  const Case cases[] = {{"brute", 25.0f, "brute charge", 1.4f}, {"boss", 40.0f, "tyrant charge", 2.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The line at y 160 runs above the block, so the pilot, 260 px ahead, is what stops the
    // charge.
    Pilot& p = pilot({560, 160});
    Enemy* e = enemy(c.kind, {300, 160});
    e->_shot_cd = 99.0f;
    e->_lock_dir = {1, 0};
    e->_charge_t = 0.5f;
    seconds(0.4f);
    EXPECT_EQ(e->_charge_t, 0.0f) << "the hit ends the charge";
    EXPECT_GT(taken(p), 0.0f);
    EXPECT_EQ(e->_stun, 0.0f);
    // Into the block's west face.
    e->position = {600, 480};
    e->_lock_dir = {1, 0};
    e->_charge_t = 0.5f;
    seconds(0.3f);
    EXPECT_EQ(e->_charge_t, 0.0f);
    // The stun began somewhere within these 0.3 s and cannot have lost more than that: the brute's
    // lies between 1.1 and 1.4 s.
    EXPECT_GT(e->_stun, c.stun - 0.3f);
    EXPECT_LE(e->_stun, c.stun);
    e->queue_free();
    tree.step_frame(1.0 / 60);
    game->pilots.clear();
  }
}

TEST_F(EnemyAttackFixture, LeaperLandsWhereItAimedAndHurtsAroundIt) {
  Pilot& p = pilot({550, 480});
  Enemy* l = hunter("leaper", {300, 480});
  steps(1);
  ASSERT_GT(l->_windup, 0.0f);
  const Vec2 landing = l->_leap_to;
  EXPECT_NEAR(landing.x, 540.0f, 0.5f);
  p.position = {560, 500};  // it moves off a little: the landing point stays
  run_while([&] { return l->_windup > 0.0f; }, 45);
  ASSERT_GT(l->_leap_t, 0.0f);
  EXPECT_EQ(l->_leap_to, landing);
  run_while([&] { return l->_leap_t > 0.0f; }, 30);
  EXPECT_LT(l->position.distance_to(landing), 1.0f);
  // By now the pilot is about 28 px from the landing point, so the blow has to reach around the
  // leaper.
  EXPECT_GT(taken(p), 0.0f);
}

TEST_F(EnemyAttackFixture, MortarLeadsAMovingPilotByAtMost120Px) {
  Pilot& p = pilot({700, 480});
  Enemy* m = hunter("mortar", {300, 480});
  p.velocity = {1000, 0};
  steps(1);
  ASSERT_EQ(shells().size(), 1u);
  EXPECT_NEAR(shells()[0]->_to.x, 820.0f, 0.01f);
  // The new cooldown varies from 0.4 s below MORTAR_CD to 0.6 s above it; 0.02 allows for one
  // step.
  EXPECT_GE(m->_shot_cd, Enemy::MORTAR_CD - 0.4f - 0.02f);
  EXPECT_LE(m->_shot_cd, Enemy::MORTAR_CD + 0.6f);
}

TEST_F(EnemyAttackFixture, SentryLaserHitsAlongItsFixedAim) {
  Pilot& p = pilot({600, 480});
  Enemy* s = hunter("sentry", {300, 480});
  steps(1);
  ASSERT_GT(s->_windup, 0.0f);
  const Vec2 end = s->_laser_end;
  EXPECT_NEAR(end.x, 720.0f, 1.0f) << "cut at the block";
  p.position = {600, 600};  // out of the line: the aim does not follow
  seconds(1.1f);
  EXPECT_EQ(s->_laser_end, end);
  EXPECT_EQ(taken(p), 0.0f);
}

TEST_F(EnemyAttackFixture, GunnersKeepTheirRangeAndShootOnCooldown) {
  struct Case {
    const char* kind;
    float d;
    float cd;
    float damage;
    float along;  // the move along "to": +1 closes in, -1 backs away, 0 strafes or stands
  };
  // Three distances for each kind: too far, comfortable and too near. The shot is due in all of
  // them, whichever way the gunner moves.
  const Case cases[] = {
      {"spitter", 450, 1.9f, 8, 1},  {"spitter", 300, 1.9f, 8, 0}, {"spitter", 200, 1.9f, 8, -1},
      {"drone", 400, 0.8f, 5, 1},    {"drone", 300, 0.8f, 5, 0},   {"drone", 200, 0.8f, 5, -1},
  };
  Pilot& p = pilot(WEST);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.d));
    Enemy* e = hunter(c.kind, {200, LANE_Y});
    p.position = {200 + c.d, LANE_Y};
    steps(1);
    EXPECT_NEAR(e->_shot_cd, c.cd, 1e-4f);
    ASSERT_EQ(bolts().size(), 1u);
    EXPECT_FLOAT_EQ(bolts()[0]->damage, c.damage);
    EXPECT_EQ(bolts()[0]->source, c.kind);
    // The pilot is due east, so the x part of the velocity is the speed toward it and strafing
    // drops out.
    const float along = e->velocity.dot({1, 0});
    if (c.along > 0) {
      EXPECT_GT(along, 10.0f);
    } else if (c.along < 0) {
      EXPECT_LT(along, -10.0f);
    } else {
      EXPECT_NEAR(along, 0.0f, 10.0f);
    }
    for (Bolt* b : bolts()) b->queue_free();
    e->queue_free();
    tree.step_frame(1.0 / 60);
  }
}

TEST_F(EnemyAttackFixture, TowersDayAtLevelTenCallsEighteenPods) {
  world->threat = 10;
  // Level 10 and this modifier together bring the call to 18 pods, against 5 at level 1 without
  // it.
  world->mods = {"towers"};
  enemy("beacon", WEST);
  pilot(WEST + Vec2{40, 0});
  seconds(1.1f);
  ASSERT_EQ(director->swarms.size(), 1u);
  EXPECT_EQ(director->swarms[0].first, 18);
}
