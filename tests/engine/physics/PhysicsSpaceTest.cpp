/*
 * Draws small wall maps as rows of text and checks three things on them: how solid cells join into
 * wall rectangles, how circles move, slide and stop, and where rays hit. Several movement tests
 * measure the overlap with penetration(), which works from the cells and not from what the move
 * reports. Exact cases come from tables with results worked out by hand, while random walks and
 * rays from fixed seeds cover what the tables miss. The random rays are compared with a plain test
 * against each wall rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/physics/PhysicsSpace.hpp"

using namespace zorvat;

namespace {

constexpr float CELL = 80.0f;
constexpr float STEP = 1.0f / 60.0f;

// '#' is a wall cell, anything else open.
PhysicsSpace make_space(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // it. Columns run along x and rows along y: cell (2, 1) covers 160 to 240 by 80 to 160.
  PhysicsSpace space(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), CELL);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
      if (rows[y][x] == '#') space.set_solid(x, y, true);
  return space;
}

CircleBody pilot_at(Vec2 p, float radius = 22.0f) {
  CircleBody b;
  b.position = p;
  b.radius = radius;
  b.layer = LAYER_PILOT;
  b.mask = LAYER_WALL;
  return b;
}

// How deep a circle sits inside the walls (0 when clear).
float penetration(const PhysicsSpace& s, Vec2 c, float r) {
  // clamp() finds the point of the cell nearest to the centre; the overlap is the radius minus the
  // distance to it. Radius 22 at a distance of 30 gives -8, and the start value 0 turns that into
  // clear. With the centre inside a cell the distance is 0, so the result never exceeds the
  // radius.
  float worst = 0.0f;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      if (!s.is_solid(x, y)) continue;
      Vec2 lo{x * CELL, y * CELL};
      Vec2 p{std::clamp(c.x, lo.x, lo.x + CELL), std::clamp(c.y, lo.y, lo.y + CELL)};
      worst = std::max(worst, r - c.distance_to(p));
    }
  return worst;
}

}  // namespace

TEST(PhysicsSpaceWalls, OneRectanglePerHorizontalRun) {
  PhysicsSpace s = make_space({"##..###", ".......", "#.#.#.#"});
  const std::vector<Rect2> want = {
      {0, 0, 160, 80}, {320, 0, 240, 80}, {0, 160, 80, 80}, {160, 160, 80, 80}, {320, 160, 80, 80}, {480, 160, 80, 80},
  };
  EXPECT_EQ(s.wall_rects(), want);
  EXPECT_EQ(s.wall_at(1, 0), 0);
  EXPECT_EQ(s.wall_at(6, 0), 1);
  EXPECT_EQ(s.wall_at(2, 0), -1);
  EXPECT_EQ(s.wall_at(-1, 0), -1);

  // Filling the gaps of the last row merges it into one run.
  s.set_solid(1, 2, true);
  s.set_solid(3, 2, true);
  s.set_solid(5, 2, true);
  // The rectangles were already read above, so this also checks that wall_rects() follows later
  // edits. Seven cells of 80 make one run of 560.
  ASSERT_EQ(s.wall_rects().size(), 3u);
  EXPECT_EQ(s.wall_rects()[2], (Rect2{0, 160, 560, 80}));
  // Outside the grid is not a wall body: nothing stands there.
  EXPECT_FALSE(s.is_solid(-1, 0));
  EXPECT_FALSE(s.is_solid(7, 0));
}

// One movement case: the same velocity is asked for in each of the steps, and want is the centre
// after the last. touched means that a wall was met in at least one step. A zero normal leaves the
// normal unchecked, as in the corner row, where two faces are met.
struct MoveCase {
  const char* name;
  std::vector<std::string> rows;
  Vec2 start;
  Vec2 velocity;
  int steps;
  Vec2 want;
  bool touched;
  Vec2 normal;
};

TEST(PhysicsSpaceMove, SlidesAndStopsAtWalls) {
  const std::vector<std::string> box = {
      "######",
      "#....#",
      "#....#",
      "#....#",
      "######",
  };
  // The open area runs from 80 to 400 in x and from 80 to 320 in y, and a centre stays 22 away
  // from its edges. Free motion is velocity * steps / 60, so 120 * 10 / 60 = 20 in the first row.
  // In the last row y goes from 110 to 260 and passes the seams at 160 and 240.
  const MoveCase cases[] = {
      {"open ground moves freely", box, {200, 200}, {120, -60}, 10, {220, 190}, false, {}},
      {"head on stops at the face", box, {200, 200}, {0, -600}, 30, {200, 80 + 22}, true, {0, 1}},
      // Pressing into the right wall while moving down: the down part carries on in full.
      {"slides along a wall", box, {300, 120}, {600, 300}, 30, {400 - 22, 120 + 150}, true, {-1, 0}},
      {"stops in an inner corner", box, {200, 200}, {500, 500}, 60, {400 - 22, 320 - 22}, true, {}},
      // The right wall is a stack of one-cell rectangles; its seams must not catch the body.
      {"no snag on stacked rows", box, {370, 110}, {200, 300}, 30, {400 - 22, 110 + 150}, true, {-1, 0}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsSpace s = make_space(c.rows);
    CircleBody b = pilot_at(c.start);
    bool touched = false;
    for (int i = 0; i < c.steps; ++i) {
      s.move_and_slide(b, c.velocity, STEP);
      touched = touched || b.touched_wall;
      if (b.touched_wall && c.normal != Vec2{}) {
        EXPECT_NEAR(b.wall_normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(b.wall_normal.y, c.normal.y, 1e-4f);
      }
      ASSERT_LE(penetration(s, b.position, b.radius), 1e-3f) << "step " << i;
    }
    EXPECT_EQ(touched, c.touched);
    EXPECT_NEAR(b.position.x, c.want.x, 0.05f);
    EXPECT_NEAR(b.position.y, c.want.y, 0.05f);
  }
}

TEST(PhysicsSpaceMove, RoundsAConvexCorner) {
  // Dropping past a lone block's top-left corner with a small overlap: the body is turned aside
  // by the corner's round and goes on down the block's left side.
  PhysicsSpace s = make_space({"......", "......", "..#...", "......", "......"});
  // The block covers 160 to 240 both ways. With its centre at x = 150 the circle meets the corner
  // (160, 160) when it is 10 to the left and sqrt(22 * 22 - 10 * 10) = 19.6 above, so the first
  // normal is near (-0.45, -0.89).
  CircleBody b = pilot_at({160 - 10, 60});
  Vec2 first_normal;
  for (int i = 0; i < 30; ++i) {
    s.move_and_slide(b, {0, 600}, STEP);
    if (b.touched_wall && first_normal == Vec2{}) first_normal = b.wall_normal;
  }
  EXPECT_LT(first_normal.x, -0.1f);
  EXPECT_LT(first_normal.y, -0.1f);
  EXPECT_NEAR(b.position.x, 160.0f - 22.0f, 0.05f);
  EXPECT_GT(b.position.y, 260.0f);
}

TEST(PhysicsSpaceMove, ReportsTheSlidVelocity) {
  PhysicsSpace s = make_space({"....", "####"});
  // One pixel above the floor: a step of 300 / 60 = 5 px down must hit it, so the downward part is
  // taken away and the sideways part stays.
  CircleBody b = pilot_at({100, 80 - 22 - 1});
  Vec2 left = s.move_and_slide(b, {300, 300}, STEP);
  EXPECT_TRUE(b.touched_wall);
  EXPECT_NEAR(left.x, 300.0f, 1e-3f);
  EXPECT_NEAR(left.y, 0.0f, 1e-3f);
  EXPECT_EQ(b.velocity, left);
  // A corner hit comes off the corner's round, not a face.
  PhysicsSpace lone = make_space({"....", ".#..", "...."});
  // The corner (80, 80) is 16 * sqrt(2) = 22.6 away, just over the radius, and the step moves
  // about 1.4 px straight at it.
  CircleBody c = pilot_at({64, 64});
  lone.move_and_slide(c, {60, 60}, STEP);
  EXPECT_TRUE(c.touched_wall);
  EXPECT_NEAR(c.wall_normal.x, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(c.wall_normal.y, -std::sqrt(0.5f), 1e-3f);
}

TEST(PhysicsSpaceMove, NeverTunnelsThroughAThinWall) {
  // A one-cell wall between two rooms; bodies dash at it from many angles and speeds.
  const std::vector<std::string> rows = {
      "#########",
      "#...#...#",
      "#...#...#",
      "#...#...#",
      "#########",
  };
  PhysicsSpace s = make_space(rows);
  // At 60 steps a second a speed of 4800 covers one 80 px cell. The last two speeds go 333 and
  // 4167 px in a step, far enough to land beyond the wall, so testing the end position alone would
  // miss it.
  const float speeds[] = {270.0f, 1100.0f, 1500.0f, 4000.0f, 20000.0f, 250000.0f};
  const float angles[] = {0.0f, 0.3f, -0.7f, 1.2f};
  const float radii[] = {22.0f, 8.0f, 40.0f};
  for (float speed : speeds)
    for (float a : angles)
      for (float r : radii) {
        SCOPED_TRACE(testing::Message() << "speed " << speed << " angle " << a << " radius " << r);
        CircleBody b = pilot_at({200, 240}, r);
        Vec2 v = Vec2::from_angle(a) * speed;
        for (int i = 0; i < 30; ++i) s.move_and_slide(b, v, STEP);
        EXPECT_LE(b.position.x, 320.0f - r + 0.05f);
        EXPECT_LE(penetration(s, b.position, r), 1e-3f);
      }
}

TEST(PhysicsSpaceMove, RandomBodiesStayOutOfWalls) {
  // A walled map with pillars and thin walls; random bodies at game speeds, dashes included.
  const std::vector<std::string> rows = {
      "############",
      "#....#.....#",
      "#.##.#..#..#",
      "#.#.....##.#",
      "#...##.....#",
      "#.#....#.#.#",
      "#...#......#",
      "############",
  };
  PhysicsSpace s = make_space(rows);
  Rng rng(7);
  for (int body = 0; body < 40; ++body) {
    CircleBody b = pilot_at({120, 120}, rng.randf_range(10.0f, 30.0f));
    for (int i = 0; i < 120; ++i) {
      float speed = rng.chance(0.2f) ? 1500.0f : 270.0f;
      s.move_and_slide(b, Vec2::from_angle(rng.randf_range(-3.2f, 3.2f)) * speed, STEP);
      ASSERT_LE(penetration(s, b.position, b.radius), 1e-3f) << "body " << body << " step " << i;
    }
  }
}

TEST(PhysicsSpaceMove, MaskBadInputAndBuriedBodies) {
  PhysicsSpace s = make_space({"....", ".##.", "...."});
  // Without the wall bit in its mask a body ignores walls.
  CircleBody ghost = pilot_at({40, 120});
  ghost.mask = LAYER_ENEMY;
  s.move_and_slide(ghost, {600, 0}, 0.5f);
  EXPECT_EQ(ghost.position, (Vec2{340, 120}));
  EXPECT_FALSE(ghost.touched_wall);

  // A non-finite velocity does not move (or poison) the body.
  CircleBody b = pilot_at({40, 40});
  s.move_and_slide(b, {NAN, 10}, STEP);
  EXPECT_EQ(b.position, (Vec2{40, 40}));
  s.move_and_slide(b, {INFINITY, 0}, STEP);
  EXPECT_EQ(b.position, (Vec2{40, 40}));

  // A body placed inside a wall leaves by the nearest open face.
  CircleBody buried = pilot_at({100, 90});
  // The top face is 10 px from the centre and the left face 20, so the body goes up to 80 - 22 =
  // 58, even with no velocity.
  s.move_and_slide(buried, {}, STEP);
  EXPECT_TRUE(buried.touched_wall);
  EXPECT_NEAR(buried.position.x, 100.0f, 1e-3f);
  EXPECT_NEAR(buried.position.y, 80.0f - 22.0f, 0.05f);
}

struct RayCase {
  const char* name;
  Vec2 from;
  Vec2 to;
  std::optional<Vec2> point;  // none: a miss
  Vec2 normal;
};

TEST(PhysicsSpaceRay, HitsAndMissesAtEdgesAndCorners) {
  // Cells 80 px. Walls: (2,1) alone, (3,3)+(4,4) meeting at a corner, (1,3)+(1,4) stacked,
  // and row 6 solid from column 3 on.
  PhysicsSpace s = make_space({
      "........",
      "..#.....",
      "........",
      ".#.#....",
      ".#..#...",
      "........",
      "...#####",
  });
  // A hit needs the ray to enter a wall: ending on a face, running along one or clipping a lone
  // corner is a miss. Two walls that meet at a corner do block, although the ray passes through
  // that one point between them, and the normal is then the x one. A ray that starts inside a wall
  // reports its own start, with a zero normal if it has no length.
  const RayCase cases[] = {
      {"face head on", {40, 120}, {400, 120}, Vec2{160, 120}, {-1, 0}},
      {"stops short", {40, 120}, {150, 120}, std::nullopt, {}},
      {"ends on the face", {40, 120}, {160, 120}, std::nullopt, {}},
      {"from the face away", {160, 120}, {40, 120}, std::nullopt, {}},
      {"from the face inward", {160, 120}, {200, 120}, Vec2{160, 120}, {-1, 0}},
      {"from below upward", {200, 300}, {200, 20}, Vec2{200, 160}, {0, 1}},
      {"grazes the top face", {0, 80}, {600, 80}, std::nullopt, {}},
      {"along the seam of stacked walls", {120, 200}, {120, 400}, Vec2{120, 240}, {0, -1}},
      {"along the outer side of stacked walls", {80, 200}, {80, 420}, std::nullopt, {}},
      {"through a lone corner", {100, 140}, {220, 20}, std::nullopt, {}},
      {"through two walls meeting at a corner", {260, 380}, {380, 260}, Vec2{320, 320}, {-1, 0}},
      {"reverse through that corner", {380, 260}, {260, 380}, Vec2{320, 320}, {1, 0}},
      {"along the diagonal of both", {200, 200}, {440, 440}, Vec2{240, 240}, {-1, 0}},
      {"into a flat side at a seam corner", {220, 260}, {100, 380}, Vec2{160, 320}, {1, 0}},
      {"into a flat floor at a seam corner", {340, 420}, {460, 540}, Vec2{400, 480}, {0, -1}},
      {"starts inside a wall", {180, 100}, {600, 100}, Vec2{180, 100}, {-1, 0}},
      {"enters the grid into a wall", {500, 600}, {700, 520}, Vec2{600, 560}, {0, 1}},
      {"from outside the grid, missing", {-100, 40}, {700, 40}, std::nullopt, {}},
      {"zero length in the open", {40, 40}, {40, 40}, std::nullopt, {}},
      {"zero length in a wall", {190, 100}, {190, 100}, Vec2{190, 100}, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = s.intersect_ray(c.from, c.to);
    ASSERT_EQ(hit.has_value(), c.point.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->point.x, c.point->x, 1e-3f);
    EXPECT_NEAR(hit->point.y, c.point->y, 1e-3f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    ASSERT_GE(hit->collider, 0);
    EXPECT_TRUE(s.wall_rects()[static_cast<std::size_t>(hit->collider)].grow(0.01f).has_point(hit->point));
  }
  // Only the wall layer holds anything.
  EXPECT_FALSE(s.intersect_ray({40, 120}, {400, 120}, LAYER_PILOT | LAYER_ENEMY));
}

TEST(PhysicsSpaceRay, MatchesTestingEveryRectangle) {
  // The grid walk must find exactly what a test of every wall rectangle finds.
  Rng rng(11);
  PhysicsSpace s(20, 14, CELL);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x)
      if (rng.chance(0.3f)) s.set_solid(x, y, true);
  // Reference answer: the share of the way from a to b at which the ray first enters a rectangle.
  // On each axis the ray is between the two faces from the smaller to the larger of ta and tb, and
  // it is inside where both spans overlap. From x = 40 to 400 with faces at 160 and 240, the span
  // is 120 / 360 to 200 / 360.
  auto brute = [&](Vec2 a, Vec2 b) -> std::optional<float> {
    std::optional<float> best;
    Vec2 d = b - a;
    for (const Rect2& r : s.wall_rects()) {
      float t0 = 0.0f, t1 = 1.0f;
      bool ok = true;
      for (int axis = 0; axis < 2 && ok; ++axis) {
        float o = axis == 0 ? a.x : a.y, dd = axis == 0 ? d.x : d.y;
        float lo = axis == 0 ? r.position.x : r.position.y, hi = lo + (axis == 0 ? r.size.x : r.size.y);
        // With no movement along this axis the division below would be by zero; the ray can then
        // hit only if it runs strictly between the two faces.
        if (dd == 0.0f) {
          ok = o > lo && o < hi;
          continue;
        }
        float ta = (lo - o) / dd, tb = (hi - o) / dd;
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
        // Strictly less, so a graze or an end right on the face is no hit, as in the table above.
        ok = t0 < t1;
      }
      if (ok && (!best || t0 < *best)) best = t0;
    }
    return best;
  };
  for (int i = 0; i < 3000; ++i) {
    Vec2 a{rng.randf_range(-50, 1650), rng.randf_range(-50, 1170)};
    Vec2 b = a + Vec2::from_angle(rng.randf_range(-3.2f, 3.2f)) * rng.randf_range(1, 900);
    auto want = brute(a, b);
    auto got = s.intersect_ray(a, b);
    ASSERT_EQ(got.has_value(), want.has_value()) << "ray " << i;
    if (!got) continue;
    Vec2 p = a + (b - a) * *want;
    EXPECT_NEAR(got->point.x, p.x, 0.02f) << "ray " << i;
    EXPECT_NEAR(got->point.y, p.y, 0.02f) << "ray " << i;
  }
}
