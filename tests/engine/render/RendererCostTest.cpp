// What a frame costs the renderer: large recordings sent only where they show and in few
// batches, cached squares, hidden and invisible drawing skipped, and the fill counter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

using namespace zorvat;

namespace {

constexpr int W = 320;
constexpr int H = 200;

class Drawn : public CanvasItem {
 public:
  std::function<void(Canvas&)> paint;

 protected:
  void draw(Canvas& c) override {
    if (paint) paint(c);
  }
};

std::shared_ptr<Texture> solid_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> px(4 * 4 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
  return Texture::from_pixels(px.data(), 4, 4);
}

// A city-like recording: rows of cells on a 32-px grid, each a plain fill, a half-transparent textured patch
// over it and a plain strip across the patch, with a few wide shapes laid over neighbours.
void city(Canvas& c, const Texture& tex, int from, int to) {
  for (int i = from; i < to; ++i) {
    float x = static_cast<float>((i % 40) * 32), y = static_cast<float>((i / 40) * 32);
    c.draw_rect({x, y, 32, 32}, Color{0.2f, 0.3f, 0.4f, 1.0f});
    c.draw_texture_rect_region(tex, {x + 2, y + 2, 28, 28}, {}, Color{1, 1, 1, 0.5f});
    c.draw_rect({x, y + 8, 32, 3}, Color{0.9f, 0.6f, 0.1f, 0.7f});
    if (i % 7 == 0) c.draw_circle({x + 32, y + 32}, 10, Color{0.3f, 1.0f, 0.9f, 0.6f});
  }
}

}  // namespace

// One big recording (indexed, reordered) must give the very same pixels as the same drawing
// cut into small recordings drawn in order, at any camera, with far fewer draw calls.
TEST(RendererCost, LargeRecordingsKeepTheirPictureInFewBatches) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  auto tex = solid_texture(250, 40, 90);
  constexpr int CELLS = 40 * 30;
  SceneTree big_tree, small_tree;
  auto* big = big_tree.root()->make_child<Drawn>();
  big->paint = [&](Canvas& c) { city(c, *tex, 0, CELLS); };
  for (int from = 0; from < CELLS; from += 10) {
    auto* part = small_tree.root()->make_child<Drawn>();
    part->paint = [&, from](Canvas& c) { city(c, *tex, from, from + 10); };
  }
  for (Vec2 at : {Vec2{160, 100}, Vec2{500.5f, 361.25f}, Vec2{900, 700}}) {
    SCOPED_TRACE(at.x);
    for (SceneTree* tree : {&big_tree, &small_tree}) {
      auto* cam = tree->root()->get_child_count() && dynamic_cast<Camera2D*>(tree->root()->children().back().get())
                      ? static_cast<Camera2D*>(tree->root()->children().back().get())
                      : tree->root()->make_child<Camera2D>();
      cam->smoothing_enabled = false;
      cam->position = at;
    }
    renderer->render(small_tree);
    const auto expected = renderer->read_pixels();
    const int small_calls = renderer->stats().geometry_calls;
    renderer->render(big_tree);
    EXPECT_EQ(renderer->read_pixels(), expected);
    EXPECT_LE(renderer->stats().geometry_calls * 10, small_calls) << "against " << small_calls << " in order";
    EXPECT_LT(renderer->stats().vertices, 6000) << "only what is in view is sent";
  }
}

// A cached item is copied from its squares until it redraws, moves or changes tint.
TEST(RendererCost, CachedSquaresFollowEveryChange) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  auto* item = tree.root()->make_child<Drawn>();
  item->cache_as_texture = true;
  Color color{1, 0, 0, 1};
  item->paint = [&](Canvas& c) { c.draw_rect({0, 0, 100, 100}, color); };
  auto pixel = [&](int x, int y) {
    auto px = renderer->read_pixels();
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * W + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().squares_made, 1);
  EXPECT_EQ(pixel(50, 50), (std::vector<int>{255, 0, 0}));
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().squares_made, 0) << "still: copied, not drawn again";
  EXPECT_EQ(renderer->stats().squares_drawn, 1);

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> at_50;
    std::vector<int> at_150;
  };
  const Step steps[] = {
      {"redraw", [&] { color = {0, 1, 0, 1}, item->queue_redraw(); }, {0, 255, 0}, {0, 0, 0}},
      {"move", [&] { item->position = {100, 0}; }, {0, 0, 0}, {0, 255, 0}},
      {"tint", [&] { item->modulate = {0, 0, 0, 1}; }, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    renderer->render(tree);
    EXPECT_GT(renderer->stats().squares_made, 0);
    EXPECT_EQ(pixel(50, 50), s.at_50);
    EXPECT_EQ(pixel(150, 50), s.at_150);
  }
  item->visible = false;
  renderer->render(tree);
  EXPECT_EQ(renderer->cached_squares(), 0) << "an item no longer drawn lets its squares go";
}

// Pixels filled per frame: what is sent, inside the window; drawing under an opaque
// full-window picture and drawing at zero alpha are not sent at all.
TEST(RendererCost, HiddenAndInvisibleDrawingIsNotFilled) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  auto opaque = solid_texture(10, 20, 30), see_through = solid_texture(10, 20, 30, 128);
  EXPECT_TRUE(opaque->opaque());
  EXPECT_FALSE(see_through->opaque());
  const double screen = static_cast<double>(W) * H;
  struct Case {
    const char* what;
    std::function<void(SceneTree&)> build;
    double screens;
  };
  auto layer = [](SceneTree& t, std::function<void(Canvas&)> paint, float alpha = 1.0f) {
    auto* d = t.root()->make_child<Drawn>();
    d->paint = std::move(paint);
    d->modulate.a = alpha;
  };
  auto full = [](const Texture& tex) {
    return [&tex](Canvas& c) { c.draw_texture_rect_region(tex, {0, 0, W, H}, {}); };
  };
  const Case cases[] = {
      {"one rect half off the window", [&](SceneTree& t) { layer(t, [](Canvas& c) { c.draw_rect({-W / 2.0f, 0, W, H}, Color{}); }); }, 0.5},
      {"two full pictures, the top one opaque",
       [&](SceneTree& t) {
         layer(t, full(*opaque));
         layer(t, full(*opaque));
       },
       1.0},
      {"an opaque background under a see-through picture",
       [&](SceneTree& t) {
         layer(t, [](Canvas& c) { c.draw_rect({0, 0, W, H}, Color{0, 0, 0, 1}); });
         layer(t, full(*see_through));
       },
       2.0},
      {"a cover at zero alpha",
       [&](SceneTree& t) {
         layer(t, full(*opaque));
         layer(t, [](Canvas& c) { c.draw_rect({0, 0, W, H}, Color{0, 0, 0, 1}); }, 0.0f);
       },
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTree tree;
    c.build(tree);
    renderer->render(tree);
    EXPECT_NEAR(renderer->stats().pixels_filled, c.screens * screen, screen * 0.001);
    EXPECT_NEAR(renderer->stats().screens_filled(), c.screens, 0.001);
  }
}

// A window keeps what it shows: a frame the same as the last one is not drawn again, and any
// change (a redraw, a move, a tint, the camera, a texture's pixels, an exposed window) draws.
TEST(RendererCost, AnUnchangedFrameIsNotDrawnAgain) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  auto* item = tree.root()->make_child<Drawn>();
  auto tex = solid_texture(1, 2, 3);
  item->paint = [&](Canvas& c) { c.draw_texture_rect_region(*tex, {0, 0, 10, 10}, {}); };
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  EXPECT_TRUE(renderer->render_if_changed(tree));
  EXPECT_FALSE(renderer->render_if_changed(tree));
  const std::uint8_t px[4] = {9, 9, 9, 255};
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"redraw", [&] { item->queue_redraw(); }},
      {"move", [&] { item->position.x += 1; }},
      {"tint", [&] { item->modulate.g = 0.5f; }},
      {"camera", [&] { cam->position.y += 3; }},
      {"texture pixels", [&] { tex->update(0, 0, 1, 1, px); }},
      {"exposed", [&] { renderer->invalidate(); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_TRUE(renderer->render_if_changed(tree));
    EXPECT_FALSE(renderer->render_if_changed(tree));
  }
}

// The shared file cache holds a picture only while someone does.
TEST(RendererCost, CachedFilesGoWithTheirLastHolder) {
  auto renderer = Renderer::create_offscreen(8, 8);
  const std::string path = ::testing::TempDir() + "zorvat_cached_" + std::to_string(::getpid()) + ".png";
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  ASSERT_TRUE(PngWriter::write(path, px.data(), 4, 4));
  auto held = Texture::cached(path);
  ASSERT_TRUE(held);
  EXPECT_EQ(Texture::cached(path).get(), held.get());
  std::weak_ptr<Texture> gone = held;
  held.reset();
  EXPECT_TRUE(gone.expired());
  std::remove(path.c_str());
}
