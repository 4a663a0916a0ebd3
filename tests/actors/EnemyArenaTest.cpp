// Each boss and heavy fought to its death in the fixture room: a scripted pilot runs laps around
// the middle block firing at it, and the fight must end within a bound of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "EnemyFixture.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/Shell.hpp"
#include "core/Palette.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr float FIRE_GAP = 0.12f;
constexpr float RUN_SPEED = 200.0f;
constexpr float SHOT_SPEED = 1100.0f;
constexpr float SHOT_DAMAGE = 10.0f;  // about a starter gun's damage per second
constexpr int SHOT_AP = 1;

// What the fight showed of the boss's attacks.
struct Seen {
  float seconds = 0.0f;
  bool died = false;
  int top_phase = 1;
  bool windup = false;
  bool charge = false;  // a charge, roll or sweep
  bool volley = false;  // a burst, volley or fan in flight
  bool shells = false;
  bool hatched = false;
  float taken = 0.0f;
};

class EnemyArenaFixture : public EnemyFixture {
 protected:
  // The pilot runs laps around the room's middle block, so the boss loses and finds it again.
  static Vec2 lap(float run) {
    const Vec2 corners[] = {{200, 160}, {1400, 160}, {1400, 800}, {200, 800}};
    float left = std::fmod(run, 2.0f * (1200.0f + 640.0f));
    for (int i = 0;; i = (i + 1) % 4) {
      const Vec2 a = corners[i], b = corners[(i + 1) % 4];
      const float len = a.distance_to(b);
      if (left <= len) return a.lerp(b, left / len);
      left -= len;
    }
  }

  void fire(Pilot& p, Vec2 at) {
    const Vec2 dir = (at - p.position).normalized();
    auto b = std::make_unique<Bolt>();
    b->world = world;
    b->shooter = &p;
    b->from_pilot = true;
    b->velocity = dir * SHOT_SPEED;
    b->damage = SHOT_DAMAGE;
    b->radius = 5.0f;
    b->life = 1.0f;
    b->ap = SHOT_AP;
    b->color = Palette::CYAN;
    b->position = p.position + dir * 30.0f;
    world->add_child(std::move(b));
  }

  Seen fight(const char* kind, float bound) {
    world->shots_land = true;
    world->threat = 6;
    Pilot& p = pilot(lap(0.0f));
    p.hp = 1e7f;  // it never goes down: the boss's death ends the fight
    Enemy* boss = enemy(kind, {560, 480}, {-1, 0});
    boss->alert(false);
    const Handle<Enemy> h(boss);
    Seen seen;
    float fire_t = 0.0f;
    for (float t = 0.0f; t < bound; t += STEP) {
      const Vec2 next = lap(t * RUN_SPEED);
      p.velocity = (next - p.position) / STEP;
      p.position = next;
      if ((fire_t -= STEP) <= 0.0f && h) {
        fire_t = FIRE_GAP;
        fire(p, h->position);
      }
      tree.step_fixed(1);
      tree.step_frame(STEP);
      seen.seconds = t;
      if (!h || h->dead) {
        seen.died = true;
        break;
      }
      seen.top_phase = std::max(seen.top_phase, h->boss_phase);
      seen.windup |= h->_windup > 0.0f;
      seen.charge |= h->_charge_t > 0.0f;
      seen.volley |= tree.count_in_group("enemy_bolts") > 0;
      for (const auto& c : world->children()) seen.shells |= dynamic_cast<Shell*>(c.get()) != nullptr;
      for (Enemy* e : world->living_enemies()) seen.hatched |= e->kind == "skitter";
    }
    seen.taken = 1e7f - p.hp + (Pilot::BASE_SHIELD - p.shield);
    std::printf("%s fell after %.1f s of game time; the pilot took %.0f\n", kind, static_cast<double>(seen.seconds),
                static_cast<double>(seen.taken));
    return seen;
  }
};

}  // namespace

TEST_F(EnemyArenaFixture, QueenFightsThroughHerPhasesToHerDeath) {
  const Seen s = fight("boss", 150.0f);
  ASSERT_TRUE(s.died) << "still alive after " << s.seconds << " s";
  EXPECT_EQ(s.top_phase, 3);
  EXPECT_TRUE(s.windup);
  EXPECT_TRUE(s.charge);
  EXPECT_TRUE(s.volley);
  EXPECT_TRUE(s.hatched);
  EXPECT_GT(s.taken, 0.0f);
  EXPECT_EQ(world->killed.back(), "boss");
}

TEST_F(EnemyArenaFixture, TitanFightsThroughItsPhasesToItsDeath) {
  const Seen s = fight("titan", 150.0f);
  ASSERT_TRUE(s.died) << "still alive after " << s.seconds << " s";
  EXPECT_EQ(s.top_phase, 3);
  EXPECT_TRUE(s.shells);
  EXPECT_TRUE(s.windup) << "a sweep was wound up";
  EXPECT_TRUE(s.charge) << "and swept";
  EXPECT_GT(s.taken, 0.0f);
}

TEST_F(EnemyArenaFixture, JuggernautSlamsAndBurstsUntilItFalls) {
  const Seen s = fight("jugg", 120.0f);
  ASSERT_TRUE(s.died) << "still alive after " << s.seconds << " s";
  EXPECT_TRUE(s.volley);
  EXPECT_GT(s.taken, 0.0f);
}

TEST_F(EnemyArenaFixture, IronRollerRollsAndFiresUntilItFalls) {
  const Seen s = fight("roller", 120.0f);
  ASSERT_TRUE(s.died) << "still alive after " << s.seconds << " s";
  EXPECT_TRUE(s.windup);
  EXPECT_TRUE(s.charge);
  EXPECT_TRUE(s.volley);
  EXPECT_GT(s.taken, 0.0f);
}
