/*
 * Checks the grid search in two ways: small drawn maps with hand-written answers, and random maps
 * whose path cost must match an independent Dijkstra search. The random test judges a path by its
 * ends, its steps and its summed cost instead of its exact cells, because several optimal paths
 * can tie. Further tests change walls between queries on one grid and turn cells into world
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/nav/AStarGrid.hpp"

using namespace zorvat;

namespace {

// '#' is solid, anything else open.
AStarGrid make_grid(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and no row may be shorter than
  // the first.
  AStarGrid g(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      if (rows[y][x] == '#') g.set_solid({x, y});
  return g;
}

// A step that changes both coordinates counts as diagonal. The path (0,0), (1,1), (2,1) costs
// 1.414 + 1 = 2.414, while an empty path or a single cell costs 0.
float path_cost(const std::vector<GridCell>& p) {
  float cost = 0.0f;
  for (std::size_t i = 1; i < p.size(); ++i)
    cost += (p[i].x != p[i - 1].x && p[i].y != p[i - 1].y) ? std::sqrt(2.0f) : 1.0f;
  return cost;
}

// Every step joins neighbours through open cells and never cuts a corner.
::testing::AssertionResult valid_steps(const AStarGrid& g, const std::vector<GridCell>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (g.is_solid(p[i])) return ::testing::AssertionFailure() << "solid cell at " << i;
    if (i == 0) continue;
    int dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0))
      return ::testing::AssertionFailure() << "not a neighbour step at " << i;
    // A diagonal needs both cells beside it open. For the step (0,1) to (1,0) these are (1,1) and
    // (0,0), so a wall at (1,1) alone forbids it.
    if (dx != 0 && dy != 0 && (g.is_solid({p[i - 1].x + dx, p[i - 1].y}) || g.is_solid({p[i - 1].x, p[i - 1].y + dy})))
      return ::testing::AssertionFailure() << "cuts a corner at " << i;
  }
  return ::testing::AssertionSuccess();
}

// Plain Dijkstra over the same moves, for the optimal cost.
float best_cost(const AStarGrid& g, GridCell from, GridCell to) {
  const int w = g.width(), h = g.height();
  std::vector<float> dist(static_cast<std::size_t>(w * h), std::numeric_limits<float>::infinity());
  using Item = std::pair<float, int>;
  // With std::greater the cheapest entry is on top. The cost comes first in the pair, so the cell
  // index only breaks ties.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  dist[static_cast<std::size_t>(from.y * w + from.x)] = 0.0f;
  q.push({0.0f, from.y * w + from.x});
  while (!q.empty()) {
    auto [d, c] = q.top();
    q.pop();
    // A cell is queued again when a cheaper way to it turns up, so its older, dearer entries are
    // still in the queue and are dropped here.
    if (d > dist[static_cast<std::size_t>(c)]) continue;
    int cx = c % w, cy = c / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        GridCell n{cx + dx, cy + dy};
        // The neighbours of a border cell lie off the grid, and this is the one check before they
        // become an index into dist. It relies on is_solid answering true for them.
        if (g.is_solid(n)) continue;
        if (dx != 0 && dy != 0 && (g.is_solid({cx + dx, cy}) || g.is_solid({cx, cy + dy}))) continue;
        float nd = d + ((dx != 0 && dy != 0) ? std::sqrt(2.0f) : 1.0f);
        auto ni = static_cast<std::size_t>(n.y * w + n.x);
        // The small margin keeps float rounding from queueing a cell again for a route of equal
        // cost.
        if (nd < dist[ni] - 1e-5f) {
          dist[ni] = nd;
          q.push({nd, n.y * w + n.x});
        }
      }
  }
  // Stays infinite when no route exists, which the random test reads as "expect an empty path".
  return dist[static_cast<std::size_t>(to.y * w + to.x)];
}

}  // namespace

struct PathCase {
  const char* name;
  std::vector<std::string> rows;
  GridCell from;
  GridCell to;
  std::vector<GridCell> want;  // empty: no path
};

TEST(AStarGrid, PathCases) {
  const std::vector<std::string> open = {"....", "....", "...."};
  const std::vector<std::string> pillar = {"....", ".#..", "...."};
  const PathCase cases[] = {
      {"straight", open, {0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"diagonal", open, {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
      {"start is the end", open, {2, 1}, {2, 1}, {{2, 1}}},
      // The diagonal (0,0)->(1,1)... is blocked by the pillar's corner: go round it.
      {"no cutting past a pillar", pillar, {0, 1}, {1, 0}, {{0, 1}, {0, 0}, {1, 0}}},
      // Two open cells touching only at a corner between two walls are not joined.
      {"corner between two walls", {"#.", ".#"}, {0, 1}, {1, 0}, {}},
      {"end solid", pillar, {0, 0}, {1, 1}, {}},
      {"start solid", pillar, {1, 1}, {3, 2}, {}},
      {"end outside", open, {0, 0}, {4, 0}, {}},
      {"end outside, negative", open, {0, 0}, {0, -1}, {}},
      {"start outside", open, {-1, 0}, {1, 0}, {}},
      {"walled off", {"..#..", "..#..", "..#.."}, {0, 0}, {4, 2}, {}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    AStarGrid g = make_grid(c.rows);
    std::vector<GridCell> out{{9, 9}};  // stale content must not survive
    bool found = g.find_cell_path(c.from, c.to, out);
    EXPECT_EQ(found, !c.want.empty());
    // Cases without a path want an empty list, so a failed search has to clear the stale cell too.
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(g.find_point_path(c.from, c.to).size(), c.want.size());
  }
}

TEST(AStarGrid, OptimalValidAndRepeatableOnRandomMaps) {
  // Small maps of every density, and wide ones whose rows and columns span several 64-cell words.
  struct Size {
    int w, h, maps;
  };
  const Size sizes[] = {{24, 16, 60}, {150, 70, 6}};
  Rng rng(5);
  for (const Size& size : sizes) {
    for (int map = 0; map < size.maps; ++map) {
      const int w = size.w, h = size.h;
      // Six densities in turn: map % 6 runs from 0 to 5 and gives 0.05, 0.14, 0.23, 0.32, 0.41 and
      // 0.50.
      const float density = 0.05f + 0.45f * static_cast<float>(map % 6) / 5.0f;
      AStarGrid g(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (rng.chance(density)) g.set_solid({x, y});
      for (int q = 0; q < 10; ++q) {
        GridCell a{rng.index(w), rng.index(h)}, b{rng.index(w), rng.index(h)};
        // best_cost does not test its start cell, so a solid start could get a finite cost there
        // although the grid must refuse it.
        if (g.is_solid(a) || g.is_solid(b)) continue;
        SCOPED_TRACE(testing::Message() << w << "x" << h << " map " << map << " query " << q);
        float want = best_cost(g, a, b);
        std::vector<GridCell> path = g.find_cell_path(a, b);
        if (std::isinf(want)) {
          EXPECT_TRUE(path.empty());
          continue;
        }
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), a);
        EXPECT_EQ(path.back(), b);
        EXPECT_TRUE(valid_steps(g, path));
        // The two sums may add the same steps in another order, so the tolerance grows with the
        // length of the route.
        EXPECT_NEAR(path_cost(path), want, 1e-3f + 1e-5f * want);
        // Reused buffers: asking again, after other queries, gives the very same path.
        g.find_cell_path(b, a);
        EXPECT_EQ(g.find_cell_path(a, b), path);
      }
    }
  }
}

TEST(AStarGrid, SeesWallChangesBetweenQueries) {
  AStarGrid g = make_grid({".....", ".....", "....."});
  ASSERT_EQ(g.find_cell_path({0, 1}, {4, 1}).size(), 5u);
  for (int y = 0; y < 3; ++y) g.set_solid({2, y});
  EXPECT_TRUE(g.find_cell_path({0, 1}, {4, 1}).empty());
  // Only the bottom cell of the wall opens. Corners may not be cut, so the way is (0,1), (1,2),
  // (2,2), (3,2), (4,1): two straight and two diagonal steps.
  g.set_solid({2, 2}, false);
  std::vector<GridCell> p = g.find_cell_path({0, 1}, {4, 1});
  EXPECT_TRUE(valid_steps(g, p));
  EXPECT_EQ(p.size(), 5u);
  EXPECT_NEAR(path_cost(p), 2.0f + 2.0f * std::sqrt(2.0f), 1e-4f);
}

TEST(AStarGrid, PointPathUsesCellCentres) {
  AStarGrid g(4, 3);
  g.set_cell_size({80, 80});
  g.set_offset({-160, 40});
  std::vector<Vec2> p = g.find_point_path({0, 0}, {2, 0});
  // A centre is offset + (cell + 0.5) * size. For cell (2,0) that is -160 + 2.5 * 80 = 40 and 40 +
  // 0.5 * 80 = 80.
  const std::vector<Vec2> want = {{-120, 80}, {-40, 80}, {40, 80}};
  EXPECT_EQ(p, want);
}
