#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "tests/support/TestRows.hpp"

namespace zorvat::test {

// A walled yard of `w` x `h` cells with the drop point at (2, 2), for placing mission objects
// by their map characters. The alarm keeper is stopped so no wave walks in.
inline std::vector<std::string> yard(int w = 32, int h = 22) {
  std::vector<std::string> rows(static_cast<std::size_t>(h), "#" + std::string(static_cast<std::size_t>(w - 2), '.') + "#");
  rows.front() = rows.back() = std::string(static_cast<std::size_t>(w), '#');
  rows[2][2] = 'P';
  return rows;
}

// The yard with the evacuation zone in the far corner.
inline std::vector<std::string> yard_with_evac() {
  auto rows = yard();
  rows[18][26] = 'E';
  return rows;
}

class MissionFlow : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 99;
    game->data.set("intro", false);
    game->say.connect([this](const std::string& line) { said.push_back(line); });
    game->objective_changed.connect([this](const std::string& t, const std::string& d) { announced.push_back(t + ": " + d); });
    game->mission_over.connect([this](const Json& r) { results.push_back(r); });
  }
  void TearDown() override { Input::reset_current(); }

  // A mission of a real map's record (its type and its "need") on the given rows.
  World* mission(const std::string& map_id, std::vector<std::string> rows, int threat = 1) {
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup(map_id, threat, Json::object());
    text = std::move(rows);
    lay_rows(*w, text);
    world = add_held(tree, std::move(w));
    return world;
  }
  Pilot* pilot(int i = 0) const { return world->pilots().at(static_cast<std::size_t>(i)); }
  Pilot* add_pilot(Vec2 at) { return world->spawn_pilot(at); }
  // Whole frames of one fixed step each, so timers run as in the game.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) tree.advance(SceneTree::FIXED_STEP);
  }
  // Steps until `done` holds, at most `limit` seconds; the seconds it took.
  template <class F>
  double until(F done, double limit) {
    int n = 0;
    while (!done() && n < static_cast<int>(limit * 60.0)) {
      tree.advance(SceneTree::FIXED_STEP);
      ++n;
    }
    return n / 60.0;
  }
  void down(Pilot& p) {
    p.immune = false;
    for (int i = 0; i < 20 && !p.dead; ++i) {
      p._dash_t = 0.0f;
      p.hurt(500.0f, p.position + Vec2{1.0f, 0.0f}, "test");
    }
  }

  Input input;
  SceneTree tree;
  Game* game = nullptr;
  World* world = nullptr;
  std::vector<std::string> text;
  std::vector<std::string> said;
  std::vector<std::string> announced;
  std::vector<Json> results;
};

}  // namespace zorvat::test
