/*
 * Drives World::on_enemy_killed, emp_pulse, friendly_blast and the Orb pickup through the shared
 * fixture, and checks what players get from them: callouts, grenades, orbs, crates, stuns and
 * damage. A test calls start() for a World, places pilots and enemies around the first pilot, then
 * triggers the event by hand. Results are read from the actors, the World's stats and the
 * fixture's shouts. Some effects appear at once and others after a frame, so the place of
 * frames(1) matters.
 */
#include <gtest/gtest.h>

#include "actors/objects/Orb.hpp"
#include "tests/world/FxFixture.hpp"
#include "world/fx/Decals.hpp"
#include "world/fx/FloatText.hpp"

namespace zorvat::test {
namespace {

class Kills : public FxFixture {};

std::vector<std::string> texts(const std::vector<FloatText*>& list) {
  std::vector<std::string> out;
  for (const FloatText* t : list) out.push_back(t->text());
  return out;
}

TEST_F(Kills, MultiKillCalloutsFireOnTheExactCountWithinHalfASecond) {
  World* w = start();
  Enemy* e = enemy(*w, "skitter", pilot(*w)->position + Vec2{300, 0});
  ASSERT_NE(e, nullptr);
  // Times of twelve kills: a gap longer than the window restarts the count.
  const std::vector<double> at = {0.0, 0.1, 0.2, 0.3, 0.4, 1.5, 1.6, 1.7, 1.75, 1.8, 1.85, 1.9, 1.95, 2.0};
  std::vector<std::size_t> shout_counts;
  for (double t : at) {
    w->elapsed = t;
    // The same enemy is reported again and again: the streak counts calls and their times, not
    // different enemies.
    w->on_enemy_killed(*e);
    shout_counts.push_back(shouts.size());
  }
  // 3rd kill: TRIPLE; 4th nothing; 5th MEGA; then a new streak from 1.5 s reaches 3 and 5 again, and 8 at 1.95.
  EXPECT_EQ(shouts, (std::vector<std::string>{"TRIPLE KILL!", "MEGA KILL!", "TRIPLE KILL!", "MEGA KILL!", "RAMPAGE!"}));
  // Index 3 is the fourth kill, at 0.3 s. The number of shouts is still 1, so a callout fires when
  // its count is reached and not on the kills after it.
  EXPECT_EQ(shout_counts[3], 1u);
  EXPECT_EQ(w->stats.get_int("kills"), 14);
  // The streak from 1.5 s to 2.0 s has nine kills and beats the first one of five. The ninth
  // brings no shout, as RAMPAGE came on the eighth.
  EXPECT_EQ(w->stats.get_int("best_multi"), 9);
}

TEST_F(Kills, OrbChanceByKindAndThreat) {
  struct Case {
    const char* kind;
    int threat;
    float chance;
  };
  for (const Case& c : {Case{"boss", 1, 1.0f}, Case{"titan", 10, 1.0f}, Case{"jugg", 5, 1.0f}, Case{"roller", 9, 1.0f},
                        Case{"brute", 1, 1.0f}, Case{"brute", 10, 0.3f}, Case{"skitter", 1, 0.06f},
                        Case{"drone", 10, 0.015f}, Case{"sniper", 0, 0.06f}})
    EXPECT_NEAR(World::orb_chance(c.kind, c.threat), c.chance, 1e-5f) << c.kind << " " << c.threat;
}

TEST_F(Kills, AJuggRefillsOneGrenadeOnlyWithin700PxAndSaysSo) {
  World* w = start();
  Pilot* p = pilot(*w);
  Pilot* far = w->spawn_pilot(p->position + Vec2{750, 0});
  Pilot* full = w->spawn_pilot(p->position + Vec2{0, 300});
  ASSERT_TRUE(far && full);
  frames(1);
  const int most = p->max_grenades();
  p->grenades = 0;
  far->grenades = 0;
  full->grenades = most;
  // At 699 px the first pilot stands one pixel inside the 700 px reach.
  Enemy* j = enemy(*w, "jugg", p->position + Vec2{-699, 0});
  w->on_enemy_killed(*j);
  EXPECT_EQ(p->grenades, 1);
  EXPECT_EQ(far->grenades, 0) << "751 px away";
  EXPECT_EQ(full->grenades, most);
  const std::vector<std::string> shown = texts(fx<FloatText>(*w));
  // Exactly one text is expected, because pilots who gain nothing must not get one.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "+1 GRENADE"), 1);
}

TEST_F(Kills, TheIronRollerFillsEveryLivingPilotAndIsAnnounced) {
  World* w = start();
  Pilot* p = pilot(*w);
  Pilot* downed = w->spawn_pilot(p->position + Vec2{2000, 0});
  frames(1);
  p->grenades = 0;
  downed->grenades = 0;
  // The pilot is marked dead before the kill, since the refill looks at who is alive at that
  // moment.
  downed->dead = true;
  Enemy* r = w->spawn_roller();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(w->miniboss.get(), r);
  EXPECT_EQ(shouts.back(), "IRON ROLLER!");
  w->on_enemy_killed(*r);
  EXPECT_EQ(p->grenades, p->max_grenades());
  EXPECT_EQ(downed->grenades, 0);
  // spawn_roller sets miniboss, and the kill has to clear it again.
  EXPECT_EQ(w->miniboss.get(), nullptr);
  EXPECT_TRUE(w->stats.get_bool("roller"));
  EXPECT_EQ(shouts.back(), "IRON ROLLER DOWN!");
  char want[32];
  // The pilot started from 0, so the gain shown equals max_grenades(): a maximum of 1 gives "+1
  // GRENADE" and 3 gives "+3 GRENADES".
  std::snprintf(want, sizeof want, "+%d GRENADE%s", p->max_grenades(), p->max_grenades() > 1 ? "S" : "");
  const std::vector<std::string> shown = texts(fx<FloatText>(*w));
  EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end());
}

TEST_F(Kills, AHeavyKillLeavesAnOrbAtTheEndOfTheFrameAndASplat) {
  World* w = start();
  Enemy* j = enemy(*w, "jugg", pilot(*w)->position + Vec2{400, 0});
  w->on_enemy_killed(*j);
  EXPECT_EQ(w->decals_node()->splats().size(), 1u);
  auto orbs = [&] {
    int n = 0;
    for (const auto& c : w->actors->children()) n += dynamic_cast<Orb*>(c.get()) != nullptr;
    return n;
  };
  // The splat is there straight after the kill, but the orb joins the actors when the frame ends,
  // so the count goes from 0 to 1 across frames(1).
  EXPECT_EQ(orbs(), 0);
  frames(1);
  EXPECT_EQ(orbs(), 1);
}

TEST_F(Kills, SupplyCratesStopAtThreeButTheIronRollerAlwaysDropsOne) {
  World* w = start();
  const Vec2 at = pilot(*w)->position + Vec2{400, 0};
  Enemy* tower = enemy(*w, "beacon", at);
  Enemy* brute = enemy(*w, "brute", at);
  ASSERT_TRUE(tower && brute);
  // Five beacon kills run into the limit of three crates.
  for (int i = 0; i < 5; ++i) w->on_enemy_killed(*tower);
  EXPECT_EQ(w->elite_crates, 3);
  EXPECT_EQ(w->crate_spots.size(), 3u);
  // With a one in three chance per brute, ten kills would all miss by luck in under 2% of cases
  // ((2/3)^10 is about 0.017), so an unchanged count points to the limit and not to the dice.
  for (int i = 0; i < 10; ++i) w->on_enemy_killed(*brute);
  EXPECT_EQ(w->elite_crates, 3);
  Enemy* r = w->spawn_roller();
  w->on_enemy_killed(*r);
  // The roller's crate comes on top of the limit, which takes the count from 3 to 4.
  EXPECT_EQ(w->elite_crates, 4);
  for (const Vec2& spot : w->crate_spots) EXPECT_FALSE(w->is_wall(w->cell_of(spot)));
}

TEST_F(Kills, TheCrateRollForAFixedSeedRepeats) {
  // Brutes drop a crate a third of the time: the same seed gives the same kills that pay.
  auto run = [this](std::uint64_t seed) {
    World* w = start();
    // Seeding after start() makes the rolls independent of what start() drew from the rng.
    w->rng.seed(seed);
    Enemy* brute = enemy(*w, "brute", pilot(*w)->position + Vec2{400, 0});
    std::vector<int> paid;
    for (int i = 0; i < 12 && w->elite_crates < World::MAX_CRATES; ++i) {
      const int before = w->elite_crates;
      w->on_enemy_killed(*brute);
      if (w->elite_crates > before) paid.push_back(i);
    }
    // The first World is removed before the next run starts its own, so the two do not share the
    // tree.
    w->queue_free();
    frames(1);
    return paid;
  };
  const std::vector<int> first = run(77);
  EXPECT_EQ(first, run(77));
  // Two empty lists would also be equal, so at least one crate has to drop for the comparison to
  // mean something.
  EXPECT_FALSE(first.empty());
  EXPECT_LE(first.size(), 3u);
}

TEST_F(Kills, EmpStunsEachMachineKindAndSparesTheQueen) {
  World* w = start();
  const Vec2 c = pilot(*w)->position + Vec2{0, -200};
  const std::vector<std::string> kinds = {"skitter", "spitter", "leaper", "brute",  "boss",   "sniper", "mortar",
                                          "titan",   "jugg",    "roller", "drone",  "sentry", "beacon"};
  for (const std::string& kind : kinds) {
    Enemy* e = enemy(*w, kind, c + Vec2{50, 0});
    ASSERT_NE(e, nullptr) << kind;
    e->_windup = 0.3f;
    // The enemy's centre is 50 px away and the pulse reaches 40 px, so the hit depends on the
    // enemy's own radius covering the last 10 px.
    const int n = w->emp_pulse(c, 40.0f, 3.0f);
    if (kind == "boss") {
      EXPECT_EQ(n, 0) << "the alien queen is no machine";
      EXPECT_EQ(e->_stun, 0.0f);
      EXPECT_EQ(e->_windup, 0.3f);
    } else {
      EXPECT_EQ(n, 1) << kind;
      // A titan gets the fixed EMP_BOSS_STUN in place of the 3 seconds asked for.
      EXPECT_FLOAT_EQ(e->_stun, kind == "titan" ? World::EMP_BOSS_STUN : 3.0f) << kind;
      EXPECT_EQ(e->_windup, 0.0f) << kind;
    }
    // The kinds are placed on one spot, so a living enemy from an earlier round would raise the
    // hit count above 1.
    e->dead = true;  // out of the next pulse
  }
}

TEST_F(Kills, EmpReachIsTheRadiusPlusTheEnemysOwn) {
  World* w = start();
  const Vec2 c = pilot(*w)->position + Vec2{0, -200};
  Enemy* e = enemy(*w, "skitter", c);
  // The edge belongs to the reach: with a pulse of 100 px the centre may lie at exactly 100 plus
  // the enemy's radius, and half a pixel more is a miss.
  e->position = c + Vec2{100.0f + e->radius, 0};
  EXPECT_EQ(w->emp_pulse(c, 100.0f, 1.0f), 1);
  e->_stun = 0.0f;
  e->position.x += 0.5f;
  EXPECT_EQ(w->emp_pulse(c, 100.0f, 1.0f), 0);
}

TEST_F(Kills, FriendlyBlastReachesOnlyPilotsInsideItsRadius) {
  World* w = start();
  Pilot* p = pilot(*w);
  Pilot* out = w->spawn_pilot(p->position + Vec2{101, 0});
  frames(1);
  const float s0 = p->shield, s1 = out->shield;
  // The first pilot is exactly 100 px from the blast and the other 1 px. Both lose 20 of the 50
  // damage given, so friendly fire is cut to 40% and does not fade with distance.
  w->friendly_blast(p->position + Vec2{100, 0}, 100.0f, 50.0f, "rocket");
  EXPECT_FLOAT_EQ(p->shield, s0 - 20.0f);
  EXPECT_FLOAT_EQ(out->shield, s1 - 20.0f) << "1 px from the blast";
  // One pixel to the left puts the pilot 101 px from the same blast point, just out of reach, so
  // the shield stays where the first blast left it.
  p->position.x -= 1.0f;
  w->friendly_blast(p->position + Vec2{101, 0}, 100.0f, 50.0f, "rocket");
  EXPECT_FLOAT_EQ(p->shield, s0 - 20.0f);
}

TEST_F(Kills, AnOrbHealsOnlyAHurtPilotAndOtherwiseDriftsToAStop) {
  World* w = start(3);
  Pilot* p = pilot(*w);
  frames(1);
  auto orb = std::make_unique<Orb>();
  orb->world = w;
  orb->position = p->position + Vec2{10, 0};
  Orb* o = w->actors->add_child(std::move(orb));
  // Two seconds of steps, made by hand, are enough for the velocity to settle at exactly zero.
  for (int i = 0; i < 120; ++i) o->step(1.0f / 60.0f);
  EXPECT_FALSE(o->is_queued_for_deletion()) << "a pilot at full health takes no orb";
  EXPECT_EQ(o->velocity, Vec2{});
  p->hp = 50.0f;
  o->position = p->position + Vec2{100, 0};
  // The loop gives the orb up to one second to reach the pilot. Pickup only queues it for
  // deletion, and as no frame runs here, the pointer can still be read.
  for (int i = 0; i < 60 && !o->is_queued_for_deletion(); ++i) o->step(1.0f / 60.0f);
  EXPECT_TRUE(o->is_queued_for_deletion());
  EXPECT_FLOAT_EQ(p->hp, 63.0f) << "13 at threat 3";
  const std::vector<std::string> shown = texts(fx<FloatText>(*w));
  EXPECT_NE(std::find(shown.begin(), shown.end(), "+13"), shown.end());
}

TEST_F(Kills, AnOrbGoesAfterFifteenSeconds) {
  World* w = start();
  auto orb = std::make_unique<Orb>();
  orb->world = w;
  // At 600 px the orb is out of the pilot's way, so age is what ends it.
  orb->position = pilot(*w)->position + Vec2{600, 0};
  Orb* o = w->actors->add_child(std::move(orb));
  // 899 steps of 1/60 s make about 14.98 s. Two more steps follow instead of one, because the
  // float sum of the steps may fall just short of 15.
  for (int i = 0; i < 899; ++i) o->step(1.0f / 60.0f);
  EXPECT_FALSE(o->is_queued_for_deletion());
  o->step(1.0f / 60.0f);
  o->step(1.0f / 60.0f);
  EXPECT_TRUE(o->is_queued_for_deletion());
}

}  // namespace
}  // namespace zorvat::test
