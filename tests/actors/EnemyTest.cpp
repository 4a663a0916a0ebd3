/*
 * Checks the enemy rules around the attacks: armour, start-up, senses, alarm, searching, steering,
 * stagger and drawing. Most tests spawn enemies in the shared room, then either call a method such
 * as hurt or alert and read the result at once, or step the tree and look at what the recording
 * world and director collected. Where a test forces a state it writes the field directly, for
 * example a long look timer that holds a gaze still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "EnemyFixture.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/enemies/EnemyGround.hpp"
#include "actors/enemies/EnemyLook.hpp"
#include "actors/enemies/EnemyOverlay.hpp"
#include "core/Sprite.hpp"
#include "engine/math/Geometry.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

const Vec2 LEFT_ROOM{300, 480};    // west of the wall block
const Vec2 RIGHT_ROOM{1100, 480};  // east of it

}  // namespace

TEST(EnemyArmor, FactorTableByArmourAndPiercing) {
  // Rows are armour, columns piercing. Piercing equal to the armour or above it lets the whole hit
  // through; heavy armour keeps 0.3 of a hit at piercing 0 and 0.75 at piercing 1.
  const float expected[3][3] = {{1.0f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.0f}, {0.3f, 0.75f, 1.0f}};
  for (int a = 0; a < 3; ++a)
    for (int p = 0; p < 3; ++p)
      EXPECT_FLOAT_EQ(Enemy::ARMOR_K[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)], expected[a][p]);
}

TEST(EnemyKinds, ThirteenRowsAndUnknownIdsFindNone) {
  EXPECT_EQ(EnemyKindStats::STATS.size(), 13u);
  // Comparing addresses also shows that no two rows share an id, since of() would give the same
  // row for both.
  for (const EnemyKindStats& row : EnemyKindStats::STATS) EXPECT_EQ(EnemyKindStats::of(row.kind), &row);
  EXPECT_EQ(EnemyKindStats::of("wyvern"), nullptr);
  EXPECT_EQ(EnemyKindStats::of(""), nullptr);
}

TEST_F(EnemyFixture, HitsMeetArmourByKindSideAndPiercing) {
  world->threat = 10;  // brutes and sentries roll armoured
  struct Case {
    const char* name;
    const char* kind;
    bool from_behind;
    int ap;
    float share;  // of the amount that lands
  };
  // Brute and jugg are open from behind, while the sentry and the closed roller are armoured there
  // too. The titan's back goes further: 10 damage lands as 20.
  const Case cases[] = {
      {"armoured brute, front, piercing 0", "brute", false, 0, 0.6f},
      {"armoured brute, back, piercing 0", "brute", true, 0, 1.0f},
      {"jugg, front, piercing 0", "jugg", false, 0, 0.3f},
      {"jugg, front, piercing 1", "jugg", false, 1, 0.75f},
      {"jugg, back, piercing 0", "jugg", true, 0, 1.0f},
      {"jugg, front, melee", "jugg", false, Enemy::AP_FULL, 1.0f},
      {"armoured sentry, back, piercing 0", "sentry", true, 0, 0.6f},
      {"roller closed, back, piercing 0", "roller", true, 0, 0.3f},
      {"titan from behind doubles", "titan", true, 0, 2.0f},
      {"titan from the front, piercing 0", "titan", false, 0, 0.6f},
      {"skitter has no armour", "skitter", false, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = enemy(c.kind, {800, 300}, {1, 0});
    ASSERT_NE(e, nullptr);
    // The enemy faces east, so a pilot 200 px to the west strikes its back. No step runs in this
    // loop, so nobody turns before the hit.
    Pilot& p = pilot(e->position + Vec2{c.from_behind ? -200.0f : 200.0f, 0.0f});
    const float hp0 = e->hp;
    EXPECT_FLOAT_EQ(e->hurt(10.0f, {}, &p, c.ap), 10.0f * c.share);
    EXPECT_FLOAT_EQ(hp0 - e->hp, 10.0f * c.share);
    // A clink marks a hit that armour has weakened; full and doubled hits make none.
    EXPECT_EQ(e->clinks, c.share < 1.0f ? 1 : 0);
    e->queue_free();
    game->pilots.clear();
  }
}

TEST_F(EnemyFixture, DazedRollerLosesItsArmourAndTakesHalfAgain) {
  Enemy* r = enemy("roller", {800, 300});
  Pilot& p = pilot({1000, 300});
  // For a roller a running stun is the daze: armour drops to 0 and 10 damage becomes 15.
  r->_stun = 3.2f;
  EXPECT_EQ(r->armor_toward({}, &p), 0);
  EXPECT_FLOAT_EQ(r->hurt(10.0f, {}, &p, 0), 15.0f);
  EXPECT_EQ(r->clinks, 0);
}

TEST_F(EnemyFixture, FirstClinkNamesTheArmourOnce) {
  Enemy* j = enemy("jugg", {800, 300});
  Pilot& p = pilot({1000, 300});
  j->hurt(10.0f, {}, &p, 0);
  j->hurt(10.0f, {}, &p, 0);
  EXPECT_EQ(j->clinks, 2);
  EXPECT_EQ(world->clink_calls, 2);
  EXPECT_EQ(std::count(world->texts.begin(), world->texts.end(), "HEAVY ARMOR"), 1);
}

TEST_F(EnemyFixture, StartUpDrawsInOrderForAFixedSeed) {
  world->threat = 10;
  // The copy starts in the same state as the world's generator and repeats the draws start-up is
  // expected to make, in order. Adding, dropping or swapping a draw in start-up makes the values
  // below differ.
  Rng copy = world->rng;
  Enemy* b = world->spawn_enemy("brute", {400, 300});
  // At threat 10 the chance is 1.0, so the result is certain, but the draw still has to be made to
  // keep the copy in step.
  const bool armoured = copy.randf() < 1.0f;
  const float face = copy.randf_range(0.0f, geo::TAU);
  const float shot = copy.randf_range(0.5f, 1.5f);
  EXPECT_EQ(b->armored, armoured);
  EXPECT_EQ(b->armor, 1);
  // The drawn angle runs from 0 to a full turn; passing it through a vector brings both sides into
  // the range angle() returns.
  EXPECT_NEAR(b->face.angle(), Vec2::from_angle(face).angle(), 1e-5f);
  EXPECT_FLOAT_EQ(b->_shot_cd, shot);

  Enemy* d = world->spawn_enemy("drone", {400, 300}, false);
  // A drone has no armour draw, so facing and cooldown come first. Their values are dropped; they
  // just move the copy on.
  copy.randf_range(0.0f, geo::TAU);
  copy.randf_range(0.5f, 1.5f);
  const float base = copy.randf_range(0.0f, geo::TAU);
  // The first patrol point lies along the base angle, cut at the room's wall, at 85 %.
  const Vec2 first = d->_patrol[0] - d->home;
  EXPECT_NEAR(first.angle(), Vec2::from_angle(base).angle(), 1e-4f);
  // 85 % of 170 px is 144.5 px, and a wall in the way can only shorten it.
  EXPECT_LE(first.length(), 170.0f * 0.85f + 1e-3f);
  // Equal states mean the drone made exactly these three draws and no others.
  EXPECT_EQ(world->rng.get_state(), copy.get_state());
}

TEST_F(EnemyFixture, UnknownKindPlacesNothing) {
  const int before = tree.count_in_group("enemies");
  EXPECT_EQ(world->spawn_enemy("wyvern", {400, 300}), nullptr);
  EXPECT_EQ(tree.count_in_group("enemies"), before);
  // One made straight from a peer's or a save's record stays out of the fight.
  auto stray = std::make_unique<Enemy>();
  // This one enters through add_child instead of spawn_enemy, so its own start-up has to notice
  // that the kind has no stats and mark it dead.
  stray->kind = "wyvern";
  stray->world = world;
  Enemy* e = world->add_child(std::move(stray));
  EXPECT_TRUE(e->dead);
  EXPECT_FALSE(e->is_in_group("enemies"));
  EXPECT_EQ(e->hurt(10.0f, {}, nullptr), 0.0f);
  steps(1);
  EXPECT_EQ(tree.count_in_group("enemies"), before);
}

TEST_F(EnemyFixture, TeamHealthScalesByPilotCount) {
  // Health scales by the world's player count, so no pilots need to be placed for it.
  world->players = 3;
  Enemy* s = enemy("skitter", {400, 300});
  EXPECT_FLOAT_EQ(s->hp, 46.5f);
  EXPECT_FLOAT_EQ(s->max_hp, 46.5f);
}

TEST_F(EnemyFixture, KilledSkitterStillAlertsItsNeighboursUnlessSilenced) {
  for (bool silenced : {false, true}) {
    SCOPED_TRACE(silenced ? "silencer" : "no silencer");
    Pilot& p = pilot({100, 100});
    if (silenced) {
      ASSERT_TRUE(p.add_chip("silencer"));
    }
    Enemy* s = enemy("skitter", LEFT_ROOM);
    Enemy* near = enemy("spitter", LEFT_ROOM + Vec2{370, 0});
    // 370 px and 390 px put one neighbour inside the reach of the noise and the other outside it.
    Enemy* far = enemy("spitter", LEFT_ROOM + Vec2{0, 390});
    // The blow kills at once, so the alert has to go out even though the skitter that was hit is
    // already dead.
    EXPECT_GT(s->hurt(100.0f, {}, &p, 0), 0.0f);
    EXPECT_TRUE(s->dead);
    EXPECT_EQ(near->alerted, !silenced);
    EXPECT_FALSE(far->alerted);
    steps(1);
    for (Enemy* e : {near, far}) e->queue_free();
    game->pilots.clear();
    steps(1);
  }
}

TEST_F(EnemyFixture, SilencedHitOnADroneStillRaisesTheAlarmToOne) {
  // The pilot stands behind the drone, so the alert below comes from the hit and not from sight.
  // The skitter is about 141 px off, near enough for an unsilenced hit to rouse it.
  Pilot& p = pilot(LEFT_ROOM + Vec2{-150, 0});
  ASSERT_TRUE(p.add_chip("silencer"));
  Enemy* d = enemy("drone", LEFT_ROOM, {1, 0});  // looks away from the pilot
  Enemy* other = enemy("skitter", LEFT_ROOM + Vec2{100, 100});
  d->hurt(5.0f, {}, &p, 0);
  EXPECT_TRUE(d->alerted);
  ASSERT_EQ(director->raises.size(), 1u);
  EXPECT_EQ(director->raises[0].level, 1);
  EXPECT_EQ(director->raises[0].why, "A DRONE SPOTTED YOU");
  EXPECT_FALSE(other->alerted) << "a silenced hit alerts quietly";
}

// A tower's first hit wakes the tower alone and raises no alarm. Once it is alerted, a further hit
// spreads to its neighbours like a hit on another kind.
TEST_F(EnemyFixture, TowerAlertsAloneFirstAndSpreadsOnTheSecondHit) {
  Enemy* t = enemy("beacon", LEFT_ROOM);
  Enemy* n = enemy("skitter", LEFT_ROOM + Vec2{120, 0});
  t->hurt(5.0f, {}, nullptr);
  EXPECT_TRUE(t->alerted);
  EXPECT_FALSE(n->alerted);
  EXPECT_TRUE(director->raises.empty());
  t->hurt(5.0f, {}, nullptr);
  EXPECT_TRUE(n->alerted);
}

TEST_F(EnemyFixture, SensesSeeInTheConeAndIgnoreTheBlindSide) {
  struct Case {
    const char* name;
    Vec2 offset;
    bool seen;
  };
  // The skitter looks east. Its sight ends between 250 and 300 px, and behind it notices a pilot
  // at 50 px but not at 200.
  const Case cases[] = {
      {"ahead in range", {250, 0}, true},
      {"ahead beyond sight", {300, 0}, false},
      {"behind", {-200, 0}, false},
      {"behind but very close", {-50, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* s = enemy("skitter", LEFT_ROOM, {1, 0});
    s->_look_t = 99.0f;  // keeps its gaze
    pilot(LEFT_ROOM + c.offset);
    steps(1);
    EXPECT_EQ(s->alerted, c.seen);
    s->queue_free();
    game->pilots.clear();
    steps(1);
  }
}

TEST_F(EnemyFixture, CloakedPilotDoesNotHideATeammate) {
  Enemy* s = enemy("skitter", LEFT_ROOM, {1, 0});
  s->_look_t = 99.0f;
  // The cloaked pilot is the nearer one, so a search that stopped at the closest pilot would see
  // nobody.
  Pilot& ghost = pilot(LEFT_ROOM + Vec2{60, 0});
  ghost.ghost_t = 10.0f;
  pilot(LEFT_ROOM + Vec2{200, 0});
  steps(1);
  EXPECT_TRUE(s->alerted);
}

TEST_F(EnemyFixture, DroneSpotMeterFillsBeforeItAlerts) {
  Enemy* d = enemy("drone", LEFT_ROOM, {1, 0});
  pilot(LEFT_ROOM + Vec2{200, 0});
  // Half a second in the cone fills the meter past 0.6 without an alert; by 0.8 s it has to be
  // full.
  seconds(0.5f);
  EXPECT_FALSE(d->alerted);
  EXPECT_GT(d->spotting, 0.6f);
  seconds(0.3f);
  EXPECT_TRUE(d->alerted);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "We've been spotted. Here they come.");
}

TEST_F(EnemyFixture, SteeringReplansWhenSightIsLostAndDropsThePathWhenRegained) {
  Pilot& p = pilot(RIGHT_ROOM);
  Enemy* s = enemy("skitter", LEFT_ROOM);
  s->alert(false);
  steps(1);
  EXPECT_EQ(world->paths_asked, 1);
  ASSERT_FALSE(s->path().empty()) << "the wall block is in the way";
  // A path is asked again only every half second while the pilot stays hidden.
  steps(20);
  EXPECT_EQ(world->paths_asked, 1);
  // 36 steps since the alert make 0.6 s, past the half second; the 21 before them made 0.35 s,
  // which was still too early.
  steps(15);
  EXPECT_EQ(world->paths_asked, 2);
  // Around the block the skitter reaches the pilot's side.
  p.position = RIGHT_ROOM + Vec2{0, 330};
  seconds(6.0f);
  EXPECT_TRUE(world->has_los(s->position, p.position));
  // With the pilot in sight the enemy steers straight at it, so the old path must be gone.
  EXPECT_TRUE(s->path().empty());
  EXPECT_LT(s->position.distance_to(p.position), 60.0f);
}

TEST_F(EnemyFixture, BitesOnCooldownWithTheKindAsSource) {
  // A bare target that only records what hits it, so the bite is tested without a pilot's shield
  // or health.
  struct Bitten : EnemyTarget {
    Bitten() : EnemyTarget("Bitten") { radius = 22.0f; }
    void hurt(float amount, Vec2, const std::string& by) override { hurts.push_back({amount, by}); }
    std::vector<std::pair<float, std::string>> hurts;
  } t;
  t.position = LEFT_ROOM + Vec2{40, 0};
  Enemy* s = enemy("skitter", LEFT_ROOM);
  s->_bite_if_close(t);
  // No time passes between the two calls, so the cooldown from the first has to hold back the
  // second.
  s->_bite_if_close(t);
  ASSERT_EQ(t.hurts.size(), 1u);
  EXPECT_FLOAT_EQ(t.hurts[0].first, 6.0f);
  EXPECT_EQ(t.hurts[0].second, "skitter");
  Enemy* sentry = enemy("sentry", LEFT_ROOM);
  sentry->_bite_if_close(t);
  EXPECT_EQ(t.hurts.size(), 1u) << "sentries never bite";
}

TEST_F(EnemyFixture, SearcherGivesUpAfterThirtySecondsAndWatchesAgain) {
  Enemy* s = enemy("skitter", LEFT_ROOM);
  s->start_search(LEFT_ROOM + Vec2{0, 100});
  EXPECT_TRUE(s->alerted && s->searching);
  EXPECT_TRUE(director->raises.empty());
  seconds(29.0f);
  EXPECT_TRUE(s->searching);
  // 30.5 s in all, just past the limit; at 29 s the search had to be still on.
  seconds(1.5f);
  EXPECT_FALSE(s->alerted);
  EXPECT_FALSE(s->searching);
}

TEST_F(EnemyFixture, SearcherThatFindsAPilotCallsOffEverySearch) {
  Enemy* a = enemy("skitter", LEFT_ROOM);
  Enemy* b = enemy("skitter", RIGHT_ROOM);
  a->start_search(LEFT_ROOM);
  b->start_search(RIGHT_ROOM);
  // Only the first searcher can see this pilot: from the second, the line meets the block at about
  // y 535. What changes for the second one therefore comes from the first one's find.
  pilot(LEFT_ROOM + Vec2{0, 200});
  steps(1);
  EXPECT_FALSE(a->searching);
  EXPECT_FALSE(b->searching);
  EXPECT_TRUE(a->alerted && b->alerted);
  // The director hears of the find once, not once for each searcher called off.
  EXPECT_EQ(director->found.size(), 1u);
}

TEST_F(EnemyFixture, BurningJuggLosesItsArmouredRate) {
  Enemy* j = enemy("jugg", LEFT_ROOM);
  j->burn(5.0f, nullptr);
  const float hp0 = j->hp;
  seconds(1.0f);
  EXPECT_NEAR(hp0 - j->hp, 2.4f, 0.05f);
  EXPECT_FALSE(j->alerted) << "burning is no hit";
}

TEST_F(EnemyFixture, TakedownBooksTheKillQuietlyButSparesBosses) {
  Enemy* s = enemy("skitter", LEFT_ROOM);
  Enemy* q = enemy("boss", RIGHT_ROOM);
  s->takedown();
  // A boss ignores the takedown altogether, so it must not appear among the kills either.
  q->takedown();
  EXPECT_TRUE(s->dead);
  EXPECT_FALSE(s->is_in_group("enemies"));
  EXPECT_FALSE(q->dead);
  EXPECT_EQ(world->killed, (std::vector<std::string>{"skitter"}));
}

TEST_F(EnemyFixture, StaggerCapsByKind) {
  struct Case {
    const char* kind;
    float stun;
  };
  // A 2 s stun is asked of each kind, so the value is that kind's cap, or the 2 s in full where no
  // lower cap applies. The sentry cannot be stunned at all.
  const Case cases[] = {{"skitter", 2.0f}, {"jugg", 0.35f}, {"titan", 0.15f}, {"sentry", 0.0f}, {"beacon", 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Enemy* e = enemy(c.kind, LEFT_ROOM);
    e->_windup = 0.5f;
    e->stagger(2.0f);
    EXPECT_FLOAT_EQ(e->_stun, c.stun);
    if (c.stun > 0.0f && std::string_view(c.kind) != "beacon") {
      EXPECT_EQ(e->_windup, 0.0f);
    }
  }
}

TEST_F(EnemyFixture, TowerSpotsAndCallsASwarmThenRests) {
  Enemy* t = enemy("beacon", LEFT_ROOM);
  pilot(LEFT_ROOM + Vec2{60, 0});  // so close it is seen whichever way the light points
  seconds(1.1f);
  ASSERT_EQ(director->swarms.size(), 1u);
  EXPECT_EQ(director->swarms[0].first, 5);  // SWARM_CALL at level 1
  EXPECT_TRUE(t->alerted);
  // The rest is 25 s long and began within the last 1.1 s, so over 24 s are left; the 5 s below
  // lie well inside it.
  EXPECT_GT(t->_call_cd, 24.0f);
  seconds(5.0f);
  EXPECT_EQ(director->swarms.size(), 1u) << "it rests, even with the pilot in its light";
}

TEST_F(EnemyFixture, DashStrikesEachEnemyOnceAndStaggersIt) {
  Pilot& p = pilot(LEFT_ROOM);
  p.read_loadout();
  Enemy* s = enemy("brute", LEFT_ROOM + Vec2{120, 0});
  p._dash_dir = {1, 0};
  p._dash_t = Pilot::DASH_TIME;
  // The dash runs in the pilot's own step, so here the pilot has to join the tree. Moving the
  // pointer hands over ownership but leaves the object where it is, so p stays valid; the emptied
  // slot is then dropped.
  tree.root()->add_child(std::move(pilots.back()));
  pilots.pop_back();
  steps(10);
  // The dash lasts over several steps in reach of the brute, and still the loss is one blow's
  // worth.
  EXPECT_FLOAT_EQ(s->max_hp - s->hp, Pilot::DASH_DAMAGE);
  EXPECT_TRUE(s->alerted);
  EXPECT_GT(s->_stun, 0.0f);
}

TEST_F(EnemyFixture, DebugLinePrintsOnTheFirstAlertOnly) {
  Enemy* s = enemy("skitter", {400, 300});
  world->elapsed = 12.5;
  setenv("ZORVAT_DEBUG", "1", 1);
  testing::internal::CaptureStdout();
  s->alert(false);
  // This call must add nothing to the output, because the skitter is already alerted.
  s->alert(true);
  const std::string out = testing::internal::GetCapturedStdout();
  // The variable is looked up at the moment of the alert, so removing it silences the next enemy.
  // It also has to go so that later tests in the process stay quiet.
  unsetenv("ZORVAT_DEBUG");
  EXPECT_EQ(out, "ALERT skitter at (400, 300) t=12.50 noisy=false\n");
  testing::internal::CaptureStdout();
  enemy("spitter", {400, 500})->alert(false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "quiet without the variable";
}

TEST_F(EnemyFixture, TargetIsTheNearestPilotThatIsNotUnseen) {
  Pilot& cloaked = pilot({420, 300});
  cloaked.ghost_t = 5.0f;
  Pilot& seen = pilot({700, 300});
  EXPECT_EQ(world->nearest_target({400, 300}), &seen);
  cloaked.ghost_t = 0.0f;
  EXPECT_EQ(world->nearest_target({400, 300}), &cloaked);
}

// Every kind's ground shapes (disc, ring, cone, warnings) lie under every enemy's sprites, so a
// crowd's shapes batch together; the enemy itself draws nothing between its sprites.
TEST_F(EnemyFixture, GroundShapesLieUnderEverySpriteOfTheCrowd) {
  for (const char* kind : {"skitter", "drone", "sentry", "beacon", "brute"}) {
    Enemy* e = enemy(kind, LEFT_ROOM);
    ASSERT_NE(e, nullptr) << kind;
    auto* ground = dynamic_cast<EnemyGround*>(e->find_child("Ground"));
    ASSERT_NE(ground, nullptr) << kind;
    // The draw lists are rebuilt by hand, so their contents can be read without rendering a frame.
    e->update_canvas();
    ground->update_canvas();
    EXPECT_TRUE(e->canvas().empty()) << kind;
    EXPECT_FALSE(ground->canvas().empty()) << kind << " has a disc or a cone";
    for (const auto& child : e->children()) {
      if (auto* sprite = dynamic_cast<Sprite*>(child.get())) {
        EXPECT_LT(ground->z_index, sprite->z_index) << kind;
      }
    }
    e->queue_free();
    steps(1);
  }
}

TEST_F(EnemyFixture, OverlayBarsAndBadgesFollowArmourHealthAndDaze) {
  world->threat = 10;
  Enemy* skitter = enemy("skitter", LEFT_ROOM);
  EXPECT_EQ(skitter->look()->overlay(), nullptr) << "an unarmoured skitter has no overlay at all";

  // Armour is settled at the spawn, so the level has to drop before the brute is made; the skitter
  // above is not affected.
  world->threat = 1;  // an unarmoured brute
  Enemy* brute = enemy("brute", LEFT_ROOM + Vec2{0, 120});
  ASSERT_NE(brute->look()->overlay(), nullptr);
  EXPECT_FALSE(brute->look()->overlay()->shows_bar());
  brute->alerted = true;
  EXPECT_FALSE(brute->look()->overlay()->shows_bar()) << "unarmoured: only once hurt";
  brute->hp -= 1.0f;
  EXPECT_TRUE(brute->look()->overlay()->shows_bar());
  EXPECT_EQ(brute->look()->overlay()->badge_level(), -1);

  Enemy* roller = enemy("roller", RIGHT_ROOM);
  EnemyOverlay* o = roller->look()->overlay();
  EXPECT_FALSE(o->shows_bar());
  roller->alerted = true;
  // An armoured enemy shows its bar as soon as it is alerted, still unhurt, unlike the brute
  // above.
  EXPECT_TRUE(o->shows_bar());
  EXPECT_EQ(o->badge_level(), 2);
  roller->_stun = 3.2f;
  EXPECT_EQ(o->badge_level(), 0) << "dazed: the slashed shield";
  roller->_stun = 0.0f;
  EXPECT_EQ(o->badge_level(), 2);

  Enemy* titan = enemy("titan", RIGHT_ROOM + Vec2{0, 200});
  titan->alerted = true;
  // Alerted and hurt, the titan meets both conditions that bring up a bar on other kinds, and must
  // still show none.
  titan->hp -= 100.0f;
  EXPECT_FALSE(titan->look()->overlay()->shows_bar()) << "the HUD shows a boss's bar";
}
