#include <gtest/gtest.h>

#include "engine/core/SceneTree.hpp"
#include "engine/render/MainLoop.hpp"

using namespace zorvat;

namespace {

class Counter : public Node {
 public:
  int steps = 0;
  int frames = 0;
  int quit_at = -1;

 protected:
  void physics_process(double) override { ++steps; }
  void process(double) override {
    if (++frames == quit_at) tree()->quit(3);
  }
};

}  // namespace

TEST(MainLoop, FastHeadlessRunsOneFixedStepPerFrameAndStopsAfterN) {
  SceneTree tree;
  auto* counter = tree.root()->make_child<Counter>();
  LaunchOptions o = LaunchOptions::parse({"--headless", "--fast", "--frames", "5"});
  MainLoop loop(tree, o);
  ASSERT_TRUE(loop.open({"t", 64, 48})) << loop.error();
  int calls = 0;
  while (loop.iterate()) ++calls;
  EXPECT_EQ(calls, 4) << "the fifth frame reports the end";
  EXPECT_EQ(loop.frames_done(), 5);
  EXPECT_EQ(counter->frames, 5);
  EXPECT_EQ(counter->steps, 5) << "fast mode advances exactly 1/60 s a frame";
  EXPECT_EQ(loop.exit_code(), 0);
  EXPECT_FALSE(loop.iterate()) << "stays stopped";
}

TEST(MainLoop, TreeQuitEndsTheLoopWithItsCode) {
  SceneTree tree;
  auto* counter = tree.root()->make_child<Counter>();
  counter->quit_at = 3;
  MainLoop loop(tree, LaunchOptions::parse({"--headless", "--fast"}));
  ASSERT_TRUE(loop.open({"t", 64, 48})) << loop.error();
  while (loop.iterate()) {
  }
  EXPECT_EQ(loop.frames_done(), 3);
  EXPECT_EQ(loop.exit_code(), 3);
}
