#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "ui/ScreenSet.hpp"
#include "world/World.hpp"
#include "tests/support/KeyTap.hpp"

namespace zorvat::test {

// The real router with the real screens and missions over the built assets, a profile in a
// fresh folder and a Gui of `view` size; no sound device. Missions start through the router.
class MissionUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-mui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Input::set_current(&input);
    tree.set_clock([this] { return now_ms; });
    tree.root()->make_child<InputStepper>(input);
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size({1280, 720});
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), (dir / "p.json").string()));
    game->start_up(input.map(), nullptr, std::string(ZORVAT_SOURCE_DIR) + "/assets");
    game->data.set("intro", false);
    net = tree.root()->make_child<Net>();
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, ScreenSet::make(), std::vector<std::string>{}));
    run(0.1);
  }
  void TearDown() override {
    tree.set_pause(false);
    Input::reset_current();
    std::filesystem::remove_all(dir);
  }

  World* world() const { return dynamic_cast<World*>(main->current()); }
  // A campaign mission or the training, past the router's fade.
  World* start(const std::string& map_id) {
    if (map_id == "training")
      main->start_training();
    else
      main->start_mission(map_id);
    run(0.6);
    return world();
  }

  void run(double seconds, double step = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) {
      now_ms += static_cast<std::uint64_t>(step * 1000.0);
      tree.advance(step);
    }
  }
  // A key down and up, as the event loop hands it on, then a frame to read it.
  void tap(SDL_Scancode sc) {
    zorvat::test::tap_key(input, tree, sc);
    run(1.0 / 60.0);
  }
  void click(Vec2 p) {
    for (bool down : {true, false}) {
      InputEventMouseButton e;
      e.button = SDL_BUTTON_LEFT;
      e.pressed = down;
      e.position = p;
      input.parse_event(e);
      tree.push_input(e);
    }
    run(1.0 / 60.0);
  }

  std::filesystem::path dir;
  std::uint64_t now_ms = 5000;
  Input input;
  SceneTree tree;
  Gui* gui = nullptr;
  Game* game = nullptr;
  Net* net = nullptr;
  Main* main = nullptr;
};

}  // namespace zorvat::test
