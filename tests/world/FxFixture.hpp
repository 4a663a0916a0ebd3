#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/World.hpp"

namespace zorvat::test {

// An open room of 80 px cells with the pilot's drop point near its middle and no enemy posts.
inline const std::vector<std::string_view> OPEN_ROWS = {
    "########################",
    "#......................#",
    "#......................#",
    "#......................#",
    "#......................#",
    "#..........P...........#",
    "#......................#",
    "#......................#",
    "#......................#",
    "#......................#",
    "#......................#",
    "########################",
};

// A solo mission world in the tree on the open room, with the radio lines and callouts kept.
class FxFixture : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 4242;
    // The pilot stands in the room at once, not in a delivery that keeps it out of harm.
    game->data.set("intro", false);
    game->say.connect([this](const std::string& line) { said.push_back(line); });
  }
  void TearDown() override { Input::reset_current(); }

  World* start(int threat = 1, int mode = ActorWorld::SOLO) {
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = mode;
    w->setup("earth_01", threat, Json::object());
    w->rows = OPEN_ROWS;
    w->cols = static_cast<int>(OPEN_ROWS.front().size());
    w->lines = static_cast<int>(OPEN_ROWS.size());
    w->grid.build(w->rows);
    World* raw = tree.root()->add_child(std::move(w));
    raw->shouted.connect([this](const std::string& text, Color) { shouts.push_back(text); });
    return raw;
  }
  Pilot* pilot(World& w) { return w.local_pilot(); }
  Enemy* enemy(World& w, std::string_view kind, Vec2 at) { return w.spawn_enemy(kind, at, false); }
  // The children of the effect layer that are of type T.
  template <class T>
  std::vector<T*> fx(World& w) {
    std::vector<T*> out;
    for (const auto& c : w.fx_layer->children())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->is_queued_for_deletion()) out.push_back(t);
    return out;
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) tree.step_frame(dt);
  }

  Input input;
  SceneTree tree;
  Game* game = nullptr;
  std::vector<std::string> said;
  std::vector<std::string> shouts;
};

}  // namespace zorvat::test
