/*
 * Checks melee strikes against real enemies, then a few movement and aiming rules of a live pilot.
 * A strike has two halves: start_strike picks a target and sets up the lunge, and _land_strike
 * deals the damage to what is in reach at that moment. The melee tests call both halves directly,
 * without the lunge's travel, so they put the enemy within reach themselves. The slide, rush and
 * auto-aim tests step the world and let the pilot act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/EnemyFixture.hpp"
#include "actors/PilotGunFixture.hpp"
#include "data/gear/Melee.hpp"

namespace zorvat::test {
namespace {

class MeleeTest : public EnemyFixture {
 protected:
  // The id and the weapon data are separate fields and have to be changed together.
  Pilot& armed(Vec2 at, std::string_view weapon = "fist") {
    Pilot& p = pilot(at);
    p.melee_id = std::string(weapon);
    p.melee = Melee::get_weapon(weapon);
    return p;
  }
  // A whole strike: picked, lunged to its end and landed.
  void strike(Pilot& p) {
    p.start_strike();
    p._land_strike();
  }
  bool said_text(const std::string& t) const {
    return std::find(world->texts.begin(), world->texts.end(), t) != world->texts.end();
  }
};

TEST_F(MeleeTest, TakedownMatrixByKindAlertAndCloak) {
  struct Case {
    const char* kind;
    bool alerted;
    bool cloaked;
    bool taken;
  };
  // Light kinds fall to a takedown when unaware, or even when alerted if the pilot is cloaked. The
  // heavier kinds do not, whatever the state.
  const Case cases[] = {
      {"skitter", false, false, true}, {"skitter", true, false, false}, {"skitter", true, true, true},
      {"drone", false, false, true},   {"brute", false, false, false},  {"brute", true, true, false},
      {"jugg", false, false, false},   {"roller", false, true, false},  {"boss", false, false, false},
      {"titan", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.alerted ? " alerted" : " unaware") + (c.cloaked ? " cloaked" : ""));
    Pilot& p = armed({300, 300});
    if (c.cloaked) {
      p.zorvation_id = "cloak";
      p.zorvation_left = 5.0f;
    }
    Enemy* e = enemy(c.kind, {300.0f + 40.0f, 300});
    ASSERT_TRUE(e);
    // The radius is known only once the enemy exists, so it is moved here to leave a gap of 20 px
    // between the two edges.
    e->position = p.position + Vec2{p.RADIUS + e->radius + 20.0f, 0.0f};
    if (c.alerted) e->alerted = true;
    const float before = e->hp;
    strike(p);
    EXPECT_EQ(p.takedowns, c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_TRUE(e->dead);
    } else {
      EXPECT_LT(e->hp, before) << "a strike that is not a takedown still hits";
    }
    // The enemy has to leave the world, or the next case's strike could pick it.
    e->queue_free();
    steps(1);
  }
}

TEST_F(MeleeTest, UnawareBruteTakesASneakHitOfOneAndAHalf) {
  Pilot& p = armed({300, 300});
  Enemy* e = enemy("brute", {380, 300});
  e->hp = e->max_hp = 5000.0f;
  // With armour at zero the expected damage needs no correction: 120 * 1.5 = 180, the number shown
  // as text.
  e->armor = 0;
  strike(p);
  EXPECT_FLOAT_EQ(5000.0f - e->hp, 120.0f * 1.5f);
  EXPECT_TRUE(said_text("SNEAK ATTACK!"));
  EXPECT_TRUE(said_text("180"));
}

TEST_F(MeleeTest, DashStrikeDoublesAndLungesFarther) {
  Pilot& p = armed({300, 300});
  Enemy* e = enemy("brute", {300.0f + 350.0f, 300});  // past the fist's 175 px, within 270 x 1.4
  e->hp = e->max_hp = 5000.0f;
  e->armor = 0;
  e->alerted = true;
  p._since_dash = 0.3f;
  p.start_strike();
  EXPECT_EQ(p._lunge_target.get(), e);
  EXPECT_FLOAT_EQ(p._lunge_t, Pilot::LUNGE_TIME);
  p._land_strike();
  EXPECT_FLOAT_EQ(5000.0f - e->hp, 0.0f) << "out of reach until the lunge closes in";
  p.position = e->position - Vec2{p.RADIUS + e->radius + 20.0f, 0.0f};
  p._land_strike();
  // The landing that fell short used up neither the bonus nor the count: this one still deals 120
  // * 2 and is the first dash strike recorded.
  EXPECT_FLOAT_EQ(5000.0f - e->hp, 240.0f);
  EXPECT_EQ(p.dash_strikes, 1);
  EXPECT_TRUE(said_text("DASH STRIKE"));
}

TEST_F(MeleeTest, HammerStrikesAllAroundTheFistOnlyAhead) {
  for (const char* weapon : {"fist", "hammer"}) {
    SCOPED_TRACE(weapon);
    Pilot& p = armed({500, 300}, weapon);
    Enemy* ahead = enemy("brute", {580, 300});
    Enemy* behind = enemy("brute", {420, 300});
    for (Enemy* e : {ahead, behind}) {
      e->hp = e->max_hp = 5000.0f;
      e->armor = 0;
      // Being alerted rules out the sneak bonus and takedowns, leaving the weapon's reach as the
      // only difference.
      e->alerted = true;
    }
    p.aim_dir = {1, 0};
    strike(p);
    EXPECT_LT(ahead->hp, 5000.0f);
    if (std::string(weapon) == "hammer") EXPECT_LT(behind->hp, 5000.0f);
    else EXPECT_FLOAT_EQ(behind->hp, 5000.0f);
    ahead->queue_free();
    behind->queue_free();
    steps(1);
  }
}

TEST_F(MeleeTest, AStrikeNeverLandsThroughAWall) {
  // The wall block starts at x 720, y 240; the enemy sits round its corner, within reach.
  Pilot& p = armed({700, 300}, "hammer");
  Enemy* e = enemy("brute", {760, 200});
  e->hp = e->max_hp = 5000.0f;
  e->alerted = true;
  // The line from (700, 300) to (760, 200) enters the block at about (720, 267) and leaves it at
  // (736, 240), so it cuts the corner although the enemy is only about 117 px away.
  p.aim_dir = (e->position - p.position).normalized();
  strike(p);
  EXPECT_FLOAT_EQ(e->hp, 5000.0f);
  EXPECT_EQ(p._lunge_target.get(), nullptr);
  EXPECT_FLOAT_EQ(p.strike_cd, Pilot::MISS_COOLDOWN);
}

TEST_F(MeleeTest, BatonZapsJumpToTwoMoreEnemies) {
  Pilot& p = armed({300, 300}, "baton");
  Enemy* first = enemy("brute", {380, 300});
  std::vector<Enemy*> near;
  // Three candidates at about 156, 156 and 233 px from the first enemy, one more than the zap may
  // reach. The test counts the victims and does not say which they are.
  for (float y : {200.0f, 400.0f, 500.0f}) near.push_back(enemy("brute", {500, y}));
  for (Enemy* e : near) {
    e->hp = e->max_hp = 5000.0f;
    e->alerted = true;
  }
  first->hp = first->max_hp = 5000.0f;
  first->alerted = true;
  strike(p);
  EXPECT_LT(first->hp, 5000.0f);
  const auto zapped = std::count_if(near.begin(), near.end(), [](const Enemy* e) { return e->hp < 5000.0f; });
  EXPECT_EQ(zapped, 2);
}

using SlideTest = PilotGunFixture;

TEST_F(SlideTest, VelocityAfterASlideIsWhatWasLeft) {
  // Pressed into the right wall at an angle: only the part along the wall is kept.
  Pilot* p = live_pilot({1040.0f - Pilot::RADIUS - 1.0f, 300});
  // The right wall starts at x 1040, one pixel from the pilot's edge, so the pilot meets it almost
  // at once.
  p->touch_move = Vec2{1.0f, 1.0f}.normalized();
  steps(2);
  EXPECT_NEAR(p->velocity.x, 0.0f, 1.0f);
  EXPECT_GT(p->velocity.y, 100.0f);
  // At 45 degrees the part along the wall is about 0.71 of full speed, so a value near full speed
  // would mean the blocked part was kept.
  EXPECT_LT(p->velocity.length(), p->move_speed() * 0.9f);
}

}  // namespace
}  // namespace zorvat::test

namespace zorvat::test {
namespace {

using RushTest = PilotGunFixture;

TEST_F(RushTest, LastStandAndGettingUpStrikeEnemiesOnTheWayOnce) {
  for (bool last_stand : {true, false}) {
    SCOPED_TRACE(last_stand ? "last stand" : "get up");
    Pilot* p = live_pilot({200, 450});
    if (last_stand) p->kchips = {{"laststand", 1}};
    steps(1);
    // The rush follows this direction, towards the two enemies.
    p->_dash_dir = {1, 0};
    // Unaware, so the gun leaves them be.
    FakeEnemy* a = enemy({320, 450}, 16.0f, "skitter", 1e6f);
    FakeEnemy* b = enemy({420, 450}, 16.0f, "skitter", 1e6f);
    // With the shield gone, 500 damage is enough to bring the pilot down, which sets off either
    // the chip or the death that get_up reverses.
    p->shield = 0.0f;
    p->hurt(500.0f, {100, 450}, "jugg");
    if (!last_stand) {
      ASSERT_TRUE(p->dead);
      p->get_up();
    }
    ASSERT_FALSE(p->dead);
    const float hp = p->hp;
    steps(20);
    // Still inside the rush after a third of a second, so even a blow as heavy as the first takes
    // nothing.
    p->hurt(500.0f, a->position, "skitter");
    EXPECT_FLOAT_EQ(p->hp, hp) << "untouchable while it rushes";
    EXPECT_GT(p->position.x, 420.0f);
    // The pilot has run past both by now, and each has taken the dash damage once, not on every
    // step of contact.
    EXPECT_FLOAT_EQ(a->taken(), Pilot::DASH_DAMAGE);
    EXPECT_FLOAT_EQ(b->taken(), Pilot::DASH_DAMAGE);
    a->queue_free();
    b->queue_free();
    steps(1);
  }
}

TEST_F(RushTest, AutoAimPassesOverHeavyArmourForANearerMiss) {
  Pilot* p = live_pilot({200, 450});
  // The plated one is nearer, but its penalty puts it behind a plain enemy 300 px farther.
  auto* plated = world->make_child<ArmouredEnemy>(Vec2{300, 450}, 0.3f);
  // 270 px away. The plated enemy counts as 100 + 420 = 520, so this one wins although it is
  // farther off.
  FakeEnemy* plain = alerted({200, 150 + 30});
  steps(1);
  EXPECT_EQ(p->target.get(), plain);
  plain->position = {760, 450};  // 560 px: more than 100 + 420 behind
  steps(1);
  EXPECT_EQ(p->target.get(), plated);
}

}  // namespace
}  // namespace zorvat::test
