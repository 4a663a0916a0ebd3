/*
 * Checks how a World turns a named map into walls, a path grid and a seeded random stream, and how
 * it picks spawn spots and lists enemies. The grid tests set up a World and compare it with the
 * map rows read directly through Maps. A Game is attached where a seed or the pilot list matters,
 * and a SceneTree where nodes have to live in a tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/FakePilot.hpp"
#include "core/Game.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/physics/PhysicsLayers.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/World.hpp"

using namespace zorvat;
using zorvat::test::FakePilot;

namespace {


std::unique_ptr<Game> make_game() { return std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""); }

// Wall runs of a map counted straight from its rows.
std::size_t count_runs(const MapDef& map) {
  // A run starts at a '#' with no '#' to its left, so the row "##.#" counts 2. Runs do not join
  // across rows.
  std::size_t runs = 0;
  for (std::string_view row : map.rows)
    for (std::size_t x = 0; x < row.size(); ++x)
      if (row[x] == '#' && (x == 0 || row[x - 1] != '#')) ++runs;
  return runs;
}

}  // namespace

TEST(WorldGrid, SetupBuildsOneWallBodyAndThePathGrid) {
  for (const MapDef& map : Maps::ALL) {
    SCOPED_TRACE(std::string(map.id));
    World w;
    w.setup(std::string(map.id), 3, Json::object());
    auto* walls = dynamic_cast<WallBody*>(w.find_child("Walls"));
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls, w.walls.get());
    EXPECT_EQ(walls->layer, LAYER_WALL);
    EXPECT_EQ(walls->mask, 0u);
    EXPECT_EQ(walls->shapes.size(), count_runs(map));
    // A cell is 80 px on each side, so a map 30 cells wide spans 2400 px.
    EXPECT_EQ(w.world_size(), (Vec2{map.cols() * 80.0f, map.lines() * 80.0f}));
    // Every map's drop point reaches its extraction zone.
    Vec2 drop = w._find_char('P'), evac = w._find_char('E');
    std::vector<Vec2> path = w.find_path(drop, evac);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), drop);
    EXPECT_EQ(path.back(), evac);
  }
}

TEST(WorldGrid, SetupAgainReplacesTheWalls) {
  World w;
  w.setup("earth_01", 1, Json::object());
  // The second setup works on the same World, so walls kept from the first map would show up as a
  // second "Walls" child or as a wrong shape count.
  w.setup("training", 1, Json::object());
  int bodies = 0;
  for (const auto& child : w.children()) bodies += child->get_name() == "Walls" ? 1 : 0;
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(w.walls->shapes.size(), count_runs(Maps::get_map("training")));
}

TEST(WorldGrid, UnknownMapBuildsTheFallbackGrid) {
  World w;
  w.setup("no_such_map", 1, Json::object());
  const MapDef& fallback = Maps::get_map(Maps::FALLBACK);
  EXPECT_EQ(w.cols, fallback.cols());
  EXPECT_EQ(w.lines, fallback.lines());
  EXPECT_EQ(w.cell_char({2, 2}), fallback.rows[2][2]);
}

TEST(WorldGrid, MissionRngSeed) {
  struct Case {
    const char* name;
    std::int64_t net_seed;
    int seed_override;
    std::uint64_t expect;
  };
  // A net_seed of 0 counts as no co-op seed: 77 with 5 gives 77, while 0 with 5 falls through to
  // 5.
  const Case cases[] = {
      {"co-op seed wins", 77, 5, 77},
      {"smoke run seed without a co-op one", 0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = make_game();
    game->seed_override = c.seed_override;
    World w;
    // The game and the co-op seed must be in place before setup, because setup does the seeding.
    // The World is declared after the Game, so it is destroyed first and this plain pointer stays
    // valid.
    w.game = game.get();
    w.net_seed = c.net_seed;
    w.setup("earth_01", 1, Json::object());
    EXPECT_EQ(w.rng.get_state(), Rng(c.expect).get_state());
  }
}

TEST(WorldGrid, SpawnSpotKeepsClearOfEveryListedPilotAndRepeatsBySeed) {
  SceneTree tree;
  auto* game = tree.root()->add_child(make_game());
  game->seed_override = 4242;
  auto add = [&](Vec2 at, bool down) {
    auto* p = tree.root()->make_child<FakePilot>(at, down);
    game->pilots.emplace_back(p);
    return p;
  };
  auto make_world = [&] {
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup("earth_01", 1, Json::object());
    return w;
  };
  auto probe = make_world();
  const Vec2 drop = probe->_find_char('P');
  add(drop, false);
  add(drop + Vec2{900, 0}, true);   // downed pilots still keep spawns away
  add(drop + Vec2{0, 900}, false);
  // This pilot is deleted by the frame step below, which leaves an empty handle in the list;
  // spawn_spot has to cope with it.
  add(drop + Vec2{-300, 0}, false)->queue_free();
  tree.step_frame(0.016);

  for (int i = 0; i < 10; ++i) {
    auto a = make_world(), b = make_world();
    // Both worlds start from the same seed and drop the same number of draws, so they stay in step
    // while each round tries a different point of the stream.
    for (int skip = 0; skip < i; ++skip) a->rng.randi(), b->rng.randi();
    Vec2 at = a->spawn_spot(drop);
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    EXPECT_EQ(b->spawn_spot(drop), at);
    EXPECT_FALSE(a->is_wall(a->cell_of(at)));
    EXPECT_GE(at.distance_to(drop), 720.0f);
    EXPECT_LE(at.distance_to(drop), 1250.0f);
    for (const Handle<EnemyTarget>& p : game->pilots) {
      if (!p) continue;
      EXPECT_GE(at.distance_to(p->get_global_position()), 600.0f);
    }
  }
}

TEST(WorldGrid, EnemiesAreTheEnemyGroup) {
  World loose;
  EXPECT_TRUE(loose.enemies().empty());

  SceneTree tree;
  auto* w = tree.root()->make_child<World>();
  w->setup("earth_01", 1, Json::object());
  auto* a = w->make_child<Node>("a");
  auto* b = w->make_child<Node>("b");
  // Being a child of the World is not enough to be listed; membership of the "enemies" group
  // decides.
  w->make_child<Node>("not an enemy");
  a->add_to_group("enemies");
  b->add_to_group("enemies");
  EXPECT_EQ(w->enemies(), (std::vector<Node*>{a, b}));
  a->remove_from_group("enemies");
  EXPECT_EQ(w->enemies(), (std::vector<Node*>{b}));
}
