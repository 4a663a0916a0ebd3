/*
 * Pins down the edge cases of the small math types: zero-length vectors, angles across the seam,
 * half-open ranges and rectangles, and colour text and packing. Each test stands alone, with
 * expected values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/math/Vec2.hpp"

using namespace zorvat;

// A zero vector has no direction, so dividing by its length would give NaN. Each call has to
// return a plain value instead.
TEST(Vec2, ZeroVectorStaysSafe) {
  Vec2 z;
  EXPECT_EQ(z.normalized(), Vec2{});
  EXPECT_EQ(z.move_toward(Vec2{}, 5.0f), Vec2{});
  EXPECT_EQ(z.limit_length(3.0f), Vec2{});
  EXPECT_FLOAT_EQ(z.angle(), 0.0f);
  EXPECT_FLOAT_EQ(z.distance_to(z), 0.0f);
}

TEST(Vec2, MoveTowardLandsExactlyAndNeverOvershoots) {
  Vec2 a{0, 0}, b{10, 0};
  EXPECT_EQ(a.move_toward(b, 4.0f), (Vec2{4, 0}));
  // Compared exactly: when the step covers the whole distance, the result is the target itself and
  // not a rounded sum.
  EXPECT_EQ(a.move_toward(b, 10.0f), b);
  EXPECT_EQ(a.move_toward(b, 50.0f), b);
}

TEST(Vec2, RotationAndLerp) {
  Vec2 v = Vec2{1, 0}.rotated(geo::PI / 2);
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  EXPECT_EQ((Vec2{0, 0}).lerp({10, 20}, 0.5f), (Vec2{5, 10}));
  EXPECT_NEAR(Vec2(0, 1).angle(), geo::PI / 2, 1e-6f);
}

TEST(Angles, WrapAndLerpTakeTheShortWay) {
  struct Case { float from, to, t, want; };
  // From 3 to -3 the short way is forward by TAU - 6, about 0.283, so halfway is PI. The last case
  // goes the other way and ends near -3.283, which shows that the result is not wrapped back.
  const Case cases[] = {
      {0.1f, -0.1f, 0.5f, 0.0f},
      {3.0f, -3.0f, 0.5f, geo::PI},        // across the seam, not through zero
      {-3.0f, 3.0f, 1.0f, -3.0f - (geo::TAU - 6.0f)},
  };
  for (const auto& c : cases) EXPECT_NEAR(geo::lerp_angle(c.from, c.to, c.t), c.want, 1e-5f);
  EXPECT_NEAR(geo::wrap_angle(geo::PI * 3), -geo::PI, 1e-5f);
  EXPECT_FLOAT_EQ(geo::fposmod(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(geo::wrap(7.0f, 0.0f, 5.0f), 2.0f);
  EXPECT_EQ(geo::wrapi(-1, 0, 16), 15);
}

TEST(Geometry, SegmentDistanceAndBezier) {
  EXPECT_FLOAT_EQ(geo::distance_to_segment({5, 3}, {0, 0}, {10, 0}), 3.0f);
  // The nearest point on the endless line would be (-4, 0), but it is held to the segment's end at
  // (0, 0), so the distance is 5 and not 3.
  EXPECT_FLOAT_EQ(geo::distance_to_segment({-4, 3}, {0, 0}, {10, 0}), 5.0f);
  EXPECT_FLOAT_EQ(geo::distance_to_segment({3, 4}, {0, 0}, {0, 0}), 5.0f);  // a point segment
  Vec2 mid = geo::bezier_quadratic({0, 0}, {5, 10}, {10, 0}, 0.5f);
  EXPECT_EQ(mid, (Vec2{5, 5}));
}

TEST(Color, ParsesHexTextAndRejectsJunk) {
  auto c = Color::parse("#3FD8E8");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->r8(), 0x3F);
  EXPECT_EQ(c->g8(), 0xD8);
  EXPECT_EQ(c->b8(), 0xE8);
  EXPECT_EQ(c->a8(), 255);
  EXPECT_EQ(Color::parse("80ff0040")->a8(), 0x40);
  EXPECT_FALSE(Color::parse("#12345"));
  EXPECT_FALSE(Color::parse("#GG0000"));
  EXPECT_FALSE(Color::parse(""));
  Color glow{2.0f, 0.5f, -1.0f};
  // 0.5 * 255 is 127.5 and rounds up to 0x80. The colour itself keeps 2.0, as the next line
  // checks.
  EXPECT_EQ(glow.to_rgba32(), 0xFF8000FFu);  // over-bright channels clamp only when packed
  EXPECT_FLOAT_EQ(glow.r, 2.0f);
}

TEST(Rect2, ContainmentAndIntersection) {
  Rect2 r{0, 0, 10, 10};
  EXPECT_TRUE(r.has_point({0, 0}));
  EXPECT_FALSE(r.has_point({10, 5}));  // the far edge is outside
  EXPECT_TRUE(r.intersects({9, 9, 5, 5}));
  // Rectangles that only share an edge do not intersect, in step with the far edge being outside.
  EXPECT_FALSE(r.intersects({10, 0, 5, 5}));
  EXPECT_EQ(r.intersection({5, 5, 10, 10}), (Rect2{5, 5, 5, 5}));
}

TEST(Transform2D, InverseUndoes) {
  auto t = Transform2D::make({100, 50}, 0.7f, {2, 3});
  Vec2 p{13, -4};
  Vec2 back = t.affine_inverse().xform(t.xform(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
}
