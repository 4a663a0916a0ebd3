#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/App.hpp"
#include "tests/app/AppWalkFixture.hpp"
#include "engine/input/Input.hpp"
#include "core/Main.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/hub/MissionMap.hpp"
#include "ui/front/Title.hpp"

using namespace zorvat;

namespace {

// The real program, headless, with a player who has played the training mission but never seen
// the story. Its input arrives only as SDL events through the real event loop.
class MenuWalk : public zorvat::test::AppWalk {
 protected:
  void SetUp() override { open("walk", R"({"owned": {}, "tutorial_done": true, "seen_intro": false})"); }

  // Presses one input over and over until `reached` holds; false when it never does.
  bool until(const std::function<void()>& press, const std::function<bool()>& reached, int tries = 24) {
    for (int i = 0; i < tries && !reached(); ++i) press();
    return reached();
  }

  Title* title() const { return dynamic_cast<Title*>(app->main()->current()); }
  Hangar* hub() const { return dynamic_cast<Hangar*>(app->main()->current()); }
  template <class T>
  T* over_hub() const {
    if (Hangar* h = hub())
      for (const auto& c : h->children())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  std::string focused() const {
    auto* b = dynamic_cast<Button*>(app->gui()->focus_owner());
    return b ? b->get_name() + "|" + b->get_text() : "";
  }
  bool focus_on(const std::string& text) const { return focused().find(text) != std::string::npos; }

  // Title, story, hub, mission map and loadout, each step taken by `accept`, with `next` moving
  // the focus on the hub.
  void walk(const std::function<void()>& accept, const std::function<void()>& next) {
    ASSERT_TRUE(title());
    EXPECT_TRUE(focus_on("START")) << focused();
    accept();
    ASSERT_TRUE(title()) << "START left the title before the story";
    EXPECT_TRUE(title()->story_shown());
    accept();  // LET'S GO
    frames(30);
    ASSERT_TRUE(hub()) << "LET'S GO did not reach the hub";
    ASSERT_TRUE(until(next, [&] { return focus_on("CITY MAP"); })) << focused();
    accept();
    frames(20);
    ASSERT_TRUE(over_hub<MissionMap>()) << "the city map did not open";
    accept();  // DEPLOY on the chosen mission
    frames(20);
    EXPECT_TRUE(over_hub<Loadout>()) << "the loadout did not open";
  }

};
}  // namespace

TEST_F(MenuWalk, KeyboardAloneReachesTheLoadout) {
  walk([this] { key(SDL_SCANCODE_RETURN); }, [this] { key(SDL_SCANCODE_TAB); });
}

TEST_F(MenuWalk, SpaceAndArrowsDoTheSameWalk) {
  walk([this] { key(SDL_SCANCODE_SPACE); }, [this] { key(SDL_SCANCODE_UP); });
}

TEST_F(MenuWalk, AGamepadAloneReachesTheLoadout) {
  // A headless window never holds the focus, and SDL keeps pad events from unfocused programs.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  frames(4);  // the device-added events reach the game
  ASSERT_EQ(Input::current().gamepads().count(), 1);
  auto button = [&](SDL_GameControllerButton b) {
    for (Uint8 state : {Uint8{1}, Uint8{0}}) {
      ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, b, state), 0) << SDL_GetError();
      frames(3);
    }
    frames(4);
  };
  walk([&] { button(SDL_CONTROLLER_BUTTON_A); }, [&] { button(SDL_CONTROLLER_BUTTON_DPAD_UP); });
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}
