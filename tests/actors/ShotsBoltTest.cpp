/*
 * Flies bolts through the fixture's room and checks what stops them: walls, range, enemies, domes,
 * survivors and the end of the mission. A test places fake enemies or targets, adds a bolt either
 * bare through shot() or set up from a pilot or as an enemy's, and advances physics steps. It then
 * reads the hits those fakes and the room recorded. Bolts remove themselves while stepping, so
 * tests that look at one after its end hold it by Handle and ask flying().
 */
#include <gtest/gtest.h>

#include <memory>

#include "ShotsFixture.hpp"
#include "actors/ordnance/Bolt.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// A bolt waiting for deletion may still be reachable through its handle, so it is counted as gone
// already.
bool flying(const Handle<Bolt>& b) { return b && !b->is_queued_for_deletion(); }

class BoltTest : public ShotsFixture {
 protected:
  // A gun-side bolt with no pilot, heading +x.
  Bolt* shot(Vec2 at, float speed, float life = 5.0f) {
    auto b = std::make_unique<Bolt>();
    b->world = world;
    b->position = at;
    b->velocity = {speed, 0.0f};
    b->life = life;
    b->damage = 10.0f;
    // The world owns the bolt, and the raw pointer is good only until the bolt is freed.
    return add(std::move(b));
  }
};

TEST_F(BoltTest, NeverPassesAOneCellWallAtAnySpeed) {
  // The lone wall cell (10, 3) spans x 800-880, y 240-320; an enemy waits behind it.
  for (float speed : {300.0f, 900.0f, 1500.0f, 2400.0f, 4800.0f, 9600.0f, 20000.0f}) {
    SCOPED_TRACE(speed);
    FakeEnemy* behind = enemy({960, 280});
    // At 20000 px/s one step is 333 px, over four times the wall's 80 px. Testing only the end
    // point of each step would let the bolt jump over the wall.
    Handle<Bolt> b = shot({700, 280}, speed);
    float furthest = 0.0f;
    // The cap of two seconds makes a bolt that never ends fail the test and not hang it.
    for (int i = 0; i < 120 && flying(b); ++i) {
      steps(1);
      if (b) furthest = std::max(furthest, b->position.x);
    }
    EXPECT_FALSE(flying(b));
    EXPECT_LE(furthest, 800.0f + 0.01f);
    EXPECT_TRUE(behind->hits.empty());
    behind->queue_free();
    // A frame of zero length lets the queued nodes go without moving time on, so the next case
    // does not meet them.
    tree.step_frame(0.0);
  }
}

TEST_F(BoltTest, EveryGunsBoltStopsAtTheWall) {
  for (const GunDef& g : Guns::ALL) {
    if (g.speed <= 0) continue;
    SCOPED_TRACE(std::string(g.id));
    Pilot& p = pilot({700, 280}, g.id);
    auto made = std::make_unique<Bolt>();
    made->position = {740, 280};
    made->setup_from_pilot(p, {1, 0}, Color{});
    // Set after setup_from_pilot so that it replaces the gun's own life. The wall is then what
    // ends the bolt, however short the gun's range.
    made->life = 5.0f;
    Handle<Bolt> b = add(std::move(made));
    for (int i = 0; i < 120 && flying(b); ++i) {
      steps(1);
      if (b) {
        EXPECT_LE(b->position.x, 800.01f);
      }
    }
    EXPECT_FALSE(flying(b));
  }
}

TEST_F(BoltTest, LifeRunsOutAfterTheGunsRange) {
  // The row at y = 120 passes clear of the lone wall cell, which starts at y = 240.
  Pilot& p = pilot({200, 120}, "pulse");
  auto made = std::make_unique<Bolt>();
  made->position = p.position;
  made->setup_from_pilot(p, {1, 0}, Color{});
  Handle<Bolt> b = add(std::move(made));
  float last_x = 0.0f;
  while (flying(b)) {
    // Read before the step, since the bolt may be gone after it. The last value can fall short by
    // one step of flight, which the tolerance below allows for.
    last_x = b->position.x;
    steps(1);
  }
  EXPECT_NEAR(last_x - 200.0f, p.gun_range(), static_cast<float>(p.gun.speed) / 60.0f + 1.0f);
}

TEST_F(BoltTest, HitsTheFirstEnemyOnItsLineOnly) {
  // The far enemy is created first, so taking enemies in order of creation would pick the wrong
  // one.
  FakeEnemy* far = enemy({600, 280});
  FakeEnemy* near = enemy({400, 280});
  Handle<Bolt> b = shot({200, 280}, 1200.0f);
  steps(60);
  EXPECT_EQ(near->hits.size(), 1u);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_FALSE(flying(b));
}

TEST_F(BoltTest, PointBlankHitsBetweenCentreAndMuzzle) {
  Pilot& p = pilot({200, 280});
  // It spans x 215-235, between the pilot's centre at 200 and the muzzle at 250. A sweep that
  // began at the muzzle would miss it, so the first step has to look back to the pilot.
  FakeEnemy* e = enemy({225, 280}, 10.0f);
  auto made = std::make_unique<Bolt>();
  made->position = {250, 280};  // the muzzle, already past the enemy
  made->setup_from_pilot(p, {1, 0}, Color{});
  add(std::move(made));
  steps(1);
  ASSERT_EQ(e->hits.size(), 1u);
  EXPECT_EQ(e->hits[0].by, &p);
  EXPECT_EQ(e->hits[0].ap, p.gun_ap());
}

TEST_F(BoltTest, WithoutItsPilotItHurtsDirectlyWithFullPiercing) {
  FakeEnemy* e = enemy({400, 280});
  shot({300, 280}, 1200.0f)->knockback = 50.0f;
  steps(10);
  ASSERT_EQ(e->hits.size(), 1u);
  EXPECT_EQ(e->hits[0].by, nullptr);
  EXPECT_EQ(e->hits[0].ap, EnemyBody::FULL_AP);
  EXPECT_FLOAT_EQ(e->hits[0].push.x, 50.0f);
  // The room counts only damage passed through pilot_deal. Zero means that the bolt called the
  // enemy's hurt() itself.
  EXPECT_EQ(world->deals, 0);
}

TEST_F(BoltTest, PierceAndRicochet) {
  struct Case {
    const char* name;
    int pierce;
    int bounces;
    bool side_enemy;  // one 150 px above the first enemy in line
    int line_hits;    // of the three enemies on the line
    bool side_hit;
  };
  const Case cases[] = {
      {"plain stops at the first", 0, 0, false, 1, false},
      {"pierce passes one", 1, 0, false, 2, false},
      {"ricochet with nobody near pierces nothing", 0, 1, false, 1, false},
      {"ricochet and pierce without a target pierces", 1, 1, false, 2, false},
      {"ricochet turns to the side enemy", 0, 1, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // More than the ricochet's 300 px apart, so none of them is another's bounce target.
    std::vector<FakeEnemy*> line = {enemy({250, 440}), enemy({600, 440}), enemy({950, 440})};
    FakeEnemy* side = c.side_enemy ? enemy({250, 290}) : nullptr;
    // Two seconds at 900 px/s is 1800 px, more than the room's whole width, so life never cuts a
    // case short.
    Bolt* b = shot({120, 440}, 900.0f, 2.0f);
    b->pierce = c.pierce;
    b->bounces = c.bounces;
    steps(120);
    int hit = 0;
    for (FakeEnemy* e : line) hit += e->hits.empty() ? 0 : 1;
    EXPECT_EQ(hit, c.line_hits);
    if (side) {
      EXPECT_EQ(!side->hits.empty(), c.side_hit);
    }
    // At 15 px a step the bolt overlaps an enemy 32 px wide for several steps, and a pierced one
    // must still be hit only once.
    for (FakeEnemy* e : line) EXPECT_LE(e->hits.size(), 1u);
    for (FakeEnemy* e : line) e->queue_free();
    if (side) side->queue_free();
    tree.step_frame(0.0);
  }
}

TEST_F(BoltTest, RocketSplashesAroundTheDirectHitAndReachesPilots) {
  Pilot& p = pilot({100, 280}, "rocket");
  FakeEnemy* direct = enemy({400, 280});
  // 60 px from the direct target and so inside the blast of 70, while the next enemy is 200 px
  // away.
  FakeEnemy* beside = enemy({400, 340});
  FakeEnemy* far = enemy({400, 480});
  Bolt* b = shot({200, 280}, 900.0f);
  b->shooter = &p;
  b->blast = 70.0f;
  b->blast_damage = 25.0f;
  b->is_rocket = true;
  b->ap = 2;
  steps(30);
  // The enemy struck directly is left out of the splash, or it would have two hits.
  ASSERT_EQ(direct->hits.size(), 1u);
  ASSERT_EQ(beside->hits.size(), 1u);
  // There is no falloff: near the edge of the blast it still takes all 25.
  EXPECT_FLOAT_EQ(beside->hits[0].amount, 25.0f);
  EXPECT_EQ(beside->hits[0].ap, 2);
  EXPECT_GT(beside->hits[0].push.y, 0.0f);
  EXPECT_TRUE(far->hits.empty());
  ASSERT_EQ(world->blasts.size(), 1u);
  EXPECT_EQ(world->blasts[0].source, "your own rocket");
  EXPECT_FLOAT_EQ(world->blasts[0].radius, 70.0f);
}

TEST_F(BoltTest, RocketMeetingAWallSplashesWithNoDirectHit) {
  Pilot& p = pilot({600, 280});
  // The bolt meets the wall at (800, 280), about 58 px from this enemy, whose circle stays 34 px
  // clear of the line of flight.
  FakeEnemy* near_wall = enemy({770, 330});
  Bolt* b = shot({700, 280}, 900.0f);
  // is_rocket is not set here: a blast radius is enough for the splash.
  b->shooter = &p;
  b->blast = 70.0f;
  b->blast_damage = 25.0f;
  steps(10);
  ASSERT_EQ(near_wall->hits.size(), 1u);
  EXPECT_FLOAT_EQ(near_wall->hits[0].amount, 25.0f);
  EXPECT_EQ(world->blasts.size(), 1u);
}

TEST_F(BoltTest, HomingTurnsAtMostFiveTimesTheStep) {
  FakeEnemy* e = enemy({400, 500});
  Bolt* b = shot({200, 280}, 600.0f);
  b->homing = e;
  steps(1);
  // One step blends 5/60 of the way from +x toward the enemy.
  const Vec2 want = (e->position - Vec2{200, 280}).normalized() * 600.0f;
  // The wanted velocity is about (404, 444), so a twelfth of the way gives about (584, 37). The
  // blend is not scaled back to 600, so a turning bolt loses a little speed.
  const Vec2 expect = Vec2{600, 0}.lerp(want, 5.0f / 60.0f);
  EXPECT_NEAR(b->velocity.x, expect.x, 0.01f);
  EXPECT_NEAR(b->velocity.y, expect.y, 0.01f);
  EXPECT_NEAR(b->rotation, expect.angle(), 1e-4f);
  steps(120);
  EXPECT_EQ(e->hits.size(), 1u);
}

TEST_F(BoltTest, HomingDropsADeadEnemy) {
  FakeEnemy* e = enemy({400, 500});
  Bolt* b = shot({200, 280}, 600.0f);
  b->homing = e;
  // The node still exists and the handle stays valid, so the bolt has to look at the dead flag
  // itself.
  e->dead = true;
  steps(1);
  EXPECT_FALSE(b->homing);
  EXPECT_FLOAT_EQ(b->velocity.y, 0.0f);
}

TEST_F(BoltTest, EnemyBoltTargets) {
  struct Case {
    const char* name;
    bool dome;
    bool survivor;
    bool pilot_hurt;
    bool survivor_hurt;
  };
  const Case cases[] = {
      {"hits the pilot", false, false, true, false},
      {"a dome over the pilot stops it", true, false, false, false},
      {"a survivor in the way is hit first", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTarget* p = target({400, 280});
    game->pilots.assign({Handle<EnemyTarget>(p)});
    FakeTarget* dome = nullptr;
    if (c.dome) {
      dome = target({400, 280}, 120.0f);
      dome->add_to_group("domes");
    }
    // It shares the pilot's centre but has the smaller circle, 14 against 22. That it is hit and
    // the pilot spared shows that survivors come first.
    FakeTarget* s = c.survivor ? target({400, 280}, 14.0f) : nullptr;
    // The list holds plain pointers, and the survivor of the last case has been freed.
    world->survivors.clear();
    if (s) world->survivors.push_back(s);
    auto made = std::make_unique<Bolt>();
    made->position = {200, 280};
    made->setup_enemy(*world, {1, 0}, 600.0f, 12.0f, 6.0f, Color{}, 900.0f);
    made->source = "spitter";
    Handle<Bolt> b = add(std::move(made));
    EXPECT_TRUE(b->is_in_group("enemy_bolts"));
    steps(60);
    EXPECT_FALSE(flying(b));
    EXPECT_EQ(!p->hurts.empty(), c.pilot_hurt);
    if (c.pilot_hurt) {
      EXPECT_EQ(p->hurts[0].by, "spitter");
      EXPECT_FLOAT_EQ(p->hurts[0].amount, 12.0f);
      // From 20 px back along its flight.
      EXPECT_LT(p->hurts[0].from.x, 400.0f - 22.0f);
    }
    if (s) {
      EXPECT_EQ(!s->hurts.empty(), c.survivor_hurt);
    }
    for (Node* n : {static_cast<Node*>(p), static_cast<Node*>(dome), static_cast<Node*>(s)})
      if (n) n->queue_free();
    tree.step_frame(0.0);
  }
}

TEST_F(BoltTest, GunBoltsPassPilotsAndEnemyBoltsPassEnemies) {
  FakeTarget* p = target({400, 280});
  game->pilots.assign({Handle<EnemyTarget>(p)});
  // Both circles have the same centre, so only the kind of target can decide which of them the
  // bolt hits.
  FakeEnemy* e = enemy({400, 280});
  shot({200, 280}, 900.0f, 0.5f);
  steps(60);
  EXPECT_TRUE(p->hurts.empty());
  EXPECT_EQ(e->hits.size(), 1u);
  e->queue_free();
  tree.step_frame(0.0);
  FakeEnemy* e2 = enemy({300, 200});
  auto made = std::make_unique<Bolt>();
  made->position = {200, 200};
  made->setup_enemy(*world, {1, 0}, 600.0f, 12.0f, 6.0f, Color{}, 500.0f);
  add(std::move(made));
  steps(60);
  EXPECT_TRUE(e2->hits.empty());
}

TEST_F(BoltTest, RemovedAtOnceWhenTheMissionIsFinished) {
  // Its near side is at x = 214 and the first step would reach 215, so without the finished flag
  // this enemy would be hit.
  FakeEnemy* e = enemy({230, 280});
  Handle<Bolt> b = shot({200, 280}, 900.0f);
  world->finished = true;
  steps(1);
  EXPECT_FALSE(flying(b));
  EXPECT_TRUE(e->hits.empty());
}

}  // namespace
