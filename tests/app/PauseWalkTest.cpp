/*
 * Walks a first-time player from the title into the training mission, out through the pause menu
 * to the debrief and on to the hub, by key presses alone. Each stage is recognised by the type of
 * Main's current screen, so the frame waits between presses must outlast the screen changes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/App.hpp"
#include "tests/app/AppWalkFixture.hpp"
#include "core/Main.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/front/Title.hpp"
#include "world/World.hpp"

using namespace zorvat;

namespace {

// The real program, headless, on a machine that has never run it. Input arrives only as SDL key
// events through the real event loop.
class NewPlayerWalk : public zorvat::test::AppWalk {
 protected:
  // With an empty profile no save file is written, which is what sends START to the training.
  void SetUp() override { open("newwalk", ""); }

  std::string focused() const {
    auto* b = dynamic_cast<Button*>(app->gui()->focus_owner());
    return b ? b->get_text() : "";
  }
  World* world() const { return dynamic_cast<World*>(app->main()->current()); }
  // Looked up afresh on each call, and null at whichever link is missing, because the world and
  // its HUD go when the screen changes.
  PauseMenu* menu() const {
    World* w = world();
    auto* hud = w ? dynamic_cast<Hud*>(w->hud.get()) : nullptr;
    return hud ? hud->pause_menu.get() : nullptr;
  }

};
}  // namespace

TEST_F(NewPlayerWalk, TheKeyboardLeavesTheTrainingForTheHub) {
  ASSERT_TRUE(dynamic_cast<Title*>(app->main()->current()));
  key(SDL_SCANCODE_RETURN);  // START
  key(SDL_SCANCODE_RETURN);  // LET'S GO
  frames(60);
  ASSERT_TRUE(world()) << "a new player did not land in the training";
  EXPECT_EQ(world()->map_id, "training");

  key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(menu());
  ASSERT_TRUE(menu()->is_open());
  EXPECT_EQ(focused(), "RESUME");
  // Focus is tested before each press, so the walk stops on the entry; twelve presses bound it.
  for (int i = 0; i < 12 && focused() != "LEAVE MISSION"; ++i) key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(focused(), "LEAVE MISSION");
  key(SDL_SCANCODE_RETURN);
  frames(120);
  ASSERT_TRUE(dynamic_cast<Debrief*>(app->main()->current())) << "leaving did not reach the debrief";
  EXPECT_EQ(focused(), "CONTINUE");
  key(SDL_SCANCODE_RETURN);
  frames(60);
  EXPECT_TRUE(dynamic_cast<Hangar*>(app->main()->current())) << "CONTINUE did not reach the hub";
}
