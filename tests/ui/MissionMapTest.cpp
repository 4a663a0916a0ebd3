/*
 * Checks the city map: which missions are open, what the panel says about the selected node, and
 * how the map, the loadout above it and the hub below it hand over the screen and the focus. A
 * test writes progress into game->data, opens the map with open_map() and then works its nodes and
 * buttons, with run() letting each change settle. Choosing an open mission changes the profile in
 * memory at once, while the save on disk waits for a deploy or a close. The fitting of the
 * picture, the route curves and the thumbnail are tested without a hub.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/Golden.hpp"
#include "tests/ui/HubFixture.hpp"

#include "core/Palette.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/StarTriple.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Renderer.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/hub/MapBoard.hpp"
#include "ui/hub/MapNode.hpp"
#include "ui/hub/MapThumb.hpp"
#include "ui/hub/MissionMap.hpp"
#include "ui/kit/Glyph.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

class MapTest : public HubTest {
 protected:
  // The hub as the current screen with the city map open over it.
  MissionMap* open_map(Vec2 view = {1280, 720}) {
    // Builds only when the test has not done so, which lets a test call build() and fill the
    // profile first. In that case view has no effect, because the window already has its size.
    if (!game) build(false, view);
    hangar = hub();
    if (!hangar) return nullptr;
    MissionMap* m = hangar->open_map();
    run(0.05);
    return m;
  }
  // Looks among the direct children of the hub, so null means that no loadout is open. hangar must
  // be set first, by open_map() or by the test.
  Loadout* loadout() const {
    for (const auto& c : hangar->children())
      if (auto* l = dynamic_cast<Loadout*>(c.get())) return l;
    return nullptr;
  }
  Hangar* hangar = nullptr;
};

// Compares the 8-bit channels, so tiny float differences do not count. Alpha is left out.
bool same(Color a, Color b) { return a.r8() == b.r8() && a.g8() == b.g8() && a.b8() == b.b8(); }

// How a route looks: its colour, solid or dashed, and whether its dashes move.
struct RouteLook {
  char colour;  // 'C' cyan, 'A' amber, 'G' grey
  bool solid;
  bool moving;
};

char colour_code(Color c) {
  if (same(c, Palette::CYAN)) return 'C';
  if (same(c, Palette::AMBER)) return 'A';
  if (same(c, MapBoard::LOCKED)) return 'G';
  // No expected string contains '?', so an unknown colour fails the comparison and shows up in the
  // printed text.
  return '?';
}

// Movement is read by asking for the dash offset at two times, 0.1 and 0.3. If they differ the
// dashes move, and no frame has to run.
RouteLook look_of(const MapBoard::Route& r) {
  return {colour_code(MapBoard::route_color(r)), MapBoard::route_solid(r),
          MapBoard::dash_offset(r, 0.1) != MapBoard::dash_offset(r, 0.3)};
}

}  // namespace

// Training comes first, then the six missions, with one route between neighbours. In these cases a
// route turns solid once the node it leaves is cleared, and it takes the colour of the node it
// reaches. With training and earth_01 won, the first route is SA and the second, leading to the
// newly opened earth_02, is SC. Dashes stand still where the route leads to a locked node.
TEST_F(MapTest, NodesAndRoutesFollowTheUnlockChain) {
  struct Case {
    const char* name;
    bool tutorial, all_missions;
    int best_01;
    const char* nodes;   // state colour per node in route order: C open, A cleared, G locked
    const char* routes;  // per route: S solid, D dashed and moving, d dashed and still; then the colour
  };
  const Case cases[] = {
      {"fresh", false, false, 0, "CCGGGGG", "DC dG dG dG dG dG"},
      {"training won", true, false, 0, "ACGGGGG", "SC dG dG dG dG dG"},
      {"training and first won", true, false, 2, "AACGGGG", "SA SC dG dG dG dG"},
      {"everything open, nothing won", false, true, 0, "CCCCCCC", "DC DC DC DC DC DC"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one profile, so each writes all three values and nothing is left over from
    // the case before.
    game->data.set("tutorial_done", c.tutorial);
    game->data.set("all_missions", c.all_missions);
    game->data.record("best")["earth_01"] = c.best_01;
    MissionMap* m = open_map();
    ASSERT_TRUE(m);
    const auto ids = MissionMap::node_ids();
    ASSERT_EQ(ids.size(), 7u);
    std::string nodes, routes;
    for (auto id : ids) {
      MapNode* n = m->node(id);
      ASSERT_TRUE(n);
      nodes += colour_code(n->state_color());
      // Locked nodes show a lock; the rest their kind.
      EXPECT_EQ(n->glyph()->kind == "lock", !n->open) << id;
    }
    for (const auto& r : m->board()->routes) {
      RouteLook l = look_of(r);
      if (!routes.empty()) routes += ' ';
      routes += l.solid ? 'S' : (l.moving ? 'D' : 'd');
      routes += l.colour;
    }
    EXPECT_EQ(nodes, c.nodes);
    EXPECT_EQ(routes, c.routes);
    // The next case needs a map built from its own progress, so this one is closed and given time
    // to go.
    m->close();
    run(0.02);
  }
}

TEST_F(MapTest, OpensOnTheStoredCampaignMissionOrTheFirst) {
  struct Case {
    const char* stored;
    const char* selected;
  };
  build();
  // Winning earth_01 opens earth_02, so the first case stores a mission that may really be played.
  game->data.record("best")["earth_01"] = 1;
  // "training" is a node but not a campaign mission, and "nowhere" is no node at all. Both fall
  // back to earth_01.
  for (Case c : {Case{"earth_02", "earth_02"}, Case{"training", "earth_01"}, Case{"nowhere", "earth_01"}}) {
    SCOPED_TRACE(c.stored);
    game->data.set("mission", c.stored);
    MissionMap* m = open_map();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->selected, c.selected);
    EXPECT_TRUE(m->node(c.selected)->selected);
    EXPECT_TRUE(m->primary_button()->has_focus());
    m->close();
    run(0.02);
  }
}

TEST_F(MapTest, PanelShowsStarsBestClearAndTheTaskOfTheMap) {
  build();
  game->data.record("best")["earth_01"] = 1;
  game->data.record("best")["earth_02"] = 6;
  // The second star is missing on purpose: goal 1 must be dim between two bright ones, which a
  // plain count of stars would get wrong.
  game->data.record("stars")["earth_02"] = Json::array({true, false, true});
  game->data.set("mission", "earth_02");
  MissionMap* m = open_map();
  ASSERT_TRUE(m);
  // Training has a node but no number, so seven nodes give six missions and earth_02 is the
  // second.
  EXPECT_EQ(m->head_label()->get_text(), "MISSION 2 OF 6 · SWEEP");
  EXPECT_EQ(m->name_label()->get_text(), "FOUNDRY ROW");
  EXPECT_EQ(m->chip_label()->get_text(), "BLOW UP HIVES");
  EXPECT_EQ(m->brief_label()->get_text(), Maps::get_map("earth_02").brief);
  EXPECT_EQ(m->best_label()->get_text(), "BEST CLEAR: LEVEL 6");
  EXPECT_EQ(m->goal_label(0)->font_color(), Palette::INK);
  EXPECT_EQ(m->goal_label(1)->font_color(), Palette::DIM);
  EXPECT_EQ(m->goal_label(2)->font_color(), Palette::INK);
  EXPECT_FALSE(m->thumb()->dim);
  EXPECT_EQ(m->thumb()->map_id, "earth_02");
  EXPECT_EQ(m->primary_button()->get_text(), "DEPLOY");
  EXPECT_EQ(m->node("earth_02")->stars, (StarTriple{true, false, true}));
  // earth_01 is won but has no stars record, and a missing record reads as three stars not earned.
  EXPECT_EQ(m->node("earth_01")->stars, (StarTriple{false, false, false}));
  // Two stars are earned out of six missions with three each, 6 * 3 = 18.
  EXPECT_EQ(m->star_pill_text()->get_text(), "2 / 18");

  // A map not won yet has no best clear.
  m->select("earth_03");
  // earth_03 is open here because earth_02 has been won, so the panel shows its normal form and
  // not the locked one.
  EXPECT_EQ(m->best_label()->get_text(), "BEST CLEAR: NONE YET");
  EXPECT_EQ(m->chip_label()->get_text(), "CARRY POWER CELLS");
}

TEST_F(MapTest, ALockedNodeSaysWhatToClearAndKeepsTheStoredMission) {
  build();
  game->data.set("mission", "earth_01");
  MissionMap* m = open_map();
  ASSERT_TRUE(m);
  // A locked node can still be selected, so the player can read what it needs. Just the stored
  // mission and the deploy are held back.
  m->node("earth_03")->press();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(m->selected, "earth_03");
  ASSERT_TRUE(m->locked_label());
  EXPECT_EQ(m->locked_label()->get_text(), "Clear Foundry Row first to open this mission.");
  EXPECT_TRUE(m->thumb()->dim);
  EXPECT_TRUE(m->primary_button()->is_disabled());
  EXPECT_EQ(m->primary_button()->get_text(), "LOCKED");
  EXPECT_EQ(m->name_label()->font_color(), Palette::INK);
  EXPECT_EQ(game->data.get_text("mission", ""), "earth_01");
  // The button is disabled, so deploy() is called directly: it has to refuse a locked mission by
  // itself.
  m->deploy();
  run(0.02);
  EXPECT_EQ(loadout(), nullptr);
  // on_disk() equals null as long as nothing has been saved, so neither opening the map nor the
  // refused deploy wrote anything.
  EXPECT_EQ(on_disk(), nullptr);

  // An open map becomes the stored mission at once, but nothing is saved yet.
  m->select("earth_01");
  EXPECT_EQ(m->locked_label(), nullptr);
  EXPECT_EQ(game->data.get_text("mission", ""), "earth_01");
  EXPECT_EQ(on_disk(), nullptr);
}

TEST_F(MapTest, TheTrainingNodeStartsTrainingWithoutSavingOrChangingTheMission) {
  build();
  game->data.set("mission", "earth_01");
  MissionMap* m = open_map();
  ASSERT_TRUE(m);
  m->select("training");
  EXPECT_EQ(game->data.get_text("mission", ""), "earth_01");
  EXPECT_EQ(m->head_label()->get_text(), "TRAINING");
  EXPECT_EQ(m->chip_label()->get_text(), "LEARN TO MOVE, SNEAK, FIGHT AND CALL YOUR SHIP.");
  EXPECT_EQ(m->brief_label()->get_text(), MissionMap::TRAINING_BRIEF);
  EXPECT_EQ(m->primary_button()->get_text(), "START TRAINING");
  // Training has no map picture, level picker, best clear or goals. These parts are absent from
  // its panel, not hidden, so code that reads them must allow for null.
  EXPECT_EQ(m->thumb(), nullptr);
  EXPECT_EQ(m->minus_button(), nullptr);
  EXPECT_EQ(m->best_label(), nullptr);
  EXPECT_EQ(m->goal_label(0), nullptr);
  m->primary_button()->press();
  run(0.5);
  EXPECT_EQ(current(), "world");
  EXPECT_EQ(static_cast<StubScreen*>(main->current())->setup.map_id, "training");
  // Unlike DEPLOY, starting the training leaves the disk alone.
  EXPECT_EQ(on_disk(), nullptr);
}

TEST_F(MapTest, DeploySavesTheMissionAndOpensTheLoadoutAboveTheMap) {
  build();
  game->data.record("best")["earth_01"] = 2;
  game->data.set("mission", "earth_01");
  // A handle, because the test must tell a map that is hidden under the loadout from one that was
  // freed.
  Handle<MissionMap> m(open_map());
  ASSERT_TRUE(m);
  click(m->node("earth_02"));
  run(0.02);
  EXPECT_EQ(m->selected, "earth_02");
  // The level starts at 1 here, so two presses reach 3, the value expected on disk below.
  m->plus_button()->press();
  m->plus_button()->press();
  EXPECT_EQ(m->level_label()->get_text(), "LEVEL 3");
  m->primary_button()->press();
  run(0.05);
  // Deploying writes both the mission and the level before the loadout is closed or launched.
  EXPECT_EQ(on_disk()["mission"], "earth_02");
  EXPECT_EQ(on_disk()["threat"], 3);
  Loadout* l = loadout();
  ASSERT_TRUE(l);
  EXPECT_FALSE(l->daily);
  EXPECT_NE(l->mission_line().find("FOUNDRY ROW"), std::string::npos);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->is_visible_in_tree());

  // Cancel goes to the loadout on top; the map comes back with the same choice.
  tap_key(SDL_SCANCODE_ESCAPE);
  run(0.05);
  EXPECT_EQ(loadout(), nullptr);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->is_visible_in_tree());
  EXPECT_EQ(m->selected, "earth_02");
  EXPECT_TRUE(m->primary_button()->has_focus());
  // The map is open again, so the hub's own DEPLOY stays hidden beneath it.
  EXPECT_FALSE(hangar->deploy_button()->is_visible_in_tree());

  // The daily button opens the loadout in daily mode.
  m->daily_button()->press();
  run(0.05);
  ASSERT_TRUE(loadout());
  EXPECT_TRUE(loadout()->daily);
}

// The parameter picks the way out: Escape for true, the back button for false.
class MapClose : public MapTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MapClose, SavesTellsTheHubAndFreesItself) {
  build();
  game->data.record("best")["earth_01"] = 2;
  // Above the highest level, so the map has to bring it down to 10 when it opens.
  game->data.set("threat", 14);
  Handle<MissionMap> m(open_map());
  ASSERT_TRUE(m);
  int closed = 0;
  m->closed.connect([&] { ++closed; });
  // A stored level out of range is repaired; the picker stops at both ends.
  EXPECT_EQ(m->level_label()->get_text(), "LEVEL 10");
  // Already at 10, so this press must change nothing, and the info line still shows the top level.
  m->plus_button()->press();
  EXPECT_EQ(m->level_info()->get_text(), "LEGEND · REWARDS ×4.0");
  // Nine presses go from 10 to 1; the other three push against the lower end.
  for (int i = 0; i < 12; ++i) m->minus_button()->press();
  EXPECT_EQ(m->level_info()->get_text(), "TRAINING RUN · REWARDS ×1.0");
  m->plus_button()->press();
  m->select("earth_02");
  // Level and mission have both changed by now, yet the save waits until the map closes.
  EXPECT_EQ(on_disk(), nullptr);
  if (GetParam())
    tap_key(SDL_SCANCODE_ESCAPE);
  else
    m->back_button()->press();
  run(0.02);
  // closed must fire once, not again when the map is freed.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(m);
  EXPECT_EQ(on_disk()["mission"], "earth_02");
  EXPECT_EQ(on_disk()["threat"], 2);
  // The hub shows what was picked on the map.
  EXPECT_EQ(hangar->card_title()->get_text(), "FOUNDRY ROW");
  EXPECT_EQ(hangar->level_label()->get_text(), "LEVEL 2");
  EXPECT_TRUE(hangar->deploy_button()->has_focus());
}

INSTANTIATE_TEST_SUITE_P(BackOrCancel, MapClose, ::testing::Values(false, true));

TEST_F(MapTest, TheHubsTileAndCardButtonOpenTheMap) {
  build();
  for (int via_card = 0; via_card < 2; ++via_card) {
    // Each pass asks for the hub anew and stores it in hangar as well, because loadout() searches
    // there.
    Hangar* h = hangar = hub();
    ASSERT_TRUE(h);
    // The first pass goes through the tile, the second through the button on the mission card.
    Button* b = via_card ? h->city_map_button() : h->tile(Hangar::TILE_MAP);
    EXPECT_FALSE(b->is_disabled());
    click(b);
    run(0.05);
    MissionMap* m = nullptr;
    for (const auto& c : h->children())
      if (auto* found = dynamic_cast<MissionMap*>(c.get())) m = found;
    ASSERT_TRUE(m) << via_card;
    EXPECT_EQ(m->hangar.get(), h);
    // The map takes the pointer: a click where the hub's DEPLOY lies does not reach it.
    click(h->deploy_button()->get_global_rect().center());
    run(0.02);
    EXPECT_EQ(loadout(), nullptr);
    m->close();
    run(0.02);
  }
}

TEST_F(MapTest, ArrowKeysMoveAmongTheNodesAndAcceptSelects) {
  MissionMap* m = open_map();
  ASSERT_TRUE(m);
  // Focus begins on DEPLOY, so it is moved to a node first; otherwise the arrow key would not
  // start among the nodes.
  m->node("training")->grab_focus();
  run(0.02);
  tap_key(SDL_SCANCODE_RIGHT);
  run(0.02);
  // The cast gives null when the focus went to a control that is not a node, and the ASSERT
  // reports it.
  auto* focused = dynamic_cast<MapNode*>(gui->focus_owner());
  ASSERT_TRUE(focused);
  // Any other node will do, so moving a spot on the map does not break the test.
  EXPECT_NE(focused->id, "training");
  tap_key(SDL_SCANCODE_RETURN);
  run(0.02);
  EXPECT_EQ(m->selected, focused->id);
}

TEST_F(MapTest, NodesStayOnTheirSpotsWhenTheFrameChangesSize) {
  MissionMap* m = open_map();
  ASSERT_TRUE(m);
  // The last size is much wider for its height than the first two, so the picture is fitted
  // differently and not merely scaled.
  for (Vec2 view : {Vec2{1280, 720}, Vec2{640, 360}, Vec2{1600, 700}}) {
    SCOPED_TRACE(view.x);
    gui->set_viewport_size(view);
    run(0.03);
    const Rect2 art = m->art_rect();
    for (const auto& s : MissionMap::SPOTS) {
      MapNode* n = m->node(s.id);
      // A spot is a fraction of the picture, not of the window: {0.5, 0.5} would be the picture's
      // middle wherever the picture lies.
      const Vec2 want = art.position + Vec2{art.size.x * s.at.x, art.size.y * s.at.y};
      EXPECT_LT(m->spot(s.id).distance_to(want), 0.01f);
      // A node is placed by its CENTRE point, not its top left corner, so CENTRE is added before
      // measuring.
      EXPECT_LT((n->get_rect().position + MapNode::CENTRE).distance_to(want), 0.5f) << s.id;
      // The nodes keep their size at each window size; their positions alone follow the picture.
      EXPECT_EQ(n->get_size(), MapNode::SIZE);
    }
  }
}

// The scale is the smaller of frame width / (0.88 * art width) and frame height / (0.72 * art
// height), so the middle part of the picture stays in view and its edges may run past the frame.
// In the first case the width would allow 2000 / 1760, about 1.14, but the height allows 1, so y =
// (720 - 1000) / 2 = -140.
TEST(MapBoardTest, ArtRectFitsTheKeptPartAndCentresIt) {
  struct Case {
    Vec2 frame, art;
    Rect2 want;
  };
  const Case cases[] = {
      // Height-bound: 720 / (0.72 * 1000) = 1, the picture's middle on the frame's.
      {{2000, 720}, {2000, 1000}, {{0, -140}, {2000, 1000}}},
      // Width-bound: 880 / (0.88 * 1000) = 1.
      {{880, 2000}, {1000, 500}, {{-60, 750}, {1000, 500}}},
      // No width yet: the frame itself.
      {{0, 300}, {1536, 864}, {{0, 0}, {0, 300}}},
  };
  for (const Case& c : cases) {
    Rect2 r = MapBoard::art_rect_for(c.frame, c.art);
    EXPECT_NEAR(r.position.x, c.want.position.x, 0.01f);
    EXPECT_NEAR(r.position.y, c.want.position.y, 0.01f);
    EXPECT_NEAR(r.size.x, c.want.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, c.want.size.y, 0.01f);
  }
}

TEST(MapBoardTest, RoutesAreTrimmedAtBothEndsAndBowLeftOfTravel) {
  const Vec2 a{0, 100}, b{300, 100};
  auto pts = MapBoard::route_points(a, b);
  ASSERT_GE(pts.size(), 2u);
  EXPECT_LT(pts.size(), 33u);
  for (Vec2 p : pts) {
    EXPECT_GT(p.distance_to(a), MapBoard::TRIM);
    EXPECT_GT(p.distance_to(b), MapBoard::TRIM);
  }
  // Travelling right on a y-down screen, the left side is up: 0.12 * 300 / 2 = 18 px at the middle.
  const Vec2 mid = pts[pts.size() / 2];
  EXPECT_NEAR(mid.x, 150.0f, 0.5f);
  EXPECT_NEAR(mid.y, 100.0f - 18.0f, 0.5f);
  // Two nodes too close together leave nothing to draw.
  EXPECT_TRUE(MapBoard::route_points({0, 0}, {70, 0}).empty());
}

TEST(MapThumbTest, TheSixthMissionShowsNoObjectiveMarker) {
  struct Case {
    const char* map;
    bool has_objectives;
  };
  for (Case c : {Case{"earth_01", true}, Case{"earth_06", false}}) {
    SceneTree tree;
    auto* t = tree.root()->make_child<MapThumb>();
    t->set_size({150, 96});
    t->set_map(c.map);
    // No frames run in this test, so layout and drawing are called by hand, layout first because
    // the drawing needs the size.
    t->layout_now();
    ASSERT_EQ(t->get_size(), Vec2(150, 96));
    t->update_canvas();
    // Amber marks the objectives, so one amber vertex or more means a marker was drawn. Alpha is
    // not compared.
    int amber = 0;
    for (const auto& v : t->canvas().vertices())
      if (v.color.r == Palette::AMBER.r8() && v.color.g == Palette::AMBER.g8() && v.color.b == Palette::AMBER.b8()) ++amber;
    EXPECT_EQ(amber > 0, c.has_objectives) << c.map;
  }
}

class MapShot : public MapTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MapShot, MatchesTheGolden) {
  if (!FileSystem::exists(std::string(ZORVAT_SOURCE_DIR) + "/assets/art/ui/city_map.jpg"))
    GTEST_SKIP() << "assets/ not built";
  auto [w, h] = GetParam();
  auto renderer = Renderer::create_offscreen(w, h);
  ASSERT_TRUE(renderer);
  // The window size has to be given here: open_map() finds the game already built and leaves the
  // size alone.
  build(false, {static_cast<float>(w), static_cast<float>(h)});
  game->data.set("credits", 12450);
  game->data.set("tutorial_done", true);
  game->data.set("threat", 4);
  game->data.set("mission", "earth_02");
  // With training done and earth_01 won, the picture holds cleared, open and locked nodes at once,
  // and one node with two of its three stars.
  game->data.record("best")["earth_01"] = 3;
  game->data.record("stars")["earth_01"] = Json::array({true, true, false});
  ASSERT_TRUE(open_map({static_cast<float>(w), static_cast<float>(h)}));
  run(0.4);
  renderer->render(tree);
  auto px = renderer->read_pixels();
  auto g = compare_golden(px, w, h, "tests/ui/golden/mission_map_" + std::to_string(w) + ".png", 24, w * h / 100);
  // Writing the golden proves nothing about the picture, so that run counts as skipped.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, w * h / 100) << "pixels off the golden; actual written to " << ::testing::TempDir();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapShot, ::testing::Values(std::pair{1280, 720}, std::pair{640, 360}));

class MapFit : public MapTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MapFit, EveryNodesPanelFitsTheWindow) {
  auto [w, h] = GetParam();
  const Vec2 view{static_cast<float>(w), static_cast<float>(h)};
  MissionMap* m = open_map(view);
  ASSERT_TRUE(m);
  // The panel differs between training, open and locked nodes, so each node is selected in turn.
  // Its height depends on the text of that node.
  for (auto id : MissionMap::node_ids()) {
    m->select(std::string(id));
    run(0.02);
    const Rect2 panel = m->info_panel()->get_global_rect();
    const Rect2 button = m->primary_button()->get_global_rect();
    // The button must end inside the panel and the panel inside the window; checking one alone
    // would miss a button pushed out below. Half a pixel is left for rounding.
    EXPECT_LE(button.end().y, panel.end().y + 0.5f) << id;
    EXPECT_LE(panel.end().y, view.y + 0.5f) << id;
    EXPECT_LE(panel.end().x, view.x + 0.5f) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapFit, ::testing::Values(std::pair{1280, 720}, std::pair{640, 360}));

namespace {

// Back from a loadout opened over the map, the keyboard must still have a shown control to
// work from, also when the selected node is locked and its DEPLOY is disabled.
TEST_F(MapTest, FocusComesBackToTheMapAfterTheLoadoutCloses) {
  struct Case {
    const char* name;
    const char* node;
    bool daily;
  };
  // In the new profile earth_04 is locked, so its DEPLOY cannot take the focus back. The daily
  // button still works there, which is how the loadout gets opened over a locked node.
  for (const Case& c : {Case{"daily over a locked node", "earth_04", true},
                        Case{"daily over an open node", "earth_01", true},
                        Case{"deploy over an open node", "earth_01", false}}) {
    if (!game) build();
    // Each case gets a new map over a hub fetched again, while the profile is shared.
    Handle<MissionMap> m(open_map());
    ASSERT_TRUE(m) << c.name;
    m->select(c.node);
    run(0.02);
    (c.daily ? m->daily_button() : m->primary_button())->press();
    run(0.05);
    ASSERT_NE(loadout(), nullptr) << c.name;
    tap_key(SDL_SCANCODE_ESCAPE);
    run(0.05);
    ASSERT_EQ(loadout(), nullptr) << c.name;
    Control* owner = gui->focus_owner();
    ASSERT_NE(owner, nullptr) << c.name;
    EXPECT_TRUE(owner->is_visible_in_tree()) << c.name;
    // A visible owner is not enough: it must belong to the map and not to the hub underneath.
    EXPECT_TRUE(m->is_ancestor_of(owner)) << c.name;
    m->close();
    run(0.05);
  }
}

}  // namespace
