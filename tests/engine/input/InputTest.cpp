/*
 * Drives Input with hand-made SDL events and checks what game code and tree nodes then read from
 * it. Small builders in the unnamed namespace make the raw events, and add_move_actions gives many
 * of the tests the same set of bindings. Held state changes as soon as an event is handled, while
 * the just-pressed and just-released edges become readable only after the next begin_frame or
 * begin_fixed_step, so the order of those calls matters in the latching tests. Tests of the
 * translation alone feed SdlEventTranslator directly and look at the event object it returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventText.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "engine/input/InputStepper.hpp"

using namespace zorvat;

namespace {

// Place (scancode) and letter (keycode) are separate arguments so that a test can pair them as
// another keyboard layout would.
SDL_Event key_event(SDL_Scancode sc, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event axis_event(SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  // The same device id is used for pad buttons and for the removal event in the unplugging test,
  // so all three speak of one pad.
  e.caxis.which = 7;
  e.caxis.axis = static_cast<Uint8>(axis);
  // The cast cuts towards zero: 0.65 becomes 21298, which reads back as about 0.64998. This is why
  // stick results are compared with a tolerance. Full tilt gives 32767 or -32767, both inside the
  // Sint16 range.
  e.caxis.value = static_cast<Sint16>(value * 32767.0f);
  return e;
}

SDL_Event pad_button_event(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 7;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 and are not
// pixels.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The move actions as the game makes them: keys by place, the left stick, dead zone 0.3.
void add_move_actions(Input& in) {
  // Opposite directions share one axis and differ only in sign. SDL's stick y grows downwards, so
  // move_up takes the negative side.
  struct Row { const char* name; SDL_Scancode key; SDL_Scancode alt; SDL_GameControllerAxis axis; int sign; };
  const Row rows[] = {
      {"move_up", SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_CONTROLLER_AXIS_LEFTY, -1},
      {"move_down", SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_CONTROLLER_AXIS_LEFTY, 1},
      {"move_left", SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_CONTROLLER_AXIS_LEFTX, -1},
      {"move_right", SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 1},
  };
  for (const auto& r : rows) {
    in.map().add_action(r.name, 0.3f);
    in.map().add_binding(r.name, InputBinding::key(r.key));
    in.map().add_binding(r.name, InputBinding::key(r.alt));
    in.map().add_binding(r.name, InputBinding::pad_axis(r.axis, r.sign));
  }
  in.map().add_action("dash", 0.3f);
  in.map().add_binding("dash", InputBinding::key(SDL_SCANCODE_SPACE));
  in.map().add_binding("dash", InputBinding::pad_button(SDL_CONTROLLER_BUTTON_A));
}

struct Reads { bool pressed, just_pressed, just_released; };
Reads reads(const Input& in, const char* action) {
  // The values fill the struct by position, so this order must match the order of the fields in
  // Reads.
  return {in.is_action_pressed(action), in.is_action_just_pressed(action), in.is_action_just_released(action)};
}

}  // namespace

// The key is already up when the step begins, so the held state alone would miss the tap. Both
// edges are kept until begin_fixed_step hands them to that one step, and the step after it sees
// neither.
TEST(InputLatching, TapBetweenTwoFixedStepsReadsInTheNextStepOnly) {
  Input in;
  add_move_actions(in);
  in.begin_fixed_step();
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true), nullptr);
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, false), nullptr);
  // Not yet: the step that was running when the tap came has had its reads.
  EXPECT_FALSE(in.is_action_just_pressed("dash"));

  in.begin_fixed_step();
  Reads r = reads(in, "dash");
  EXPECT_FALSE(r.pressed);
  EXPECT_TRUE(r.just_pressed);
  EXPECT_TRUE(r.just_released);

  in.begin_fixed_step();
  r = reads(in, "dash");
  EXPECT_FALSE(r.just_pressed);
  EXPECT_FALSE(r.just_released);
}

// Each begin call also decides which set of edges the next queries read. The press is spent for
// frames after the first begin_frame, yet it is still fresh when begin_fixed_step switches the
// reads over to the step's own set.
TEST(InputLatching, FramesAndStepsLatchApart) {
  Input in;
  add_move_actions(in);
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true), nullptr);
  // Two frames with no fixed step (a fast display) see the press once; the press still waits
  // for the first fixed step, and only the first of two steps in one frame sees it.
  in.begin_frame();
  EXPECT_TRUE(in.is_action_just_pressed("dash"));
  in.begin_frame();
  EXPECT_FALSE(in.is_action_just_pressed("dash"));
  EXPECT_TRUE(in.is_action_pressed("dash"));
  in.begin_fixed_step();
  EXPECT_TRUE(in.is_action_just_pressed("dash"));
  in.begin_fixed_step();
  EXPECT_FALSE(in.is_action_just_pressed("dash"));
  EXPECT_TRUE(in.is_action_pressed("dash"));
}

TEST(InputLatching, NodesInTheTreeSeeATapBetweenSteps) {
  struct Reader : Node {
    // Must be set before the tree first steps, because both callbacks use it without a check.
    Input* in = nullptr;
    int step_presses = 0, frame_presses = 0;
    // The bool adds 0 or 1, so the totals count how many steps or frames saw the press edge.
    void physics_process(double) override { step_presses += in->is_action_just_pressed("dash"); }
    void process(double) override { frame_presses += in->is_action_just_pressed("dash"); }
  };
  // Declared before the tree so that it is destroyed after it; the nodes hold on to this object.
  Input in;
  add_move_actions(in);
  SceneTree tree;
  auto* reader = tree.root()->make_child<Reader>();  // added first, yet the stepper runs before it
  reader->in = &in;
  tree.root()->make_child<InputStepper>(in);

  // One step and one frame run first, so the tap arrives in the middle of a running game and not
  // before the first latch.
  tree.step_fixed(1);
  tree.step_frame(1.0 / 60.0);
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true), &tree);
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, false), &tree);
  tree.step_frame(1.0 / 120.0);  // a frame with no step in it
  // Only the first of these three steps may count the tap, and the frame after them must not count
  // it again, since the short frame above already did.
  tree.step_fixed(3);
  tree.step_frame(1.0 / 20.0);
  EXPECT_EQ(reader->step_presses, 1);
  EXPECT_EQ(reader->frame_presses, 1);
}

TEST(InputBindings, KeysAreBoundByPlaceNotByLetter) {
  struct Case { const char* layout; SDL_Scancode sc; SDL_Keycode sym; bool presses_up; };
  const Case cases[] = {
      {"qwerty W", SDL_SCANCODE_W, SDLK_w, true},
      {"azerty Z in the W place", SDL_SCANCODE_W, SDLK_z, true},
      {"azerty W in the Z place", SDL_SCANCODE_Z, SDLK_w, false},
      {"arrow key", SDL_SCANCODE_UP, SDLK_UP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    Input in;
    add_move_actions(in);
    in.handle_sdl_event(key_event(c.sc, c.sym, true), nullptr);
    EXPECT_EQ(in.is_action_pressed("move_up"), c.presses_up);
  }
}

// An action has several holders at once: here W, the up arrow and a press made from code. It lets
// go only when the last of them does, whatever the order in which they came.
TEST(InputBindings, ActionStaysPressedWhileAnyOfItsInputsIsHeld) {
  Input in;
  add_move_actions(in);
  in.handle_sdl_event(key_event(SDL_SCANCODE_W, SDLK_w, true), nullptr);
  in.handle_sdl_event(key_event(SDL_SCANCODE_UP, SDLK_UP, true), nullptr);
  in.handle_sdl_event(key_event(SDL_SCANCODE_W, SDLK_w, false), nullptr);
  EXPECT_TRUE(in.is_action_pressed("move_up"));
  in.action_press("move_up");
  in.handle_sdl_event(key_event(SDL_SCANCODE_UP, SDLK_UP, false), nullptr);
  EXPECT_TRUE(in.is_action_pressed("move_up")) << "a touch button still holds it";
  in.action_release("move_up");
  EXPECT_FALSE(in.is_action_pressed("move_up"));
  // The held state is already false above, but the release edge needs this call before it can be
  // read.
  in.begin_frame();
  EXPECT_TRUE(in.is_action_just_released("move_up"));
}

TEST(InputBindings, GetVectorHasARoundDeadZone) {
  struct Case { const char* name; float x, y; Vec2 expect; };
  const Case cases[] = {
      {"inside the dead zone", 0.2f, 0.2f, {0.0f, 0.0f}},
      {"just past it on x", 0.65f, 0.0f, {0.5f, 0.0f}},
      {"full tilt left", -1.0f, 0.0f, {-1.0f, 0.0f}},
      {"corner is clipped to length 1", 1.0f, 1.0f, {0.7071f, 0.7071f}},
      {"small on each axis, past the zone together", 0.25f, -0.25f, {0.0542f, -0.0542f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    add_move_actions(in);
    in.handle_sdl_event(axis_event(SDL_CONTROLLER_AXIS_LEFTX, c.x), nullptr);
    in.handle_sdl_event(axis_event(SDL_CONTROLLER_AXIS_LEFTY, c.y), nullptr);
    Vec2 v = in.get_vector("move_left", "move_right", "move_up", "move_down");
    EXPECT_NEAR(v.x, c.expect.x, 2e-3f);
    EXPECT_NEAR(v.y, c.expect.y, 2e-3f);
  }
}

// The raw strength is the bare axis value, 0.25 here, while the plain strength stays 0 until the
// value passes 0.3 and is then rescaled. At 0.65 it is 0.35 / 0.7 = 0.5.
TEST(InputBindings, StickStrengthAndPressAreMeasuredPastTheDeadZone) {
  Input in;
  add_move_actions(in);
  in.handle_sdl_event(axis_event(SDL_CONTROLLER_AXIS_LEFTX, 0.25f), nullptr);
  EXPECT_FALSE(in.is_action_pressed("move_right"));
  EXPECT_FLOAT_EQ(in.get_action_strength("move_right"), 0.0f);
  EXPECT_NEAR(in.get_action_raw_strength("move_right"), 0.25f, 1e-3f);
  in.handle_sdl_event(axis_event(SDL_CONTROLLER_AXIS_LEFTX, 0.65f), nullptr);
  EXPECT_TRUE(in.is_action_pressed("move_right"));
  EXPECT_NEAR(in.get_action_strength("move_right"), 0.5f, 1e-3f);
  // Swinging across lets go of the other side.
  in.handle_sdl_event(axis_event(SDL_CONTROLLER_AXIS_LEFTX, -0.9f), nullptr);
  EXPECT_FALSE(in.is_action_pressed("move_right"));
  EXPECT_TRUE(in.is_action_pressed("move_left"));
}

TEST(InputEvents, EventHelpersTellPressesFromRepeatsAndStreams) {
  Input in;
  in.map().add_ui_actions();
  InputEventKey esc;
  esc.scancode = SDL_SCANCODE_ESCAPE;
  esc.pressed = true;
  in.parse_event(esc);
  EXPECT_TRUE(in.is_action_pressed(esc, "ui_cancel"));
  // The same event object is asked again, now marked as a key repeat. A repeat counts as a press
  // only when the third argument allows it.
  esc.echo = true;
  EXPECT_FALSE(in.is_action_pressed(esc, "ui_cancel"));
  EXPECT_TRUE(in.is_action_pressed(esc, "ui_cancel", true));

  InputEventKey tab;
  tab.scancode = SDL_SCANCODE_TAB;
  tab.pressed = true;
  // Modifiers must match exactly in both directions: Shift+Tab may not also count as plain Tab, or
  // focus would be asked to go both ways at once.
  tab.mods = InputBinding::MOD_SHIFT;
  EXPECT_TRUE(in.is_action_pressed(tab, "ui_focus_prev"));
  EXPECT_FALSE(in.is_action_pressed(tab, "ui_focus_next"));
  tab.mods = 0;
  EXPECT_TRUE(in.is_action_pressed(tab, "ui_focus_next"));
  EXPECT_FALSE(in.is_action_pressed(tab, "ui_focus_prev"));

  // A stick pushed further presses ui_down once, not on every event of the stream.
  std::vector<bool> presses;
  for (float v : {0.2f, 0.6f, 0.8f, 1.0f, 0.1f, 0.7f}) {
    InputEventGamepadAxis a;
    a.axis = SDL_CONTROLLER_AXIS_LEFTY;
    a.value = v;
    in.parse_event(a);
    // Asked right after each event is parsed, since the answer depends on whether this very event
    // made the action go from released to pressed. 0.6 crosses the dead zone and counts, 0.8 and
    // 1.0 do not, 0.1 lets go, and so 0.7 counts again.
    presses.push_back(in.is_action_pressed(a, "ui_down"));
  }
  EXPECT_EQ(presses, (std::vector<bool>{false, true, false, false, false, true}));
}

// A pad that is pulled out sends no button-up here, so the removal event itself has to release
// what that pad was holding, or ui_cancel would stay pressed.
TEST(InputEvents, PadCancelAndUnpluggingReleasesItsButtons) {
  Input in;
  in.map().add_ui_actions();
  in.handle_sdl_event(pad_button_event(SDL_CONTROLLER_BUTTON_B, true), nullptr);
  EXPECT_TRUE(in.is_action_pressed("ui_cancel"));
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 7;
  in.handle_sdl_event(gone, nullptr);
  EXPECT_FALSE(in.is_action_pressed("ui_cancel"));
}

TEST(InputEvents, TreeNodesReceiveTranslatedEventsAfterTheStateIsUpdated) {
  struct Listener : Node {
    Input* in = nullptr;
    std::vector<std::string> seen;
    void input(InputEvent& e) override {
      if (auto* k = dynamic_cast<InputEventKey*>(&e)) {
        // Records the action state as it is during the callback. " dash" shows that Input had
        // taken in the key before it passed the event to the tree.
        seen.push_back(std::to_string(k->scancode) + (in->is_action_pressed("dash") ? " dash" : " -"));
        // Marking the event as handled keeps it from unhandled_input, so "unhandled" must not show
        // up in the list.
        e.handled = true;
      }
    }
    void unhandled_input(InputEvent&) override { seen.push_back("unhandled"); }
  };
  Input in;
  add_move_actions(in);
  SceneTree tree;
  auto* l = tree.root()->make_child<Listener>();
  l->in = &in;
  in.handle_sdl_event(key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true), &tree);
  EXPECT_EQ(l->seen, (std::vector<std::string>{std::to_string(SDL_SCANCODE_SPACE) + " dash"}));
}

TEST(InputEvents, FingersGetSmallStableIndices) {
  // One translator has to see the whole sequence, because it remembers which finger id holds which
  // index between calls.
  SdlEventTranslator tr;
  tr.set_view_size({1280.0f, 720.0f});
  auto down = [&](SDL_FingerID id) {
    auto e = tr.translate(finger_event(SDL_FINGERDOWN, id, 0.5f, 0.25f));
    // Returns a copy, since the event that e owns is gone when the lambda ends. The cast to a
    // reference throws if the event has another type, which fails the test.
    return dynamic_cast<InputEventTouch&>(*e);
  };
  InputEventTouch a = down(1001);
  InputEventTouch b = down(1002);
  EXPECT_EQ(a.index, 0);
  EXPECT_EQ(b.index, 1);
  EXPECT_FLOAT_EQ(a.position.x, 640.0f);
  EXPECT_FLOAT_EQ(a.position.y, 180.0f);
  auto drag = tr.translate(finger_event(SDL_FINGERMOTION, 1002, 0.6f, 0.25f));
  EXPECT_EQ(dynamic_cast<InputEventDrag&>(*drag).index, 1);
  auto up = tr.translate(finger_event(SDL_FINGERUP, 1001, 0.5f, 0.25f));
  // The up event still carries the finger's old index. Only after it is index 0 free, so finger
  // 1003 gets 0 while 1002 keeps 1.
  EXPECT_EQ(dynamic_cast<InputEventTouch&>(*up).index, 0);
  EXPECT_EQ(down(1003).index, 0) << "the freed number is handed out again";
}

// The current instance is shared by the whole process. Resetting it drops the actions as well as
// their state, and the last reset leaves nothing behind for other tests.
TEST(InputCurrent, FallbackInstanceIsResettable) {
  Input::reset_current();
  Input::current().map().add_action("probe");
  Input::current().action_press("probe");
  EXPECT_TRUE(Input::current().is_action_pressed("probe"));
  Input::reset_current();
  EXPECT_FALSE(Input::current().map().has_action("probe"));
  {
    Input mine;
    Input::set_current(&mine);
    EXPECT_EQ(&Input::current(), &mine);
  }
  EXPECT_FALSE(Input::current().map().has_action("probe")) << "a destroyed current instance is not used";
  Input::reset_current();
}

// SDL can send a made-up mouse click for a touch, marked by its device id. Such a click must not
// fire the action, but it still moves the mouse position, so the position is checked in both
// cases.
TEST(InputBindings, MouseClicksPressButTapsMadeIntoClicksDoNot) {
  struct Case { const char* name; Uint32 which; bool fires; };
  const Case cases[] = {{"a real click", 0, true}, {"a tap SDL turned into a click", SDL_TOUCH_MOUSEID, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    in.map().add_action("fire", 0.3f);
    in.map().add_binding("fire", InputBinding::mouse(SDL_BUTTON_LEFT));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = c.which;
    e.button.x = 40;
    e.button.y = 30;
    in.handle_sdl_event(e, nullptr);
    EXPECT_EQ(in.is_action_pressed("fire"), c.fires);
    EXPECT_EQ(in.mouse_position(), Vec2(40.0f, 30.0f));
  }
}

TEST(InputEvents, TypedTextArrivesAsUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The literal is split before the 7 because a hex escape takes in every hex digit that follows
  // it.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xE2\x98\x85" "7");
  SdlEventTranslator tr;
  auto ev = tr.translate(e);
  auto* text = dynamic_cast<InputEventText*>(ev.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "\xE2\x98\x85" "7");
}
