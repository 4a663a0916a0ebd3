/*
 * Builds the stage the enemy tests share: a game without a browser, a scene tree, a world made
 * from text rows, and a director that records calls instead of acting on them. SetUp links these
 * together before a test spawns anything. Enemies belong to the tree and move when it is stepped;
 * pilots belong to the fixture and stay outside the tree, so they keep the place and state a test
 * gives them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ActorDirector.hpp"
#include "actors/ActorWorld.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/nav/AStarGrid.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat::test {

// Keeps what the enemies tell the alarm.
class FakeDirector : public ActorDirector {
 public:
  struct Raise {
    int level;
    std::string why;
  };
  FakeDirector() : ActorDirector("Director") {}
  void found_by(Enemy&, Vec2 at) override { found.push_back(at); }
  void raise_to(int level, const std::string& why) override {
    raises.push_back({level, why});
    // The alarm can only rise; a lower level is recorded but changes nothing.
    alarm = std::max(alarm, level);
  }
  // Stored with the count first, the reverse of the arguments.
  void call_swarm(Vec2 at, int count) override { swarms.push_back({count, at}); }
  int alive() const override { return alive_count; }
  // Set by the test and independent of the enemies really in the world, so a full field needs no
  // crowd.
  int alive_count = 0;
  std::vector<Vec2> found;
  std::vector<Raise> raises;
  std::vector<std::pair<int, Vec2>> swarms;
};

// A map of 80 px cells from text rows ('#' is a wall) with its path grid.
class EnemyWorld : public ActorWorld {
 public:
  // Needs at least one row, and rows as long as the first, whose length gives the width. Walls go
  // into the physics space and the path grid alike, so sight and paths agree.
  explicit EnemyWorld(const std::vector<std::string>& rows) : ActorWorld("World") {
    const int w = static_cast<int>(rows.front().size()), h = static_cast<int>(rows.size());
    _space.reset(w, h, 80.0f);
    _paths.resize(w, h);
    _paths.set_cell_size({80.0f, 80.0f});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool wall = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
        _space.set_solid(x, y, wall);
        _paths.set_solid({x, y}, wall);
      }
  }
  const PhysicsSpace& space() const override { return _space; }
  bool alert_enemy_near(Vec2, float) const override { return false; }
  void on_pilot_down(Pilot&) override {}
  std::vector<Vec2> find_path(Vec2 from, Vec2 to) override {
    ++paths_asked;
    auto pts = _paths.find_point_path(cell_of(from), cell_of(to));
    // The path ends at the exact spot asked for instead of the last cell's own point; an empty
    // path means none was found.
    if (!pts.empty()) pts.back() = to;
    return pts;
  }
  void float_text(Vec2, const std::string& text, Color) override { texts.push_back(text); }
  void on_enemy_killed(Enemy& e) override { killed.push_back(e.kind); }
  void on_armor_clink(Enemy&) override { ++clink_calls; }
  int player_count() const override { return players; }
  void on_roller_dazed(Enemy&) override { ++dazes; }
  // Pilot shots land only where a test asks for them.
  void pilot_deal(Pilot& by, EnemyBody& enemy, float amount, Vec2 push, int ap) override {
    if (shots_land) by.deal(&enemy, amount, push, ap);
  }
  // The mission clock runs in the world's step, before the actors'.
  void physics_process(double dt) override { elapsed += dt; }

  int players = 1;
  int paths_asked = 0;
  int clink_calls = 0;
  int dazes = 0;
  bool shots_land = false;
  std::vector<std::string> texts;
  std::vector<std::string> killed;

 private:
  PhysicsSpace _space;
  AStarGrid _paths;
};

// An open room 20 x 12 cells with a wall block in its middle (cells 9-10, rows 3-8).
inline std::vector<std::string> room_rows() {
  std::vector<std::string> rows;
  for (int y = 0; y < 12; ++y) {
    std::string r(20, '.');
    r.front() = r.back() = '#';
    if (y == 0 || y == 11) r = std::string(20, '#');
    // Cells 9 and 10 in rows 3 to 8 cover x 720-880 and y 240-720.
    if (y >= 3 && y <= 8) r[9] = r[10] = '#';
    rows.push_back(r);
  }
  return rows;
}

class EnemyFixture : public testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>(std::make_unique<NullWebBridge>(), "");
    game->say.connect([this](const std::string& line) { said.push_back(line); });
    world = tree.root()->make_child<EnemyWorld>(room_rows());
    world->game = game.get();
    world->rng.seed(77);
    director = world->make_child<FakeDirector>();
    world->director = director;
  }
  // Each pilot has its own allocation, so the returned reference stays good when the vector grows.
  Pilot& pilot(Vec2 at) {
    auto p = std::make_unique<Pilot>();
    p->position = at;
    p->world = world;
    pilots.push_back(std::move(p));
    game->pilots.emplace_back(pilots.back().get());
    return *pilots.back();
  }
  // Gives null for an unknown kind. The facing is set after the spawn because start-up picks a
  // random one.
  Enemy* enemy(std::string_view kind, Vec2 at, Vec2 face = {1, 0}) {
    Enemy* e = world->spawn_enemy(kind, at, false);
    if (e) e->face = face;
    return e;
  }
  void steps(int n) { tree.step_fixed(n); }
  void seconds(float s) { steps(static_cast<int>(s * 60.0f + 0.5f)); }

  std::unique_ptr<Game> game;
  // Declared after the game and so destroyed before it, while the world's pointer to the game is
  // still valid.
  SceneTree tree;
  EnemyWorld* world = nullptr;
  FakeDirector* director = nullptr;
  std::vector<std::unique_ptr<Pilot>> pilots;
  std::vector<std::string> said;
};

}  // namespace zorvat::test
