#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Game.hpp"
#include "core/SoundBoard.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat::test {

// The game's faces straight from the installed font packages, with the symbol fallback.
inline std::shared_ptr<Font> package_font(const std::string& package, const std::string& file) {
  auto f = Font::load(std::string(ZORVAT_SOURCE_DIR) + "/.deps/node_modules/@fontsource/" + package + "/files/" + file);
  if (f) f->add_fallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

// The game's three faces from the font packages; false when one is missing.
inline bool load_package_fonts(Game& game) {
  game.font_display = package_font("rajdhani", "rajdhani-latin-700-normal.woff2");
  game.font_body = package_font("rajdhani", "rajdhani-latin-600-normal.woff2");
  game.font_mono = package_font("share-tech-mono", "share-tech-mono-latin-400-normal.woff2");
  return game.font_display && game.font_body && game.font_mono;
}

// Puts the game's sounds on a recording device, loading the sound files found in `dir`/sfx.
inline RecordingAudioDevice* play_on_recorder(Game& game, const std::string& dir) {
  auto device = std::make_unique<RecordingAudioDevice>(SoundBoard::SOUND_PLAYERS);
  RecordingAudioDevice* rec = device.get();
  game.sound().set_audio(std::make_unique<Audio>(std::move(device), SoundBoard::SOUND_PLAYERS));
  game.sound().load_sounds(dir);
  return rec;
}

// A tree with a Gui (800 x 600) and a Game whose fonts are loaded and whose sounds play on a
// recording device that has only "click".
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-kit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sfx");
    std::ofstream(dir / "sfx" / "click.wav") << "x";

    input.map().add_ui_actions();
    tree.set_clock([this] { return now_ms; });
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size({800, 600});
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    ASSERT_TRUE(load_package_fonts(*game)) << "fonts missing: run scripts/install-deps";
    rec = play_on_recorder(*game, dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int clicks() const { return static_cast<int>(rec->calls_of("play_sound").size()); }

  void send(InputEvent& e) {
    input.parse_event(e);
    tree.push_input(e);
  }
  void mouse_button(Vec2 p, bool pressed) {
    InputEventMouseButton e;
    e.button = SDL_BUTTON_LEFT;
    e.pressed = pressed;
    e.position = p;
    send(e);
  }
  void mouse_move(Vec2 p) {
    InputEventMouseMotion e;
    e.position = p;
    send(e);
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
  // Frames of `step` seconds, the clock moving with them (far apart, so no sound is held back).
  void run(double seconds, double step = 0.01) {
    int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) {
      now_ms += 1000;
      tree.step_frame(step);
    }
  }

  std::filesystem::path dir;
  std::uint64_t now_ms = 5000;
  SceneTree tree;
  Input input;
  Gui* gui = nullptr;
  Game* game = nullptr;
  RecordingAudioDevice* rec = nullptr;
};

}  // namespace zorvat::test
