/*
 * Checks timers, easing curves, tweens and the stepping of SceneTree. Time passes only when a test
 * steps the tree, so the results do not depend on the real clock. Each call in the frames helper
 * adds a sixtieth of a second, so 30 frames make half a second. Checks sit at least a frame away
 * from a deadline, because summed fractions may fall slightly short of it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Easing.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Vec2.hpp"

using namespace zorvat;

namespace {
constexpr double FRAME = 1.0 / 60.0;
void frames(SceneTree& t, int n) {
  for (int i = 0; i < n; ++i) t.step_frame(FRAME);
}
}  // namespace

TEST(Timer, FiresOnceAfterItsTime) {
  SceneTree tree;
  int fired = 0;
  tree.create_timer(0.5, nullptr, [&] { ++fired; });
  // 29 frames make about 0.483 s, just short of 0.5; two more make about 0.517 s.
  frames(tree, 29);
  EXPECT_EQ(fired, 0);
  frames(tree, 2);
  EXPECT_EQ(fired, 1);
  frames(tree, 60);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, PauseTimeScaleAndOwnerDeath) {
  struct Case { const char* name; TimerOptions opts; bool paused; double scale; bool free_owner; bool fires; };
  const Case cases[] = {
      {"plain", {}, false, 1.0, false, true},
      {"paused stops it", {}, true, 1.0, false, false},
      {"runs while paused", {.process_always = true}, true, 1.0, false, true},
      {"hit-stop slows it", {}, false, 0.05, false, false},
      {"ignores hit-stop", {.ignore_time_scale = true}, false, 0.05, false, true},
      {"dies with owner", {}, false, 1.0, true, false},
  };
  for (const auto& c : cases) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>();
    bool fired = false;
    auto timer = tree.create_timer(0.5, owner, [&] { fired = true; }, c.opts);
    tree.set_pause(c.paused);
    tree.set_time_scale(c.scale);
    // The free takes effect at the end of the first frame, long before the timer is due.
    if (c.free_owner) owner->queue_free();
    // 40 frames make about 0.667 s, enough for a timer of 0.5 s. At a scale of 0.05 only 0.033 s
    // of that counts.
    frames(tree, 40);
    EXPECT_EQ(fired, c.fires) << c.name;
    // Only cases that should fire are held to this: once fired, a timer must no longer be pending.
    EXPECT_FALSE(timer->is_pending() && c.fires) << c.name;
  }
}

TEST(Timer, CancelStopsIt) {
  SceneTree tree;
  bool fired = false;
  auto t = tree.create_timer(0.1, nullptr, [&] { fired = true; });
  t->cancel();
  frames(tree, 20);
  EXPECT_FALSE(fired);
}

TEST(Easing, EveryCurveMeetsItsEndPoints) {
  const Trans all_trans[] = {Trans::LINEAR, Trans::SINE, Trans::QUAD, Trans::CUBIC, Trans::BACK, Trans::EXPO};
  const Ease all_ease[] = {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN};
  for (auto t : all_trans) {
    for (auto e : all_ease) {
      EXPECT_DOUBLE_EQ(ease_value(t, e, 0.0), 0.0);
      EXPECT_DOUBLE_EQ(ease_value(t, e, 1.0), 1.0);
      // Continuous near both ends: no jump like an offset exponential would make.
      EXPECT_NEAR(ease_value(t, e, 1e-6), 0.0, 1e-3);
      EXPECT_NEAR(ease_value(t, e, 1.0 - 1e-6), 1.0, 1e-3);
    }
  }
  EXPECT_LT(ease_value(Trans::BACK, Ease::IN, 0.2), 0.0);  // back overshoots below zero first
  EXPECT_NEAR(ease_value(Trans::QUAD, Ease::IN_OUT, 0.5), 0.5, 1e-12);
}

TEST(Tween, PropertySequenceThenParallelAndCallbacks) {
  SceneTree tree;
  struct Box : Node { double x = 0; Vec2 p; };
  Box* box = tree.root()->make_child<Box>();
  std::vector<std::string> log;
  auto tw = tree.create_tween(box);
  tw->tween_property(&box->x, 10.0, 0.5);
  tw->tween_callback([&] { log.push_back("mid"); });
  tw->tween_property(&box->p, Vec2{4, 8}, 0.25);
  // Runs beside the step before it rather than after it, so the pair lasts as long as its longer
  // half. The whole tween takes 0.5 + 0.5 = 1 s.
  tw->parallel().tween_property(&box->x, 0.0, 0.5);
  bool done = false;
  tw->finished.connect([&] { done = true; });
  // 15 frames are 0.25 s, half of the first step, so x is near 5.
  frames(tree, 15);
  EXPECT_NEAR(box->x, 5.0, 0.2);
  // At 31 frames, about 0.517 s, the first step and the callback are over and the pair has just
  // begun. The 40 frames that follow reach about 1.18 s, past the end.
  frames(tree, 16);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(done);
  frames(tree, 40);
  EXPECT_TRUE(done);
  EXPECT_EQ(box->p, (Vec2{4, 8}));
  EXPECT_DOUBLE_EQ(box->x, 0.0);
  EXPECT_FALSE(tw->is_running());
}

TEST(Tween, KillMidwayAndDeathOfTheBoundNode) {
  SceneTree tree;
  struct Box : Node { double x = 0; };
  Box* box = tree.root()->make_child<Box>();
  auto tw = tree.create_tween(box);
  tw->tween_property(&box->x, 100.0, 1.0);
  frames(tree, 30);
  double at_kill = box->x;
  tw->kill();
  frames(tree, 60);
  // Killing leaves the value where it was, neither finishing the move nor putting it back.
  EXPECT_DOUBLE_EQ(box->x, at_kill);

  int calls = 0;
  auto tw2 = tree.create_tween(box);
  tw2->tween_interval(0.1);
  tw2->tween_callback([&] { ++calls; });
  // The node goes at the end of the first frame, before the 0.1 s wait is over, and the tween
  // bound to it must end without its callback.
  box->queue_free();
  frames(tree, 30);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw2->is_running());
}

TEST(Tween, PausedUnlessAskedAndLoops) {
  SceneTree tree;
  struct Box : Node { double x = 0; double y = 0; };
  Box* box = tree.root()->make_child<Box>();
  tree.set_pause(true);
  auto normal = tree.create_tween(box);
  normal->tween_property(&box->x, 1.0, 0.1);
  auto always = tree.create_tween(box);
  // The setter returns the tween, so steps can be chained on it. 10 frames, about 0.167 s, are
  // enough for this one to finish.
  always->set_process_always().tween_property(&box->y, 1.0, 0.1);
  frames(tree, 10);
  EXPECT_DOUBLE_EQ(box->x, 0.0);
  EXPECT_DOUBLE_EQ(box->y, 1.0);

  tree.set_pause(false);
  int ticks = 0;
  auto looped = tree.create_tween(box);
  looped->set_loops(3).tween_interval(0.1).tween_callback([&] { ++ticks; });
  // Three rounds of 0.1 s need 0.3 s; the full second shows that no fourth round follows.
  frames(tree, 60);
  EXPECT_EQ(ticks, 3);
  auto forever = tree.create_tween(box);
  int spins = 0;
  // Zero loops means repeating without end. The upper bound of 10 over three frames shows that the
  // rounds within a frame are limited.
  forever->set_loops(0).tween_callback([&] { ++spins; });  // a zero-time loop must not hang
  frames(tree, 3);
  EXPECT_GE(spins, 1);
  EXPECT_LE(spins, 10);
  forever->kill();
}

TEST(SceneTree, AdvanceCountsFixedStepsAndCapsABacklog) {
  SceneTree tree;
  // The added nanosecond keeps rounding from leaving the first fixed step just short.
  EXPECT_EQ(tree.advance(1.0 / 60.0 + 1e-9), 1);
  EXPECT_EQ(tree.advance(0.004), 0);
  // Two seconds hold about 120 steps of a sixtieth, far more than one call may run.
  EXPECT_EQ(tree.advance(2.0), SceneTree::MAX_FIXED_STEPS_PER_FRAME);
  EXPECT_EQ(tree.advance(0.0), 0);  // the backlog was dropped, not replayed
}

TEST(SceneTree, DeferredCallsRunAtTheEndOfTheStep) {
  SceneTree tree;
  std::vector<int> order;
  struct D : Node {
    std::vector<int>* o;
    void physics_process(double) override {
      // The deferred call is queued before the 1 is pushed, yet it runs after the hook has
      // returned, which gives 1, 2.
      tree()->defer([this] { o->push_back(2); });
      o->push_back(1);
    }
  };
  auto* d = tree.root()->make_child<D>();
  d->o = &order;
  tree.step_fixed();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SceneTree, ManualClockForTests) {
  SceneTree tree;
  std::uint64_t now = 1000;
  // The callback reads now by reference, so changing the variable is enough to move the tree's
  // clock.
  tree.set_clock([&] { return now; });
  EXPECT_EQ(tree.ticks_msec(), 1000u);
  now += 250;
  EXPECT_EQ(tree.ticks_msec(), 1250u);
}
