#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/App.hpp"
#include "engine/io/FileSystem.hpp"

namespace zorvat::test {

// The real program, headless, in a data folder of its own. Input arrives only as SDL events
// through the real event loop.
class AppWalk : public ::testing::Test {
 protected:
  // Opens the program over `profile` (none when empty: a machine that has never run it).
  void open(const std::string& name, const std::string& profile) {
    home = std::filesystem::temp_directory_path() / ("zorvat-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "zorvat");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (!profile.empty()) {
      ASSERT_TRUE(FileSystem::write_atomic((home / "zorvat/zorvat_vantle.json").string(), profile));
    }
    LaunchOptions o;
    o.headless = true;
    o.fast = true;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(app->open(std::string(ZORVAT_SOURCE_DIR) + "/assets")) << app->error();
    frames(30);
  }
  void TearDown() override {
    app.reset();
    std::filesystem::remove_all(home);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app->iterate());
  }
  void key(SDL_Scancode sc, Uint16 mods = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = sc;
      e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
      e.key.keysym.mod = mods;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      frames(2);
    }
    frames(4);
  }

  std::filesystem::path home;
  std::unique_ptr<App> app;
};

}  // namespace zorvat::test
