/*
 * Renders small scenes through the whole engine path and judges the frame that comes back. A test
 * builds a scene tree whose items draw through lambdas, calls render on it, reads the RGBA bytes
 * with read_pixels and compares single pixels with colours worked out by hand, or the whole frame
 * with a golden picture or with SDL's own drawing. Other tests read the renderer's counters to see
 * how draws were batched. The renderer is created before the textures, and anything a lambda
 * captured by reference must live until the last render of that tree.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

using namespace zorvat;
using zorvat::test::compare_golden;
using zorvat::test::load_rgba;

namespace {

// An item drawn by a function, so each test states its scene inline.
class Painted : public CanvasItem {
 public:
  explicit Painted(std::function<void(Canvas&)> fn) : _fn(std::move(fn)) {}

 protected:
  void draw(Canvas& c) override { _fn(c); }

 private:
  std::function<void(Canvas&)> _fn;
};

// The parent owns the new item, so the returned pointer is a plain handle that lasts as long as
// the parent keeps the child. The function is stored and runs later, during render, so what it
// captures by reference must still exist then.
Painted* paint(Node* parent, std::function<void(Canvas&)> fn) {
  return parent->add_child(std::make_unique<Painted>(std::move(fn)));
}

// Channels are ints rather than bytes, so they print as numbers in failure messages and can be
// compared without wrapping.
struct Pixel {
  int r, g, b;
};

// Pixels are packed row by row, four bytes each, with no padding: (61, 12) in a frame 96 wide
// starts at byte (12 * 96 + 61) * 4 = 4852. Alpha is dropped. Nothing checks the range, which is
// why several tests assert the size of the buffer before reading from it.
Pixel at(const std::vector<std::uint8_t>& px, int width, int x, int y) {
  const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Each channel is checked on its own, so a failure shows which one is off. A tolerance of 0 asks
// for the exact value; larger ones leave room for rounding in blending or filtering.
void expect_near(Pixel got, Pixel want, int tol, const char* what) {
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}


const Color RED{1, 0, 0};
const Color GREEN{0, 1, 0};

}  // namespace

// The headless path the game takes: a window on the dummy driver and the software renderer.
TEST(Renderer, SceneMatchesTheGolden) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 96, 64, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    // The inner block makes the renderer, the texture and the tree go away before the window they
    // draw to is destroyed below.
    auto renderer = Renderer::create(window, true, false);
    ASSERT_TRUE(renderer);
    renderer->clear_color = Color::hex("#0A1016");
    SceneTree tree;
    Node* root = tree.root();
    // Polygon with vertex colours, rotated and scaled by its node.
    auto* poly = paint(root, [](Canvas& c) {
      Vec2 pts[4] = {{-12, -12}, {12, -12}, {12, 12}, {-12, 12}};
      Color cols[4] = {Color::hex("#3FD8E8"), Color::hex("#FFB547"), Color::hex("#FF4D5E"), Color::hex("#3FD8E8")};
      c.draw_polygon(pts, cols);
    });
    poly->position = {30, 30};
    poly->rotation = 0.3f;
    // Additive untextured rectangles crossing: the overlap must brighten.
    auto* glow = paint(root, [](Canvas& c) {
      c.draw_rect({56, 8, 24, 30}, Color{0.8f, 0.2f, 0.0f});
      c.draw_rect({66, 20, 24, 30}, Color{0.0f, 0.3f, 0.9f});
    });
    glow->blend = CanvasItem::BlendMode::ADD;
    paint(root, [](Canvas& c) {
      c.draw_circle({20, 52}, 8, Color::hex("#FFB547"));
      c.draw_arc({20, 52}, 11, 0.0f, 3.0f, 12, Color::hex("#3FD8E8"), 2.0f);
      Vec2 line[3] = {{40, 60}, {50, 48}, {60, 60}};
      c.draw_polyline(line, Color{1, 1, 1, 0.7f}, 2.0f);
    });
    // A texture region on a screen layer, half transparent.
    const std::uint8_t checker[16] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    auto tex = Texture::from_pixels(checker, 2, 2);
    auto* layer = root->make_child<CanvasLayer>(1);
    // The empty region stands for the whole texture, so the four texels are stretched over 16 x 16
    // pixels. The texture is captured by reference and outlives the render in this block.
    paint(layer, [&tex](Canvas& c) { c.draw_texture_rect_region(*tex, {70, 44, 16, 16}, {}, Color{1, 1, 1, 0.8f}); });
    // The camera moves the world, not the layer.
    auto* cam = root->make_child<Camera2D>();
    // The window centre (48, 32) shows world point (44, 32), so world items appear 4 pixels
    // further right than their coordinates say. The spot checks below allow for that shift.
    cam->position = {48 - 4, 32};
    tree.step_frame(1.0 / 60);
    renderer->render(tree);
    auto px = renderer->read_pixels();
    // This must stop the test on a wrong size, because the golden comparison and the pixel reads
    // that follow take 96 x 64 for granted.
    ASSERT_EQ(px.size(), 96u * 64u * 4u);

    // Edges may round differently; a few pixels of slack, no more.
    auto g = compare_golden(px, 96, 64, "tests/engine/render/golden/scene.png", 16, 40);
    // A golden written in this very run would only be compared with itself, so the test is
    // reported as skipped instead of passed.
    if (g.updated) GTEST_SKIP() << "golden written";
    ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
    EXPECT_LE(g.off, 40) << "pixels off the golden; actual written to " << ::testing::TempDir();

    // Spot checks that hold whatever the golden says.
    const int W = 96;
    // Screen (61, 12) is world (57, 12), inside the first glow rectangle alone. The background
    // (10, 16, 22) plus 0.8 and 0.2 of 255 gives 10 + 204 = 214 and 16 + 51 = 67, with blue left
    // at 22.
    expect_near(at(px, W, 61, 12), {214, 67, 22}, 3, "additive rect adds to the background");
    // Screen (70, 30) is world (66, 30), the first column where both rectangles lie. Green adds 51
    // and 76.5 to 16, about 144, and blue adds 229.5 to 22, about 251; red stays at 214 because
    // the second rectangle has none.
    expect_near(at(px, W, 70, 30), {214, 144, 251}, 3, "additive overlap adds up");
    expect_near(at(px, W, 2, 2), {10, 16, 22}, 0, "clear colour");
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Renderer, BatchesRunsOfTheSameTextureAndBlend) {
  auto renderer = Renderer::create_offscreen(64, 64);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  for (int i = 0; i < 50; ++i) {
    // The index is captured by value because the lambda runs during render, when the loop variable
    // no longer exists. Each item draws a rectangle and a circle, so one batch has to take in 100
    // shapes of two kinds.
    paint(tree.root(), [i](Canvas& c) {
      c.draw_rect({static_cast<float>(i), 0, 1, 1}, Color{});
      c.draw_circle({10, 10}, 3, Color{});
    });
  }
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().items, 50);
  EXPECT_EQ(renderer->stats().geometry_calls, 1) << "shapes share the white pixel";

  // Alternating blend modes break the batch each time; z order groups them again.
  int k = 0;
  for (const auto& child : tree.root()->children()) {
    // The unchecked cast relies on the root holding nothing but the items added by the loop above.
    auto* item = static_cast<CanvasItem*>(child.get());
    bool add = (k++ % 2) == 1;
    item->blend = add ? CanvasItem::BlendMode::ADD : CanvasItem::BlendMode::MIX;
  }
  renderer->render(tree);
  // Neighbours now differ in blend mode, so none of the 50 items can join the one before it. The
  // counter describes the last frame alone: a running total would include the single call of the
  // first render and give 51.
  EXPECT_EQ(renderer->stats().geometry_calls, 50);
  k = 0;
  // The count restarts at 0 so that z follows the same parity as the blend mode: the 25 MIX items
  // get z 0 and the 25 ADD items get z 1. Drawing in z order then leaves two runs, hence two
  // calls.
  for (const auto& child : tree.root()->children()) static_cast<CanvasItem*>(child.get())->z_index = (k++ % 2);
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().geometry_calls, 2);
}

TEST(Renderer, ModulateTintsAndDrawOrderFollowsZ) {
  auto renderer = Renderer::create_offscreen(32, 32);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  auto* back = paint(tree.root(), [](Canvas& c) { c.draw_rect({0, 0, 32, 32}, RED); });
  auto* front = paint(tree.root(), [](Canvas& c) { c.draw_rect({0, 0, 16, 32}, GREEN); });
  renderer->render(tree);
  auto px = renderer->read_pixels();
  // Pixel (4, 4) lies in both rectangles. With equal z the item added later covers the earlier
  // one, so green must win.
  expect_near(at(px, 32, 4, 4), {0, 255, 0}, 0, "later sibling on top");
  front->z_index = -1;
  // Modulate multiplies channel by channel: red 255 * 0.5 = 127.5, which may round either way,
  // hence the tolerance of 1 below. The green item, now at z -1, must be hidden completely, or its
  // 255 would show in the green channel.
  back->modulate = Color{0.5f, 1, 1, 1};
  renderer->render(tree);
  px = renderer->read_pixels();
  expect_near(at(px, 32, 4, 4), {128, 0, 0}, 1, "lower z underneath, tinted back on top");
}

// The memory renderer keeps pictures in its own channel order: each colour must come back as
// it went in, on every row of a picture tall enough to be sent in several bands, and after an
// update of part of it.
TEST(Renderer, PicturesKeepTheirColoursInEveryRow) {
  auto renderer = Renderer::create_offscreen(8, 8);
  ASSERT_TRUE(renderer);
  const int wide = 256, tall = 4096;  // 4 MB: more rows than one band of conversion holds
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(wide) * tall * 4);
  for (int y = 0; y < tall; ++y)
    for (int x = 0; x < wide; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * wide + x) * 4];
      // Red follows the column, green follows the row and blue is constant, and the three never
      // share a range that would hide a swap of red and blue. A wrong row shows up in green, a
      // wrong column in red.
      p[0] = static_cast<std::uint8_t>(200 + x % 50), p[1] = static_cast<std::uint8_t>(y % 200), p[2] = 30, p[3] = 255;
    }
  auto texture = Texture::from_pixels(rgba.data(), wide, tall);
  ASSERT_TRUE(texture);
  SceneTree tree;
  float from = 0.0f;
  // The start row is captured by reference, so each pass of the loop below shows another 8 x 8
  // window of the tall picture at its natural size.
  auto* item = paint(tree.root(), [&](Canvas& c) { c.draw_texture_rect_region(*texture, {0, 0, 8, 8}, {0, from, 8, 8}); });
  for (int row : {0, 1337, tall - 8}) {
    from = static_cast<float>(row);
    // The item cannot notice that a captured variable changed, so it must be told to run its draw
    // function again before the next render.
    item->queue_redraw();
    renderer->render(tree);
    auto px = renderer->read_pixels();
    // Frame pixel (3, 5) shows texel (3, row + 5), so red is 200 + 3. Green is 5 for row 0, 1342 %
    // 200 = 142 for row 1337, and 4093 % 200 = 93 for the last window, which starts at row 4088.
    expect_near(at(px, 8, 3, 5), {203, (row + 5) % 200, 30}, 0, "picture row");
  }
  const std::uint8_t blue[4] = {10, 20, 250, 255};
  // The loop left the window at row 4088, so texel (3, 4093) is again the one seen at frame pixel
  // (3, 5). The new colour has three different channels, so a partial update that swaps red and
  // blue is caught as well.
  ASSERT_TRUE(texture->update(3, tall - 3, 1, 1, blue));
  item->queue_redraw();
  renderer->render(tree);
  expect_near(at(renderer->read_pixels(), 8, 3, 5), {10, 20, 250}, 0, "updated pixel");
}

TEST(Renderer, CapturesTheFrameAsAPng) {
  auto renderer = Renderer::create_offscreen(20, 10);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  paint(tree.root(), [](Canvas& c) { c.draw_rect({10, 0, 10, 10}, GREEN); });
  renderer->render(tree);
  const std::string path = ::testing::TempDir() + "capture.png";
  // The file is read back through load_rgba, so size, channel order and left-to-right order are
  // checked on what was really written, not on the renderer's own pixels.
  ASSERT_TRUE(renderer->capture_png(path));
  int w = 0, h = 0;
  auto px = load_rgba(path, w, h);
  ASSERT_EQ(w, 20);
  ASSERT_EQ(h, 10);
  expect_near(at(px, w, 2, 5), {0, 0, 0}, 0, "left half cleared");
  expect_near(at(px, w, 15, 5), {0, 255, 0}, 0, "right half drawn");
  // A folder that does not exist must lead to a false result that the caller can act on.
  EXPECT_FALSE(renderer->capture_png(::testing::TempDir() + "no/such/dir/x.png"));
}

TEST(Texture, LoadsFilesSharesThemByPathAndSurvivesTheDevice) {
  const std::string path = ::testing::TempDir() + "tex.png";
  const std::uint8_t blue[4 * 6] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                    0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(PngWriter::write(path, blue, 3, 2));
  auto renderer = Renderer::create_offscreen(8, 8);
  auto a = Texture::cached(path);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 3);
  EXPECT_EQ(a->height(), 2);
  EXPECT_NE(a->sdl(), nullptr);
  // Comparing pointers, not contents, shows that the second request hands out the same texture
  // object.
  EXPECT_EQ(Texture::cached(path), a) << "read once";
  EXPECT_EQ(Texture::cached(path + ".missing"), nullptr);
  EXPECT_EQ(Texture::from_pixels(blue, 0, 2), nullptr);
  // Columns 2 and 3 are asked for in a picture 3 wide, so the update must be refused as a whole.
  // The next call starts at column 1 and ends exactly at the right and bottom edges, which is
  // allowed.
  EXPECT_FALSE(a->update(2, 0, 2, 1, blue)) << "outside the texture";
  EXPECT_TRUE(a->update(1, 0, 2, 2, blue));

  SceneTree tree;
  paint(tree.root(), [&a](Canvas& c) { c.draw_texture_rect_region(*a, {0, 0, 8, 8}, {}, Color{}); });
  renderer->render(tree);
  expect_near(at(renderer->read_pixels(), 8, 4, 4), {0, 0, 255}, 0, "the file's pixels");

  // The shared texture outlives its renderer. Afterwards the SDL handle must read as null instead
  // of dangling, while the size, which does not depend on the device, stays available. The tree
  // still refers to the texture but is not rendered again.
  renderer.reset();
  EXPECT_EQ(a->sdl(), nullptr) << "the device texture went with its renderer";
  EXPECT_EQ(a->width(), 3);
}

namespace {

// Every pixel green inside `want` and the clear colour outside; reports the first few misses.
void expect_only_inside(const std::vector<std::uint8_t>& px, int w, int h, const SDL_Rect& want, const char* what) {
  // Counting stops at three misses, so a frame that is wrong throughout does not flood the log
  // with up to 4096 failures.
  int misses = 0;
  for (int y = 0; y < h && misses < 3; ++y) {
    for (int x = 0; x < w && misses < 3; ++x) {
      // The right and bottom edges are exclusive: a rectangle at x 10 with width 20 covers columns
      // 10 to 29.
      bool inside = x >= want.x && x < want.x + want.w && y >= want.y && y < want.y + want.h;
      Pixel p = at(px, w, x, y);
      // Green passes with some slack, but a clear pixel must be exactly black, so even a faint
      // spill over the clip's edge counts as a miss.
      bool green = p.g > 128 && p.r < 64;
      bool clear = p.r == 0 && p.g == 0 && p.b == 0;
      if (inside ? !green : !clear) {
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << p.r << "," << p.g << "," << p.b
                      << (inside ? ", want green" : ", want clear");
        ++misses;
      }
    }
  }
}

// Fills far beyond any clip, in each of the ways the renderer batches: plain, through a
// texture, and added through the white pixel.
enum class Fill { SHAPE, TEXTURE, ADD };

Painted* fill_all(Node* parent, Fill fill, const Texture* white) {
  // The fill spans -100 to 200 in the item's own space, enough to cover the 64 x 64 window in each
  // scene below, so any edge seen in the frame comes from a clip. The 1 x 1 white texture tinted
  // green gives the same colour as the plain rectangle; its pointer is only borrowed.
  auto* p = paint(parent, [fill, white](Canvas& c) {
    if (fill == Fill::TEXTURE)
      c.draw_texture_rect_region(*white, {-100, -100, 300, 300}, {}, GREEN);
    else
      c.draw_rect({-100, -100, 300, 300}, GREEN);
  });
  if (fill == Fill::ADD) p->blend = CanvasItem::BlendMode::ADD;
  return p;
}

}  // namespace

TEST(RendererClip, ChildrenShowOnlyInsideTheirClippingAncestors) {
  const std::uint8_t white_px[4] = {255, 255, 255, 255};
  struct Case {
    const char* name;
    // Builds the scene under the root; returns the camera to draw with, if any.
    std::function<Camera2D*(Node* root, Fill fill, const Texture* white)> build;
    SDL_Rect want;  // in window pixels
  };
  // Adds an item that draws nothing itself and clips what hangs under it. The clip rectangle is in
  // the item's own space, so position and scale apply to it too.
  auto clipper = [](Node* parent, Vec2 at, Rect2 clip) {
    auto* c = parent->add_child(std::make_unique<CanvasItem>());
    c->position = at;
    c->clip_children = true;
    c->clip_rect = clip;
    return c;
  };
  const Case cases[] = {
      {"child crossing the parent's edges",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         // Moving the child must not move the clip, which belongs to the parent: the visible area
         // stays 20 x 16 at (10, 8).
         fill_all(clipper(root, {10, 8}, {0, 0, 20, 16}), f, w)->position = {-5, 3};
         return nullptr;
       },
       {10, 8, 20, 16}},
      {"the clipping item's own drawing",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         auto* p = fill_all(root, f, w);
         p->position = {10, 8};
         p->clip_children = true;
         p->clip_rect = {0, 0, 20, 16};
         return nullptr;
       },
       {10, 8, 20, 16}},
      {"nested clips intersect",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         // The outer clip covers x 10 to 30 and y 8 to 24. The inner one starts at (10 + 10, 8 +
         // 4) = (20, 12) and reaches past it, so what remains is 10 x 12 pixels at (20, 12).
         auto* inner = clipper(clipper(root, {10, 8}, {0, 0, 20, 16}), {10, 4}, {0, 0, 30, 30});
         fill_all(inner, f, w);
         return nullptr;
       },
       {20, 12, 10, 12}},
      {"a layer offset moves the clip",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         auto* layer = root->make_child<CanvasLayer>(1);
         layer->offset = {5, 6};
         fill_all(clipper(layer, {10, 8}, {0, 0, 20, 16}), f, w);
         return nullptr;
       },
       {15, 14, 20, 16}},
      {"the camera moves and zooms the clip",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         // A world point p lands at (p - 20) * 2 + 32. The clip's corner (5, 4) therefore goes to
         // (2, 0), and its 10 x 8 size becomes 20 x 16.
         fill_all(clipper(root, {5, 4}, {0, 0, 10, 8}), f, w);
         auto* cam = root->make_child<Camera2D>();
         cam->position = {20, 20};  // window centre (32, 32) shows world (20, 20) at zoom 2
         cam->zoom = 2.0f;
         return cam;
       },
       {2, 0, 20, 16}},
      {"a clip scaled by its item",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         auto* c = clipper(root, {4, 4}, {1, 1, 10, 5});
         // The clip's own offset is scaled as well: x is 4 + 1 * 2 = 6 and y is 4 + 1 * 3 = 7,
         // with size 10 * 2 by 5 * 3.
         c->scale = {2, 3};
         fill_all(c, f, w);
         return nullptr;
       },
       {6, 7, 20, 15}},
      {"a clip hanging off the window",
       [&](Node* root, Fill f, const Texture* w) -> Camera2D* {
         // The clip spans x 50 to 80 and y -10 to 20, and the window cuts it to x 50 to 64 and y 0
         // to 20.
         fill_all(clipper(root, {50, -10}, {0, 0, 30, 30}), f, w);
         return nullptr;
       },
       {50, 0, 14, 20}},
  };
  const Fill fills[] = {Fill::SHAPE, Fill::TEXTURE, Fill::ADD};
  // One renderer draws all the scenes in turn, so clip state left over from one frame would spoil
  // the next.
  auto renderer = Renderer::create_offscreen(64, 64);
  ASSERT_TRUE(renderer);
  auto white = Texture::from_pixels(white_px, 1, 1);
  for (const auto& c : cases) {
    for (Fill f : fills) {
      SceneTree tree;
      Camera2D* cam = c.build(tree.root(), f, white.get());
      renderer->render(tree.root(), cam);
      const char* how = f == Fill::SHAPE ? " (shape)" : f == Fill::TEXTURE ? " (texture)" : " (add)";
      std::string what = std::string(c.name) + how;
      expect_only_inside(renderer->read_pixels(), 64, 64, c.want, what.c_str());
      EXPECT_FALSE(SDL_RenderIsClipEnabled(renderer->sdl())) << what << ": the frame leaves SDL unclipped";
    }
  }
}

// Queued draws must keep the clip they were batched under, on both sides of a clipped run.
TEST(RendererClip, DrawsBeforeAndAfterAClippedRunAreNotCut) {
  auto renderer = Renderer::create_offscreen(32, 32);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  paint(tree.root(), [](Canvas& c) { c.draw_rect({0, 0, 8, 8}, RED); });
  auto* clip = paint(tree.root(), [](Canvas& c) { c.draw_rect({0, 0, 32, 32}, GREEN); });
  clip->clip_children = true;
  // The green item would cover the whole frame without this clip, so pixel (10, 10) staying black
  // proves the clip works, while the red and blue squares lie wholly outside it and would vanish
  // if it leaked.
  clip->clip_rect = {12, 12, 8, 8};
  paint(tree.root(), [](Canvas& c) { c.draw_rect({24, 24, 8, 8}, Color{0, 0, 1}); });
  renderer->render(tree);
  auto px = renderer->read_pixels();
  expect_near(at(px, 32, 2, 2), {255, 0, 0}, 0, "drawn before the clip");
  expect_near(at(px, 32, 15, 15), {0, 255, 0}, 0, "inside the clip");
  expect_near(at(px, 32, 10, 10), {0, 0, 0}, 0, "outside the clip");
  expect_near(at(px, 32, 28, 28), {0, 0, 255}, 0, "drawn after the clip");
  // The first and last draws share a clip state, but the clipped one stands between them. Joining
  // them would change the drawing order, so three calls are needed.
  EXPECT_EQ(renderer->stats().geometry_calls, 3);
}

TEST(RendererClip, BatchesSplitOnlyWhereTheClipChanges) {
  auto renderer = Renderer::create_offscreen(64, 64);
  ASSERT_TRUE(renderer);
  SceneTree tree;
  auto* parent = paint(tree.root(), [](Canvas& c) { c.draw_rect({0, 0, 64, 64}, RED); });
  parent->clip_children = true;
  parent->clip_rect = {0, 0, 40, 40};
  for (int i = 0; i < 30; ++i) {
    auto* row = paint(parent, [](Canvas& c) { c.draw_rect({0, 0, 20, 1}, GREEN); });
    row->position = {0, static_cast<float>(i)};
  }
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().items, 31);
  EXPECT_EQ(renderer->stats().geometry_calls, 1) << "one clip for the whole subtree";

  // Sibling areas that clip to the same pixels share the batch; different ones split it.
  SceneTree siblings;
  std::vector<CanvasItem*> areas;
  for (int i = 0; i < 8; ++i) {
    auto* a = paint(siblings.root(), [](Canvas& c) { c.draw_rect({0, 0, 10, 10}, GREEN); });
    a->clip_children = true;
    a->clip_rect = {0, 0, 30, 30};
    areas.push_back(a);
  }
  renderer->render(siblings);
  EXPECT_EQ(renderer->stats().geometry_calls, 1);
  // The widths become 20 to 27, eight different clips. The 10 x 10 squares fit inside each, so the
  // picture stays the same and only the batching changes.
  for (int i = 0; i < 8; ++i) areas[static_cast<std::size_t>(i)]->clip_rect = {0, 0, 20.0f + i, 30};
  renderer->render(siblings);
  EXPECT_EQ(renderer->stats().geometry_calls, 8);

  // Rows wholly outside the clip are not drawn at all.
  parent->clip_rect = {0, 0, 40, 10.5f};
  renderer->render(tree);
  // Row 10 spans y 10 to 11 and still touches a clip that ends at 10.5, while rows 11 to 29 lie
  // below it. That leaves rows 0 to 10, eleven of them, plus the parent.
  EXPECT_EQ(renderer->stats().items, 1 + 11);
  parent->position = {100, 0};  // the clip left the window
  renderer->render(tree);
  EXPECT_EQ(renderer->stats().geometry_calls, 0);
}

TEST(Renderer, MirroredPicturesDrawFlippedWithoutCrashing) {
  auto renderer = Renderer::create_offscreen(32, 16);
  ASSERT_TRUE(renderer);
  // A 2x1 picture: red on the left, green on the right.
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  auto tex = Texture::from_pixels(pixels, 2, 1);
  ASSERT_TRUE(tex);
  struct Case { Rect2 rect; Pixel left, right; };
  const Case cases[] = {
      {{0, 0, 32, 16}, {255, 0, 0}, {0, 255, 0}},
      {{32, 0, -32, 16}, {0, 255, 0}, {255, 0, 0}},  // mirrored left to right
      {{0, 16, 32, -16}, {255, 0, 0}, {0, 255, 0}},  // upside down: columns unchanged
  };
  for (const auto& c : cases) {
    SceneTree tree;
    paint(tree.root(), [&](Canvas& canvas) { canvas.draw_texture_rect_region(*tex, c.rect, {}, Color{}); });
    renderer->render(tree);
    auto px = renderer->read_pixels();
    // Each texel is stretched over 16 columns, with centres near columns 8 and 24. Columns 4 and
    // 28 lie outside that span, where even smooth filtering gives a pure colour.
    expect_near(at(px, 32, 4, 8), c.left, 2, "left half");
    expect_near(at(px, 32, 28, 8), c.right, 2, "right half");
  }
}

// Pictures copied into the memory frame by the renderer itself look as SDL draws them: scaled,
// tinted, added, turned, mirrored and clipped ones mixed in one run of one texture, with plain
// shapes between runs.
TEST(Renderer, CopiesPicturesIntoMemoryAsSdlDoes) {
  constexpr int W = 160, H = 120;
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  renderer->clear_color = Color::hex("#1A2430");
  std::vector<std::uint8_t> rgba(48 * 40 * 4);
  // The formula varies all four bytes, alpha included, so texels run from clear to solid and
  // blending is tested at many strengths.
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>((i * 73 + (i / 4) * (i / 4) * 31) % 256);
  for (std::size_t i = 3; i < rgba.size(); i += 64) rgba[i] = 255;  // some solid texels
  // Both textures hold the same pixels and differ only in filtering, so smooth and unsmooth
  // scaling are tested on equal data.
  auto smooth = Texture::from_pixels(rgba.data(), 48, 40);
  auto crisp = Texture::from_pixels(rgba.data(), 48, 40);
  ASSERT_TRUE(smooth && crisp);
  smooth->set_linear_filter(true);
  SceneTree tree;
  Node* root = tree.root();
  paint(root, [&](Canvas& c) {
    c.draw_texture_rect_region(*smooth, {3.5f, 4.25f, 38.8f, 31.1f}, {}, Color{});
    c.draw_texture_rect_region(*smooth, {30.0f, 20.0f, 96.0f, 80.0f}, {4, 4, 24, 20}, Color{1.0f, 0.6f, 0.3f, 0.7f});
    c.draw_texture_rect_region(*smooth, {100.0f, 5.0f, -40.0f, 30.0f}, {}, Color{});  // mirrored
    c.draw_texture_rect_region(*crisp, {60.0f, 60.0f, 48.0f, 40.0f}, {}, Color{});
    c.draw_texture_rect_region(*crisp, {110.0f, 70.0f, 60.0f, 50.0f}, {}, Color{});  // unsmooth scaling
    // This untextured rectangle breaks the run of pictures, so the renderer has to switch between
    // copying and filling and keep the drawing order.
    c.draw_rect({0, 100, 160, 8}, Color{0.2f, 0.9f, 0.4f, 0.5f});
    c.draw_texture_rect_region(*smooth, {-20.0f, 80.0f, 70.0f, 55.0f}, {}, Color{1, 1, 1, 0.5f});
  });
  auto* added = paint(root, [&](Canvas& c) { c.draw_texture_rect_region(*smooth, {0, 0, 64, 50}, {}, Color{}); });
  added->blend = CanvasItem::BlendMode::ADD;
  added->position = {70, 30};
  auto* turned = paint(root, [&](Canvas& c) { c.draw_texture_rect_region(*smooth, {-20, -15, 40, 30}, {}, Color{}); });
  turned->position = {120, 40};
  turned->rotation = 0.5f;
  auto* clipper = root->add_child(std::make_unique<CanvasItem>());
  clipper->clip_children = true;
  clipper->clip_rect = {20, 20, 50, 40};
  paint(clipper, [&](Canvas& c) {
    c.draw_texture_rect_region(*smooth, {0, 0, 48, 40}, {}, Color{});      // unscaled, cut
    c.draw_texture_rect_region(*smooth, {30, 30, 30, 20}, {}, Color{});    // scaled, inside
    c.draw_texture_rect_region(*smooth, {10, 35, 50, 44}, {}, Color{});    // scaled, cut: SDL's
  });
  renderer->render(tree);
  const std::vector<std::uint8_t> ours = renderer->read_pixels();
  // The same tree is rendered again with the renderer's own memory drawing switched off, which
  // gives SDL's result as the reference.
  renderer->fill_in_memory = false;
  renderer->render(tree);
  const std::vector<std::uint8_t> sdl = renderer->read_pixels();
  ASSERT_EQ(ours.size(), sdl.size());
  int differ = 0, first = -1;
  // All four bytes of a pixel are compared, alpha too. The counter is zero only at the first
  // mismatch, so that pixel's index is kept for the message while later ones are merely counted.
  for (std::size_t i = 0; i < ours.size(); i += 4)
    if (std::memcmp(&ours[i], &sdl[i], 4) != 0 && differ++ == 0) first = static_cast<int>(i / 4);
  EXPECT_EQ(differ, 0) << "first at " << first % W << "," << first / W;
  // Not an empty frame on both sides: the sprites are there.
  const Pixel bg{0x1A, 0x24, 0x30};
  const Pixel seen = at(ours, W, 20, 20);
  EXPECT_TRUE(seen.r != bg.r || seen.g != bg.g || seen.b != bg.b);
}

// A window drawn by the software renderer: its own pixels go through the same memory drawing
// as the offscreen frame, match SDL's, and follow the window when it changes size.
TEST(Renderer, ASoftwareWindowDrawsInItsOwnPixelsAndFollowsItsSize) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    auto renderer = Renderer::create(window, true, false);
    ASSERT_TRUE(renderer);
    renderer->clear_color = Color::hex("#1A2430");
    std::vector<std::uint8_t> rgba(16 * 12 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
    auto pic = Texture::from_pixels(rgba.data(), 16, 12);
    ASSERT_TRUE(pic);
    pic->set_linear_filter(true);
    SceneTree tree;
    paint(tree.root(), [&](Canvas& c) {
      c.draw_rect({4, 4, 40, 20}, Color{0.2f, 0.9f, 0.4f, 0.5f});
      c.draw_texture_rect_region(*pic, {10.5f, 8.25f, 40.0f, 30.0f}, {}, Color{1.0f, 0.7f, 0.5f, 0.8f});
    });
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{120, 80}}) {
      SDL_SetWindowSize(window, w, h);
      // Pumping lets SDL take in the size change before the next render has to follow it.
      SDL_PumpEvents();
      // The previous pass ended with this switched off, so it must be set again, or the second
      // size would compare SDL with itself.
      renderer->fill_in_memory = true;
      renderer->render(tree);
      const std::vector<std::uint8_t> ours = renderer->read_pixels();
      renderer->fill_in_memory = false;
      renderer->render(tree);
      const std::vector<std::uint8_t> sdl = renderer->read_pixels();
      // The buffer must grow with the window, from 64 * 48 * 4 = 12288 bytes to 120 * 80 * 4 =
      // 38400. A wrong size stops the test before the pixel read below.
      ASSERT_EQ(ours.size(), static_cast<std::size_t>(w * h * 4)) << w << "x" << h;
      EXPECT_EQ(ours, sdl) << w << "x" << h;
      const Pixel seen = at(ours, w, 20, 14);
      EXPECT_FALSE(seen.r == 0x1A && seen.g == 0x24 && seen.b == 0x30) << "the scene is drawn at " << w << "x" << h;
    }
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Renderer, AGraphicsDeviceIsOneTheSystemListsAsACardOrARenderNode) {
  // Temporary paths take the place of the system's own, so the result does not depend on the
  // machine running the test.
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "zorvat_dri";
  const std::filesystem::path control = std::filesystem::path(::testing::TempDir()) / "zorvat_gpuctl";
  struct Case {
    const char* what;
    std::vector<const char*> entries;
    bool control;
    bool gpu;
  };
  const Case cases[] = {
      {"no folder", {}, false, false},
      {"an empty folder", {"."}, false, false},
      {"only its paths", {"by-path"}, false, false},
      {"a render node", {"by-path", "renderD128"}, false, true},
      {"a card", {"card0"}, false, true},
      {"a driver that lists no folder", {}, true, true},
  };
  for (const Case& c : cases) {
    // Each case starts from nothing, since folders left by an earlier one would change the answer.
    // A case without entries leaves the root missing, while the entry "." creates the root and
    // puts nothing in it.
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(control);
    for (const char* e : c.entries) std::filesystem::create_directories(root / e);
    if (c.control) std::filesystem::create_directories(control);
#if defined(__linux__)
    EXPECT_EQ(Renderer::has_gpu(root.string(), control.string()), c.gpu) << c.what;
#else
    // Elsewhere than on Linux the answer must be true whatever the folders hold.
    EXPECT_TRUE(Renderer::has_gpu(root.string(), control.string())) << c.what;
#endif
  }
  std::filesystem::remove_all(root);
  std::filesystem::remove_all(control);
}
