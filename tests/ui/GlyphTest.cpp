/*
 * Checks the star geometry, painted extent and default fields of Glyph, along with the corner
 * radii of StarRow. Painting goes to a Canvas, and the tests read back its bounds and its command
 * list, so nothing here is rendered to pixels or compared with an image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/kit/StarRow.hpp"

using namespace zorvat;

namespace {
// Only the names listed here get the box check below. Spell them as the painter does: an unknown
// name is drawn as a disc 0.6 of the side wide, 24 px in these boxes, which passes too.
constexpr const char* KINDS[] = {"coin",   "star",  "lock",    "map",    "armory", "coop",
                                 "training", "uplink", "sweep", "salvage", "rescue", "hunt"};
}

TEST(GlyphStar, TenCornersFromStraightUpClockwise) {
  auto pts = Glyph::_star({50, 40}, 20, 8);
  for (int k = 0; k < 10; ++k) {
    // Corners are 36° apart and y grows downwards, so -90° points straight up. Corner 2 lies at
    // -18° on the outer radius: x is 50 + 20 * 0.951, about 69.0, and y is 40 - 20 * 0.309, about
    // 33.8.
    float a = geo::deg_to_rad(-90.0f + 36.0f * static_cast<float>(k));
    float r = k % 2 == 0 ? 20.0f : 8.0f;
    EXPECT_NEAR(pts[static_cast<std::size_t>(k)].x, 50 + std::cos(a) * r, 1e-4f) << k;
    EXPECT_NEAR(pts[static_cast<std::size_t>(k)].y, 40 + std::sin(a) * r, 1e-4f) << k;
  }
  EXPECT_NEAR(pts[0].y, 20.0f, 1e-4f);  // the first corner is the top tip
  EXPECT_GT(pts[2].x, 50.0f);           // then on to the right: clockwise on screen
  EXPECT_GT(pts[2].y, pts[0].y);

  auto row = StarRow::star_points({0, 0}, 10);
  // The inner corners of a StarRow star sit at 0.45 of the outer radius, so 10 gives 4.5.
  EXPECT_NEAR(row[0].distance_to({}), 10.0f, 1e-4f);
  EXPECT_NEAR(row[1].distance_to({}), 4.5f, 1e-4f);
}

// Every pictogram stays inside the square of the smaller side, centred in a wide or tall box.
TEST(GlyphPaint, NonSquareBoxDrawsAtTheSmallerSideCentred) {
  struct Box { Vec2 size; Rect2 square; };
  // In the 100 x 40 box the side is 40 and the spare 60 is halved, so the square spans x from 30
  // to 70.
  const Box boxes[] = {{{100, 40}, {{30, 0}, {40, 40}}}, {{40, 100}, {{0, 30}, {40, 40}}}};
  for (const Box& box : boxes) {
    for (const char* kind : KINDS) {
      Canvas canvas;
      Glyph::paint(canvas, kind, box.size, {1, 1, 1, 1});
      ASSERT_FALSE(canvas.empty()) << kind;
      Rect2 b = canvas.bounds();
      // A stroke's soft edge may reach a pixel past its outline.
      EXPECT_GE(b.position.x, box.square.position.x - 1.0f) << kind << " in " << box.size.x;
      EXPECT_GE(b.position.y, box.square.position.y - 1.0f) << kind << " in " << box.size.x;
      EXPECT_LE(b.end().x, box.square.end().x + 1.0f) << kind << " in " << box.size.x;
      EXPECT_LE(b.end().y, box.square.end().y + 1.0f) << kind << " in " << box.size.x;
      // ... and fills a good part of it.
      EXPECT_GT(b.size.x, 0.3f * 40) << kind;
      EXPECT_GT(b.size.y, 0.3f * 40) << kind;
    }
  }
  Canvas star;
  Glyph::paint(star, "star", {100, 40}, {1, 1, 1, 1});
  // The outer radius is 0.48 of the side, 19.2 about a centre at y = 20, which puts the top tip at
  // 0.8.
  EXPECT_NEAR(star.bounds().position.y, 20 - 0.48f * 40, 1e-3f);
  EXPECT_NEAR(star.bounds().center().x, 50.0f, 1e-3f);
}

TEST(GlyphPaint, UnknownKindIsADiscAndOutlineStarIsAStroke) {
  Canvas disc;
  Glyph::paint(disc, "no_such_kind", {60, 80}, {1, 0, 0, 1});
  ASSERT_EQ(disc.commands().size(), 1u);
  EXPECT_EQ(disc.commands()[0].kind, Canvas::Kind::CIRCLE);
  Rect2 b = disc.bounds();
  EXPECT_NEAR(b.center().x, 30.0f, 0.3f);
  EXPECT_NEAR(b.center().y, 40.0f, 0.3f);
  // The smaller side is 60, so the disc is 36 wide.
  EXPECT_NEAR(b.size.x, 0.6f * 60, 0.3f);

  Canvas filled, hollow;
  Glyph::paint(filled, "star", {40, 40}, {1, 1, 1, 1}, true);
  Glyph::paint(hollow, "star", {40, 40}, {1, 1, 1, 1}, false);
  ASSERT_EQ(filled.commands().size(), 1u);
  EXPECT_EQ(filled.commands()[0].vertex_count, 10);
  // The outline is a band of segments round the same star, with no fill.
  EXPECT_GE(hollow.commands().size(), 10u);
  for (const auto& cmd : hollow.commands()) EXPECT_LT(cmd.vertex_count, 10);
  EXPECT_NEAR(hollow.bounds().center().x, filled.bounds().center().x, 0.01f);
}

TEST(GlyphMake, HoldsItsFieldsAndAtLeastItsSize) {
  auto g = Glyph::make("lock", 32, {0.5f, 0.5f, 0.5f, 1}, false);
  EXPECT_EQ(g->kind, "lock");
  EXPECT_FALSE(g->filled);
  EXPECT_EQ(g->get_combined_minimum_size(), (Vec2{32, 32}));
  EXPECT_EQ(g->mouse_filter, Control::MouseFilter::IGNORE);
  Glyph plain;
  EXPECT_EQ(plain.kind, "star");
  EXPECT_TRUE(plain.filled);
}
