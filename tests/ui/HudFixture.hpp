#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/GameInput.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "tests/ui/KitFixture.hpp"
#include "ui/mission/Hud.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "tests/support/KeyTap.hpp"
#include "tests/support/TestRows.hpp"

namespace zorvat::test {

// A walled yard with the drop point at (2, 2) and the given extra cells.
inline std::vector<std::string> hud_yard(int w = 40, int h = 24) {
  std::vector<std::string> rows(static_cast<std::size_t>(h), "#" + std::string(static_cast<std::size_t>(w - 2), '.') + "#");
  rows.front() = rows.back() = std::string(static_cast<std::size_t>(w), '#');
  rows[2][2] = 'P';
  return rows;
}

// A mission on a yard with its HUD, the game's faces, the "iko" sound on a recording device,
// a Gui of `view` size and a manual clock. The alarm keeper stands still.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-hud-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sfx");
    std::ofstream(dir / "sfx" / "iko.wav") << "x";
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    input.set_touchscreen_override(false);
    tree.set_clock([this] { return now_ms; });
    tree.root()->make_child<InputStepper>(input);
  }
  void TearDown() override {
    Input::reset_current();
    std::filesystem::remove_all(dir);
  }

  void build(std::vector<std::string> rows = hud_yard(), const std::string& map_id = "earth_01", Vec2 view = {1280, 720},
             int net_mode = World::SOLO) {
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size(view);
    std::unique_ptr<WebBridge> page;
    if (user_agent.empty())
      page = std::make_unique<NullWebBridge>();
    else
      page = std::make_unique<FakeWebBridge>(user_agent);
    game = tree.root()->add_child(std::make_unique<Game>(std::move(page), ""));
    ASSERT_TRUE(load_package_fonts(*game)) << "fonts missing: run scripts/install-deps";
    rec = play_on_recorder(*game, dir.string());
    game->seed_override = 7;
    game->data.set("intro", intro);
    game->data.set("tips_seen", true);
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = net_mode;
    if (net_mode != World::SOLO) w->net_players = {1, 2};
    w->add_hud = [](World& world) {
      Hud* h = world.add_child(std::make_unique<Hud>());
      h->setup(world);
      return static_cast<Node*>(h);
    };
    w->setup(map_id, 3, Json::object());
    text = std::move(rows);
    lay_rows(*w, text);
    world = add_held(tree, std::move(w));
    hud = dynamic_cast<Hud*>(world->hud.get());
    ASSERT_NE(hud, nullptr);
  }

  // One frame of `dt` seconds.
  void frame(double dt = 1.0 / 60.0) {
    now_ms += static_cast<std::uint64_t>(dt * 1000.0);
    tree.step_frame(dt);
  }
  void frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) frame();
  }
  // A press of an action, seen as just pressed by the next frame, then let go.
  void press(const char* action) {
    input.action_press(action);
    frame();
    input.action_release(action);
  }
  // A key tapped as the keyboard sends it, then one frame.
  void tap(SDL_Scancode sc) {
    zorvat::test::tap_key(input, tree, sc);
    frame();
  }
  int plays_of_iko() const { return static_cast<int>(rec->calls_of("play_sound").size()); }

  std::filesystem::path dir;
  Input input;
  SceneTree tree;
  std::uint64_t now_ms = 1000;
  Gui* gui = nullptr;
  Game* game = nullptr;
  RecordingAudioDevice* rec = nullptr;
  World* world = nullptr;
  Hud* hud = nullptr;
  std::vector<std::string> text;
  bool intro = false;
  std::string user_agent;  // a browser page with this agent; empty: the desktop
};

}  // namespace zorvat::test
