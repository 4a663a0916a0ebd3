/*
 * Feeds hand-made SDL events into Input and checks which named actions GameInput::create_actions
 * has tied them to. Small builders fill in the event fields for a key, a mouse button, a pad
 * button or a pad axis, and leave the rest zero. The fixture registers the actions on a fresh
 * Input for each of its tests, so nothing stays pressed from one test to the next. The last test
 * works on a bare InputMap instead, to see how create_actions treats an action that already
 * exists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameInput.hpp"
#include "engine/input/Input.hpp"

using namespace zorvat;

namespace {

// The scancode is the key's place on the keyboard and the keycode is what the layout types there.
// Taking them apart lets a test describe a layout in which the two disagree.
SDL_Event key(SDL_Scancode sc, SDL_Keycode sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event mouse(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  return e;
}

SDL_Event pad_button(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  // The same id as in pad_axis, so buttons and sticks appear to come from one controller.
  e.cbutton.which = 3;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

SDL_Event pad_axis(SDL_GameControllerAxis a, float v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = static_cast<Uint8>(a);
  // SDL gives axes as signed 16-bit numbers: 0.25 becomes 8191 and -1.0 becomes -32767. Keep v
  // within -1 to 1, or the result does not fit the type.
  e.caxis.value = static_cast<Sint16>(v * 32767.0f);
  return e;
}

class GameInputFixture : public ::testing::Test {
 protected:
  void SetUp() override { GameInput::create_actions(in.map()); }
  void send(const SDL_Event& e) { in.handle_sdl_event(e, nullptr); }
  Input in;
};

}  // namespace

TEST_F(GameInputFixture, AzertyPressesTheActionsOfTheKeysInTheSamePlace) {
  // An AZERTY keyboard types z q s d on the keys in the W A S D places.
  struct Case { SDL_Scancode place; SDL_Keycode typed; const char* action; };
  const Case cases[] = {
      {SDL_SCANCODE_W, SDLK_z, "move_up"},
      {SDL_SCANCODE_A, SDLK_q, "move_left"},
      {SDL_SCANCODE_S, SDLK_s, "move_down"},
      {SDL_SCANCODE_D, SDLK_d, "move_right"},
      {SDL_SCANCODE_Q, SDLK_a, "zorvation"},
  };
  for (const Case& c : cases) {
    send(key(c.place, c.typed, true));
    EXPECT_TRUE(in.is_action_pressed(c.action)) << c.action;
    // The release carries the same place and keycode as the press, and it also leaves nothing held
    // for the next case.
    send(key(c.place, c.typed, false));
    EXPECT_FALSE(in.is_action_pressed(c.action)) << c.action;
  }
  // The key that types "w" there sits in the Z place, which moves nothing.
  send(key(SDL_SCANCODE_Z, SDLK_w, true));
  EXPECT_FALSE(in.is_action_pressed("move_up"));
}

TEST_F(GameInputFixture, EveryDeviceReachesItsAction) {
  struct Case { SDL_Event down; SDL_Event up; const char* action; };
  const Case cases[] = {
      {mouse(SDL_BUTTON_LEFT, true), mouse(SDL_BUTTON_LEFT, false), "fire"},
      {mouse(SDL_BUTTON_RIGHT, true), mouse(SDL_BUTTON_RIGHT, false), "melee"},
      {key(SDL_SCANCODE_F, SDLK_f, true), key(SDL_SCANCODE_F, SDLK_f, false), "melee"},
      {key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true), key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false), "dash"},
      {key(SDL_SCANCODE_UP, SDLK_UP, true), key(SDL_SCANCODE_UP, SDLK_UP, false), "move_up"},
      {key(SDL_SCANCODE_P, SDLK_p, true), key(SDL_SCANCODE_P, SDLK_p, false), "pause"},
      {key(SDL_SCANCODE_3, SDLK_3, true), key(SDL_SCANCODE_3, SDLK_3, false), "call3"},
      {pad_button(SDL_CONTROLLER_BUTTON_B, true), pad_button(SDL_CONTROLLER_BUTTON_B, false), "melee"},
      {pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false),
       "dash"},
      {pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
       pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), "gadget"},
      {pad_button(SDL_CONTROLLER_BUTTON_BACK, true), pad_button(SDL_CONTROLLER_BUTTON_BACK, false), "toggle_aim"},
      {pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
       "chips"},
      {pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
       "call2"},
      {pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f), pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f), "fire"},
      {pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f), pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f), "missile"},
      {pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, -0.9f), pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f), "aim_up"},
      {pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f), pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f), "move_right"},
  };
  // An axis has no release event of its own. Its "up" entry is a move back to 0.0, which must end
  // the action just as a button release does.
  for (const Case& c : cases) {
    send(c.down);
    EXPECT_TRUE(in.is_action_pressed(c.action)) << c.action;
    send(c.up);
    EXPECT_FALSE(in.is_action_pressed(c.action)) << c.action;
  }
}

TEST_F(GameInputFixture, SticksAndTriggersHaveADeadZoneOfThreeTenths) {
  // 0.25 and 0.35 lie on either side of the 0.3 limit, so a small change of the dead zone shows up
  // here.
  send(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.25f));
  EXPECT_FALSE(in.is_action_pressed("fire"));
  send(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.35f));
  EXPECT_TRUE(in.is_action_pressed("fire"));

  // Inside the dead zone the vector must be exactly zero, with no slow drift left over.
  send(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -0.25f));
  EXPECT_EQ(in.get_vector("move_left", "move_right", "move_up", "move_down"), Vec2{});
  send(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f));
  Vec2 v = in.get_vector("move_left", "move_right", "move_up", "move_down");
  // The tolerance leaves room for rounding, since the axis value went through a 16-bit integer.
  EXPECT_NEAR(v.x, -1.0f, 0.01f);
  EXPECT_NEAR(v.y, 0.0f, 0.01f);
  // The right stick is the aim, not the move.
  send(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
  // The left stick is still held hard left from above, so move_right can be pressed here only if
  // the right stick leaks into it.
  EXPECT_TRUE(in.is_action_pressed("aim_right"));
  EXPECT_FALSE(in.is_action_pressed("move_right"));
}

TEST(GameInputCreate, AnActionMadeBeforeKeepsItsDeadZoneAndBindings) {
  InputMap map;
  // Made before create_actions runs: the 0.7 and the X key must survive, while Escape and Start
  // are added beside them.
  map.add_action("pause", 0.7f);
  map.add_binding("pause", InputBinding::key(SDL_SCANCODE_X));
  GameInput::create_actions(map);
  EXPECT_FLOAT_EQ(map.deadzone("pause"), 0.7f);
  const auto* pause = map.find("pause");
  ASSERT_TRUE(pause);
  // Looks for an equal binding anywhere in the list, so the order in which bindings were added
  // does not matter.
  auto has = [&](const InputBinding& b) {
    return std::find(pause->bindings.begin(), pause->bindings.end(), b) != pause->bindings.end();
  };
  EXPECT_TRUE(has(InputBinding::key(SDL_SCANCODE_X)));
  EXPECT_TRUE(has(InputBinding::key(SDL_SCANCODE_ESCAPE)));
  EXPECT_TRUE(has(InputBinding::pad_button(SDL_CONTROLLER_BUTTON_START)));
  // An action that was not there before gets the default dead zone.
  EXPECT_FLOAT_EQ(map.deadzone("gadget"), GameInput::DEADZONE);
}
