/*
 * Runs a camera and its target in a real scene tree, mostly by moving the target, stepping frames
 * and comparing the camera with numbers worked out by hand. Following happens in step_frame(), so
 * a new target position shows after the next step. The last test covers which camera the renderer
 * picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneTree.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/Renderer.hpp"

using namespace zorvat;

namespace {

// The tree is declared first because the other two members are made from its root. At zoom 1 the
// 200 by 100 viewport makes half a view 100 by 50, which the expected numbers rest on.
struct CameraFixture : ::testing::Test {
  SceneTree tree;
  CanvasItem* target = tree.root()->make_child<CanvasItem>();
  Camera2D* camera = tree.root()->make_child<Camera2D>();
  void SetUp() override {
    camera->set_viewport_size({200, 100});
    camera->target = target;
  }
};

}  // namespace

TEST_F(CameraFixture, SnapsOnFirstFrameThenSmoothsTowardTheTarget) {
  target->position = {50, 40};
  tree.step_frame(1.0 / 60);
  EXPECT_EQ(camera->position, Vec2(50, 40)) << "no slide in from the origin";

  target->position = {150, 40};
  camera->smoothing_speed = 5.0f;
  tree.step_frame(0.1);
  // exp(-5 * 0.1) of the gap is left.
  EXPECT_NEAR(camera->position.x, 150.0f - 100.0f * std::exp(-0.5f), 0.01f);
  EXPECT_GT(camera->position.x, 50.0f);
  // Of the 100 px gap about 60.7 are left after the step above; two more seconds at speed 5 leave
  // 60.7 * exp(-10), about 0.003.
  for (int i = 0; i < 120; ++i) tree.step_frame(1.0 / 60);
  EXPECT_NEAR(camera->position.x, 150.0f, 0.01f);
}

TEST_F(CameraFixture, SmoothingDoesNotDependOnTheFrameRate) {
  SceneTree other;
  auto* t2 = other.root()->make_child<CanvasItem>();
  auto* c2 = other.root()->make_child<Camera2D>();
  c2->set_viewport_size({200, 100});
  c2->target = t2;
  // The first frame snaps, so it is spent at the origin; otherwise both cameras would jump to 300
  // at once and nothing would be smoothed.
  tree.step_frame(0.01);
  other.step_frame(0.01);
  target->position = t2->position = {300, 0};
  for (int i = 0; i < 30; ++i) tree.step_frame(1.0 / 30);   // one second at 30 fps
  for (int i = 0; i < 144; ++i) other.step_frame(1.0 / 144);  // one second at 144 fps
  EXPECT_NEAR(camera->position.x, c2->position.x, 0.05f);
}

TEST_F(CameraFixture, LimitsKeepTheViewInsideAndCentreOnANarrowBox) {
  camera->set_limits({0, 0, 1000, 80});  // shorter than the 100 px view
  struct Case {
    Vec2 target;
    Vec2 center;
  };
  const Case cases[] = {
      {{-500, 0}, {100, 40}},   // left edge: half a view in
      {{500, 900}, {500, 40}},  // y centres on the narrow box
      {{2000, 0}, {900, 40}},
  };
  camera->smoothing_enabled = false;
  for (const auto& c : cases) {
    target->position = c.target;
    tree.step_frame(1.0 / 60);
    EXPECT_EQ(camera->get_screen_center(), c.center);
  }
  // Zooming in halves the view, so the limit sits closer.
  camera->zoom = 2.0f;
  target->position = {-500, 0};
  tree.step_frame(1.0 / 60);
  EXPECT_EQ(camera->get_screen_center().x, 50.0f);
  // The shake offset moves past the limits.
  camera->offset = {-10, 0};
  EXPECT_EQ(camera->get_screen_center().x, 40.0f);
}

TEST_F(CameraFixture, WorldAndScreenConvertBothWays) {
  camera->smoothing_enabled = false;
  camera->zoom = 2.0f;
  target->position = {300, 200};
  tree.step_frame(1.0 / 60);
  // At zoom 2 a world unit is two pixels, so 10 units right of the target is 100 + 20 = 120. The
  // view is 100 by 50 units, which puts its corner at (300 - 50, 200 - 25).
  EXPECT_EQ(camera->world_to_screen({300, 200}), Vec2(100, 50)) << "the target is mid-screen";
  EXPECT_EQ(camera->world_to_screen({310, 200}), Vec2(120, 50));
  Vec2 back = camera->screen_to_world({0, 0});
  EXPECT_NEAR(back.x, 250.0f, 1e-3f);
  EXPECT_NEAR(back.y, 175.0f, 1e-3f);
  EXPECT_EQ(camera->get_view_rect(), Rect2(250, 175, 100, 50));
}

TEST_F(CameraFixture, TargetFreedLeavesTheCameraWhereItWas) {
  target->position = {70, 30};
  tree.step_frame(1.0 / 60);
  target->queue_free();
  tree.step_frame(1.0 / 60);
  tree.step_frame(1.0 / 60);
  EXPECT_EQ(camera->position, Vec2(70, 30));
}

TEST_F(CameraFixture, MakeCurrentPicksTheRenderersCamera) {
  auto* second = tree.root()->make_child<Camera2D>();
  EXPECT_EQ(Renderer::current_camera(tree), camera) << "the first enabled one";
  second->make_current();
  EXPECT_EQ(Renderer::current_camera(tree), second);
  // The first enabled camera wins, and this one comes earlier in the tree, so make_current() must
  // switch it off for the second to be picked.
  EXPECT_FALSE(camera->enabled);
}
