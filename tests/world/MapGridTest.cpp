/*
 * Checks MapGrid on small maps drawn as text: reading cells, wall bodies, sight lines, open
 * ground, paths and spawn spots. Cells are 80 px square, with x to the right and y down, so cell
 * (0, 0) has its centre at (40, 40). Map owns the text and builds the grid over it, and the tests
 * then compare the grid's answers with values worked out by hand. The spawn tests also replay the
 * random draws on a copy of the generator, which makes the order and number of draws part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "world/map/MapGrid.hpp"

using namespace zorvat;

namespace {

// A grid over rows the test owns; the grid only keeps views of them, so this never moves.
struct Map {
  explicit Map(std::vector<std::string> r) : text(std::move(r)) {
    // The views are taken from text and not from r, which has been moved from by now.
    std::vector<std::string_view> views(text.begin(), text.end());
    grid.build(views);
  }
  // A copied grid would still view the first map's strings. Deleting the copy also leaves no
  // implicit move, which could break views of short strings stored inside the string objects.
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  std::vector<std::string> text;
  MapGrid grid;
};

Vec2 center(int x, int y) { return MapGrid::cell_center({x, y}); }

// Border walls around open ground, w x h cells.
std::vector<std::string> walled(int w, int h) {
  std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
  return rows;
}

}  // namespace

TEST(MapGridCells, CharsWallsAndTheOutside) {
  Map m({"#.,P", "..#c"});
  struct Case {
    GridCell cell;
    char ch;
  };
  const Case cases[] = {
      {{0, 0}, '#'}, {{1, 0}, '.'}, {{2, 0}, ','}, {{3, 0}, 'P'}, {{2, 1}, '#'}, {{3, 1}, 'c'},
      // Everything outside the map reads as wall.
      {{-1, 0}, '#'}, {{4, 0}, '#'}, {{0, 2}, '#'}, {{0, -1}, '#'}, {{-5, -5}, '#'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    // The outside must read as wall in all directions, so code that looks at neighbours needs no
    // bounds check of its own.
    EXPECT_EQ(m.grid.cell_char(c.cell), c.ch);
    EXPECT_EQ(m.grid.is_wall(c.cell), c.ch == '#');
  }
  EXPECT_EQ(m.grid.cols, 4);
  EXPECT_EQ(m.grid.lines, 2);
  EXPECT_EQ(m.grid.world_size(), (Vec2{320, 160}));
}

TEST(MapGridCells, RowShorterThanTheFirstEndsInWall) {
  // The width comes from the first row, so the second row lacks cells 2 and 3.
  Map m({"....", ".."});
  EXPECT_FALSE(m.grid.is_wall({1, 1}));
  EXPECT_TRUE(m.grid.is_wall({2, 1}));
  // A level line from (280, 120) to (40, 120). It starts in a missing cell and is blocked, so
  // those cells have wall bodies too and don't merely read as wall.
  EXPECT_FALSE(m.grid.has_los(center(3, 0) + Vec2{0, 80}, center(0, 1)));
}

TEST(MapGridCells, PointsToCellsAndBack) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 point;
    GridCell cell;
  };
  // Cells round down, not towards zero: -0.1 falls in cell -1 and -80.5 in cell -2. A point
  // exactly on an edge, such as 80, belongs to the cell after it.
  const Case cases[] = {
      {{0, 0}, {0, 0}},          {{79.9f, 80}, {0, 1}},       {{-0.1f, 0}, {-1, 0}},
      {{160, -80}, {2, -1}},     {{-80.5f, 239.9f}, {-2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(MapGrid::cell_of(c.point), c.cell);
  }
  EXPECT_EQ(MapGrid::cell_center({0, 0}), (Vec2{40, 40}));
  EXPECT_EQ(MapGrid::cell_center({-1, 2}), (Vec2{-40, 200}));
  // Broken coordinates land far outside, never on a map cell.
  Map m({"..", ".."});
  EXPECT_TRUE(m.grid.is_wall(MapGrid::cell_of({nan, 10})));
  EXPECT_TRUE(m.grid.is_wall(MapGrid::cell_of({1e30f, 10})));
}

TEST(MapGridWalls, OneRectanglePerMaximalRun) {
  Map m({".......", "##..###"});
  // Neighbouring wall cells in a row share one body. Cells 0 and 1 give a width of 160 centred on
  // x 80; cells 4 to 6 span 320 to 560, a width of 240 centred on 440.
  const std::vector<Rect2>& walls = m.grid.space.wall_rects();
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(walls[0].size, (Vec2{160, 80}));
  EXPECT_EQ(walls[0].center(), (Vec2{80, 120}));
  EXPECT_EQ(walls[1].size, (Vec2{240, 80}));
  EXPECT_EQ(walls[1].center(), (Vec2{440, 120}));
}

TEST(MapGridSight, RaysStopAtTheFirstWall) {
  Map m({"......", "..#...", "......"});  // the wall cell spans x 160-240, y 80-160
  struct Case {
    const char* name;
    Vec2 a, b;
    bool clear;
    Vec2 end;
  };
  // The slanted ray falls 0.4 px in y for each px in x, so after 120 px it meets the face at x 160
  // with y 200 - 48 = 152. A ray that starts inside a wall ends where it began.
  const Case cases[] = {
      {"open row", {40, 40}, {440, 40}, true, {440, 40}},
      {"into the left face", {40, 120}, {440, 120}, false, {160, 120}},
      {"into the right face", {440, 120}, {40, 120}, false, {240, 120}},
      {"slanted into the left face", {40, 200}, {440, 40}, false, {160, 152}},
      {"from inside the wall", {200, 120}, {440, 120}, false, {200, 120}},
      {"short of the wall", {40, 120}, {150, 120}, true, {150, 120}},
      // Only wall bodies stop rays; the outside reads as wall but has none.
      {"outside the map", {-100, 120}, {100, 120}, true, {100, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m.grid.has_los(c.a, c.b), c.clear);
    Vec2 end = m.grid.ray_end(c.a, c.b);
    EXPECT_NEAR(end.x, c.end.x, 1e-3f);
    EXPECT_NEAR(end.y, c.end.y, 1e-3f);
  }
}

TEST(MapGridOpen, NearestOpenScansRingsFromTheTopLeft) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GridCell from, expect;
  };
  // Rings are square and read row by row from the top left. In the ring 2 case, columns 1 to 5 of
  // row 0 are all open and (1, 0) is read first. In the last case the only open cell is four rings
  // away, so the search gives up and returns the start moved just inside the border, from (4, 4)
  // to (4, 3).
  const Case cases[] = {
      {"open cell is itself", {"...", "...", "..."}, {1, 1}, {1, 1}},
      {"ring 1 top-left first", {"...", ".#.", "..."}, {1, 1}, {0, 0}},
      {"ring 1 takes a later cell when the corner is wall", {"#.#", "###", "..."}, {1, 1}, {1, 0}},
      {"ring 2", {".......", ".#####.", ".#####.", ".#####.", "......."}, {3, 2}, {1, 0}},
      {"cells outside the map are skipped", {"##.", "##.", "..."}, {0, 0}, {2, 0}},
      {"outside cell takes the nearest edge cell", {"...", "...", "..."}, {-2, 1}, {0, 1}},
      {"nothing within three rings", {".########", "#########", "#########", "#########", "#########"}, {4, 4}, {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map m(c.rows);
    EXPECT_EQ(m.grid.nearest_open(c.from), c.expect);
  }
}

TEST(MapGridOpen, SpotsFarOffTheMapComeBackInsideIt) {
  Map m(walled(12, 9));
  struct Case { const char* name; Vec2 point; };
  const Case cases[] = {
      {"far left", {-5000.0f, 300.0f}},       {"far below right", {90000.0f, 90000.0f}},
      {"just above", {200.0f, -1.0f}},        {"huge", {3.0e30f, -3.0e30f}},
      {"not a number", {std::numeric_limits<float>::quiet_NaN(), 100.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec2 spot = m.grid.open_spot(c.point);
    GridCell cell = MapGrid::cell_of(spot);
    // The map is 12 x 9 with a wall all round, so open ground is columns 1 to 10 and rows 1 to 7.
    EXPECT_GE(cell.x, 1);
    EXPECT_GE(cell.y, 1);
    EXPECT_LE(cell.x, 10);
    EXPECT_LE(cell.y, 7);
    EXPECT_FALSE(m.grid.is_wall(cell));
    // nearest_open is checked on its own too, as it is handed the cell of a broken or huge point
    // directly.
    GridCell near = m.grid.nearest_open(MapGrid::cell_of(c.point));
    EXPECT_TRUE(near.x >= 0 && near.y >= 0 && near.x < m.grid.cols && near.y < m.grid.lines);
  }
  // Solid rock all round: the fallback keeps off the border and on the map.
  Map rock(std::vector<std::string>(6, std::string(8, '#')));
  // Inside the border of this 8 x 6 map lie columns 1 to 6 and rows 1 to 4, so a start far to the
  // lower left is pulled to (1, 4).
  GridCell stuck = rock.grid.nearest_open({-400, 900});
  EXPECT_EQ(stuck, (GridCell{1, 4}));
}

TEST(MapGridOpen, OpenSpotKeepsOpenPointsAndSnapsWallPoints) {
  Map m({"...", ".#.", "..."});
  EXPECT_EQ(m.grid.open_spot({130, 10}), (Vec2{130, 10}));  // not moved to its cell's centre
  // The point lies in the wall cell (1, 1), so it goes to the centre of the first open cell in
  // ring 1.
  EXPECT_EQ(m.grid.open_spot({100, 100}), center(0, 0));
  EXPECT_EQ(m.grid.open_spot({-10, 100}), center(0, 1));  // the nearest cell on the map
}

TEST(MapGridChars, FirstCellTopToBottomThenLeftmost) {
  Map m({"..a.", "a..b", "b..."});
  EXPECT_EQ(m.grid.find_char('a'), center(2, 0));
  // The b in row 1 wins over the one in row 2, although that one is further left.
  EXPECT_EQ(m.grid.find_char('b'), center(3, 1));
  // A character the map lacks gives this point, which is not the middle of the map; that would be
  // (160, 120).
  EXPECT_EQ(m.grid.find_char('z'), (Vec2{160, 160}));
}

TEST(MapGridPaths, PathCases) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Vec2 from, to;
    std::vector<Vec2> expect;
  };
  // A path lists the centre of the start cell, the centres of the cells between, and then the
  // exact target in place of the last cell's centre. An empty path means there is no way through,
  // which also covers targets outside the map. A diagonal step needs both cells beside it open.
  const Case cases[] = {
      {"ends exactly at the target", {"...", "..."}, {10, 10}, {230, 150}, {center(0, 0), center(1, 1), {230, 150}}},
      {"same cell gives the target alone", {"..", ".."}, {10, 10}, {70, 70}, {{70, 70}}},
      {"diagonal step through open corners", {"..", ".."}, {40, 40}, {120, 120}, {center(0, 0), {120, 120}}},
      {"no diagonal between two walls", {".#", "#."}, {40, 40}, {120, 120}, {}},
      {"walled off", {".#."}, {40, 40}, {200, 40}, {}},
      {"target far outside", {"..."}, {40, 40}, {-900, -900}, {}},
      {"target just outside", {"..."}, {40, 40}, {-10, 40}, {}},
      {"goes around a wall", {"...", "##.", "..."}, {40, 200}, {40, 40},
       // No cutting past the wall's corner cells.
       {center(0, 2), center(1, 2), center(2, 2), center(2, 1), center(2, 0), center(1, 0), {40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map m(c.rows);
    EXPECT_EQ(m.grid.find_path(c.from, c.to), c.expect);
  }
}

TEST(MapGridPaths, FromInsideAWallStartsAtTheNearestRingsFirstOpenCell) {
  // Ring 1 around the start is solid; ring 2's top-left corner is the start, even though the
  // target straight below lies in the same ring.
  Map m({".......", ".#####.", ".#####.", ".#####.", "......."});
  Vec2 from = center(3, 2), to = center(3, 4);
  std::vector<Vec2> path = m.grid.find_path(from, to);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), center(1, 0));
  EXPECT_EQ(path.back(), to);
  // The first point is only the base for the first step, and the last is the target itself. No
  // step may move more than one cell along either axis, so the path has no gaps.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    EXPECT_FALSE(m.grid.is_wall(MapGrid::cell_of(path[i])));
    EXPECT_LE(std::fabs(path[i].x - path[i - 1].x), 80.0f);
    EXPECT_LE(std::fabs(path[i].y - path[i - 1].y), 80.0f);
  }
}

namespace {

// 30 x 30 cells with pillars that hide much of the map from any point.
std::vector<std::string> pillared() {
  std::vector<std::string> rows = walled(30, 30);
  for (int y = 2; y < 28; ++y)
    for (int x = 2; x < 28; ++x)
      if (x % 5 == 3 && y % 4 != 0) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
  return rows;
}

// Takes the generator by value, so the caller's own state does not move.
std::uint64_t state_after_draws(Rng rng, int draws) {
  for (int i = 0; i < draws; ++i) rng.randi();
  return rng.get_state();
}

}  // namespace

TEST(MapGridSpawn, SpotsKeepTheirDistancesAndHide) {
  Map m(pillared());
  const Vec2 around = center(4, 4);
  const std::vector<Vec2> pilots = {center(5, 5), center(16, 3), center(3, 17)};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Rng rng(seed);
    Vec2 at = m.grid.spawn_spot(around, rng, pilots);
    GridCell cell = MapGrid::cell_of(at);
    EXPECT_FALSE(m.grid.is_wall(cell));
    EXPECT_EQ(at, MapGrid::cell_center(cell));
    // The spot must lie 720 to 1250 px from the given centre and at least 600 px from each pilot,
    // who need not stand at that centre.
    EXPECT_GE(at.distance_to(around), 720.0f);
    EXPECT_LE(at.distance_to(around), 1250.0f);
    for (Vec2 p : pilots) EXPECT_GE(at.distance_to(p), 600.0f);
    // The same seed must give the same spot again.
    Rng again(seed);
    EXPECT_EQ(m.grid.spawn_spot(around, again, pilots), at);
  }
}

TEST(MapGridSpawn, DrawsColumnThenRowAndStopsAtTheFirstHiddenSpot) {
  Rng rng(99);
  Rng probe = rng;
  // The column is drawn first, since declarations in one statement run from left to right. The
  // range 1 to 28 leaves out the border of a 30-cell map.
  int col = probe.randi_range(1, 28), row = probe.randi_range(1, 28);
  ASSERT_NE(col, row);  // so a swapped draw would land elsewhere
  // Wall everywhere but the drawn cell: only that try can pass.
  std::vector<std::string> rows(30, std::string(30, '#'));
  rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = '.';
  Map m(rows);
  // 1000 px away is inside the allowed 720 to 1250, and solid wall between the two hides the spot,
  // so the first try passes.
  Vec2 around = center(col, row) + Vec2{1000, 0};
  EXPECT_EQ(m.grid.spawn_spot(around, rng, {}), center(col, row));
  EXPECT_EQ(rng.get_state(), probe.get_state());  // two draws, no more
}

TEST(MapGridSpawn, InSightOnlyWhenNoTryHidesAndThenTheFirstPassingOne) {
  Map m(walled(30, 30));  // no cover anywhere inside
  const Vec2 around = center(15, 15);
  Rng rng(5);
  Rng replay = rng;
  // A negative x marks that no passing try has been found yet; real cell centres are positive.
  Vec2 first{-1, -1};
  // Repeats all 80 tries with the distance test alone. On this map nothing can hide, so the first
  // spot at a fitting distance is the one to be kept for the end.
  for (int i = 0; i < 80; ++i) {
    int x = replay.randi_range(1, 28);
    int y = replay.randi_range(1, 28);
    Vec2 at = center(x, y);
    float d = at.distance_to(around);
    if (first.x < 0 && d >= 720.0f && d <= 1250.0f) first = at;
  }
  // Makes sure the seed gives at least one fitting try; without one the test would compare against
  // the marker.
  ASSERT_GE(first.x, 0.0f);
  EXPECT_EQ(m.grid.spawn_spot(around, rng, {}), first);
  // 80 tries of two draws each. Stopping at the first fitting spot would leave the state short of
  // 160 draws.
  EXPECT_EQ(rng.get_state(), state_after_draws(Rng(5), 160));  // every try was used
}

TEST(MapGridSpawn, FallsBackRightOfTheCentreOnTheMap) {
  // A pilot in the middle is within 600 px of every open cell, so no try passes.
  Map m(walled(12, 12));
  // The farthest open centres are the corners, such as (840, 840), 360 px off on both axes and so
  // about 509 px away.
  const std::vector<Vec2> pilots = {{480, 480}};
  struct Case {
    const char* name;
    Vec2 around, expect;
  };
  // In the first case x is 120 + 800 = 920, in column 11, the border, and ring 1 around (11, 5)
  // opens at (10, 4). In the second it is 840, in open column 10. In the third 1480 is column 18,
  // which is pulled back to 11 and then ends as the first does.
  const Case cases[] = {
      // 800 px right is the border wall (11, 5): its first open ring cell.
      {"lands on a wall", center(1, 5), center(10, 4)},
      {"lands on open ground", {40, 440}, center(10, 5)},
      // 800 px right is far off the map; the spot is taken from the map's edge instead.
      {"lands off the map", center(8, 5), center(10, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rng rng(3);
    EXPECT_EQ(m.grid.spawn_spot(c.around, rng, pilots), c.expect);
  }
}
