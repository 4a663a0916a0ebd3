/*
 * Checks how the Director raises and lowers the alarm and sends waves, swarms and the roller, and
 * how World places enemies, counts kills and applies an EMP pulse. Each test puts a World into the
 * fixture's scene tree, sets the state it needs directly, and then runs fixed steps of 1/60 s. The
 * fixture's signal handlers collect radio lines and alarm levels for the tests to read back. A
 * test that builds several worlds removes each one before the next, so one case's enemies and pods
 * do not count in another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/DropPod.hpp"
#include "world/World.hpp"
#include "tests/support/TestRows.hpp"

using namespace zorvat;

namespace {

// A walled yard 32 x 22 cells with the drop point in one corner and nothing hostile on it.
std::vector<std::string> yard_text() {
  std::vector<std::string> rows(22, "#" + std::string(30, '.') + "#");
  rows.front() = rows.back() = std::string(32, '#');
  rows[2][2] = 'P';
  rows[18][28] = 'E';
  return rows;
}

class DirectorFixture : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    // A fixed seed keeps the random choices drawn from it the same from run to run.
    game->seed_override = 4321;
    game->say.connect([this](const std::string& line) { said.push_back(line); });
    game->alarm_changed.connect([this](int level) { alarms.push_back(level); });
  }
  void TearDown() override { Input::reset_current(); }

  // A mission on a real map, or on the yard when `yard` is set.
  World* mission(const std::string& map_id, int threat, bool yard = false) {
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup(map_id, threat, Json::object());
    if (yard) {
      // The yard replaces the map's rows after setup and before the world enters the tree. The
      // text lives in the fixture because a map grid keeps only views of its rows.
      text = yard_text();
      test::lay_rows(*w, text);
    }
    World* raw = tree.root()->add_child(std::move(w));
    // The pilot stands hidden from every sense and holds its fire.
    if (Pilot* p = raw->local_pilot()) {
      p->ghost_t = 1e6f;
      p->set_physics_process(false);
    }
    return raw;
  }
  // Rounds to the nearest whole step: 0.72 s is 43.2 steps and runs 43, and 1/60 s runs exactly
  // one.
  void seconds(float s) { tree.step_fixed(static_cast<int>(s * 60.0f + 0.5f)); }
  int pods() const { return tree.count_in_group("drop_pods"); }

  Input input;
  SceneTree tree;
  Game* game = nullptr;
  std::vector<std::string> text;
  std::vector<std::string> said;
  std::vector<int> alarms;
};

}  // namespace

TEST_F(DirectorFixture, RaiseToOnlyEverRaisesAndStartsTheFirstWaveFromQuiet) {
  struct Case {
    const char* name;
    int before;
    int asked;
    int after;
    bool rises;
  };
  const Case cases[] = {
      {"quiet to one", 0, 1, 1, true},
      {"two stays two", 2, 1, 2, false},
      {"clamped to three", 1, 7, 3, true},
      {"same level", 3, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World* w = mission("earth_01", 1, true);
    Director* d = w->get_director();
    ASSERT_NE(d, nullptr);
    // The level is set directly, without raise_to, so the only change the signal can report is the
    // one under test. Each case has a fresh Director, which is why the reason stays empty when
    // nothing rises.
    d->alarm = c.before;
    d->timer = 9.0f;
    // A non-zero quiet time shows that even a call that leaves the level alone starts the quiet
    // count again.
    d->_quiet = 5.0f;
    alarms.clear();
    d->raise_to(c.asked, "A DRONE SPOTTED YOU");
    EXPECT_EQ(d->alarm, c.after);
    EXPECT_EQ(d->_quiet, 0.0f);
    EXPECT_EQ(d->why, c.rises ? "A DRONE SPOTTED YOU" : "");
    EXPECT_EQ(alarms, c.rises ? std::vector<int>{c.after} : std::vector<int>{});
    // Only a raise from 0 sets the timer to the first wave's 4 s. Going from 1 to 3 leaves the 9 s
    // alone, so a wave already on its way is not moved.
    EXPECT_FLOAT_EQ(d->timer, c.before == 0 ? 4.0f : 9.0f);
    EXPECT_TRUE(d->seen_yet()) << "the pilot nearest the objective is marked seen on every call";
    w->get_parent()->remove_child(w);
  }
}

TEST_F(DirectorFixture, WaveSizeByLevelAlarmCrewRollerAndSwarm) {
  struct Case {
    int level;
    int alarm;
    int pilots;
    bool roller;
    bool swarm;
    int size;
  };
  // The second to fourth cases change one thing at a time: with the roller out 35 drops to 28, and
  // the swarm mod then lifts 28 to 42.
  const Case cases[] = {
      {1, 1, 1, false, false, 5},   {10, 3, 4, false, false, 35}, {10, 3, 4, true, false, 28},
      {10, 3, 4, true, true, 42},   {5, 2, 2, false, false, 15},  {3, 0, 1, false, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " alarm " << c.alarm << " pilots " << c.pilots);
    World* w = mission("earth_01", c.level, true);
    Director* d = w->get_director();
    d->alarm = c.alarm;
    // The entries are all the same id; it is the length of the list that stands for the crew.
    w->net_players.assign(static_cast<std::size_t>(c.pilots), 1);
    if (c.roller) w->miniboss = w->spawn_enemy("roller", {1200, 800});
    if (c.swarm) w->mods = {"swarm"};
    EXPECT_EQ(d->wave_size(), c.size);
    w->get_parent()->remove_child(w);
  }
}

TEST_F(DirectorFixture, FirstWaveDropsItsPodsOneByOneAndTheyLandSearching) {
  World* w = mission("earth_01", 1, true);
  Director* d = w->get_director();
  d->raise_to(1, "");
  while (!d->in_wave && w->elapsed < 5.0) seconds(1.0f / 60.0f);
  // The loop goes one step at a time to catch the step on which the wave starts, and gives up at 5
  // s, which this check then reports.
  EXPECT_NEAR(w->elapsed, 4.0, 0.02);
  EXPECT_EQ(d->waves, 1);
  EXPECT_EQ(d->_wave_left, 5);
  EXPECT_EQ(d->calming(), -1.0f);
  seconds(1.0f / 60.0f);
  EXPECT_EQ(d->_wave_left, 4) << "the first pod drops on the next step";
  EXPECT_EQ(pods(), 1);
  // 43 steps are just over the 0.7 s between pods, so exactly one more drops.
  seconds(0.72f);
  EXPECT_EQ(d->_wave_left, 3) << "one every 3.5 s / 5";
  // The three pods left need 2.1 s, so 3 s sees the wave out and the break begun.
  seconds(3.0f);
  EXPECT_EQ(d->_wave_left, 0);
  EXPECT_FALSE(d->in_wave);
  EXPECT_GT(d->timer, 19.0f) << "then the level's break";
  // Time for the last pods to land and release their enemies before they are counted.
  seconds(1.2f);
  int searching = 0;
  for (const Enemy* e : w->living_enemies()) searching += e->searching;
  EXPECT_EQ(searching, 5);
}

TEST_F(DirectorFixture, AlarmFallsAfterQuietEvenWhileWavesDrop) {
  World* w = mission("earth_01", 1, true);
  Director* d = w->get_director();
  d->raise_to(1, "");
  // The first wave comes at 4 s, so it drops well inside the quiet spell. The alarm holds at 27.5
  // s and is down by 28.1 s, which places the fall between the two.
  seconds(27.5f);
  EXPECT_EQ(d->alarm, 1);
  EXPECT_GE(d->waves, 1);
  seconds(0.6f);
  EXPECT_EQ(d->alarm, 0);
  EXPECT_EQ(alarms.back(), 0);
  EXPECT_EQ(said.back(), "Threat's down. We're quiet again.");
}

TEST_F(DirectorFixture, HuntingEnemyHoldsTheAlarmUp) {
  World* w = mission("earth_01", 1, true);
  Director* d = w->get_director();
  d->raise_to(1, "");
  w->spawn_enemy("sentry", {2200, 1500}, true);  // alerted, with nobody it can see
  // Well past the 28 s or so after which a quiet alarm falls. The alerted sentry keeps the quiet
  // count at 0, so the fall never comes due.
  seconds(40.0f);
  EXPECT_EQ(d->alarm, 1);
  EXPECT_EQ(d->_quiet, 0.0f);
}

TEST_F(DirectorFixture, NeverFallsDuringExtraction) {
  World* w = mission("earth_01", 1, true);
  Director* d = w->get_director();
  d->start_extract();
  EXPECT_EQ(d->alarm, 3);
  EXPECT_EQ(d->why, "EXTRACTION: EVERYONE'S COMING");
  EXPECT_FLOAT_EQ(d->timer, 3.0f);
  // More than twice the time in which an ordinary alarm would have fallen.
  seconds(60.0f);
  EXPECT_EQ(d->alarm, 3);
  EXPECT_FLOAT_EQ(d->break_time(), 10.0f);
}

TEST_F(DirectorFixture, SwarmCallRaisesToTwoAndDropsAPodEveryFewTicks) {
  World* w = mission("earth_01", 1, true);
  Director* d = w->get_director();
  d->call_swarm({1200, 800}, 5);
  EXPECT_EQ(d->alarm, 2);
  EXPECT_EQ(d->why, "A TOWER SPOTTED YOU");
  EXPECT_FLOAT_EQ(d->timer, 4.0f);
  seconds(1.0f / 60.0f);
  EXPECT_EQ(pods(), 1);
  // 46 steps have run since the call, long before the 4 s wave timer ends, so these five pods all
  // belong to the swarm. The first is still in the group, as it has not yet landed.
  seconds(0.75f);
  EXPECT_EQ(pods(), 5);
  for (Node* n : tree.get_nodes_in_group("drop_pods"))
    EXPECT_LE(static_cast<DropPod*>(n)->position.distance_to({1200, 800}), 260.0f);
  seconds(1.2f);
  int hunting = 0;
  // Unlike the pods of a wave, whose enemies land searching, these must be alerted and not
  // searching.
  for (const Enemy* e : w->living_enemies()) hunting += e->alerted && !e->searching;
  EXPECT_EQ(hunting, 5) << "swarm pods release hunters";
}

TEST_F(DirectorFixture, IronRollerRollsOnlyOnObjectiveMissions) {
  struct Case {
    const char* map;
    bool due;
  };
  for (const Case& c : {Case{"earth_01", true}, Case{"earth_05", false}, Case{"earth_06", false},
                        Case{"training", false}}) {
    SCOPED_TRACE(c.map);
    World* w = mission(c.map, 10);
    // Read before any step runs: whether a roller is due is settled by the time the world is in
    // the tree.
    EXPECT_EQ(w->get_director()->roller_due, c.due);
    w->get_parent()->remove_child(w);
  }
}

TEST_F(DirectorFixture, IronRollerComesOnceAfterTheAlarmAndTime) {
  World* w = mission("earth_01", 10, true);
  Director* d = w->get_director();
  ASSERT_TRUE(d->roller_due);
  d->raise_to(1, "");
  seconds(1.0f);
  EXPECT_FALSE(d->roller_sent) << "no task done and not 150 s in yet";
  // Moves the mission clock past 150 s by hand. With the alarm at 1 and no task done, time is the
  // condition still open, and a single step is enough to send the roller.
  w->elapsed = 151.0;
  seconds(1.0f / 60.0f);
  ASSERT_TRUE(d->roller_sent);
  ASSERT_TRUE(w->miniboss);
  EXPECT_EQ(w->miniboss->kind, "roller");
  EXPECT_TRUE(w->miniboss->alerted);
  EXPECT_TRUE(d->roller_out());
  w->miniboss->die();
  seconds(1.0f);
  EXPECT_FALSE(d->roller_out());
  EXPECT_EQ(d->count_kind("roller"), 0) << "sent once only";
  EXPECT_TRUE(w->stats.get_bool("roller"));
}

TEST_F(DirectorFixture, TrainingNeverRunsTheAlarm) {
  World* w = mission("training", 10);
  Director* d = w->get_director();
  // A roller due, an alarm and 500 s on the clock would together send one on an objective mission,
  // so only the training map can be holding it back.
  d->roller_due = true;
  d->alarm = 1;
  w->elapsed = 500.0;
  seconds(2.0f);
  EXPECT_FALSE(d->roller_sent);
  EXPECT_EQ(d->waves, 0);
}

TEST_F(DirectorFixture, EveryCampaignMapPlacesItsLegendsEnemies) {
  for (const char* id : {"earth_01", "earth_02", "earth_03", "earth_04", "earth_05", "earth_06"}) {
    SCOPED_TRACE(id);
    World* w = mission(id, 6);
    // The expected number comes from the marks the world recorded while placing its enemies, so
    // the test holds when a map's text changes.
    std::size_t wanted = 0;
    for (const TileLegend::Mark& m : w->placed) wanted += m.enemies.size();
    EXPECT_GT(wanted, 0u);
    // A stronghold crew or a bounty stands beside them; a blackout's guards are the map's towers.
    if (w->side_kind != "blackout") wanted += w->side_guards.size();
    EXPECT_EQ(w->living_enemies().size(), wanted);
    if (w->mission_type == "hunt") {
      ASSERT_TRUE(w->boss);
      EXPECT_TRUE(w->boss->is_boss());
    }
    w->get_parent()->remove_child(w);
  }
}

TEST_F(DirectorFixture, KillsCountMultiKillsWithinHalfASecond) {
  World* w = mission("earth_01", 1, true);
  const Vec2 at{1200, 800};
  for (int i = 0; i < 3; ++i) w->spawn_enemy("skitter", at + Vec2{40.0f * static_cast<float>(i), 0})->die();
  // The first three die at the same mission time and make a run of three. Moving the clock 0.6 s
  // passes the half-second window, so the fourth kill starts a new run: kill_times holds one entry
  // while the best stays 3.
  w->elapsed += 0.6;
  w->spawn_enemy("skitter", at)->die();
  EXPECT_EQ(w->stats.get_int("kills"), 4);
  EXPECT_EQ(w->stats.get_int("best_multi"), 3);
  EXPECT_EQ(w->kill_times.size(), 1u);
}

TEST_F(DirectorFixture, EmpStunsTheMachinesInReachOnly) {
  World* w = mission("earth_01", 1, true);
  const Vec2 at{1200, 800};
  Enemy* near = w->spawn_enemy("brute", at + Vec2{100, 0});
  Enemy* queen = w->spawn_enemy("boss", at + Vec2{-100, 0});
  Enemy* titan = w->spawn_enemy("titan", at + Vec2{0, 120});
  Enemy* far = w->spawn_enemy("skitter", at + Vec2{600, 0});
  // A wind-up in progress, so the pulse can be seen to cancel it.
  near->_windup = 0.4f;
  // Brute, boss and titan stand 100 to 120 px away, inside the 150 px reach, but only brute and
  // titan count. The titan shakes off most of the 3 s and keeps 0.7 s.
  EXPECT_EQ(w->emp_pulse(at, 150.0f, 3.0f), 2);
  EXPECT_FLOAT_EQ(near->_stun, 3.0f);
  EXPECT_EQ(near->_windup, 0.0f);
  EXPECT_FLOAT_EQ(titan->_stun, 0.7f);
  EXPECT_EQ(queen->_stun, 0.0f) << "the queen is no machine";
  EXPECT_EQ(far->_stun, 0.0f);
  // Enemies stand within 300 px, but none of them is alerted until the brute is.
  EXPECT_FALSE(w->alert_enemy_near(at, 300.0f));
  near->alert(false);
  EXPECT_TRUE(w->alert_enemy_near(at, 300.0f));
}
