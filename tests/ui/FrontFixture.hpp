#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "KitFixture.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/Net.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "tests/support/StubScreens.hpp"

namespace zorvat::test {

// The front-end screens under the real router: a Game on a page that can be switched on (the
// web build) or off (the desktop), its profile in a fresh folder, sounds and music on the
// recording device, and every screen but the one under test a stub that says what it is.
class FrontFixture : public ::testing::Test {
 protected:
  using Stub = StubScreen;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-front-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sfx");
    std::filesystem::create_directories(dir / "music");
    for (const char* s : {"click", "deploy"}) std::ofstream(dir / "sfx" / (std::string(s) + ".wav")) << "x";
    for (const MusicTrack& t : SoundBoard::MUSIC) std::ofstream(dir / "music" / std::string(t.file)) << "x";
    path = (dir / "profile.json").string();

    input.map().add_ui_actions();
    tree.set_clock([this] { return now_ms; });
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size({1280, 720});
  }
  void TearDown() override {
    Art::set_root("assets/art");
    std::filesystem::remove_all(dir);
  }

  // The Game, on a page when `web` (a guest, or signed in when `account` is not empty).
  void make_game(bool web = false, bool guest = false, const std::string& account = "") {
    auto page = std::make_unique<FakeWebBridge>();
    fake = page.get();
    fake->set_available(web);
    fake->define_function("zorvatSave");
    fake->define_function("zorvatGuestDone");
    if (guest) fake->set_global("ZORVAT_GUEST", true);
    if (!account.empty()) fake->set_global("ZORVAT_EMAIL", account);
    game = tree.root()->add_child(std::make_unique<Game>(std::move(page), path));
    ASSERT_TRUE(load_package_fonts(*game)) << "fonts missing: run scripts/install-deps";
    rec = play_on_recorder(*game, dir.string());
  }

  // The router with the given title, settings, co-op and debrief factories (`real_screen<T>()`), stubs for the rest.
  void make_main(std::function<std::unique_ptr<Node>(Main&)> title,
                 std::function<std::unique_ptr<Node>(Main&)> settings,
                 std::function<std::unique_ptr<Node>(Main&)> coop = nullptr,
                 std::function<std::unique_ptr<Node>(Main&)> debrief = nullptr) {
    if (!game) make_game();
    net = tree.root()->make_child<Net>();
    Main::Screens s = stub_screens();
    if (title) s.title = std::move(title);
    if (settings) s.settings = std::move(settings);
    if (coop) s.coop = std::move(coop);
    if (debrief) s.debrief = std::move(debrief);
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, std::move(s), std::vector<std::string>{}));
  }

  // What the router shows: a stub's kind, "training" for the training mission, or the name.
  std::string current() const {
    Node* n = main ? main->current() : nullptr;
    if (!n) return "";
    if (auto* s = dynamic_cast<Stub*>(n); s && s->get_name() == "world") return s->setup.map_id;
    return n->get_name();
  }

  Json saved_profile() const {
    auto text = FileSystem::read_text(path);
    return text ? Json::parse(*text, nullptr, false) : Json();
  }

  template <class T = Node>
  static T* find(Node* from, std::string_view name) {
    if (!from) return nullptr;
    for (const auto& c : from->children()) {
      if (c->get_name() == name)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      if (T* t = find<T>(c.get(), name)) return t;
    }
    return nullptr;
  }
  static Button* find_button(Node* from, std::string_view text) {
    if (!from) return nullptr;
    for (const auto& c : from->children()) {
      auto* b = dynamic_cast<Button*>(c.get());
      if (b && b->get_text() == text && b->is_visible_in_tree()) return b;
      if (Button* t = find_button(c.get(), text)) return t;
    }
    return nullptr;
  }
  // Every shown control under `from`, for layout checks.
  static void each_control(Node* from, const std::function<void(Control&)>& fn) {
    for (const auto& c : from->children()) {
      auto* ctl = dynamic_cast<Control*>(c.get());
      if (ctl && !ctl->is_visible_in_tree()) continue;
      if (ctl) fn(*ctl);
      each_control(c.get(), fn);
    }
  }

  void send(InputEvent& e) {
    input.parse_event(e);
    tree.push_input(e);
  }
  void tap_key(SDL_Scancode sc) {
    for (bool down : {true, false}) {
      InputEventKey e;
      e.scancode = sc;
      e.keycode = SDL_GetKeyFromScancode(sc);
      e.pressed = down;
      send(e);
    }
  }
  void mouse_button(Vec2 p, bool pressed) {
    InputEventMouseButton e;
    e.button = SDL_BUTTON_LEFT;
    e.pressed = pressed;
    e.position = p;
    send(e);
  }
  // Frames of `step` seconds, the clock moving far with each so no sound is held back by its
  // repeat gap.
  void run(double seconds, double step = 1.0 / 60.0) {
    int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) {
      now_ms += 1000;
      tree.step_frame(step);
    }
  }
  int sounds_played() const { return static_cast<int>(rec->calls_of("play_sound").size()); }

  std::filesystem::path dir;
  std::string path;
  std::uint64_t now_ms = 5000;
  SceneTree tree;
  Input input;
  Gui* gui = nullptr;
  Game* game = nullptr;
  Net* net = nullptr;
  Main* main = nullptr;
  FakeWebBridge* fake = nullptr;
  RecordingAudioDevice* rec = nullptr;
};

}  // namespace zorvat::test
