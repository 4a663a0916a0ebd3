#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/Art.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/Renderer.hpp"
#include "world/World.hpp"
#include "world/map/MapView.hpp"

using namespace zorvat;

namespace {

struct Frame {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  double luma(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
  }
};

// The whole map in one window through the software renderer, with its lights and without;
// the lit frame is saved beside the test output.
std::pair<Frame, Frame> shoot(const std::string& map_id) {
  const int W = 1200, H = 760;
  auto renderer = Renderer::create_offscreen(W, H);
  if (!renderer) return {};
  SceneTree tree;
  auto world = std::make_unique<World>();
  world->setup(map_id, 1, Json::object());
  World* w = tree.root()->add_child(std::move(world));
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  cam->zoom = 0.25f;
  cam->position = w->world_size() * 0.5f;
  tree.step_frame(1.0 / 60);
  renderer->render(tree);
  Frame lit{renderer->read_pixels(), W, H};
  std::string out = ::testing::TempDir() + "mapview_" + map_id + ".png";
  if (renderer->capture_png(out)) std::printf("map shot: %s\n", out.c_str());
  auto* view = dynamic_cast<MapView*>(w->get_child(0));
  if (view && view->glow()) view->glow()->visible = false;
  if (view && view->fx()) view->fx()->visible = false;
  renderer->render(tree);
  return {lit, Frame{renderer->read_pixels(), W, H}};
}

}  // namespace

TEST(MapViewShot, CampaignMapReadsAsALitCity) {
  if (!FileSystem::is_file(Art::root() + "/terrain/megacity_tiles.png")) GTEST_SKIP() << "assets not generated";
  for (const char* id : {"earth_04"}) {
    SCOPED_TRACE(id);
    auto [lit, dark] = shoot(id);
    ASSERT_FALSE(lit.pixels.empty());
    ASSERT_EQ(lit.pixels.size(), dark.pixels.size());
    double sum = 0.0, gain = 0.0;
    int magenta = 0;
    for (int y = 0; y < lit.height; ++y)
      for (int x = 0; x < lit.width; ++x) {
        sum += lit.luma(x, y);
        gain += lit.luma(x, y) - dark.luma(x, y);
        const std::uint8_t* p = &lit.pixels[(static_cast<std::size_t>(y) * lit.width + x) * 4];
        magenta += p[0] > 200 && p[1] < 40 && p[2] > 200;
      }
    const double n = static_cast<double>(lit.width) * lit.height;
    // Missing art shows as a magenta checker; none may show.
    EXPECT_LT(magenta, 50);
    EXPECT_GT(sum / n, 15.0) << "the map is drawn, not a black screen";
    EXPECT_GT(gain / n, 1.0) << "the lights brighten the map";
  }
}

// The city kept as squares of texture must look as it does drawn straight, wherever the camera
// stands (fractions of a pixel included) and at the game's zoom; the glows are inside the squares.
TEST(MapViewShot, CachedSquaresLookLikeTheCityDrawnStraight) {
  if (!FileSystem::is_file(Art::root() + "/terrain/megacity_tiles.png")) GTEST_SKIP() << "assets not generated";
  const int W = 1280, H = 720;
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  auto world = std::make_unique<World>();
  world->setup("earth_04", 1, Json::object());
  World* w = tree.root()->add_child(std::move(world));
  auto* view = dynamic_cast<MapView*>(w->get_child(0));
  ASSERT_TRUE(view && view->cache_as_texture);
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  cam->zoom = 0.85f;
  tree.step_frame(1.0 / 60);
  for (Vec2 at : {Vec2{900.0f, 700.0f}, Vec2{2411.3f, 1630.6f}, Vec2{4000.0f, 2500.0f}}) {
    SCOPED_TRACE(at.x);
    cam->position = at;
    view->cache_as_texture = false;
    renderer->render(tree);
    const auto straight = renderer->read_pixels();
    view->cache_as_texture = true;
    renderer->render(tree);
    EXPECT_GT(renderer->stats().squares_drawn, 0);
    const auto cached = renderer->read_pixels();
    ASSERT_EQ(straight.size(), cached.size());
    int off = 0;
    for (std::size_t i = 0; i < cached.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(cached[i + c]) - straight[i + c]));
      off += d > 24;
    }
    // Half a pixel of rounding moves a few edges: a sliver of the frame, never a band or a seam.
    EXPECT_LT(off, W * H / 50) << "pixels further than 24 from the straight drawing";
    if (at.x == 2411.3f) {
      renderer->capture_png(::testing::TempDir() + "mapview_cached.png");
      view->cache_as_texture = false;
      renderer->render(tree);
      renderer->capture_png(::testing::TempDir() + "mapview_straight.png");
    }
  }
}
