/*
 * Checks how a MapView turns the rows of a map into buildings, props, road dashes and lights,
 * mostly by reading back the commands and vertices it recorded. Small hand-made grids give results
 * that can be worked out by cell, while the real maps are used for rules that must hold
 * everywhere. The helpers build a map definition, set up a view from it and record its canvas, so
 * a test can compare views or pick out rectangles. The last tests cover the draw order inside a
 * World and the picture file that can stand in for the drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Art.hpp"
#include "data/maps/Maps.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/Image.hpp"
#include "engine/render/DrawList.hpp"
#include "world/World.hpp"
#include "world/map/MapView.hpp"

using namespace zorvat;

namespace {

// A ring of walls, a 3 x 4 block with two inner cells, and a lone wall cell.
constexpr std::array<std::string_view, 8> BLOCKS = {
    "##########",  //
    "#........#",  //
    "#.###....#",  //
    "#.###..#.#",  //
    "#.###....#",  //
    "#.###....#",  //
    "#........#",  //
    "##########",
};

// A free-standing block larger than twice the column count.
constexpr std::array<std::string_view, 9> BIG_BLOCK = {
    "########",  //
    "#......#",  //
    "#.####.#",  //
    "#.####.#",  //
    "#.####.#",  //
    "#.####.#",  //
    "#.####.#",  //
    "#......#",  //
    "########",
};

// A road two cells wide and one three wide, both five long.
constexpr std::array<std::string_view, 8> ROADS = {
    "###########",  //
    "#,,....,,,#",  //
    "#,,....,,,#",  //
    "#,,....,,,#",  //
    "#,,....,,,#",  //
    "#,,....,,,#",  //
    "#.........#",  //
    "###########",
};

// The span points into the caller's array and copies nothing, so the rows must outlive the MapDef.
// The constexpr arrays above live for the whole program.
template <std::size_t N>
MapDef fixture(const std::array<std::string_view, N>& rows, std::string_view id = "fixture",
               std::string_view time = "night") {
  MapDef m;
  m.id = id;
  m.time = time;
  m.rows = std::span<const std::string_view>(rows.data(), rows.size());
  return m;
}

// The prop generator is seeded before setup, because setup is where the props are placed. The
// canvas is then recorded at once, so callers can read its commands without a renderer.
std::unique_ptr<MapView> view_of(const MapDef& map, std::uint64_t prop_seed = 5) {
  auto v = std::make_unique<MapView>();
  v->prop_order.seed(prop_seed);
  v->setup(map);
  v->update_canvas();
  return v;
}

// Compares exactly, with no tolerance: two views count as the same only if each vertex has equal
// position, texture coordinates and colour. Sizes are checked first, which also keeps the index
// into b in range. Of the commands only the number is compared.
bool same_vertices(const Canvas& a, const Canvas& b) {
  if (a.vertices().size() != b.vertices().size() || a.commands().size() != b.commands().size()) return false;
  for (std::size_t i = 0; i < a.vertices().size(); ++i) {
    const SDL_Vertex &p = a.vertices()[i], &q = b.vertices()[i];
    if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
        p.tex_coord.y != q.tex_coord.y || std::memcmp(&p.color, &q.color, sizeof p.color) != 0)
      return false;
  }
  return true;
}

// Reads the walls straight from the rows, independently of the view's own fill, so that it can
// serve as the expected answer.
std::set<std::pair<int, int>> wall_cells(const MapDef& map) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < map.lines(); ++y)
    for (int x = 0; x < map.cols(); ++x)
      if (map.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') out.insert({x, y});
  return out;
}

// Rectangles of one colour among the recorded plain rectangles.
std::vector<Rect2> rects_in(const Canvas& canvas, Color color) {
  std::vector<Rect2> out;
  for (const auto& cmd : canvas.commands()) {
    if (cmd.kind != Canvas::Kind::RECT) continue;
    // Vertices 0 and 2 of a rectangle are opposite corners, so their difference is its size.
    // Colours are matched as 8-bit channels because that is how the vertices store them.
    const SDL_Vertex& v0 = canvas.vertices()[static_cast<std::size_t>(cmd.first_vertex)];
    const SDL_Vertex& v2 = canvas.vertices()[static_cast<std::size_t>(cmd.first_vertex + 2)];
    if (v0.color.r != color.r8() || v0.color.g != color.g8() || v0.color.b != color.b8() || v0.color.a != color.a8())
      continue;
    out.push_back({v0.position.x, v0.position.y, v2.position.x - v0.position.x, v2.position.y - v0.position.y});
  }
  return out;
}

}  // namespace

TEST(MapView, SameMapIdRepeatsAndTheIdSeedsTheLook) {
  const MapDef& map = Maps::get_map("earth_04");
  auto a = view_of(map, 1), b = view_of(map, 1);
  EXPECT_TRUE(same_vertices(a->canvas(), b->canvas()));
  // Guards against two empty canvases passing as equal.
  EXPECT_GT(a->canvas().commands().size(), 5000u);

  // Only the roof props may move between runs: everything else holds.
  auto c = view_of(map, 99);
  ASSERT_EQ(a->buildings().size(), c->buildings().size());
  bool moved = false;
  for (std::size_t i = 0; i < a->buildings().size(); ++i) {
    const MapBuilding &p = a->buildings()[i], &q = c->buildings()[i];
    EXPECT_EQ(p.roof, q.roof);
    EXPECT_EQ(p.window, q.window);
    EXPECT_EQ(p.neon, q.neon);
    ASSERT_EQ(p.props.size(), q.props.size());
    for (std::size_t k = 0; k < p.props.size(); ++k) {
      EXPECT_EQ(p.props[k].kind, q.props[k].kind);
      // One prop in a new place is enough. Kind and number must still match, so the prop seed may
      // influence position alone.
      moved = moved || p.props[k].point != q.props[k].point;
    }
  }
  EXPECT_TRUE(moved) << "prop spots are not meant to repeat";
  ASSERT_EQ(a->lamps.size(), c->lamps.size());
  for (std::size_t i = 0; i < a->lamps.size(); ++i) EXPECT_EQ(a->lamps[i].point, c->lamps[i].point);
  ASSERT_EQ(a->blinkers.size(), c->blinkers.size());
  for (std::size_t i = 0; i < a->blinkers.size(); ++i) EXPECT_EQ(a->blinkers[i].phase, c->blinkers[i].phase);

  // The same grid under another id looks different.
  MapDef renamed = map;
  // The rows are still shared with the original map. Only the id differs, so a difference in the
  // vertices must come from it.
  renamed.id = "earth_04b";
  auto d = view_of(renamed, 1);
  EXPECT_FALSE(same_vertices(a->canvas(), d->canvas()));
}

TEST(MapView, BuildingsCoverExactlyTheWallCellsAndLampsStandInTheOpen) {
  for (const MapDef& map : Maps::ALL) {
    SCOPED_TRACE(std::string(map.id));
    auto v = view_of(map);
    std::set<std::pair<int, int>> covered;
    // A failed insert means a cell was already claimed, and comparing the sets afterwards finds
    // walls left out and open cells wrongly included. Together the two checks prove that each wall
    // cell belongs to exactly one building.
    for (const MapBuilding& b : v->buildings())
      for (GridCell c : b.cells) EXPECT_TRUE(covered.insert({c.x, c.y}).second) << "cell in two buildings";
    EXPECT_EQ(covered, wall_cells(map));

    // The outer ring is the border: plain roof, no neon, no props.
    ASSERT_FALSE(v->buildings().empty());
    // Buildings are listed in the order they are found, and the ring owns cell (0, 0), so it comes
    // first.
    const MapBuilding& ring = v->buildings().front();
    EXPECT_EQ(ring.cells.front(), (GridCell{0, 0}));
    EXPECT_EQ(ring.roof, MapView::BORDER_ROOF * MapView::roof_tint(map.time));
    EXPECT_FALSE(ring.has_neon());
    EXPECT_TRUE(ring.props.empty());

    ASSERT_FALSE(v->lamps.empty());
    for (const Lamp& lamp : v->lamps) {
      // Cells are 80 px wide, so dividing a lamp's position by 80 and cutting off the fraction
      // gives its cell. The range is asserted before that cell is used to index the rows.
      int x = static_cast<int>(lamp.point.x / 80.0f), y = static_cast<int>(lamp.point.y / 80.0f);
      ASSERT_TRUE(x >= 0 && y >= 0 && x < map.cols() && y < map.lines());
      EXPECT_NE(map.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], '#') << x << "," << y;
    }
  }
}

TEST(MapView, BorderBlocksAndPropsFollowTheBuildingSize) {
  struct Case {
    MapDef map;
    std::vector<bool> border;  // per building, in the order found
  };
  // Size alone can make a building a border. The inner block of BIG_BLOCK has 4 x 5 = 20 cells,
  // more than twice its 8 columns, and is treated like the ring; the 12 cells of the block in
  // BLOCKS stay under 2 x 10 and keep their props.
  const Case cases[] = {{fixture(BLOCKS), {true, false, false}}, {fixture(BIG_BLOCK), {true, true}}};
  for (const Case& c : cases) {
    auto v = view_of(c.map);
    ASSERT_EQ(v->buildings().size(), c.border.size());
    for (std::size_t i = 0; i < c.border.size(); ++i) {
      const MapBuilding& b = v->buildings()[i];
      // The roof can be compared with the bare constant because fixtures default to night, whose
      // roof tint is 1 in each channel.
      bool plain = b.roof == MapView::BORDER_ROOF && !b.has_neon() && b.props.empty();
      EXPECT_EQ(plain, c.border[i]) << "building " << i;
    }
  }

  auto v = view_of(fixture(BLOCKS));
  // The block is filled from its top-left corner: down and right are pushed, right pops first.
  const MapBuilding& block = v->buildings()[1];
  ASSERT_EQ(block.cells.size(), 12u);
  EXPECT_EQ(block.cells[0], (GridCell{2, 2}));
  EXPECT_EQ(block.cells[1], (GridCell{3, 2}));
  EXPECT_EQ(block.cells[2], (GridCell{4, 2}));
  // Twelve cells with inner ones: a pad or a tank on an inner cell first, then 12 / 3 - 1 = 3
  // props, of which only one fits the one inner spot left.
  ASSERT_EQ(block.props.size(), 2u);
  EXPECT_TRUE(block.props[0].kind == "pad" || block.props[0].kind == "tank");
  Vec2 p0 = block.props[0].point;
  // The inner cells are (3, 3) and (3, 4). Their centres are 3 x 80 + 40 = 280 across and 280 or
  // 360 down.
  EXPECT_TRUE(p0 == (Vec2{280, 280}) || p0 == (Vec2{280, 360})) << p0.x << "," << p0.y;

  const MapBuilding& lone = v->buildings()[2];
  ASSERT_EQ(lone.cells.size(), 1u);
  ASSERT_EQ(lone.props.size(), 1u);
  EXPECT_NE(lone.props[0].kind, "pad");
  EXPECT_NE(lone.props[0].kind, "tank");
  // The lone cell (7, 3) has its centre at (600, 280). A prop may stray 10 px along each axis, so
  // the furthest it can get is the diagonal, 10 times the square root of 2, rounded up a little.
  EXPECT_LE((lone.props[0].point - Vec2{600, 280}).length(), 10.0f * 1.4143f);
}

TEST(MapView, EvenNarrowRoadsGetCentreDashes) {
  auto v = view_of(fixture(ROADS));
  // The road fills columns 1 and 2, which meet at x = 160, so a dash 4 px wide starts at 158. On
  // row 2 it starts at 160 + 14 = 174 and is 52 long, leaving 14 px free at both ends of the cell.
  std::vector<Rect2> dashes = rects_in(v->canvas(), Color::hex("#FFB547").with_alpha(0.32f));
  // The two-wide road: on rows 2 and 4, on the line between its columns. The three-wide: none.
  std::vector<Rect2> want = {{158, 174, 4, 52}, {158, 334, 4, 52}};
  EXPECT_EQ(dashes, want);
}

TEST(MapView, NightTintsRoadsAndFloorsAlike) {
  struct Case {
    std::string_view time;
    Color floor, road, roof;
  };
  // Day and dusk tint roads and floors differently. At night the two are equal, and dawn gets the
  // same values as night.
  const Case cases[] = {
      {"day", {3.1f, 3.0f, 2.75f}, {3.6f, 3.1f, 2.15f}, {1.7f, 1.66f, 1.55f}},
      {"dusk", {2.6f, 1.8f, 1.25f}, {3.0f, 1.85f, 1.0f}, {1.5f, 1.2f, 1.0f}},
      {"night", {1.1f, 1.12f, 1.15f}, {1.1f, 1.12f, 1.15f}, {1, 1, 1}},
      {"dawn", {1.1f, 1.12f, 1.15f}, {1.1f, 1.12f, 1.15f}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time));
    EXPECT_EQ(MapView::ground_tint(c.time, false), c.floor);
    EXPECT_EQ(MapView::ground_tint(c.time, true), c.road);
    EXPECT_EQ(MapView::roof_tint(c.time), c.roof);
  }
}

TEST(MapView, LightLayersAddOverTheMapAndUnderTheDecals) {
  World w;
  w.setup("earth_02", 1, Json::object());
  auto* view = dynamic_cast<MapView*>(w.get_child(0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->get_name(), "MapView");
  ASSERT_NE(view->glow(), nullptr);
  ASSERT_NE(view->fx(), nullptr);
  EXPECT_EQ(view->glow()->blend, CanvasItem::BlendMode::ADD);
  EXPECT_EQ(view->fx()->blend, CanvasItem::BlendMode::ADD);
  EXPECT_EQ(view->glow()->lamps().size(), view->lamps.size());
  EXPECT_EQ(view->fx()->neon_runs().size(), view->neon_runs.size());

  DrawList list;
  list.build(&w);
  std::vector<std::pair<std::string, int>> order;
  // The world itself is in the list too and is skipped, so that the first three entries left are
  // the map's own layers.
  for (const auto& e : list.entries())
    if (e.item != &w) order.push_back({e.item->get_name(), e.z});
  std::vector<std::pair<std::string, int>> want = {{"MapView", -10}, {"Glow", -9}, {"MapFx", -8}};
  ASSERT_GE(order.size(), 3u);
  order.resize(3);
  EXPECT_EQ(order, want);
  EXPECT_LT(want.back().second, -5) << "the decal layer lies above every map light";

  // A second setup replaces the view instead of stacking another.
  w.setup("earth_03", 1, Json::object());
  // Counts by name over the direct children, since a leftover view would still be drawn under or
  // over the new one.
  int views = 0;
  for (const auto& child : w.children()) views += child->get_name() == "MapView" ? 1 : 0;
  EXPECT_EQ(views, 1);
  EXPECT_EQ(w.get_child(0)->get_name(), "MapView");
}

TEST(MapView, PrerenderedPictureReplacesTheDrawingWhenItLoads) {
  namespace fs = std::filesystem;
  // The art root is shared by the whole process, so it is kept here and put back at the end for
  // the tests that run later.
  const std::string saved_root = Art::root();
  fs::path root = fs::path(::testing::TempDir()) / "mapview_art";
  fs::create_directories(root / "maps");
  Art::set_root(root.string());
  MapDef map = fixture(ROADS, "pictured");
  const std::string path = MapView::render_path("pictured");
  EXPECT_EQ(path, (root / "maps" / "pictured.webp").string());

  struct Case {
    const char* name;
    int picture;  // 0 none, 1 a readable picture, 2 junk bytes
    bool prerendered;
  };
  for (const Case& c : {Case{"missing", 0, false}, Case{"readable", 1, true}, Case{"unreadable", 2, false}}) {
    SCOPED_TRACE(c.name);
    // Clears the file left by the previous case. Without this the outcome would depend on the
    // order of the cases.
    fs::remove(path);
    if (c.picture == 1) {
      // PNG bytes are written under a .webp name and still expected to load, so the content
      // decides and not the extension.
      ASSERT_TRUE(Image(4, 4, Color{0.2f, 0.4f, 0.6f, 1}).save_png(path));
    } else if (c.picture == 2) {
      ASSERT_TRUE(FileSystem::write_atomic(path, "not a picture"));
    }
    auto v = view_of(map);
    EXPECT_EQ(v->prerendered(), c.prerendered);
    // The buildings are found even when the picture replaces the drawing; only the lamps and the
    // two light layers are left out.
    EXPECT_FALSE(v->buildings().empty());
    if (c.prerendered) {
      EXPECT_EQ(v->glow(), nullptr);
      EXPECT_EQ(v->fx(), nullptr);
      EXPECT_TRUE(v->lamps.empty());
      ASSERT_EQ(v->canvas().commands().size(), 1u);
      // One command covers the full map, 11 columns by 8 rows of 80 px, although the picture is
      // only 4 x 4 pixels: it is stretched to fit.
      EXPECT_EQ(v->canvas().bounds(), (Rect2{0, 0, 11 * 80.0f, 8 * 80.0f}));
    } else {
      EXPECT_NE(v->glow(), nullptr);
      EXPECT_NE(v->fx(), nullptr);
      EXPECT_GT(v->canvas().commands().size(), 50u);
    }
  }
  Art::set_root(saved_root);
  fs::remove_all(root);

  // An id is a file name, never a way out of the maps folder.
  for (std::string_view bad : {"../secret", "a/b", "", "x.webp"}) EXPECT_EQ(MapView::render_path(bad), "") << bad;
}
