/*
 * Gives the hub tests a running front end without a window or real sound. SetUp() prepares the
 * folder, the input actions and the clock; the test then calls build() once for the node tree, and
 * hub() each time it wants the hub shown afresh. Input goes in through click() and tap_key(), time
 * passes only in run(), and results are read from the nodes, the recorder and the profile file.
 */
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "core/SoundBoard.hpp"
#include "data/Json.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "tests/ui/KitFixture.hpp"
#include "ui/hub/Hangar.hpp"
#include "tests/support/KeyTap.hpp"
#include "tests/support/StubScreens.hpp"

namespace zorvat::test {

// The real router with the real hub and stub screens, a Game whose profile file sits in a fresh
// folder, the game's faces, a recording sound device with "click", and a Gui of `view` size.
class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-hub-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // Process ids come round again, and a profile left by an earlier run would make on_disk()
    // report a save that never happened.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sfx");
    std::ofstream(dir / "sfx" / "click.wav") << "x";
    path = (dir / "profile.json").string();
    // The art root is shared by the whole process, so TearDown() sets it back for the tests that
    // follow.
    Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
    input.map().add_ui_actions();
    tree.set_clock([this] { return now_ms; });
  }
  void TearDown() override {
    Art::set_root("assets/art");
    std::filesystem::remove_all(dir);
  }

  // Builds the tree; `web` puts the game in a browser page.
  void build(bool web = false, Vec2 view = {1280, 720}) {
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size(view);
    std::unique_ptr<WebBridge> page;
    if (web)
      page = std::make_unique<FakeWebBridge>();
    else
      page = std::make_unique<NullWebBridge>();
    game = tree.root()->add_child(std::make_unique<Game>(std::move(page), path));
    ASSERT_TRUE(load_package_fonts(*game)) << "fonts missing: run scripts/install-deps";
    rec = play_on_recorder(*game, dir.string());
    net = tree.root()->make_child<Net>();

    Main::Screens s = stub_screens([this](StubScreen& made) {
      if (made.get_name() == "world") ++worlds_made;
    });
    s.hangar = real_screen<Hangar>();
    // The router is handed the Game and the Net by dereferencing them, so both must exist by now.
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, std::move(s), std::vector<std::string>{}));
  }

  // The hub as the router's current screen, laid out.
  Hangar* hub() {
    main->show_hangar();
    run(0.05);
    // Null when the router shows some other screen, which is why tests assert on the result.
    return dynamic_cast<Hangar*>(main->current());
  }
  std::string current() const { return main->current() ? main->current()->get_name() : ""; }

  // The profile as written on disk, or null before the first save.
  Json on_disk() const {
    auto text = FileSystem::read_text(path);
    if (!text) return nullptr;
    // With exceptions off, a broken file gives a discarded value instead of throwing.
    return Json::parse(*text, nullptr, false);
  }

  void run(double seconds, double step = 0.01) {
    // Adding 0.5 rounds to the nearest frame, so 0.05 s at 0.01 gives 5 even if the division lands
    // just under.
    int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) {
      // The clock moves a full second per frame, apart from `step`, so that no sound is held back
      // by its repeat gap.
      now_ms += 1000;
      tree.step_frame(step);
    }
  }
  void tap_key(SDL_Scancode sc) {
    zorvat::test::tap_key(input, tree, sc);
  }
  void click(Vec2 p) {
    for (bool down : {true, false}) {
      InputEventMouseButton e;
      e.button = SDL_BUTTON_LEFT;
      e.pressed = down;
      e.position = p;
      // Input keeps the button state, while the tree delivers the event to the controls; both need
      // it.
      input.parse_event(e);
      tree.push_input(e);
    }
  }
  // The rectangle is only right once a frame has laid the control out.
  void click(Control* c) { click(c->get_global_rect().center()); }
  // Counts every sound played, whatever its name.
  int clicks() const { return static_cast<int>(rec->calls_of("play_sound").size()); }

  std::filesystem::path dir;
  std::string path;
  std::uint64_t now_ms = 5000;
  SceneTree tree;
  Input input;
  // The tree owns the nodes behind these pointers; they stay null until build().
  Gui* gui = nullptr;
  Game* game = nullptr;
  Net* net = nullptr;
  Main* main = nullptr;
  RecordingAudioDevice* rec = nullptr;
  int worlds_made = 0;  // missions the router started
};

}  // namespace zorvat::test
