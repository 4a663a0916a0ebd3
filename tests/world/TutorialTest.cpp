/*
 * Runs the seven training lessons on the real training map and checks what starts, holds up or
 * completes each one. training() builds the map and hands over its Tutorial, and at_step() adds a
 * pilot and skips ahead with next_step(). A test then changes the pilot or the robots in `spawned`
 * and lets time run, since the tutorial judges a lesson as it ticks and not at the moment of the
 * act. A lesson sets itself up once there is a pilot, so the pilot has to come before the
 * skipping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Cache.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/maps/Maps.hpp"
#include "world/MissionFlowFixture.hpp"
#include "world/Tutorial.hpp"

namespace zorvat::test {
namespace {

// Steps count from 0 here, while the on-screen line counts from 1.
class TutorialFlow : public MissionFlow {
 protected:
  // The training map as the game builds it: no pilot until the test places one.
  Tutorial* training() {
    // The rows are copied into strings of their own for mission(), so the shared map definition is
    // not touched.
    const MapDef& m = Maps::get_map("training");
    mission("training", std::vector<std::string>(m.rows.begin(), m.rows.end()));
    tree.advance(SceneTree::FIXED_STEP);
    return world->tutorial.get();
  }
  // A pilot far from every lesson's spot, then the lessons up to `index` started.
  Tutorial* at_step(int index) {
    Tutorial* t = training();
    Pilot* p = add_pilot(world->cell_center({3, 18}));
    // Some tests run for most of a minute among live robots; the pilot has to last that long.
    p->immune = true;
    // Lets the tutorial tick once with the pilot present before lessons are skipped.
    tree.advance(SceneTree::FIXED_STEP);
    while (t->step < index) t->next_step();
    return t;
  }
  // Matches the whole line exactly, so a change of wording in the game has to be made here too.
  bool heard(const std::string& line) const { return std::count(said.begin(), said.end(), line) > 0; }
  long times(const std::string& line) const { return std::count(said.begin(), said.end(), line); }
};

TEST_F(TutorialFlow, StepWithoutPilotWaitsForOneThenSetsUp) {
  Tutorial* t = training();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->step, 0);
  EXPECT_EQ(world->objective_status()["line"], "STEP 1 OF 7");
  // Clears both the pilots in the world and the game's own list, so the tutorial can find none in
  // either.
  for (Pilot* p : world->pilots()) p->queue_free();
  game->pilots.clear();
  tree.advance(SceneTree::FIXED_STEP);
  // The step number moves on at once, but the robot and the spoken line wait for a pilot.
  t->next_step();
  seconds(0.5);
  EXPECT_EQ(t->step, 1) << "the takedown step waits, it neither hangs nor skips";
  EXPECT_TRUE(t->spawned.empty());
  const std::string line = "Enemies that haven't spotted you only see what's in front of them.";
  EXPECT_FALSE(heard(line));
  add_pilot(world->cell_center({3, 18}));
  seconds(0.1);
  EXPECT_TRUE(heard(line));
  EXPECT_EQ(t->spawned.size(), 1u);
  EXPECT_EQ(t->step, 1);
  EXPECT_EQ(world->objective_status()["line"], "STEP 2 OF 7");
  EXPECT_EQ(world->objective_status()["detail"], "Silent Takedown");
}

// A lesson to start from and the act that must complete it. Lambdas and the two helper functions
// below both fit in `act`.
struct DoneCase {
  const char* name;
  int step;
  std::function<void(Tutorial&, Pilot&)> act;
};

class TutorialDone : public TutorialFlow, public testing::WithParamInterface<DoneCase> {};

// The handles can be empty, as robots may have gone since the lesson began.
void kill_all(Tutorial& t, Pilot&) {
  for (auto& e : t.spawned)
    if (e) e->takedown();
}
// Removes the robots without killing them. A lesson that waited for a death would hang if its
// robots left in another way.
void free_all(Tutorial& t, Pilot&) {
  for (auto& e : t.spawned)
    if (e) e->queue_free();
}

TEST_P(TutorialDone, CompletesAndStartsTheNext) {
  const DoneCase& c = GetParam();
  Tutorial* t = at_step(c.step);
  Pilot* p = pilot();
  // Time runs before the act too, so a lesson that completes by itself is caught by the ASSERT.
  seconds(0.2);
  ASSERT_EQ(t->step, c.step) << "not done before the player acts";
  c.act(*t, *p);
  seconds(0.1);
  // Exactly one further: the next lesson must not be passed by the same act.
  EXPECT_EQ(t->step, c.step + 1);
}

// Steps 1 and 3 pass either by the pilot's own tally or by the robots being gone, so each has two
// rows. The last step has none because it never completes. The names become part of the test
// names, so they must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialDone,
    testing::Values(DoneCase{"move_near_marker", 0, [](Tutorial& t, Pilot& p) { p.position = t.target + Vec2{100, 0}; }},
                    DoneCase{"takedown_counted", 1, [](Tutorial&, Pilot& p) { p.takedowns = 1; }},
                    DoneCase{"takedown_robot_gone", 1, free_all},
                    DoneCase{"grenade_group_dead", 2, kill_all},
                    DoneCase{"dash_strike_counted", 3, [](Tutorial&, Pilot& p) { p.dash_strikes = 1; }},
                    DoneCase{"dash_brute_dead", 3, kill_all},
                    DoneCase{"armor_dead", 4, kill_all},
                    DoneCase{"orbital_swarm_gone", 5, free_all}),
    [](const testing::TestParamInfo<DoneCase>& i) { return std::string(i.param.name); });

// The lesson compares with the tally at its own start. Here that is 1, so 1 does not pass and 2
// does; in the table above it starts at 0 and 1 is enough.
TEST_F(TutorialFlow, ADashStrikeMadeBeforeTheDashLessonDoesNotPassIt) {
  Tutorial* t = at_step(2);
  pilot()->dash_strikes = 1;  // a dash through the grenade group
  t->next_step();
  seconds(0.2);
  EXPECT_EQ(t->step, 3) << "the dash lesson is still to do";
  pilot()->dash_strikes = 2;
  seconds(0.1);
  EXPECT_EQ(t->step, 4);
}

// The training has no caches: the brute and the armoured robot drop no supply crate, so no
// upgrade pick stops a lesson.
TEST_F(TutorialFlow, HeavyKillsDropNoSupplyCrate) {
  at_step(3);
  const Vec2 near = pilot()->position + Vec2{160.0f, 0.0f};
  // Twelve rounds of both heavy kinds, up to 24 kills, give a drop that depends on chance many
  // openings. A spawn that returns null is skipped.
  for (int i = 0; i < 12; ++i)
    for (const char* kind : {"brute", "jugg"})
      if (Enemy* e = world->spawn_enemy(kind, world->_open_spot(near), true)) e->takedown();
  seconds(0.2);
  EXPECT_EQ(world->elite_crates, 0);
  EXPECT_TRUE(world->crate_spots.empty());
  for (const auto& n : world->actor_layer().children()) EXPECT_EQ(dynamic_cast<Cache*>(n.get()), nullptr);
}

TEST_F(TutorialFlow, MoveIsNotDoneFromFarAndEvacNeverIs) {
  Tutorial* t = at_step(0);
  // 131 px from the marker is too far, while the table's 100 px is near enough, so the reach lies
  // between the two.
  pilot()->position = t->target + Vec2{131, 0};
  seconds(0.2);
  EXPECT_EQ(t->step, 0);
  while (t->step < 6) t->next_step();
  seconds(0.5);
  EXPECT_EQ(t->step, 6);
  EXPECT_TRUE(world->extracting);
  ASSERT_TRUE(world->evac);
  EXPECT_EQ(t->target, world->evac->position);
  // On the last step the call must leave the number alone, or it would run past the end of the
  // seven.
  t->next_step();
  EXPECT_EQ(t->step, 6) << "there is no eighth step";
}

// A single frame is enough for the lift, and 55 must stay as it is: the floor raises health and
// never sets it.
TEST_F(TutorialFlow, HealthFloorLiftsBetweenFrames) {
  at_step(1);
  Pilot* p = pilot();
  p->hp = 4.0f;
  seconds(1.0 / 60.0);
  EXPECT_FLOAT_EQ(p->hp, Tutorial::HP_FLOOR);
  p->hp = 55.0f;
  seconds(1.0 / 60.0);
  EXPECT_FLOAT_EQ(p->hp, 55.0f) << "only low health is lifted";
}

TEST_F(TutorialFlow, TakedownRobotThatSawYouSaysSoOnce) {
  Tutorial* t = at_step(1);
  ASSERT_EQ(t->spawned.size(), 1u);
  EXPECT_EQ(t->highlight(), "melee");
  // Alerted twice, half a second apart; the second time must not repeat the line.
  t->spawned[0]->alert(false);
  seconds(0.5);
  t->spawned[0]->alert(false);
  seconds(0.5);
  EXPECT_EQ(times("It saw you! Take it down anyway, and try sneaking next time."), 1);
}

TEST_F(TutorialFlow, GrenadeRefillOnlyAfterGrace) {
  Tutorial* t = at_step(2);
  Pilot* p = pilot();
  EXPECT_EQ(t->spawned.size(), 4u);
  p->grenades = 0;
  // The 20 s timer outlasts the 6.5 s run here, so a grenade that turns up was given by the
  // tutorial.
  p->gadget_cd = 20.0f;
  seconds(5.0);
  EXPECT_EQ(p->grenades, 0) << "no free grenade in the first seconds";
  seconds(1.5);
  EXPECT_EQ(p->grenades, 1);
  p->grenades = 0;
  p->gadget_cd = 20.0f;
  // The grace counts from the start of the lesson, not from each empty hand: the first refill
  // comes between 5 and 6.5 s, the second within 0.1 s.
  seconds(0.1);
  EXPECT_EQ(p->grenades, 1) << "again, as soon as the refill starts";
}

TEST_F(TutorialFlow, ArmorSecondPhaseAfterNineSeconds) {
  Tutorial* t = at_step(4);
  ASSERT_EQ(t->spawned.size(), 1u);
  EXPECT_FLOAT_EQ(t->spawned[0]->max_hp, Tutorial::TRAIN_JUGG_HP);
  EXPECT_EQ(t->highlight(), "melee");
  // Kept as a copy to compare with, because the text changes with the phase.
  const std::string first = t->lesson(false);
  seconds(8.5);
  EXPECT_EQ(t->phase, 0);
  seconds(1.0);
  EXPECT_EQ(t->phase, 1);
  EXPECT_EQ(t->highlight(), "missile");
  EXPECT_NE(t->lesson(false), first);
  // The lesson's two forms differ in the second phase, although the step's own two table texts are
  // equal.
  EXPECT_NE(t->lesson(true), t->lesson(false));
  EXPECT_EQ(pilot()->missiles, pilot()->max_missiles());
  EXPECT_GT(t->spawned[0]->_shot_cd, 900.0f) << "its timed attacks stay off";
}

TEST_F(TutorialFlow, ArmorPhaseTurnsOnClinksOrLowHealth) {
  // Each trigger gets a fresh training. The 0.1 s wait is far below the nine-second timer, so the
  // timer cannot be what turns the phase.
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    Tutorial* t = at_step(4);
    Enemy* jugg = t->spawned.at(0).get();
    if (which == 0) jugg->clinks = Tutorial::ARMOR_CLINKS;
    else jugg->hp = 0.59f * jugg->max_hp;
    seconds(0.1);
    EXPECT_EQ(t->phase, 1);
    // The mission is freed and one step run so that the deletion happens before the next round
    // builds its own.
    world->queue_free();
    tree.advance(SceneTree::FIXED_STEP);
  }
}

TEST_F(TutorialFlow, OrbitalRechargesAfterSixSecondsAndSwarmWakesOnce) {
  Tutorial* t = at_step(5);
  Pilot* p = pilot();
  ASSERT_EQ(t->spawned.size(), 10u);
  EXPECT_EQ(t->highlight(), "call1");
  ASSERT_FALSE(p->call_cd.empty());
  const float full = p->call_recharge(0);
  // Sets the timer as if the call had been made 5 s ago. The full recharge would go on, but the
  // tutorial ends it after 6 s, so full - 5 still waits and full - 6.5 drops to 0.
  p->call_cd[0] = full - 5.0f;
  seconds(0.1);
  EXPECT_GT(p->call_cd[0], 0.0f) << "still recharging after 5 s";
  p->call_cd[0] = full - 6.5f;
  seconds(0.1);
  EXPECT_FLOAT_EQ(p->call_cd[0], 0.0f);
  seconds(25.0);
  for (auto& e : t->spawned) {
    if (e && !e->dead) {
      EXPECT_TRUE(e->alerted);
    }
  }
  // About 51 s in all, long after the swarm woke, and the warning must still have been said once.
  seconds(26.0);
  EXPECT_EQ(times("They've seen us! Call it in, or fight them off!"), 1);
}

TEST_F(TutorialFlow, LessonTextsNameTheirControls) {
  for (const TutorialStep& s : Tutorial::STEPS) {
    SCOPED_TRACE(std::string(s.id));
    EXPECT_FALSE(s.touch.empty());
    EXPECT_FALSE(s.pc.empty());
  }
  EXPECT_NE(Tutorial::STEPS[2].touch.find("FRAG"), std::string_view::npos);
  EXPECT_NE(Tutorial::STEPS[2].pc.find('E'), std::string_view::npos);
  EXPECT_NE(Tutorial::STEPS[5].touch.find("ORBITAL"), std::string_view::npos);
  EXPECT_EQ(Tutorial::STEPS[4].touch, Tutorial::STEPS[4].pc);
  EXPECT_EQ(Tutorial::STEPS[6].touch, Tutorial::STEPS[6].pc);
}

}  // namespace
}  // namespace zorvat::test
