/*
 * Sends synthetic keyboard, pad, stick, mouse and wheel input through the interface and checks who
 * reacts: which control holds the focus, which button fires, what scrolls and what is left for the
 * game. Signals are connected to counters or lists, so both missing and repeated reactions show
 * up. The fixtures place their controls at known positions and run a frame before the tests send
 * input, since pointer hits and scroll limits depend on the layout. Many tests go on from the
 * state their earlier steps left, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Scroll.hpp"
#include "engine/ui/VBox.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// Hears what the interface leaves over.
class Listener : public Node {
 public:
  std::vector<std::string> heard;
  // Has to be set before the first event arrives; unhandled_input() uses it without a check.
  Input* input = nullptr;

 protected:
  void unhandled_input(InputEvent& e) override {
    if (input->is_action_pressed(e, "ui_cancel")) heard.push_back("cancel");
    // Press and release are both button events, so one full click that nobody uses adds two
    // entries.
    if (dynamic_cast<InputEventMouseButton*>(&e)) heard.push_back("click");
  }
};

}  // namespace

// A 3 x 3 block of 100 x 50 buttons, 10 px apart, named by row and column. They sit at fixed
// places (not in a Grid) so that hiding one moves no other.
class FocusGrid : public UiTest {
 protected:
  // Cell (r, c) lies at (110 * c, 60 * r), so "12" covers 220..320 by 60..110. The name is copied
  // from the text because focused() reports names.
  void SetUp() override {
    UiTest::SetUp();
    auto* block = add<Control>();
    block->set_anchors_preset(Control::Preset::FULL_RECT);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        auto* b = block->make_child<Button>(std::to_string(r) + std::to_string(c));
        b->set_position({c * 110.0f, r * 60.0f});
        b->set_size({100, 50});
        b->set_name(b->get_text());
        cells[r][c] = b;
      }
    frame();
  }
  // Returns a word instead of failing on a null focus, so a lost focus shows up readably in a
  // comparison.
  std::string focused() const {
    Control* f = gui->focus_owner();
    return f ? f->get_name() : "none";
  }
  Button* cells[3][3] = {};
};

TEST_F(FocusGrid, ArrowsMoveToTheNearestNeighbourInTheirDirection) {
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "00") << "the first press with no focus picks the first control";
  struct Step {
    SDL_Scancode key;
    const char* want;
  };
  // The second RIGHT stays on "12": at the edge of the block the focus neither wraps round nor
  // drops to the next row.
  const Step path[] = {{SDL_SCANCODE_RIGHT, "01"}, {SDL_SCANCODE_DOWN, "11"}, {SDL_SCANCODE_RIGHT, "12"},
                       {SDL_SCANCODE_RIGHT, "12"}, {SDL_SCANCODE_DOWN, "22"}, {SDL_SCANCODE_LEFT, "21"},
                       {SDL_SCANCODE_UP, "11"},    {SDL_SCANCODE_LEFT, "10"}, {SDL_SCANCODE_UP, "00"}};
  for (const auto& s : path) {
    key(s.key);
    key(s.key, false);
    EXPECT_EQ(focused(), s.want) << SDL_GetScancodeName(s.key);
  }
}

TEST_F(FocusGrid, SkipsHiddenAndDisabledButtons) {
  cells[1][0]->grab_focus();
  cells[1][1]->hide();
  tap_key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(focused(), "12") << "straight past the hidden middle, not up to the nearer 01";
  // The same cell is brought back but disabled, so the return trip shows that disabled buttons are
  // passed over just like hidden ones.
  cells[1][1]->show();
  cells[1][1]->set_disabled(true);
  tap_key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "10") << "back past the disabled middle";
  cells[0][0]->set_disabled(true);
  cells[0][1]->hide();
  cells[0][2]->hide();
  tap_key(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "10") << "nothing above can take the focus: it stays";
  // Nothing is left straight below "10". Of the two remaining cells in the bottom row, "21" at x =
  // 110 is closer than "22" at x = 220.
  cells[2][0]->hide();
  tap_key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "21") << "the nearest below, off to the side";
}

TEST_F(FocusGrid, DpadStickAndTabMoveTooAndHiddenFocusIsDropped) {
  cells[0][0]->grab_focus();
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "10");
  // The stick moves once when it crosses the dead zone, not on every event after.
  stick_x(0.9f);
  stick_x(0.95f);
  stick_x(1.0f);
  EXPECT_EQ(focused(), "11");
  // Returning to the centre arms the stick again; without it the next push would count as part of
  // the earlier one.
  stick_x(0.0f);
  stick_x(0.9f);
  EXPECT_EQ(focused(), "12");
  // Tab follows the order in which the buttons were added, so from the end of one row it goes on
  // to the start of the next.
  tap_key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "20");
  tap_key(SDL_SCANCODE_TAB, InputBinding::MOD_SHIFT);
  EXPECT_EQ(focused(), "12");
  // Hiding the focused control clears the focus at once, with no frame in between, and passes it
  // to no neighbour.
  cells[1][2]->hide();
  EXPECT_EQ(gui->focus_owner(), nullptr);
}

TEST_F(FocusGrid, ButtonPressedByMouseEnterAndPadButNotWhenDisabled) {
  Button* b = cells[0][0];
  int presses = 0;
  b->pressed.connect([&] { ++presses; });
  click({50, 25});
  EXPECT_EQ(presses, 1) << "mouse";
  EXPECT_EQ(focused(), "00") << "a click takes the focus";
  // The press lands on the button but the release comes at (400, 400), outside it, so no press may
  // be counted.
  mouse_button({50, 25}, true);
  mouse_move({400, 400}, {350, 375}, true);
  mouse_button({400, 400}, false);
  EXPECT_EQ(presses, 1) << "released away from the button";
  tap_key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(presses, 2) << "Enter";
  pad(SDL_CONTROLLER_BUTTON_A);
  pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(presses, 3) << "the pad's bottom face button";
  cells[0][1]->grab_focus();
  tap_key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(presses, 3) << "only the focused button hears accept";
  // Once disabled, the button must ignore the mouse and also refuse a direct grab_focus().
  b->set_disabled(true);
  click({50, 25});
  b->grab_focus();
  EXPECT_EQ(presses, 3);
  EXPECT_NE(focused(), "00");
}

TEST_F(FocusGrid, ToggleButtonFlipsOnPressOnly) {
  Button* b = cells[2][2];
  b->set_toggle_mode(true);
  std::vector<bool> states;
  b->toggled.connect([&](bool on) { states.push_back(on); });
  click(b->get_global_rect().center());
  click(b->get_global_rect().center());
  // Setting the state from code reports a change too, but the second call changes nothing and must
  // stay silent. The two clicks and two calls therefore give three signals: on, off, on.
  b->set_pressed(true);
  b->set_pressed(true);
  EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(b->is_pressed());
}

TEST_F(UiTest, MouseFilterStopKeepsClicksFromWhatLiesUnder) {
  auto* listener = add<Listener>();
  listener->input = &input;
  auto* under = add<Button>("under");
  under->set_size({200, 200});
  int under_presses = 0;
  under->pressed.connect([&] { ++under_presses; });
  // The panel covers 0..100 of the button's 0..200 in both directions, so (50, 50) hits both and
  // (150, 150) hits the button alone.
  auto* cover = add<Panel>();  // a later sibling draws on top
  cover->set_size({100, 100});
  frame();
  click({50, 50});
  EXPECT_EQ(under_presses, 0);
  EXPECT_TRUE(listener->heard.empty()) << "the panel used the click up";
  click({150, 150});
  EXPECT_EQ(under_presses, 1) << "outside the panel the button is reached";
  cover->mouse_filter = Control::MouseFilter::IGNORE;
  click({50, 50});
  EXPECT_EQ(under_presses, 2) << "an ignoring panel lets the pointer through";
  // With the button hidden and the panel ignoring the pointer, the click reaches the listener. Its
  // list holds just this press and release, which shows that the button used up the earlier
  // clicks.
  under->hide();
  click({50, 50});
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"click", "click"})) << "nothing there: the game hears it";
}

TEST_F(UiTest, PassFilterBubblesToTheParentOnly) {
  auto* parent = add<Control>();
  parent->set_size({100, 100});
  auto* child = parent->make_child<Control>();
  child->set_size({50, 50});
  child->mouse_filter = Control::MouseFilter::PASS;
  std::vector<std::string> got;
  child->gui_input.connect([&](InputEvent& e) {
    // The handlers skip releases, so one click leaves a single entry for each control.
    if (auto* b = dynamic_cast<InputEventMouseButton*>(&e); b && b->pressed) got.push_back("child");
  });
  parent->gui_input.connect([&](InputEvent& e) {
    if (auto* b = dynamic_cast<InputEventMouseButton*>(&e); b && b->pressed) {
      got.push_back("parent");
      // The click at window (40, 50) less the parent's position (10, 10) gives (30, 40).
      EXPECT_EQ(b->position, Vec2(30, 40)) << "positions arrive in the control's own space";
    }
  });
  parent->set_position({10, 10});
  frame();
  click({40, 50});
  EXPECT_EQ(got, (std::vector<std::string>{"child", "parent"}));
}

// A focused button answers to accept but must let cancel through, from the keyboard and from the
// pad alike.
TEST_F(UiTest, CancelReachesUnhandledInputEvenWithAFocusedButton) {
  auto* listener = add<Listener>();
  listener->input = &input;
  auto* b = add<Button>("OK");
  frame();
  b->grab_focus();
  tap_key(SDL_SCANCODE_ESCAPE);
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"cancel", "cancel"}));
}

// A column of ten 100 x 50 buttons in a 200 x 120 scroll area at the origin.
class ScrollList : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scroll = add<Scroll>();
    scroll->set_custom_minimum_size({200, 120});
    auto* list = scroll->make_child<VBox>();
    list->set_separation(10);
    for (int i = 0; i < 10; ++i) {
      auto* b = list->make_child<Button>("row" + std::to_string(i));
      b->set_custom_minimum_size({100, 50});
      rows.push_back(b);
    }
    // Rows have no place until a frame has laid them out, and the scroll limit is worked out from
    // their total height.
    frame();
  }
  Scroll* scroll = nullptr;
  std::vector<Button*> rows;
};

TEST_F(ScrollList, WheelScrollsWithinTheContent) {
  // 500 px of rows and 90 px of gaps make 590; less the 120 px area, 470 can be scrolled.
  EXPECT_EQ(scroll->get_max_scroll(), 10 * 50 + 9 * 10 - 120.0f);
  wheel({50, 50}, -1);  // over a button: it climbs to the scroll area
  EXPECT_EQ(scroll->get_scroll(), scroll->wheel_step);
  // More notches than the content needs: the offset must stop at the limit instead of running past
  // it.
  for (int i = 0; i < 40; ++i) wheel({50, 50}, -1);
  EXPECT_EQ(scroll->get_scroll(), scroll->get_max_scroll());
  // Row 9 spans 540..590 in the content, which a scroll of 470 moves to 70..120.
  EXPECT_EQ(rows[9]->get_global_rect().end().y, 120.0f) << "the last row sits on the bottom edge";
  for (int i = 0; i < 40; ++i) wheel({50, 50}, 1);
  EXPECT_EQ(scroll->get_scroll(), 0.0f);
  scroll->set_scroll(-50);
  EXPECT_EQ(scroll->get_scroll(), 0.0f);
  // Content shorter than the area cannot scroll at all.
  for (int i = 3; i < 10; ++i) rows[static_cast<std::size_t>(i)]->hide();
  // Hidden rows take neither height nor a gap, but the limit follows after a frame. Three rows
  // make 170, so 50 can still be scrolled.
  frame();
  EXPECT_EQ(scroll->get_max_scroll(), 50 * 3 + 20 - 120.0f);
  // Two rows and a gap make 110, less than the 120 px area; the limit must be 0 and not -10.
  rows[2]->hide();
  frame();
  EXPECT_EQ(scroll->get_max_scroll(), 0.0f);
  scroll->set_scroll(30);
  EXPECT_EQ(scroll->get_scroll(), 0.0f);
}

TEST_F(ScrollList, FocusMovingDownBringsTheRowIntoView) {
  rows[0]->grab_focus();
  // Scrolling goes just far enough to show the focused row: row 4 ends at 290, and 290 - 120 =
  // 170.
  for (int i = 0; i < 4; ++i) tap_key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(gui->focus_owner(), rows[4]);
  // Row 4 spans 240..290 in the content; the area is 120 tall.
  EXPECT_EQ(scroll->get_scroll(), 170.0f);
  tap_key(SDL_SCANCODE_UP);
  EXPECT_EQ(scroll->get_scroll(), 170.0f) << "row 3 (180..230) is already in view";
  rows[0]->grab_focus();
  EXPECT_EQ(scroll->get_scroll(), 0.0f);
  rows[9]->grab_focus();
  EXPECT_EQ(scroll->get_scroll(), scroll->get_max_scroll());
  // A row focused before it was ever laid out is brought into view once it has its place.
  auto* added = rows[0]->get_parent()->make_child<Button>("new");
  added->set_custom_minimum_size({100, 50});
  // The new button has no position yet, so scrolling to it must wait for the layout in frame(). It
  // then spans 600..650 and the limit becomes 530.
  added->grab_focus();
  frame();
  EXPECT_EQ(scroll->get_max_scroll(), 11 * 50 + 10 * 10 - 120.0f);
  EXPECT_EQ(scroll->get_scroll(), scroll->get_max_scroll());
}

TEST_F(ScrollList, DragStartingOnAButtonScrollsAndDoesNotPressIt) {
  int presses = 0;
  rows[1]->pressed.connect([&] { ++presses; });
  // Row 1 spans 60..110, so the drag begins on a button, which first takes the press as its own.
  mouse_button({50, 80}, true);
  mouse_move({50, 75}, {0, -5}, true);
  EXPECT_EQ(scroll->get_scroll(), 0.0f) << "a small wobble is still a press";
  mouse_move({50, 60}, {0, -15}, true);
  // The pointer has travelled 60 px, but the scroll is 15 + 40 = 55: the first 5 px, made before
  // the drag took hold, are not added later.
  mouse_move({50, 20}, {0, -40}, true);
  EXPECT_EQ(scroll->get_scroll(), 55.0f);
  mouse_button({50, 20}, false);
  EXPECT_EQ(presses, 0);
  // The drag must take the press away from the button, otherwise it would stay drawn as held or
  // fire on release.
  EXPECT_FALSE(rows[1]->is_held());
  click({50, 10});  // row 1 now spans -55+60 = 5 .. 55
  EXPECT_EQ(presses, 1);
}

TEST_F(ScrollList, ClicksOutsideTheAreaMissTheHiddenRows) {
  int presses = 0;
  rows[3]->pressed.connect([&] { ++presses; });
  // The button's own rectangle does contain this point, so the click can miss it only if hit
  // testing respects the scroll area's bounds.
  click({50, 200});  // row 3 lies at 180..230, below the 120 px area
  EXPECT_EQ(presses, 0);
}

TEST_F(FocusGrid, HoverFollowsThePointerAndTooltipsComeFromAncestors) {
  // The block lies behind all the cells as their parent, so its text serves every cell that has
  // none of its own, such as "00".
  auto* block = cells[0][0]->parent_control();
  block->tooltip_text = "Pick a cell";
  cells[1][1]->tooltip_text = "The middle";
  std::vector<std::string> events;
  cells[1][1]->mouse_entered.connect([&] { events.push_back("in"); });
  cells[1][1]->mouse_exited.connect([&] { events.push_back("out"); });
  mouse_move(cells[1][1]->get_global_rect().center(), {}, false);
  EXPECT_EQ(gui->hovered(), cells[1][1]);
  EXPECT_EQ(cells[1][1]->draw_state(), Button::State::HOVER);
  EXPECT_EQ(gui->tooltip(), "The middle");
  mouse_move(cells[0][0]->get_global_rect().center(), {}, false);
  EXPECT_EQ(gui->tooltip(), "Pick a cell");
  EXPECT_EQ(cells[1][1]->draw_state(), Button::State::NORMAL);
  // Moving straight from one cell to another gives one enter and one exit for the middle cell, in
  // that order.
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
}
