/*
 * Each test puts pilots, fake enemies or fake targets into the fixture's world, launches one piece
 * of ordnance and moves time on in counted steps or seconds. It then reads what the fakes and the
 * world recorded: hits, burns and hurts on the bodies, blasts and EMPs on the world. Sixty steps
 * make a second, so a step count doubles as a timing check. Ordnance is set up before it joins the
 * world, and the raw pointer kept afterwards only observes it. Tests that loop over cases clear
 * each one away before the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ShotsFixture.hpp"
#include "actors/ordnance/Grenade.hpp"
#include "actors/ordnance/Mine.hpp"
#include "actors/ordnance/Missile.hpp"
#include "actors/ordnance/Shell.hpp"
#include "data/gear/Kit.hpp"
#include "engine/math/Geometry.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// A node queued for deletion may still be in the tree, so it counts as gone here, as does null.
bool live(const Node* n) { return n && !n->is_queued_for_deletion(); }

class OrdnanceTest : public ShotsFixture {
 protected:
  // The start, kind and end of the throw are fixed by setup before the node is added. Ownership
  // moves into the world with add, and the returned pointer is for looking only.
  Grenade* grenade(Pilot& p, const std::string& kind, Vec2 to) {
    auto g = std::make_unique<Grenade>();
    g->setup(p, kind, to);
    return add(std::move(g));
  }
};

TEST_F(OrdnanceTest, GrenadeLandsAfterHalfASecondShortOfWalls) {
  Pilot& p = pilot({200, 280});
  Grenade* open = grenade(p, "frag", {500, 440});
  Grenade* walled = grenade(p, "frag", {1000, 280});  // the wall cell starts at x = 800
  // The end point is already cut back when setup returns, before any step has run: 20 units short
  // of the wall face, 800 - 20 = 780.
  EXPECT_FLOAT_EQ(walled->_to.x, 780.0f);
  // Half a second is 30 steps, so the grenade must still be in the air after 29 and down on the
  // next one.
  steps(29);
  EXPECT_FALSE(open->_landed);
  steps(1);
  EXPECT_TRUE(open->_landed);
  EXPECT_NEAR(open->position.x, 500.0f, 0.01f);
  EXPECT_NEAR(open->position.y, 440.0f, 0.01f);
}

TEST_F(OrdnanceTest, FragFallsOffToHalfAtTheEdge) {
  const float r = static_cast<float>(Kit::get_gadget("frag").radius);
  const float full = static_cast<float>(Kit::get_gadget("frag").damage);
  struct Case {
    const char* name;
    float d;
    float expect;  // < 0: untouched
  };
  // Damage falls in a straight line from full at the centre to half at the radius, so half way
  // gives 0.75. The enemy's own radius of 16 counts for reach: at r + 15 its rim lies 1 inside and
  // it takes the edge value, not less; at r + 17 the rim lies 1 outside and nothing happens.
  const Case cases[] = {
      {"centre", 0.0f, full},
      {"half way", r / 2.0f, full * 0.75f},
      {"centre on the edge", r, full * 0.5f},
      {"rim touching", r + 15.0f, full * 0.5f},
      {"outside", r + 17.0f, -1.0f},
  };
  Pilot& p = pilot({150, 440});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEnemy* e = enemy({500 + c.d, 300}, 16.0f);
    Grenade* g = grenade(p, "frag", {500, 300});
    steps(30);
    if (c.expect < 0.0f) {
      EXPECT_TRUE(e->hits.empty());
    } else {
      ASSERT_EQ(e->hits.size(), 1u);
      EXPECT_NEAR(e->hits[0].amount, c.expect, 0.01f);
      EXPECT_EQ(e->hits[0].ap, EnemyBody::FULL_AP);
    }
    // Both nodes go before the next case adds its own pair at the same spot; the zero-length frame
    // passes no game time.
    e->queue_free();
    g->queue_free();
    tree.step_frame(0.0);
  }
}

TEST_F(OrdnanceTest, FriendlyBlastPerGrenadeKind) {
  struct Case {
    const char* kind;
    const char* source;  // "" for none
  };
  // The source text is what the world is told when a blast may reach pilots. EMP tells it of no
  // blast, and grav of none this early, because its mine blows later.
  const Case cases[] = {{"frag", "your own grenade"},       {"fire", "your own fire grenade"},
                        {"shock", "your own shock grenade"}, {"cryo", "your own cryo grenade"},
                        {"emp", ""},                         {"grav", ""}};
  Pilot& p = pilot({150, 440});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    world->blasts.clear();
    world->emps.clear();
    FakeEnemy* e = enemy({500, 300});
    grenade(p, c.kind, {500, 300});
    // One step past the landing at 30.
    steps(31);
    if (*c.source) {
      ASSERT_FALSE(world->blasts.empty());
      EXPECT_EQ(world->blasts[0].source, c.source);
      EXPECT_FLOAT_EQ(world->blasts[0].damage, static_cast<float>(Kit::get_gadget(c.kind).damage));
    } else {
      EXPECT_TRUE(world->blasts.empty());
    }
    // An EMP does not hit the enemy directly. It is passed to the world once, and the amount it
    // carries is the gadget's stun value, not its damage.
    if (std::string(c.kind) == "emp") {
      EXPECT_TRUE(e->hits.empty());
      ASSERT_EQ(world->emps.size(), 1u);
      EXPECT_FLOAT_EQ(world->emps[0].damage, static_cast<float>(Kit::get_gadget("emp").stun));
    }
    e->queue_free();
    // Long enough for a fire of 300 steps to burn out, so that no late blast lands in the lists
    // the next case has just cleared.
    steps(400);
    tree.step_frame(0.0);
  }
}

TEST_F(OrdnanceTest, FireBurnsFiveSecondsInTicks) {
  Pilot& p = pilot({150, 440});
  FakeEnemy* e = enemy({500, 300});
  Grenade* g = grenade(p, "fire", {500, 300});
  steps(30);
  ASSERT_TRUE(g->_landed);
  std::vector<int> ticks;
  // Steps are counted from the landing, and a tick is noted when the burn list has grown during
  // that one step. The limit of 330 lies beyond the 300 steps of a five second fire, so the
  // grenade's own end should stop the loop.
  for (int i = 1; i <= 330 && live(g); ++i) {
    const std::size_t before = e->burns.size();
    steps(1);
    if (e->burns.size() > before) ticks.push_back(i);
  }
  ASSERT_EQ(ticks.front(), 1);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 18);
  // Ticks fall on steps 1, 19, 37 and so on, 0.3 s apart. The 17th is on 1 + 16 * 18 = 289; an
  // 18th would need step 307, after the fire is out.
  EXPECT_EQ(ticks.size(), 17u);
  EXPECT_FALSE(live(g));
  EXPECT_FLOAT_EQ(e->burns[0].amount, Grenade::FIRE_BURN);
  EXPECT_EQ(e->burns[0].by, &p);
  // Each burn comes with one ordinary hit, and the landing itself adds no extra one.
  EXPECT_EQ(e->hits.size(), ticks.size());
}

TEST_F(OrdnanceTest, ShockAndCryoStunByKind) {
  struct Case {
    const char* grenade;
    const char* kind;
    float damage_factor;
    float stun;
    float slow;
  };
  // Shock does fourfold damage to a drone. Boss and titan get a much shorter stun than the
  // skitter, yet the cryo slow stays at its full 5.5 for the titan.
  const Case cases[] = {
      {"shock", "skitter", 1.0f, 2.5f, 0.0f}, {"shock", "drone", 4.0f, 2.5f, 0.0f},
      {"shock", "boss", 1.0f, 0.4f, 0.0f},    {"cryo", "skitter", 1.0f, 1.5f, 5.5f},
      {"cryo", "titan", 1.0f, 0.3f, 5.5f},
  };
  Pilot& p = pilot({150, 440});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grenade) + " " + c.kind);
    FakeEnemy* e = enemy({500, 300}, 16.0f, c.kind, 5000.0f);
    // A wind-up in progress must be cancelled by the stun, so it starts above zero to make the
    // reset visible.
    e->_windup = 0.8f;
    grenade(p, c.grenade, {500, 300});
    steps(30);
    ASSERT_EQ(e->hits.size(), 1u);
    EXPECT_FLOAT_EQ(e->hits[0].amount, Kit::get_gadget(c.grenade).damage * c.damage_factor);
    EXPECT_FLOAT_EQ(e->_stun, c.stun);
    EXPECT_FLOAT_EQ(e->_windup, 0.0f);
    EXPECT_FLOAT_EQ(e->slowed, c.slow);
    e->queue_free();
    steps(60);
    tree.step_frame(0.0);
  }
}

TEST_F(OrdnanceTest, GravMineArmsPullsAndBlows) {
  Pilot& p = pilot({150, 440});
  FakeEnemy* close = enemy({600, 400});
  // The mine's blast goes by centres, unlike the frag: this rim reaches in to 160, but the centre
  // is 180 away, so no hit may be recorded.
  FakeEnemy* edge = enemy({500 + 180, 440}, 20.0f);  // rim inside 170, centre outside
  FakeEnemy* sentry = enemy({500, 200}, 16.0f, "sentry");
  grenade(p, "grav", {500, 440});
  steps(31);
  Mine* mine = nullptr;
  for (const auto& c : world->children())
    if (auto* m = dynamic_cast<Mine*>(c.get())) mine = m;
  ASSERT_NE(mine, nullptr);
  // Arming may fall on this step or the next. The count below has to start from the armed state,
  // or the fuse would measure one step off.
  if (mine->_state != Mine::ARMED) steps(1);
  ASSERT_EQ(mine->_state, Mine::ARMED);
  steps(10);
  // The mine lies to the left of this enemy, so a pull shows as a negative x push.
  EXPECT_LT(close->pushed.x, 0.0f);
  EXPECT_FLOAT_EQ(sentry->pushed.length(), 0.0f);
  EXPECT_TRUE(close->hits.empty());
  int armed_steps = 10;
  // Single steps give the exact moment of the blast: 72 / 60 = 1.2 s. The bound of 100 ends the
  // loop if the mine never blows.
  while (close->hits.empty() && armed_steps < 100) {
    steps(1);
    ++armed_steps;
  }
  // 1.2 s after arming.
  EXPECT_EQ(armed_steps, 72);
  ASSERT_EQ(close->hits.size(), 1u);
  EXPECT_FLOAT_EQ(close->hits[0].amount, Mine::DAMAGE);
  EXPECT_EQ(close->hits[0].ap, EnemyBody::FULL_AP);
  EXPECT_TRUE(edge->hits.empty());
  ASSERT_EQ(world->blasts.size(), 1u);
  EXPECT_EQ(world->blasts[0].source, "your own grav mine");
  EXPECT_FLOAT_EQ(world->blasts[0].radius, Mine::BLAST_RADIUS);
  EXPECT_FALSE(live(mine));
}

TEST_F(OrdnanceTest, GravMineStaysWhereItLandedWhenTheThrowerWalksBehindAWall) {
  // Thrown from below the wall block (x 800-880, y 240-320), then the thrower walks round to
  // its far side: the mine must not slide back through the block toward them.
  Pilot& p = pilot({950, 440});
  const Vec2 landing{1000, 280};
  grenade(p, "grav", landing);
  steps(10);
  // The move comes while the grenade is in flight, 10 steps into 30. A throw from this new spot to
  // the same point would be stopped at x = 780, as in the first test, so a mine that measured
  // again from its thrower would be far from the landing point.
  p.position = {200, 280};
  steps(21);
  Mine* mine = nullptr;
  for (const auto& c : world->children())
    if (auto* m = dynamic_cast<Mine*>(c.get())) mine = m;
  ASSERT_NE(mine, nullptr);
  steps(5);
  EXPECT_EQ(mine->_state, Mine::ARMED);
  EXPECT_LT(mine->position.distance_to(landing), 1.0f) << mine->position.x << ", " << mine->position.y;
  EXPECT_LT(mine->target.distance_to(landing), 1.0f);
}

class MissileTest : public OrdnanceTest {
 protected:
  // The index i runs from 0 to n - 1 within a salvo of n and sets both the delay and the bend of
  // the path. A null target is allowed and leaves the missile flying to the given point.
  Missile* missile(Pilot& p, EnemyBody* target, Vec2 at, const MissileDef& def, int i, int n) {
    auto m = std::make_unique<Missile>();
    m->setup(p, target, at, def, i, n);
    return add(std::move(m));
  }
};

TEST_F(MissileTest, FlightTimeAndFan) {
  Pilot& p = pilot({100, 440});
  const MissileDef& def = Kit::get_missile("hunter");
  struct Case {
    float d;
    int i;
    float dur;
  };
  // Longer throws take longer, and the fourth missile of a salvo needs 0.18 s more than the first
  // over the same 550 units, so a salvo does not land all at once.
  for (const Case& c : {Case{50, 0, 0.6f}, Case{550, 0, 1.05f}, Case{900, 0, 1.25f}, Case{550, 3, 1.23f}}) {
    Missile* m = missile(p, nullptr, {100 + c.d, 440}, def, c.i, 4);
    EXPECT_NEAR(m->_dur, c.dur, 1e-4f);
    m->queue_free();
  }
  Missile* a = missile(p, nullptr, {600, 440}, def, 0, 4);
  Missile* b = missile(p, nullptr, {600, 440}, def, 3, 4);
  // Bends spread evenly about the middle of the salvo. With four missiles the middle is 1.5, so
  // index 0 and index 3 lie 1.5 places to either side and mirror each other.
  EXPECT_NEAR(a->_bend.y, -b->_bend.y, 1e-4f);
  EXPECT_NEAR(std::abs(a->_bend.y), 1.5f * Missile::BEND, 1e-4f);
  // The drawn path starts raised and ends on the end point.
  EXPECT_NEAR(a->path_point(0.0f).y, 440.0f - Missile::START_RAISE, 1e-3f);
  EXPECT_NEAR(a->path_point(1.0f).distance_to({600, 440}), 0.0f, 1e-3f);
}

TEST_F(MissileTest, FollowsItsTargetAndHitsItDirectly) {
  Pilot& p = pilot({100, 440});
  FakeEnemy* t = enemy({500, 440});
  FakeEnemy* near = enemy({500, 480});
  const MissileDef& def = Kit::get_missile("hunter");
  Missile* m = missile(p, t, t->position, def, 0, 4);
  frames(0.3);
  // Both enemies move in mid-flight and stay 40 apart. Only a missile that keeps steering by its
  // target can still give one the direct damage and the other the blast damage.
  t->position = {550, 400};
  near->position = {550, 440};
  frames(m->_dur);
  EXPECT_TRUE(m->landed());
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_FLOAT_EQ(t->hits[0].amount, static_cast<float>(def.damage));
  EXPECT_EQ(t->hits[0].ap, def.ap);
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_FLOAT_EQ(near->hits[0].amount, static_cast<float>(def.blast_damage));
  // A salvo of four never reaches the pilots.
  EXPECT_TRUE(world->blasts.empty());
}

TEST_F(MissileTest, DeadTargetGivesSixtyPercentSplashOnly) {
  Pilot& p = pilot({100, 440});
  FakeEnemy* t = enemy({500, 440});
  FakeEnemy* near = enemy({520, 440});
  const MissileDef& def = Kit::get_missile("hunter");
  missile(p, t, t->position, def, 0, 4);
  // The target dies right after launch but stays in the world. The missile then has nobody to hit
  // directly, and the neighbour gets 0.6 of the direct damage instead of the usual blast damage.
  t->dead = true;
  frames(1.3);
  EXPECT_TRUE(t->hits.empty());
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_FLOAT_EQ(near->hits[0].amount, 0.6f * static_cast<float>(def.damage));
}

TEST_F(MissileTest, OnlyTheSingleBigMissileReachesPilots) {
  Pilot& p = pilot({100, 440});
  const MissileDef* single = nullptr;
  // Chosen by salvo size rather than by name. The pointer refers to the entry in the Kit table
  // itself.
  for (const MissileDef& d : Kit::MISSILES)
    if (d.salvo == 1) single = &d;
  ASSERT_NE(single, nullptr);
  Missile* m = missile(p, nullptr, {500, 440}, *single, 0, 1);
  EXPECT_TRUE(m->big);
  frames(1.3);
  ASSERT_EQ(world->blasts.size(), 1u);
  EXPECT_EQ(world->blasts[0].source, "your own missile");
  EXPECT_FLOAT_EQ(world->blasts[0].damage, static_cast<float>(single->blast_damage));
}

TEST_F(MissileTest, AClientsCopyOnlyHides) {
  Pilot& p = pilot({100, 440});
  FakeEnemy* t = enemy({500, 440});
  // Set before launch, so the whole flight runs as a client: the missile vanishes on arrival
  // without dealing damage.
  world->net_mode = ActorWorld::NET_CLIENT;
  Missile* m = missile(p, t, t->position, Kit::get_missile("hunter"), 0, 1);
  frames(1.3);
  EXPECT_TRUE(t->hits.empty());
  EXPECT_FALSE(m->visible);
}

TEST_F(OrdnanceTest, ShellLandsAfterItsFlightAndHurtsTheCircle) {
  FakeTarget* inside = target({640, 440});
  // The target's own size counts for reach. At 105 from the centre it is still hurt, at 108 it is
  // not.
  FakeTarget* rim = target({600 + 85 + 20, 440});
  FakeTarget* outside = target({600 + 85 + 23, 440});
  FakeTarget* late = target({900, 300});
  FakeTarget* survivor = target({600, 520}, 10.0f);
  game->pilots.assign({Handle<EnemyTarget>(inside), Handle<EnemyTarget>(rim), Handle<EnemyTarget>(outside),
                       Handle<EnemyTarget>(late)});
  world->survivors = {survivor};
  auto made = std::make_unique<Shell>();
  made->setup(*world, {200, 440}, {600, 440});
  // 1.3 + 400 / 900 is about 1.74 s, within the limits. The 1.5 s wait below therefore ends before
  // the landing and the further 0.5 s goes past it.
  EXPECT_NEAR(made->_dur, std::clamp(1.3f + 400.0f / 900.0f, 1.4f, 2.1f), 1e-5f);
  Shell* s = add(std::move(made));
  EXPECT_EQ(s->position, Vec2(600, 440));
  frames(1.5);
  late->position = {610, 450};  // walks in after the lob
  EXPECT_TRUE(inside->hurts.empty());
  frames(0.5);
  EXPECT_TRUE(s->landed());
  // Who is hurt is settled at the landing, so the latecomer counts. Pilots and survivors alike
  // take the full amount, with no falloff towards the rim.
  for (FakeTarget* t : {inside, rim, late, survivor}) {
    ASSERT_EQ(t->hurts.size(), 1u);
    EXPECT_FLOAT_EQ(t->hurts[0].amount, Shell::DAMAGE);
    EXPECT_EQ(t->hurts[0].by, "mortar");
  }
  EXPECT_TRUE(outside->hurts.empty());
}

TEST_F(OrdnanceTest, ShellFlightTimeIsClamped) {
  // The raw times are 1.3, 1.3 + 0.5 = 1.8 and about 3.52 s, so the first is raised to 1.4 and the
  // last cut to 2.1. The shell need not join the world, since setup alone fixes the time.
  for (auto [d, dur] : {std::pair{0.0f, 1.4f}, std::pair{450.0f, 1.8f}, std::pair{2000.0f, 2.1f}}) {
    Shell s;
    s.setup(*world, {100, 100}, {100 + d, 100});
    EXPECT_NEAR(s._dur, dur, 1e-5f);
  }
}

TEST_F(OrdnanceTest, GrenadesAndMinesStopWhenTheMissionEnds) {
  Pilot& p = pilot({150, 440});
  FakeEnemy* e = enemy({500, 300});
  Grenade* g = grenade(p, "frag", {500, 300});
  // The mission ends with the grenade still in the air. Forty steps run past its landing time, and
  // it must be gone without having burst.
  world->finished = true;
  steps(40);
  EXPECT_FALSE(live(g));
  EXPECT_TRUE(e->hits.empty());
}

}  // namespace
