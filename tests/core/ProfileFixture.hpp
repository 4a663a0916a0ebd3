#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Game.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat::test {

// A fresh folder per test for the profile file, and a Game that reads and writes there.
class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-profile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "zorvat_vantle.json").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write_file(const std::string& text) { ASSERT_TRUE(FileSystem::write_atomic(path, text)); }
  std::string read_file() { return FileSystem::read_text(path).value_or("<missing>"); }

  std::unique_ptr<Game> desktop_game() {
    return std::make_unique<Game>(std::make_unique<NullWebBridge>(), path);
  }
  // A game in a page; `fake` stays valid while the game lives.
  std::unique_ptr<Game> web_game(FakeWebBridge*& fake) {
    auto page = std::make_unique<FakeWebBridge>();
    fake = page.get();
    return std::make_unique<Game>(std::move(page), path);
  }

  std::filesystem::path dir;
  std::string path;
};

}  // namespace zorvat::test
