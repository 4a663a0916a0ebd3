#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Canvas.hpp"
#include "ui/kit/StarRow.hpp"

using namespace zorvat;

namespace {

// How star i was last drawn: lit or off, and its outer radius, read from its filled shape.
struct StarLook {
  bool found = false;
  bool lit = false;
  float radius = 0.0f;
};

StarLook look(StarRow& row, int i) {
  row.update_canvas();
  const Canvas& c = row.canvas();
  float cx = row.star_size * 1.2f + static_cast<float>(i) * row.star_size * 2.4f;
  Vec2 centre{cx, row.get_size().y * 0.5f};
  for (const auto& cmd : c.commands()) {
    if (cmd.kind != Canvas::Kind::POLYGON || cmd.vertex_count != 10) continue;
    const SDL_Vertex& first = c.vertices()[static_cast<std::size_t>(cmd.first_vertex)];
    Vec2 top{first.position.x, first.position.y};
    if (std::fabs(top.x - centre.x) > 0.01f) continue;
    StarLook s;
    s.found = true;
    s.lit = first.color.r == Palette::AMBER.r8() && first.color.g == Palette::AMBER.g8() && first.color.a == 255;
    s.radius = top.distance_to(centre);
    return s;
  }
  return {};
}

class StarRowTest : public ::testing::Test {
 protected:
  StarRow* add() {
    auto* row = tree.root()->make_child<StarRow>();
    row->set_size({200, 60});
    return row;
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) tree.step_frame(0.01);
  }
  SceneTree tree;
};

}  // namespace

TEST_F(StarRowTest, WithoutNewStarsTheRowIsAtRestAtOnce) {
  StarRow* row = add();
  row->set_stars({true, false, true});
  EXPECT_EQ(row->animation_time(), StarRow::AT_REST);
  EXPECT_NEAR(row->get_custom_minimum_size().x, 22 * 2.4f * 3, 1e-3f);
  EXPECT_NEAR(row->get_custom_minimum_size().y, 22 * 2.2f, 1e-3f);
  const bool want[3] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    StarLook s = look(*row, i);
    ASSERT_TRUE(s.found) << i;
    EXPECT_EQ(s.lit, want[i]) << i;
    EXPECT_NEAR(s.radius, 22.0f, 1e-3f) << i;
  }
  // Nothing moves: no redraw is asked for in later frames.
  run(0.05);
  EXPECT_FALSE(row->is_redraw_queued());
}

TEST_F(StarRowTest, OnlyTheThirdNewWaitsOffThenPopsIn) {
  StarRow* row = add();
  row->set_stars({true, true, true}, {false, false, true});
  EXPECT_EQ(row->animation_time(), 0.0);
  struct Moment { double at; bool lit; float radius; };
  const Moment moments[] = {
      {0.0, false, 22.0f},    {0.5, false, 22.0f},   {0.78, false, 22.0f},
      // k = 0.5: 0.2 + 0.4 + 0.25 of the size, the overshoot at its top.
      {0.975, true, 22.0f * 0.85f},
      {1.2, true, 22.0f},     {2.0, true, 22.0f},
  };
  double t = 0.0;
  for (const Moment& m : moments) {
    run(m.at - t);
    t = m.at;
    StarLook s = look(*row, 2);
    EXPECT_EQ(s.lit, m.lit) << m.at;
    EXPECT_NEAR(s.radius, m.radius, 0.4f) << m.at;
    // The two old stars stay lit and whole throughout.
    EXPECT_TRUE(look(*row, 0).lit);
    EXPECT_NEAR(look(*row, 1).radius, 22.0f, 1e-3f);
  }
  run(1.1);
  EXPECT_GE(row->animation_time(), StarRow::ANIMATE_FOR);
  row->update_canvas();
  run(0.05);
  EXPECT_FALSE(row->is_redraw_queued()) << "redraws stop after 3 s";
}

TEST_F(StarRowTest, NewStarsFollowOneAnother) {
  StarRow* row = add();
  row->set_stars({true, true, false}, {true, true, false});
  float peak0 = 0.0f;
  for (int i = 0; i < 40; ++i) {  // 0 to 0.4 s: the first grows, the second waits off
    run(0.01);
    peak0 = std::max(peak0, look(*row, 0).radius);
    StarLook s1 = look(*row, 1);
    if (i < 38) {
      EXPECT_FALSE(s1.lit) << i;
      EXPECT_NEAR(s1.radius, 22.0f, 1e-3f) << i;
    }
  }
  // Grown ahead of linear but never past full size, and whole by 0.35 s.
  EXPECT_NEAR(peak0, 22.0f, 1e-3f);
  run(0.4);
  EXPECT_NEAR(look(*row, 0).radius, 22.0f, 1e-3f);
  EXPECT_NEAR(look(*row, 1).radius, 22.0f, 1e-3f);
  // The third is not won: off, whatever the animation does.
  EXPECT_FALSE(look(*row, 2).lit);
}
