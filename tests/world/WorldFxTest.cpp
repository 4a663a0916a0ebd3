/*
 * Plays the world's visual effects in a running scene tree and checks how long they live, how many
 * are kept and what they draw from the mission generator. start() gives a mission, a call on it
 * makes an effect, fx<T>() finds the nodes of one type and frames() moves time on, by 1/60 s a
 * frame unless a step is given. Two things outlive a single effect and get special care: the
 * tree's time scale, which a hit-stop changes, and the generator state, which has to stay in step.
 * Other tests cover effects sent between host and client.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera2D.hpp"
#include "engine/render/Texture.hpp"
#include "tests/world/FxFixture.hpp"
#include "world/fx/Ambient.hpp"
#include "world/fx/Burst.hpp"
#include "world/fx/Decals.hpp"
#include "world/fx/FloatText.hpp"
#include "world/fx/Flyby.hpp"
#include "world/fx/Ghost.hpp"
#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/MechPart.hpp"
#include "core/Sprite.hpp"
#include "world/fx/Gibs.hpp"
#include "world/fx/LineFlash.hpp"
#include "world/fx/Ring.hpp"
#include "world/fx/Swing.hpp"

namespace zorvat::test {
namespace {

class Fx : public FxFixture {};

TEST_F(Fx, DecalsKeep140SplatsAndFadeByAgeInTheList) {
  World* w = start();
  Decals* d = w->decals_node();
  ASSERT_NE(d, nullptr);
  // Each splat's x is its number, so the checks below can tell which one was dropped: after the
  // 141st, number 0 is gone and 1 is in front.
  for (int i = 0; i < Decals::MAX; ++i) w->splat({static_cast<float>(i), 0}, Color{1, 0, 0}, 1.0f);
  ASSERT_EQ(d->splats().size(), 140u);
  w->splat({999, 0}, Color{1, 0, 0}, 1.0f);
  ASSERT_EQ(d->splats().size(), 140u);
  EXPECT_EQ(d->splats().front().at.x, 1.0f) << "the oldest went";
  EXPECT_EQ(d->splats().back().at.x, 999.0f);
  // Opacity follows the place in the list, not time: from 0.12 for the oldest up to 0.4 - 0.28 /
  // 140 = 0.398 for the newest of 140.
  EXPECT_NEAR(Decals::alpha_of(139, 140), 0.4f - 0.28f / 140.0f, 1e-6f);
  EXPECT_NEAR(Decals::alpha_of(0, 140), 0.12f, 1e-6f);
  for (const Decals::Splat& s : d->splats()) {
    // Each splat has 5 to 9 blobs of one sort and always 4 more.
    EXPECT_GE(s.blobs.size(), 5u + 4u);
    EXPECT_LE(s.blobs.size(), 9u + 4u);
  }
}

TEST_F(Fx, AmbientHas70MotesAndIgnoresACameraJump) {
  World* w = start();
  Ambient* a = w->ambient_node();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->motes().size(), 70u);
  Camera2D* cam = w->camera.get();
  ASSERT_NE(cam, nullptr);
  // A step of zero time gives the motes no drift, so any later change of position comes from the
  // camera. This first call also takes in where the camera stands.
  a->advance(0.0);
  const std::vector<Ambient::Mote> before = a->motes();
  // 301 px in one step is read as a jump, so the motes stay where they are and do not sweep across
  // the view.
  cam->offset += Vec2{301, 0};  // a teleport
  a->advance(0.0);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(a->motes()[i].pos, before[i].pos) << i;
  cam->offset += Vec2{100, 0};  // a pan lags the deep motes by half the move times their depth
  a->advance(0.0);
  int lagged = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Ambient::Mote& m = a->motes()[i];
    // A mote of depth 0.4 must have moved left by 0.5 * 100 * 0.4 = 20 px. The 0.01 allows for
    // rounding.
    if (m.pos.x < before[i].pos.x - 0.5f * 100.0f * m.depth + 0.01f) ++lagged;
  }
  // More than 50 of the 70 is asked for, not every one.
  EXPECT_GT(lagged, 50);
}

// Frame times are real seconds here. Had the second call restarted the timer, 5 s would be left
// and the scale would still be low.
TEST_F(Fx, HitstopSlowsTimeOnceAndRealTimeEndsIt) {
  World* w = start();
  w->hitstop(0.1f);
  EXPECT_DOUBLE_EQ(tree.time_scale(), World::HITSTOP_SCALE);
  w->hitstop(5.0f);  // a second one during the first changes nothing
  frames(5, 0.02);   // 0.1 s of real time
  // The extra millisecond carries the clock past the exact end of 0.1 s, where rounding could go
  // either way.
  frames(1, 0.001);
  EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0) << "the first one's timer ended it";
  w->hitstop(0.05f);
  tree.set_pause(true);
  // 0.08 s of real time, more than the 0.05 s asked for, all of it spent in pause.
  frames(4, 0.02);
  EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0) << "the timer runs while paused";
  tree.set_pause(false);
}

// The time scale belongs to the tree, so it would stay slow for whatever comes next if ending it
// depended on the freed mission.
TEST_F(Fx, AMissionFreedDuringAHitstopLeavesNormalTimeBehind) {
  World* w = start();
  w->hitstop(0.07f);
  w->queue_free();
  frames(1, 0.001);
  frames(5, 0.02);
  EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

TEST_F(Fx, HitstopNeverRunsInCoop) {
  World* w = start(1, ActorWorld::NET_HOST);
  w->hitstop(0.1f);
  EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

// The node's lifetime is its own and does not hang on its particles: still there after 26 frames,
// gone by 28 (0.467 s).
TEST_F(Fx, ABurstOfNothingStillLivesItsTime) {
  World* w = start();
  w->burst({0, 0}, Color{1, 1, 1}, 0);
  ASSERT_EQ(fx<Burst>(*w).size(), 1u);
  EXPECT_EQ(fx<Burst>(*w)[0]->particle_count(), 0);
  frames(26);  // 0.433 s
  EXPECT_EQ(fx<Burst>(*w).size(), 1u);
  frames(2);
  EXPECT_TRUE(fx<Burst>(*w).empty());
}

// With the setting off the call must return before its first draw. With it on the draws happen,
// and the offset stays within the strength given.
TEST_F(Fx, ShakeWithTheSettingOffDrawsNothingFromTheMissionGenerator) {
  World* w = start();
  game->data.set("shake", false);
  const std::uint64_t state = w->rng.get_state();
  w->shake(10.0f);
  EXPECT_EQ(w->rng.get_state(), state);
  EXPECT_EQ(w->camera->offset, Vec2{});
  game->data.set("shake", true);
  w->shake(10.0f);
  EXPECT_NE(w->rng.get_state(), state);
  EXPECT_LE(std::fabs(w->camera->offset.x), 10.0f);
  EXPECT_NE(w->camera->offset, Vec2{});
}

TEST_F(Fx, TheHostSendsEachEffectFirstAndAClientNeverSendsOn) {
  World* host = start(1, ActorWorld::NET_HOST);
  std::vector<std::pair<std::string, Json>> sent;
  // Collects what would go to the other players; the third argument is not looked at here.
  host->fx_out = [&](const std::string& name, const Json& args, int) { sent.emplace_back(name, args); };
  host->burst({1, 2}, Color{1, 0, 0});
  host->splat({3, 4}, Color{0, 1, 0}, 2.0f);
  host->hitstop(0.1f);
  // Three calls but two messages: the hit-stop is neither run nor sent in co-op.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, "burst");
  EXPECT_EQ(sent[1].first, "splat");
  // The client runs what it got, drawing it without sending.
  World* client = start(1, ActorWorld::NET_CLIENT);
  int resent = 0;
  client->fx_out = [&](const std::string&, const Json&, int) { ++resent; };
  // Feeds the host's own messages back in, which also shows that what the host writes passes the
  // checks made on a peer's arguments.
  for (const auto& [name, args] : sent) EXPECT_TRUE(client->run_fx(name, args)) << name;
  EXPECT_EQ(resent, 0);
  EXPECT_EQ(client->decals_node()->splats().size(), 1u);
  EXPECT_EQ(client->decals_node()->splats()[0].size, 2.0f);
}

// run_fx() takes a name and a list of arguments from another player, so name, count, types and
// ranges must all fit before anything is drawn.
TEST_F(Fx, APeersEffectRunsOnlyFromTheTenNamesWithCheckedArguments) {
  World* w = start();
  const Json at = Json::array({10, 20});
  const Json red = Json::array({1, 0, 0, 1});
  const Json dir = Json::array({1, 0});
  struct Case {
    const char* name;
    Json args;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"burst", Json::array({at, red, 8, 140, 4}), true},
      {"gibs", Json::array({at, red, true, 1.0}), true},
      {"anim", Json::array({"explosion", at, 1.0, red, 0.0, true}), true},
      {"float_text", Json::array({at, "+1 GRENADE", red}), true},
      {"flame_fx", Json::array({at, dir, 200, 0.4, red}), true},
      {"punch_fx", Json::array({at, dir, 110, "slam", red}), true},
      {"line_flash", Json::array({at, at, red, 4, false}), true},
      {"shake", Json::array({6}), true},
      {"emp_fx", Json::array({at, 300}), true},
      {"splat", Json::array({at, red, 1}), true},
      // Names outside the list, the hit-stop included.
      {"hitstop", Json::array({0.1}), false},
      {"queue_free", Json::array(), false},
      {"", Json::array(), false},
      {"BURST", Json::array({at, red, 8, 140, 4}), false},
      // Wrong types.
      {"burst", Json::object(), false},
      {"burst", Json::array({"here", red, 8, 140, 4}), false},
      {"burst", Json::array({at, "#FF0000", 8, 140, 4}), false},
      {"burst", Json::array({at, red, 8.5, 140, 4}), false},
      {"gibs", Json::array({at, red, 1, 1.0}), false},
      {"float_text", Json::array({at, 42, red}), false},
      // Missing and extra arguments.
      {"burst", Json::array({at, red, 8, 140}), false},
      {"shake", Json::array({6, 7}), false},
      // Out of range.
      {"burst", Json::array({at, red, 100000, 140, 4}), false},
      {"burst", Json::array({at, red, -1, 140, 4}), false},
      {"burst", Json::array({Json::array({1e9, 0}), red, 8, 140, 4}), false},
      {"burst", Json::array({at, Json::array({2, 0, 0, 1}), 8, 140, 4}), false},
      {"shake", Json::array({1e6}), false},
      {"emp_fx", Json::array({at, -5}), false},
      {"flame_fx", Json::array({at, Json::array({0, 0}), 200, 0.4, red}), false},
      {"anim", Json::array({"../../etc", at, 1.0, red, 0.0, true}), false},
      {"float_text", Json::array({at, std::string(500, 'A'), red}), false},
      {"float_text", Json::array({at, "two\nlines", red}), false},
  };
  for (const Case& c : cases) {
    // Splats go into the decals' list and not under fx_layer, so both are counted. For accepted
    // effects the count is not compared, since a shake moves the camera and adds no node.
    const std::size_t before = w->fx_layer->get_child_count() + w->decals_node()->splats().size();
    EXPECT_EQ(w->run_fx(c.name, c.args), c.runs) << c.name << " " << c.args.dump();
    const std::size_t after = w->fx_layer->get_child_count() + w->decals_node()->splats().size();
    if (!c.runs) {
      EXPECT_EQ(after, before) << "a refused effect draws nothing: " << c.args.dump();
    }
  }
}

// Two missions with the same seed make the same calls and must end in the same generator state, so
// the number of draws cannot depend on anything else.
TEST_F(Fx, FacadeDrawsOnTheMissionGeneratorInOrder) {
  World* a = start();
  World* b = start();
  a->rng.seed(9);
  b->rng.seed(9);
  a->flame_fx({0, 0}, {1, 0}, 200.0f, 0.4f, Color{1, 0, 0});
  b->flame_fx({0, 0}, {1, 0}, 200.0f, 0.4f, Color{1, 0, 0});
  EXPECT_EQ(a->rng.get_state(), b->rng.get_state());
  ASSERT_EQ(fx<Burst>(*a).size(), 3u);
  for (Burst* burst : fx<Burst>(*a)) EXPECT_EQ(burst->particle_count(), 2);
  // The last argument asks for the jagged line. Its length sets the steps: 360 px gives 10, so 11
  // points, while 30 px would come to less than one and gets the least of two, so 3 points.
  a->line_flash({0, 0}, {360, 0}, Color{1, 1, 1}, 4.0f, true);
  ASSERT_EQ(fx<LineFlash>(*a).size(), 1u);
  EXPECT_EQ(fx<LineFlash>(*a)[0]->points().size(), 11u) << "10 steps: the ends and nine pushed points";
  a->line_flash({0, 0}, {30, 0}, Color{1, 1, 1}, 4.0f, true);
  EXPECT_EQ(fx<LineFlash>(*a)[1]->points().size(), 3u) << "at least two steps";
}

TEST_F(Fx, GibsOfAMachineAndOfABug) {
  // The pieces are set up with a local generator and no mission, so the counts depend on the
  // machine flag and the size alone.
  Rng rng(3);
  Gibs machine, bug;
  machine.setup(Color{1, 0, 0}, true, 1.5f, rng);
  bug.setup(Color{0, 1, 0}, false, 1.5f, rng);
  EXPECT_EQ(machine.chunks().size(), 9u);
  EXPECT_EQ(machine.spark_count(), 21);
  EXPECT_EQ(machine.puff_count(), 6);
  EXPECT_EQ(machine.drop_count(), 0);
  EXPECT_EQ(bug.drop_count(), 18);
  EXPECT_EQ(bug.spark_count(), 0);
}

TEST_F(Fx, TheEmpRingGrowsFastThenEases) {
  World* w = start();
  w->emp_fx({0, 0}, 300.0f);
  Ring* r = fx<Ring>(*w).at(0);
  frames(18);  // 0.3 s, half its life
  // Growing evenly it would be at 150 px here. It is at 225, since 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(r->current_radius(), 300.0f * 0.75f, 3.0f);
}

// The slams' cracks are random, yet the mission generator must not move, so they have to draw on
// something else.
TEST_F(Fx, ASwingOfAnUnknownStyleLastsAsAPunchAndNoSwingTouchesTheMissionGenerator) {
  World* w = start();
  const std::uint64_t state = w->rng.get_state();
  w->punch_fx({0, 0}, {1, 0}, 110.0f, "uppercut");
  w->punch_fx({0, 0}, {1, 0}, 110.0f, "slam");
  w->punch_fx({0, 0}, {1, 0}, 110.0f, "slam");
  EXPECT_EQ(w->rng.get_state(), state);
  std::vector<Swing*> swings = fx<Swing>(*w);
  ASSERT_EQ(swings.size(), 3u);
  EXPECT_EQ(swings[0]->drawn_style(), "punch");
  // An unknown style falls back to the punch for its lifetime as well as its look.
  EXPECT_DOUBLE_EQ(swings[0]->life, 0.22);
  EXPECT_EQ(swings[1]->cracks().size(), 7u);
  EXPECT_NE(swings[1]->cracks(), swings[2]->cracks()) << "each slam cracks its own way";
  // The bound grows with the reach: 0.95 * 110 + 34 = 138.5 px for the far end of a crack.
  for (const auto& crack : swings[1]->cracks()) EXPECT_LT(crack.back().length(), 0.95f * 110.0f + 34.0f);
  // From here the pointers in `swings` must not be used, as the first swing has been freed.
  frames(14);  // 0.233 s: the punch is gone, the slams run
  EXPECT_EQ(fx<Swing>(*w).size(), 2u);
}

TEST_F(Fx, FlybyTimingMatchesTheCallInsDelay) {
  struct Case {
    const char* kind;
    double delay;
    double wait;
    double clock;
  };
  for (const Case& c : {Case{"orbital", 3.0, 2.0, 0.0}, Case{"emp", 1.5, 0.5, 0.0}, Case{"drone", 1.6, 1.0, 0.0},
                        Case{"napalm", 2.0, 1.4, 0.0}, Case{"turret", 2.0, 1.2, 0.0}, Case{"shield", 1.0, 0.2, 0.0},
                        Case{"swarm", 1.2, 0.4, 0.0}, Case{"decoy", 0.8, 0.0, 0.0}, Case{"orbital", 0.3, 0.0, 0.2}}) {
    Flyby f;
    f.setup(c.kind, {0, 0}, c.delay, {0, 1}, Color{1, 0, 0});
    EXPECT_NEAR(f.wait(), c.wait, 1e-9) << c.kind << " " << c.delay;
    EXPECT_NEAR(f.clock(), c.clock, 1e-9) << c.kind << " " << c.delay;
  }
  Flyby run;
  // A direction this short cannot be normalised in a useful way, so a fixed one takes its place.
  // {0, 3} below comes out with length 1.
  run.setup("napalm", {0, 0}, 2.0, {0, 0.001f}, Color{1, 0, 0});
  EXPECT_EQ(run.direction(), (Vec2{1, 0})) << "a direction too short to tell becomes +x";
  Flyby fire;
  fire.setup("napalm", {0, 0}, 2.0, {0, 3}, Color{1, 0, 0});
  EXPECT_EQ(fire.direction(), (Vec2{0, 1})) << "the fire run flies along its line";
}

TEST_F(Fx, AFlybyPlaysItsEngineOnceAndLeavesAfterItsPass) {
  World* w = start();
  // A decoy with a delay of 0.8 s has no wait, as the table above shows, so the pass starts at
  // once and the frame counts measure it directly.
  w->add_flyby("decoy", {0, 0}, 0.8, {1, 0}, Color{1, 0, 0});
  ASSERT_EQ(fx<Flyby>(*w).size(), 1u);
  Flyby* f = fx<Flyby>(*w)[0];
  frames(10);  // 0.167 s of the pass
  EXPECT_FALSE(f->engine_heard());
  frames(2);
  EXPECT_TRUE(f->engine_heard());
  // 98 frames in all, just before the end; two more make 1.667 s and the node is gone.
  frames(86);  // 1.633 s
  EXPECT_EQ(fx<Flyby>(*w).size(), 1u);
  frames(2);
  EXPECT_TRUE(fx<Flyby>(*w).empty());
}

TEST_F(Fx, FloatTextRisesAndFadesAfterHalfASecond) {
  World* w = start();
  w->float_text({0, 100}, "SUPPLY CRATE", Color{0, 1, 1});
  FloatText* t = fx<FloatText>(*w).at(0);
  frames(30);
  // 30 px in half a second, so the text rises 60 px a second (y points down).
  EXPECT_NEAR(t->position.y, 100.0f - 30.0f, 0.5f);
  EXPECT_FLOAT_EQ(t->alpha(), 1.0f);
  frames(12);
  // At 0.7 s it is 0.2 s into a fade of 0.4 s, so the opacity is 0.5.
  EXPECT_NEAR(t->alpha(), 1.0f - 0.2f / 0.4f, 0.02f);
}

TEST_F(Fx, AGhostKeepsTheFrameItWasMadeWithAndIsNeverPainted) {
  World* w = start();
  auto legs = MechLook::make("legs", 0.95f, true);
  ASSERT_TRUE(legs->sheet);
  MechLook::show_row(*legs, 5, 3);
  // The legs are given a painted look first, so a ghost that copied the shown texture would be
  // caught below.
  MechLook::set_look({legs.get()}, "crimson", "vi_red", 0.0f);
  const MechPart* part = legs.get();
  w->add_ghost({part}, Color{0.4f, 0.95f, 1.0f});
  Ghost* g = fx<Ghost>(*w).at(0);
  ASSERT_EQ(g->get_child_count(), 1);
  auto* copy = dynamic_cast<Sprite*>(g->get_child(0));
  ASSERT_NE(copy, nullptr);
  const std::shared_ptr<Texture> made = MechLook::plain_cell(*legs);
  ASSERT_TRUE(made);
  EXPECT_EQ(copy->texture(), made) << "the plain cell, not a painted one";
  EXPECT_NE(copy->texture(), MechLook::painted_cell(*legs));
  // Turning the live legs to another cell must not reach the ghost, which has to hold the earlier
  // texture itself.
  MechLook::show_row(*legs, 9, 6);
  EXPECT_EQ(copy->texture(), made);
  EXPECT_NE(MechLook::plain_cell(*legs), made);
  EXPECT_FLOAT_EQ(g->alpha(), 0.55f);
  frames(6);
  // After 0.1 s of a 0.22 s life the opacity is 0.55 * (1 - 0.4545) = 0.3; eight more frames bring
  // it to 0.233 s and the end.
  EXPECT_NEAR(g->alpha(), 0.55f * (1.0f - 0.1f / 0.22f), 0.01f);
  frames(8);
  EXPECT_TRUE(fx<Ghost>(*w).empty());
}

// The second check_tips() finds the tower still there and must stay silent. The mark is kept in
// the game's data, not in the mission, so a later mission on the same profile knows it too.
TEST_F(Fx, ATipIsSaidOncePerProfile) {
  World* w = start();
  Pilot* p = pilot(*w);
  enemy(*w, "beacon", p->position + Vec2{300, 0});
  frames(1);
  w->check_tips();
  w->check_tips();
  const auto towers = std::count_if(said.begin(), said.end(),
                                    [](const std::string& s) { return s.find("searchlight tower") != std::string::npos; });
  EXPECT_EQ(towers, 1);
  EXPECT_TRUE(json::get_bool(game->data.record("tips"), "tower", false));
}

}  // namespace
}  // namespace zorvat::test
