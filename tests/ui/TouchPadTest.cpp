#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "tests/ui/HudFixture.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/mission/TouchPad.hpp"
#include "world/Tutorial.hpp"

namespace zorvat {
namespace {

constexpr Vec2 SCREEN{1280.0f, 720.0f};

// A mission in touch mode at 1280 x 720 (one window pixel per HUD unit), fingers pushed
// through the tree as the platform sends them.
class TouchPadTest : public test::HudTest {
 protected:
  void start(const std::string& map_id = "earth_01") {
    input.set_touchscreen_override(true);
    build(test::hud_yard(), map_id);
    frame();
    pad = hud->touch.get();
    me = world->local_pilot();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(pad->is_visible_in_tree());
  }
  bool down(int finger, Vec2 at) {
    InputEventTouch t;
    t.index = finger;
    t.pressed = true;
    t.position = at;
    tree.push_input(t);
    return t.handled;
  }
  void up(int finger, Vec2 at = {}) {
    InputEventTouch t;
    t.index = finger;
    t.pressed = false;
    t.position = at;
    tree.push_input(t);
  }
  void drag(int finger, Vec2 at) {
    InputEventDrag d;
    d.index = finger;
    d.position = at;
    tree.push_input(d);
  }
  TouchButton button(const std::string& action) const {
    for (const TouchButton& b : TouchPad::buttons(SCREEN, TouchPad::button_scale(game), me))
      if (b.action == action) return b;
    ADD_FAILURE() << "no button " << action;
    return {};
  }

  // The actions whose buttons wear the training's amber ring, r + 10 to r + 20 px out, as drawn.
  std::vector<std::string> lit() {
    pad->queue_redraw();
    pad->update_canvas();
    const Canvas& c = pad->canvas();
    std::vector<std::string> out;
    for (const Canvas::Command& cmd : c.commands()) {
      if (cmd.kind != Canvas::Kind::ARC || cmd.vertex_count == 0) continue;
      const SDL_Vertex& v0 = c.vertices()[static_cast<std::size_t>(cmd.first_vertex)];
      const Color amber = Palette::AMBER;
      if (v0.color.r != amber.r8() || v0.color.g != amber.g8() || v0.color.b != amber.b8() ||
          std::abs(v0.color.a - 230) > 2)
        continue;
      Vec2 sum;
      for (int i = 0; i < cmd.vertex_count; ++i) {
        const SDL_FPoint p = c.vertices()[static_cast<std::size_t>(cmd.first_vertex + i)].position;
        sum += Vec2{p.x, p.y};
      }
      const Vec2 centre = sum / static_cast<float>(cmd.vertex_count);
      const float radius = Vec2{v0.position.x, v0.position.y}.distance_to(centre);
      for (const TouchButton& b : TouchPad::buttons(SCREEN, TouchPad::button_scale(game), me))
        if (b.c.distance_to(centre) < 1.0f && radius > b.r + 10.0f - 4.0f && radius < b.r + 20.0f + 4.0f)
          out.push_back(b.action);
    }
    return out;
  }

  TouchPad* pad = nullptr;
  Pilot* me = nullptr;
};

// Each lesson rings the button it teaches, the missiles once the armour lesson's second phase
// starts; walking and extracting light nothing, and neither does a campaign mission.
TEST_F(TouchPadTest, TheRunningLessonRingsItsButton) {
  start("training");
  frame();
  Tutorial* t = world->tutorial.get();
  ASSERT_NE(t, nullptr);
  ASSERT_FALSE(me->call_ids.empty());
  struct Case {
    const char* step;
    int phase;
    std::vector<std::string> lit;
  };
  const std::vector<Case> cases = {
      {"move", 0, {}},          {"takedown", 0, {"melee"}}, {"grenade", 0, {"gadget"}}, {"dash", 0, {"dash"}},
      {"armor", 0, {"melee"}},  {"armor", 1, {"missile"}},  {"orbital", 0, {"call1"}},  {"evac", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " phase " + std::to_string(c.phase));
    while (t->current().id != c.step && t->step < 6) t->next_step();
    ASSERT_EQ(t->current().id, c.step);
    t->phase = c.phase;
    me->hp = Pilot::MAX_HP;
    EXPECT_EQ(lit(), c.lit);
  }
}

TEST_F(TouchPadTest, ACampaignMissionLightsNoButton) {
  start();
  EXPECT_TRUE(lit().empty());
}

TEST_F(TouchPadTest, DesktopHidesThePadAndItTakesNoTouch) {
  build();
  ASSERT_NE(hud->touch.get(), nullptr);
  EXPECT_FALSE(hud->touch->is_visible_in_tree());
  EXPECT_FALSE(down(0, {1280.0f - 104.0f, 720.0f - 104.0f}));
  EXPECT_FALSE(input.is_action_pressed("melee"));
}

// A touch up to 14 px outside a button's edge presses it; one more pixel and it starts the aim
// stick under it instead. Straight up from each centre stays clear of the other buttons.
TEST_F(TouchPadTest, ButtonsAreHitWithinTheirRadiusPlusFourteen) {
  start();
  struct Case {
    const char* action;
    double scale;
  };
  for (Case c : {Case{"melee", 1.0}, Case{"dash", 1.0}, Case{"pause", 1.0}, Case{"toggle_aim", 1.0},
                 Case{"melee", 1.2}, Case{"dash", 1.2}, Case{"melee", 0.85}}) {
    SCOPED_TRACE(std::string(c.action) + " at " + std::to_string(c.scale));
    game->data.set("button_scale", c.scale);
    const TouchButton b = button(c.action);
    EXPECT_TRUE(down(0, b.c - Vec2{0.0f, b.r + 14.0f}));
    EXPECT_TRUE(input.is_action_pressed(c.action));
    EXPECT_TRUE(pad->move.finger == -1 && pad->aim.finger == -1);
    up(0);
    EXPECT_FALSE(input.is_action_pressed(c.action));
    EXPECT_TRUE(down(0, b.c - Vec2{0.0f, b.r + 15.0f}));
    EXPECT_FALSE(input.is_action_pressed(c.action));
    EXPECT_TRUE(pad->move.finger == 0 || pad->aim.finger == 0);
    up(0);
    EXPECT_TRUE(pad->move.finger == -1 && pad->aim.finger == -1);
  }
}

TEST_F(TouchPadTest, StickStartsUnderTheFingerAndTrailsItNinetyPixelsBehind) {
  start();
  down(0, {200.0f, 500.0f});
  EXPECT_EQ(pad->move.finger, 0);
  EXPECT_EQ(pad->move.origin, (Vec2{200.0f, 500.0f}));
  EXPECT_EQ(me->touch_move, Vec2{});
  drag(0, {400.0f, 500.0f});
  EXPECT_NEAR(pad->move.origin.x, 310.0f, 1e-3f);
  EXPECT_NEAR(me->touch_move.x, 1.0f, 1e-5f);
  EXPECT_NEAR(me->touch_move.y, 0.0f, 1e-5f);
  // Coming back moves the knob inside the ring; the ring stays where it was pulled.
  drag(0, {355.0f, 500.0f});
  EXPECT_NEAR(pad->move.origin.x, 310.0f, 1e-3f);
  EXPECT_NEAR(me->touch_move.x, 0.5f, 1e-5f);
  up(0);
  EXPECT_EQ(pad->move.finger, -1);
  EXPECT_EQ(me->touch_move, Vec2{});
}

TEST_F(TouchPadTest, TheLeftFortyFivePercentMovesTheRestAims) {
  start();
  const float edge = SCREEN.x * TouchPad::MOVE_SIDE;
  down(0, {edge - 1.0f, 400.0f});
  down(1, {edge, 400.0f});
  EXPECT_EQ(pad->move.finger, 0);
  EXPECT_EQ(pad->aim.finger, 1);
  drag(1, {edge + 45.0f, 400.0f});
  EXPECT_NEAR(me->touch_aim.x, 0.5f, 1e-5f);
  EXPECT_EQ(me->touch_move, Vec2{});
}

// The drag is measured from the button's centre, not from where the finger landed, and a
// finger that started on a button never becomes a stick.
TEST_F(TouchPadTest, DragFromTheGrenadeOrACallInIsTheOffsetFromTheButtonCentre) {
  start();
  ASSERT_FALSE(me->call_ids.empty());
  struct Case {
    const char* action;
    int slot;
  };
  for (Case c : {Case{"gadget", Pilot::GRENADE_SLOT}, Case{"call1", 0}}) {
    SCOPED_TRACE(c.action);
    const TouchButton b = button(c.action);
    me->touch_call = {7.0f, 7.0f};
    down(0, b.c + Vec2{6.0f, 4.0f});
    EXPECT_EQ(me->touch_call_slot, c.slot);
    EXPECT_EQ(me->touch_call, Vec2{});
    EXPECT_EQ(pad->drag_origin, b.c);
    drag(0, b.c + Vec2{-160.0f, 90.0f});
    EXPECT_EQ(me->touch_call, (Vec2{-160.0f, 90.0f}));
    EXPECT_EQ(pad->aim.finger, -1);
    EXPECT_EQ(me->touch_aim, Vec2{});
    EXPECT_TRUE(input.is_action_pressed(c.action));
    up(0);
    EXPECT_FALSE(input.is_action_pressed(c.action));
  }
}

TEST_F(TouchPadTest, GrenadeTappedWithoutDragLeavesTheDragAtZero) {
  start();
  const TouchButton b = button("gadget");
  down(0, b.c);
  up(0);
  EXPECT_EQ(me->touch_call, Vec2{});
}

// Two fingers on one button: the first lifting must not let go of what the other still holds.
TEST_F(TouchPadTest, TwoFingersOnOneButtonReleaseOnlyWithTheLast) {
  start();
  for (const char* action : {"melee", "gadget", "chips"}) {
    SCOPED_TRACE(action);
    Vec2 at;
    if (std::string(action) == "chips")
      at = Hud::bar_rects(SCREEN, true).chips.position + Vec2{4.0f, 4.0f};
    else
      at = button(action).c;
    down(0, at);
    down(1, at + Vec2{8.0f, 0.0f});
    up(0);
    EXPECT_TRUE(input.is_action_pressed(action));
    up(1);
    EXPECT_FALSE(input.is_action_pressed(action));
  }
}

TEST_F(TouchPadTest, PillsGrownByTenPixelsHoldTheirActions) {
  start();
  const HudBarRects r = Hud::bar_rects(SCREEN, true);
  down(0, r.zorvation.position - Vec2{9.0f, 9.0f});
  EXPECT_TRUE(input.is_action_pressed("zorvation"));
  up(0);
  EXPECT_FALSE(input.is_action_pressed("zorvation"));
}

// While paused only lifts count: they release what the finger held and end its stick, and
// every other touch is left to the menu.
TEST_F(TouchPadTest, PauseButtonOpensTheMenuAndLiftsWhilePausedReleaseWhatFingersHeld) {
  start();
  down(1, {200.0f, 500.0f});
  drag(1, {260.0f, 500.0f});
  down(2, button("melee").c);
  down(0, button("pause").c);
  frame();
  ASSERT_TRUE(hud->pause_menu->is_open());
  ASSERT_TRUE(tree.is_paused());
  EXPECT_FALSE(down(3, button("dash").c));
  EXPECT_FALSE(input.is_action_pressed("dash"));
  drag(1, {290.0f, 500.0f});
  EXPECT_NEAR(me->touch_move.x, 60.0f / 90.0f, 1e-5f);
  up(0);
  EXPECT_FALSE(input.is_action_pressed("pause"));
  up(2);
  EXPECT_FALSE(input.is_action_pressed("melee"));
  up(1);
  EXPECT_EQ(pad->move.finger, -1);
  EXPECT_EQ(me->touch_move, Vec2{});
  EXPECT_TRUE(pad->held.empty());
}

TEST_F(TouchPadTest, ButtonScaleMovesTheThumbButtonsAboutTheCorner) {
  start();
  struct Case {
    double stored;
    float k;
  };
  const auto normal = TouchPad::buttons(SCREEN, 1.0f, me);
  for (Case c : {Case{0.85, 0.85f}, Case{1.2, 1.2f}, Case{3.0, 1.4f}, Case{0.1, 0.7f}}) {
    SCOPED_TRACE(c.stored);
    game->data.set("button_scale", c.stored);
    const float k = TouchPad::button_scale(game);
    EXPECT_FLOAT_EQ(k, c.k);
    const auto scaled = TouchPad::buttons(SCREEN, k, me);
    ASSERT_EQ(scaled.size(), normal.size());
    for (std::size_t i = 0; i < scaled.size(); ++i) {
      SCOPED_TRACE(scaled[i].action);
      const float want = i < 4 ? c.k : 1.0f;
      EXPECT_NEAR(scaled[i].r, normal[i].r * want, 1e-4f);
      if (i < 4) {
        EXPECT_NEAR((scaled[i].c - SCREEN).length(), (normal[i].c - SCREEN).length() * want, 1e-3f);
      } else {
        EXPECT_EQ(scaled[i].c, normal[i].c);
      }
    }
  }
  game->data.set("button_scale", 0.85);
  const TouchButton melee = button("melee");
  EXPECT_FLOAT_EQ(melee.r, 59.5f);
  EXPECT_EQ(TouchPad::label_size(melee.r, melee.label), 17);
  EXPECT_EQ(TouchPad::label_size(50.0f, "MISSILES"), 14);
}

// A finger from SDL lands at its place in the window; the mouse SDL makes from it is not a
// second finger, while a real mouse's left button plays one.
TEST_F(TouchPadTest, SdlFingersAndTheMouseBothReachThePad) {
  start();
  input.translator().set_view_size(SCREEN);
  const TouchButton melee = button("melee");
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = melee.c.x / SCREEN.x;
  e.tfinger.y = melee.c.y / SCREEN.y;
  input.handle_sdl_event(e, &tree);
  EXPECT_TRUE(input.is_action_pressed("melee"));

  InputEventMouseButton made;
  made.button = 1;
  made.pressed = false;
  made.from_touch = true;
  tree.push_input(made);
  EXPECT_TRUE(input.is_action_pressed("melee"));
  e.type = SDL_FINGERUP;
  input.handle_sdl_event(e, &tree);
  EXPECT_FALSE(input.is_action_pressed("melee"));

  InputEventMouseButton click;
  click.button = 1;
  click.pressed = true;
  click.position = button("dash").c;
  tree.push_input(click);
  EXPECT_TRUE(click.handled);
  EXPECT_TRUE(input.is_action_pressed("dash"));
  click.pressed = false;
  click.handled = false;
  tree.push_input(click);
  EXPECT_FALSE(input.is_action_pressed("dash"));
}

TEST_F(TouchPadTest, SmallWindowTakesTouchesInHudUnits) {
  input.set_touchscreen_override(true);
  build(test::hud_yard(), "earth_01", {640, 360});
  frame();
  ASSERT_NE(hud->touch.get(), nullptr);
  // Half-size window: the melee button's centre is at half its 1280 x 720 place.
  down(0, (Vec2{1280.0f - 104.0f, 720.0f - 104.0f}) * 0.5f);
  EXPECT_TRUE(input.is_action_pressed("melee"));
}

}  // namespace
}  // namespace zorvat
