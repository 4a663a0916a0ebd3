#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.hpp"
#include "ui/kit/CoverArt.hpp"

using namespace zorvat;

namespace {
std::shared_ptr<Texture> picture(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
  return Texture::from_pixels(px.data(), w, h);
}
}  // namespace

TEST(CoverArtFit, CoversTheWidgetAndCutsTheOverflowByTheFocus) {
  struct Case { int tw, th; float focus; Rect2 want; };
  const Case cases[] = {
      // Wider than the widget: fills the height, cut equally left and right.
      {400, 100, 0.05f, {{-100, 0}, {400, 100}}},
      // Taller: fills the width; of 700 px overflow 5 % goes at the top, 95 % at the bottom.
      {100, 400, 0.05f, {{0, -35}, {200, 800}}},
      {100, 400, 0.5f, {{0, -350}, {200, 800}}},
      {100, 400, 0.0f, {{0, 0}, {200, 800}}},
      // Same proportions: exactly the widget.
      {40, 20, 0.05f, {{0, 0}, {200, 100}}},
  };
  for (const Case& c : cases) {
    CoverArt art;
    art.set_size({200, 100});
    art.layout_now();
    art.texture = picture(c.tw, c.th);
    art.focus_y = c.focus;
    Rect2 r = art.art_rect();
    EXPECT_NEAR(r.position.x, c.want.position.x, 1e-3f) << c.tw << "x" << c.th << " @" << c.focus;
    EXPECT_NEAR(r.position.y, c.want.position.y, 1e-3f) << c.tw << "x" << c.th << " @" << c.focus;
    EXPECT_NEAR(r.size.x, c.want.size.x, 1e-3f) << c.tw << "x" << c.th;
    EXPECT_NEAR(r.size.y, c.want.size.y, 1e-3f) << c.tw << "x" << c.th;
  }
  CoverArt empty;
  empty.set_size({200, 100});
  empty.layout_now();
  EXPECT_EQ(empty.art_rect().size, Vec2{});
  empty.update_canvas();
  EXPECT_TRUE(empty.canvas().empty());
}

// A 400 x 100 picture in 200 x 100 shows its middle half; mirrored, the left edge of the widget
// shows the picture's column at 3/4.
TEST(CoverArtFit, DrawsOnlyTheVisiblePartMirroredWhenAsked) {
  for (bool flip : {false, true}) {
    CoverArt art;
    art.set_size({200, 100});
    art.layout_now();
    art.texture = picture(400, 100);
    art.flip_h = flip;
    art.queue_redraw();
    art.update_canvas();
    ASSERT_EQ(art.canvas().commands().size(), 1u);
    Rect2 b = art.canvas().bounds();
    EXPECT_EQ(b.position, (Vec2{0, 0}));
    EXPECT_EQ(b.size, (Vec2{200, 100}));
    const auto& v = art.canvas().vertices();
    float u_at_left = 0.0f;
    for (const SDL_Vertex& vx : v)
      if (vx.position.x == 0.0f && vx.position.y == 0.0f) u_at_left = vx.tex_coord.x;
    EXPECT_NEAR(u_at_left, flip ? 0.75f : 0.25f, 1e-4f) << flip;
  }
}
