/*
 * Checks how a World is built from a map's rows: which pilots, enemies, relays and caches are
 * placed, and that equal seeds give equal missions. The fixture owns one input, one scene tree and
 * one game, and its worlds are configured first and enter the tree afterwards, which is when the
 * rows are scanned. Fields such as the rows, the net mode and the player list must therefore be
 * set between those two moments. Other tests compare generator states, step the tree with injected
 * input, or call placement helpers directly on a world that never enters the tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "data/maps/Maps.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "world/World.hpp"

using namespace zorvat;
using Place = TileLegend::Place;

namespace {

std::unique_ptr<Game> make_game() { return std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""); }

// A world set up on a real map, then handed fixture rows before it enters the tree.
void use_rows(World& w, const std::vector<std::string_view>& rows) {
  // All four fields must change together. If the size or the grid still described the real map,
  // cell lookups would disagree with the rows. The width is taken from the first row, so there
  // must be one and the others must be equally long.
  w.rows = rows;
  w.cols = static_cast<int>(rows.front().size());
  w.lines = static_cast<int>(rows.size());
  w.grid.build(w.rows);
}

const std::vector<std::string_view> LEGEND_ROWS = {
    "##########",
    "#P..p...1#",
    "#.N.V.c..#",
    "#2..C..E.#",
    "#D.k.S.W.#",
    "##########",
};

class MissionFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The actions are registered before any test presses them, and the input is made current
    // before the game and its worlds can ask for it.
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    game = tree.root()->add_child(make_game());
    // A fixed seed makes each mission repeatable. It has to be in place before a world is set up,
    // because setup already seeds the extras generator.
    game->seed_override = 1234;
    game->say.connect([this](const std::string& line) { said.push_back(line); });
  }
  // The current input is a global that refers to a member of this fixture, so it is reset before
  // that member is destroyed.
  void TearDown() override { Input::reset_current(); }

  std::unique_ptr<World> make_world(const std::string& map_id, int threat, Json loadout = Json::object()) {
    auto w = std::make_unique<World>();
    // The game is linked before setup runs, since the seed that setup depends on comes from it.
    w->game = game;
    w->setup(map_id, threat, loadout);
    return w;
  }

  // Declared before the tree so that it is destroyed after it: members go in reverse order, and
  // the tree holds a stepper built on this input.
  Input input;
  SceneTree tree;
  // Not owned here; the tree holds the game.
  Game* game = nullptr;
  std::vector<std::string> said;
};

std::vector<std::string> kinds_of(const World& w) {
  std::vector<std::string> out;
  // The order is that of the scan, and within a mark that of its spawns, so comparing two lists
  // also compares placement order.
  for (const TileLegend::Mark& m : w.placed)
    for (const TileLegend::Spawn& s : m.enemies) out.emplace_back(s.kind);
  return out;
}

}  // namespace

TEST_F(MissionFixture, LegendScanPlacesThePilotAndRecordsEveryOtherCellInOrder) {
  auto owned = make_world("earth_01", 1);
  use_rows(*owned, LEGEND_ROWS);
  World* w = tree.root()->add_child(std::move(owned));

  ASSERT_EQ(game->pilots.size(), 1u);
  Pilot* p = w->local_pilot();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->get_name(), "Pilot1");
  EXPECT_EQ(p->position, (Vec2{120, 120}));
  EXPECT_EQ(p->get_parent(), w->actors.get());
  EXPECT_TRUE(p->is_in_group("pilots"));

  std::string chars;
  for (const TileLegend::Mark& m : w->placed) chars += m.ch;
  // The scan goes row by row from left to right. P is missing because it becomes the pilot and
  // leaves no mark.
  EXPECT_EQ(chars, "p1NVc2CEDkSW");
  ASSERT_TRUE(w->relay_spots[0] && w->relay_spots[1]);
  EXPECT_FALSE(w->relay_spots[2]);
  // The digit on the map picks the slot: 1 fills index 0 and 2 fills index 1. With no 3 in the
  // rows, the last slot stays empty.
  EXPECT_EQ(*w->relay_spots[0], w->cell_center({8, 1}));
  EXPECT_EQ(*w->relay_spots[1], w->cell_center({1, 3}));

  auto mark = [&](char ch) -> const TileLegend::Mark& {
    // Static, so that the reference returned for a missing mark stays valid and the test can go on
    // after reporting the failure.
    static const TileLegend::Mark none;
    for (const TileLegend::Mark& m : w->placed)
      if (m.ch == ch) return m;
    ADD_FAILURE() << "no mark " << ch;
    return none;
  };
  const Vec2 d = w->cell_center({1, 4});
  EXPECT_EQ(mark('D').enemies, (std::vector<TileLegend::Spawn>{{"drone", d + Vec2{-20, 0}}, {"drone", d + Vec2{20, 0}}}));
  const auto& pack = mark('k').enemies;
  ASSERT_EQ(pack.size(), 3u);
  EXPECT_NEAR(pack[0].at.x - mark('k').at.x, 34.0f, 1e-3f);  // angle 0 points right
  // Three enemies stand on a circle of radius 34, 120 degrees apart. The second is therefore 34 x
  // sin 120, about 29.4 px, below the centre.
  EXPECT_NEAR(pack[1].at.y - mark('k').at.y, 34.0f * 0.8660254f, 1e-3f);
  // At level 1 a ranged post is always two spitters.
  EXPECT_EQ(mark('p').enemies.size(), 2u);
  EXPECT_TRUE(mark('N').enemies.empty());
  EXPECT_EQ(kinds_of(*w), (std::vector<std::string>{"spitter", "spitter", "drone", "drone", "skitter", "skitter",
                                                     "skitter", "sentry", "beacon"}));
}

TEST_F(MissionFixture, PostRollsDrawOnlyAsFarAsTheirConditionsHold) {
  // With the drop at the origin, the x value of each place is its distance from the drop.
  const Vec2 drop{0, 0}, near{800, 0}, mid{1000, 0}, far{2000, 0};
  struct Case {
    const char* name;
    Place place;
    Vec2 at;
    int level;
    int draws;  // -1: one or two, by the first draw
  };
  const Case cases[] = {
      {"ranged post at level 2", Place::RANGED_POST, far, 2, 0},
      {"ranged post 1100 px or nearer", Place::RANGED_POST, Vec2{1100, 0}, 10, 0},
      {"far ranged post at level 10", Place::RANGED_POST, far, 10, -1},
      {"heavy post below level 8", Place::HEAVY_POST, far, 7, 0},
      {"heavy post 900 px or nearer", Place::HEAVY_POST, Vec2{900, 0}, 10, 0},
      {"far heavy post at level 9", Place::HEAVY_POST, mid, 9, 1},
      {"sentry", Place::SENTRY, near, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      // Both generators start from the same seed, so the probe foretells the numbers that
      // enemies_at will see without disturbing its generator.
      Rng rng(seed), probe(seed);
      auto got = TileLegend::enemies_at(c.place, c.at, drop, c.level, rng);
      const float first = probe.randf(), second = probe.randf();
      int used = c.draws;
      // The first number decides between a lone shooter and a pair. Only a lone shooter needs a
      // second number, to choose sniper or mortar.
      if (used == -1) used = first < Threat::RANGED_POST[10] ? 2 : 1;
      Rng expect(seed);
      for (int i = 0; i < used; ++i) expect.randf();
      // Equal states prove that exactly the expected numbers were drawn. One draw too many would
      // shift each later roll from the same generator and change the rest of the mission.
      EXPECT_EQ(rng.get_state(), expect.get_state());
      if (c.place == Place::RANGED_POST) {
        bool single = used == 2;
        ASSERT_EQ(got.size(), single ? 1u : 2u);
        if (single) {
          EXPECT_EQ(got[0].kind, second < 0.5f ? "sniper" : "mortar");
        } else {
          EXPECT_EQ(got[0], (TileLegend::Spawn{"spitter", c.at + Vec2{-23, 0}}));
          EXPECT_EQ(got[1], (TileLegend::Spawn{"spitter", c.at + Vec2{23, 0}}));
        }
      }
      if (c.place == Place::HEAVY_POST) {
        ASSERT_EQ(got.size(), 1u);
        // Index 9 is enough because the only heavy post case that draws has level 9. The cases
        // without a draw must give a brute.
        const bool jugg = used == 1 && first < Threat::JUGG_POST[9];
        EXPECT_EQ(got[0].kind, jugg ? "jugg" : "brute");
      }
    }
  }
}

TEST_F(MissionFixture, SameSeedSameMission) {
  // The highest level, where posts roll; every campaign map.
  for (std::string_view id : Maps::ORDER) {
    SCOPED_TRACE(std::string(id));
    World* a = tree.root()->add_child(make_world(std::string(id), 10));
    const std::vector<std::string> first = kinds_of(*a);
    // Taken while the first world is still in the tree, so nothing is read from it after its
    // removal.
    const auto a_rng = a->rng.get_state(), a_extra = a->extra_rng.get_state();
    tree.root()->remove_child(a);
    World* b = tree.root()->add_child(make_world(std::string(id), 10));
    EXPECT_EQ(kinds_of(*b), first);
    EXPECT_EQ(b->rng.get_state(), a_rng);
    EXPECT_EQ(b->extra_rng.get_state(), a_extra);
    EXPECT_EQ(game->pilots.size(), 1u);  // each build starts the list afresh
    tree.root()->remove_child(b);
  }
  // The extras generator hangs on the seed, the map and the level.
  auto base = make_world("earth_01", 5);
  auto other_map = make_world("earth_02", 5);
  auto other_level = make_world("earth_01", 6);
  // Changed only after the first three worlds are set up, so those share the fixture's seed and
  // differ from the base in map or level alone.
  game->seed_override = 99;
  auto other_seed = make_world("earth_01", 5);
  for (const World* w : {other_map.get(), other_level.get(), other_seed.get()})
    EXPECT_NE(w->extra_rng.get_state(), base->extra_rng.get_state());
}

TEST_F(MissionFixture, SetupClampsTheThreatAndFillsTheMechChips) {
  // Levels are clamped to 1 through 10, so -3 becomes 1 and 999 becomes 10.
  const std::pair<int, int> levels[] = {{-3, 1}, {0, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}, {999, 10}};
  for (auto [asked, got] : levels) {
    SCOPED_TRACE(asked);
    EXPECT_EQ(make_world("earth_01", asked)->threat, got);
  }
  const Json brought{{"gun", "pulse"}, {"kchips", {{"steady", 2}}}};
  // Chips brought along are kept on a campaign map but emptied for training. When the loadout
  // names none, an empty object is filled in, so later readers find one there.
  EXPECT_EQ(make_world("earth_01", 1, brought)->loadout["kchips"], brought["kchips"]);
  EXPECT_EQ(make_world("training", 1, brought)->loadout["kchips"], Json::object());
  EXPECT_TRUE(make_world("earth_01", 1, Json{{"gun", "rail"}})->loadout["kchips"].is_object());
}

TEST_F(MissionFixture, CameraFollowsTheLocalPilotInsideTheMapLimits) {
  World* w = tree.root()->add_child(make_world("earth_01", 1));
  ASSERT_TRUE(w->camera);
  Camera2D* cam = w->camera.get();
  EXPECT_EQ(cam->get_parent(), w->local_pilot());
  EXPECT_TRUE(cam->enabled);
  EXPECT_FLOAT_EQ(cam->zoom, 0.85f);
  EXPECT_FLOAT_EQ(cam->limit_left, -240);
  EXPECT_FLOAT_EQ(cam->limit_top, -170);
  // The camera may look past the map by 240 px at the sides and 170 px at top and bottom, here
  // added to the map's size in pixels.
  EXPECT_FLOAT_EQ(cam->limit_right, w->cols * 80 + 240.0f);
  EXPECT_FLOAT_EQ(cam->limit_bottom, w->lines * 80 + 170.0f);
  // The brief goes out on the radio; training says none.
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), std::string(Maps::get_map("earth_01").brief));
}

TEST_F(MissionFixture, TeamTablesAndCrewCounts) {
  struct Case {
    std::vector<int> players;
    double hp;
    int cap;
  };
  // An empty player list counts as one player, and crews above four use the four-player entry: six
  // players still get 1.75 and 18.
  const Case cases[] = {{{}, 1.0, 0}, {{1}, 1.0, 0}, {{1, 2}, 1.3, 8}, {{1, 2, 3, 4}, 1.75, 18}, {{1, 2, 3, 4, 5, 6}, 1.75, 18}};
  for (const Case& c : cases) {
    World w;
    w.net_players = c.players;
    EXPECT_DOUBLE_EQ(w.team(World::TEAM_HP), c.hp);
    EXPECT_EQ(w.team(World::TEAM_CAP), c.cap);
  }

  World* w = tree.root()->add_child(make_world("earth_01", 1));
  Pilot* a = w->local_pilot();
  Pilot* b = w->spawn_pilot(a->position + Vec2{100, 0});
  Pilot* c = w->spawn_pilot(a->position + Vec2{301, 0});
  EXPECT_EQ(b->get_name(), "Pilot2");
  EXPECT_EQ(c->get_name(), "Pilot3");
  EXPECT_EQ(w->crew_near(a->position, 100), 2);  // the radius counts
  // The first pilot in range counts 1 and the second adds a half. Once that one is dead the sum
  // falls to 1.0, and with nobody near it is 0.
  EXPECT_DOUBLE_EQ(w->team_work(a->position, 100), 1.5);
  b->dead = true;
  EXPECT_DOUBLE_EQ(w->team_work(a->position, 100), 1.0);
  EXPECT_DOUBLE_EQ(w->team_work(a->position + Vec2{0, 5000}, 100), 0.0);
  EXPECT_EQ(w->team_color(nullptr), Palette::CYAN);
  EXPECT_EQ(w->team_color(a), Palette::CYAN);  // not listed in solo
}

TEST_F(MissionFixture, CoopHostGetsPilotsPerSlotAndExtraCaches) {
  for (int players : {1, 4}) {
    SCOPED_TRACE(players);
    auto owned = make_world("earth_01", 3);
    // The role and the player list are set before the world enters the tree, since the pilots and
    // caches are placed on entry.
    if (players > 1) {
      owned->net_mode = World::NET_HOST;
      owned->net_players = {1, 7, 8, 9};
    }
    World* w = tree.root()->add_child(std::move(owned));
    // One extra cache for each pilot beyond the first: none alone, three for a crew of four.
    EXPECT_EQ(w->cache_spots.size(), static_cast<std::size_t>(players - 1));
    ASSERT_EQ(w->pilots().size(), static_cast<std::size_t>(players));
    const Vec2 drop = w->_find_char('P');
    for (Vec2 at : w->cache_spots) EXPECT_GE(at.distance_to(drop), 700.0f);
    if (players > 1) {
      EXPECT_EQ(w->local_pilot()->peer_id, 1);
      EXPECT_EQ(w->local_pilot()->net_role, Pilot::ROLE_LOCAL);
      EXPECT_EQ(w->pilot_for(8)->net_role, Pilot::ROLE_REMOTE);
      // Colours go by place in the player list and not by peer id: 8 is third in {1, 7, 8, 9}, so
      // it gets index 2.
      EXPECT_EQ(w->team_color(w->pilot_for(8)), World::TEAM_COLORS[2]);
      for (Pilot* p : w->pilots()) EXPECT_FALSE(w->is_wall(w->cell_of(p->position)));
    }
    tree.root()->remove_child(w);
  }
}

TEST_F(MissionFixture, DropSpotsFallBackWhenTheOffsetIsInAWall) {
  auto w = make_world("earth_01", 1);
  // The centre hugs a wall on its right and top.
  use_rows(*w, {"#####", "#..P#", "#...#", "#...#", "#####"});
  const Vec2 c = w->cell_center({3, 1});
  EXPECT_EQ(w->drop_spot(c, 0), c);
  EXPECT_EQ(w->drop_spot(c, 2), (c + Vec2{-80, 0}));
  EXPECT_EQ(w->drop_spot(c, 3), (c + Vec2{0, 80}));
  // Slot 1 wants the wall to its right: 0.6 of the first open offset, nudged 6 px per slot.
  EXPECT_EQ(w->drop_spot(c, 1), (c + Vec2{-48, 0} + Vec2{6, 6}));
  use_rows(*w, {"###", "#P#", "###"});
  // With walls on all sides there is no offset to shorten, and the spot lies 40 px to the right
  // with no shift per slot.
  EXPECT_EQ(w->drop_spot(w->cell_center({1, 1}), 4), (w->cell_center({1, 1}) + Vec2{40, 0}));
}

TEST_F(MissionFixture, SeededMissionSteppedWithInjectedInputRepeats) {
  auto run = [&] {
    World* w = tree.root()->add_child(make_world("earth_02", 4));
    Pilot* p = w->local_pilot();
    const Vec2 start = p->position;
    std::vector<Vec2> trail;
    const char* moves[] = {"move_right", "move_down", "move_left", "move_up"};
    for (const char* m : moves) {
      // Each leg is 45 steps of walking and 15 more with dash held, 60 in all. Four legs make 240
      // steps, which is the 4.0 s expected below at 60 steps a second.
      input.action_press(m);
      tree.step_fixed(45);
      input.action_press("dash");
      tree.step_fixed(15);
      // Both actions are released before the next leg. The input outlives the world, so a key
      // still held would leak into the second run and break the repeat.
      input.action_release("dash");
      input.action_release(m);
      trail.push_back(p->position);
    }
    tree.step_frame(1.0 / 60.0);
    EXPECT_NE(trail.front(), start);
    EXPECT_NEAR(w->elapsed, 4.0, 1e-6);
    for (Vec2 at : trail) EXPECT_FALSE(w->is_wall(w->cell_of(at)));
    tree.root()->remove_child(w);
    return trail;
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}

TEST_F(MissionFixture, EveryMapPlacesOnePilotAndFinishedStopsTheClock) {
  for (const MapDef& map : Maps::ALL) {
    SCOPED_TRACE(std::string(map.id));
    World* w = tree.root()->add_child(make_world(std::string(map.id), 5));
    EXPECT_EQ(game->pilots.size(), 1u);
    // Set before the first step, so the clock must still be exactly zero after ten steps.
    w->finished = true;
    tree.step_fixed(10);
    EXPECT_DOUBLE_EQ(w->elapsed, 0.0);
    tree.root()->remove_child(w);
  }
}

TEST_F(MissionFixture, ShotsJoinTheActorLayer) {
  World* w = tree.root()->add_child(make_world("earth_01", 1));
  ASSERT_TRUE(w->actors);
  input.action_press("fire");
  tree.step_fixed(3);
  input.action_release("fire");
  int in_layer = 0, at_root = 0;
  // Only direct children are looked at, so a bolt in the actor layer is not counted again under
  // the world.
  for (const auto& c : w->actors->children()) in_layer += dynamic_cast<Bolt*>(c.get()) ? 1 : 0;
  for (const auto& c : w->children()) at_root += dynamic_cast<Bolt*>(c.get()) ? 1 : 0;
  EXPECT_GT(in_layer, 0);
  EXPECT_EQ(at_root, 0);
  EXPECT_EQ(&w->actor_layer(), w->actors.get());
}
