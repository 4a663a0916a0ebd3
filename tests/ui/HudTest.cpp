/*
 * Checks the in-mission HUD at three levels. Static rules such as `bar_rects` and `threat_line`
 * are called with plain numbers, without a world. Tests on the `HudTest` fixture call `build` for
 * a world with a live HUD, emit game signals or send keys, and read the HUD's fields. Tests on
 * `HudDrawn` record what one frame draws as marks, then check texts, panels and their places.
 * Options like `intro` and `user_agent` must be set before `build`, and fields of the pilot or
 * world after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/objects/Dropship.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/objects/MissionTask.hpp"
#include "actors/pilot/Pilot.hpp"
#include "actors/objects/Relay.hpp"
#include "tests/ui/HudFixture.hpp"
#include "ui/mission/TouchPad.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "ui/mission/ChipPick.hpp"
#include "ui/mission/ChipsView.hpp"
#include "ui/mission/HudSurface.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/mission/Revive.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat::test {
namespace {

// --- layout rules ---

TEST(HudBarRects, PanelAndPillsAcrossWidths) {
  // The window height is 360 in each case, so only the width and touch mode move the panel. On
  // most rows the panel is centred, for example (1920 - 420) / 2 = 750. At 1280 it stands left of
  // the centred 430, at 324 for desktop and 402 for touch.
  struct Case {
    float w;
    bool touch;
    float panel_x;
    float panel_w;
  };
  // Wide windows follow the limits; narrow ones keep a usable panel and centre the group.
  const Case cases[] = {
      {1280, false, 324, 420}, {1920, false, 750, 420}, {1280, true, 402, 420}, {1000, true, 400, 200},
      {850, true, 325, 200},   {684, false, 242, 200},  {640, false, 220, 200}, {640, true, 220, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << (c.touch ? " touch" : " desktop"));
    const HudBarRects r = Hud::bar_rects({c.w, 360}, c.touch);
    EXPECT_FLOAT_EQ(r.panel.position.x, c.panel_x);
    EXPECT_FLOAT_EQ(r.panel.size.x, c.panel_w);
    EXPECT_FLOAT_EQ(r.panel.position.y, 360 - 46 - 14);
    // The pills hang off the panel with 12 px of air on both sides, so a shifted panel takes them
    // along.
    EXPECT_FLOAT_EQ(r.chips.end().x, r.panel.position.x - 12);
    EXPECT_FLOAT_EQ(r.zorvation.position.x, r.panel.end().x + 12);
    EXPECT_FLOAT_EQ(r.chips.position.y, r.panel.position.y + 3);
    // With the panel fixed in the middle, the outer ends are what a narrow window would cut off:
    // the chips on the left, the special pill on the right.
    EXPECT_GE(r.chips.position.x, 0.0f);
    EXPECT_LE(r.zorvation.end().x, c.w);
  }
}

TEST(HudRules, KeyLinesSlideApartOnlyWhenTheyMust) {
  struct Case {
    std::vector<float> centres, widths;
    float left, right;
    std::vector<float> lefts;
  };
  const Case cases[] = {
      // Apart already: each stays centred.
      {{100, 200}, {40, 40}, 0, 400, {80, 180}},
      // Overlapping: the left one slides away from the right wall's side.
      {{100, 130}, {40, 40}, 0, 400, {62, 110}},
      // The right wall pushes the last one in, and it pushes its neighbour.
      {{330, 390}, {60, 60}, 0, 400, {272, 340}},
      // Wider than the room: the left wall wins.
      {{50, 60}, {60, 60}, 10, 100, {10, 78}},
  };
  // In the second case the right line keeps its left edge at 110, so the other must end at 102 and
  // starts at 62. In the third the wall at 400 puts the last line at 340 and its neighbour at 340
  // - 8 - 60 = 272. In the fourth two lines and a gap need 128 in a room of 90, so the row starts
  // at 10 and runs past the right wall.
  for (const Case& c : cases) {
    const std::vector<float> x = Hud::spread_row(c.centres, c.widths, c.left, c.right, 8.0f);
    ASSERT_EQ(x.size(), c.lefts.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_FLOAT_EQ(x[i], c.lefts[i]) << c.centres[0] << " #" << i;
  }
}

TEST(HudRules, LabelsKeepTheirPlaceUnlessTheyWouldTouch) {
  // Inks relative to the baselines, as a small window draws them larger than the design.
  const float design[] = {15, 31, 43};
  // Each rect is the glyph area around its baseline, so y is negative and reaches up. At the
  // design baselines these cover 7 to 15, 21 to 31 and 36 to 43, which already keeps them apart,
  // so nothing moves.
  const Rect2 small_ink[] = {{0, -8, 30, 8}, {0, -10, 40, 10}, {0, -7, 40, 7}};
  EXPECT_EQ(Hud::stack_labels(design, small_ink, 1, 45, 1), (std::vector<float>{15, 31, 43}));
  // At the design baselines the second ink would end at 31, just where the third begins. The 8 px
  // left over are shared out as four gaps of 2, so the inks land on 4 to 16, 18 to 28 and 30 to
  // 42, between the limits 2 and 44.
  const Rect2 big_ink[] = {{0, -12, 50, 12}, {0, -10, 50, 10}, {0, -12, 70, 12}};
  // 34 of ink in 42 of room: 2 of air above, between and below.
  EXPECT_EQ(Hud::stack_labels(design, big_ink, 2, 44, 2), (std::vector<float>{16, 28, 42}));
}

TEST(HudRules, Commas) {
  // The cases sit on both sides of the first comma, at 999 and 1000, and the minus sign must not
  // count as a digit when groups of three are made.
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {12, "12"}, {999, "999"}, {1000, "1,000"}, {1500, "1,500"}, {1500000, "1,500,000"}, {-4200, "-4,200"}};
  for (auto [n, text] : cases) EXPECT_EQ(Style::commas(n), text) << n;
}

TEST(HudRules, RadioWrapsAtSpacesAndKeepsALongWordWhole) {
  auto ten_per_char = [](std::string_view t) { return 10.0f * static_cast<float>(t.size()); };
  // 54 characters fit in 540 px; the next word starts a line.
  const std::string a(30, 'a'), b(23, 'b'), c(5, 'c');
  // 30 + 1 + 23 characters make 540 px and still fit. Adding a space and the last five would make
  // 600, so they go to a second line, and the space at the break is dropped.
  EXPECT_EQ(Hud::wrap_radio(a + " " + b + " " + c, ten_per_char), (std::vector<std::string>{a + " " + b, c}));
  const std::string huge(70, 'w');
  // A word of 700 px is wider than a line and has no space to break at. It is kept whole, and the
  // words before and after it get lines of their own.
  EXPECT_EQ(Hud::wrap_radio(huge, ten_per_char), std::vector<std::string>{huge});
  EXPECT_EQ(Hud::wrap_radio("go " + huge + " now", ten_per_char), (std::vector<std::string>{"go", huge, "now"}));
  // Empty text gives no lines at all, not one blank line.
  EXPECT_TRUE(Hud::wrap_radio("", ten_per_char).empty());
}

TEST(HudRules, ChipRow) {
  struct Case {
    int count, shown, more, slots;
  };
  // Up to seven chips are all shown. From eight on, six are shown and the seventh slot holds the
  // count of the rest: 15 chips give 6 shown and 9 more. Short rows still reserve six slots, so
  // the pill does not shrink below that.
  for (const Case& c : {Case{0, 0, 0, 6}, Case{3, 3, 0, 6}, Case{7, 7, 0, 7}, Case{8, 6, 2, 7}, Case{15, 6, 9, 7}}) {
    const Hud::ChipRow r = Hud::chip_row(c.count);
    EXPECT_EQ(r.shown, c.shown) << c.count;
    EXPECT_EQ(r.more, c.more) << c.count;
    EXPECT_EQ(r.slots, c.slots) << c.count;
  }
}

TEST(HudRules, ZorvationState) {
  EXPECT_EQ(Hud::zorvation_state(0.0f, 0.0f), "0%");
  // The percentage is cut, not rounded, so the pill cannot read 100% before the ability is ready.
  EXPECT_EQ(Hud::zorvation_state(99.9f, 0.0f), "99%");
  EXPECT_EQ(Hud::zorvation_state(100.0f, 0.0f), "READY!");
  EXPECT_EQ(Hud::zorvation_state(100.0f, 3.0f), "ON");
  // Time left beats the charge: while the ability runs the pill reads ON, whatever the charge
  // stands at.
  EXPECT_EQ(Hud::zorvation_state(20.0f, 3.0f), "ON");
}

TEST(HudRules, ThreatSubLineTakesTheFirstRowThatHolds) {
  struct Case {
    int alarm;
    const char* why;
    float why_t;
    bool extracting, in_wave;
    float calming, timer;
    const char* text;
  };
  // The rows are in order of priority, and each case sets later conditions too, to prove that the
  // earlier one wins. Alarm 0 beats a fresh reason, a reason with time left beats extraction, and
  // extraction beats a landing wave. An empty reason is skipped even with time left, as in the
  // fourth case.
  const Case cases[] = {
      {0, "A DRONE SPOTTED YOU", 3, true, true, 0.5f, 9, "QUIET · THEY DON'T KNOW YOU'RE HERE"},
      {3, "EXTRACTION: EVERYONE'S COMING", 2, true, true, 0.5f, 9, "THREAT UP · EXTRACTION: EVERYONE'S COMING"},
      {3, "EXTRACTION: EVERYONE'S COMING", 0, true, true, 0.5f, 9, "GET TO THE SHIP"},
      {2, "", 4, false, true, 0.5f, 9, "WAVE LANDING"},
      {2, "", 0, false, false, 0.0f, 9, "HIDING · THREAT DROPS IN 28s"},
      {2, "", 0, false, false, 0.5f, 9, "HIDING · THREAT DROPS IN 14s"},
      // The last second reads 1 s, never 0 s.
      {2, "", 0, false, false, 0.999f, 9, "HIDING · THREAT DROPS IN 1s"},
      {2, "", 0, false, false, 1.0f, 9, "HIDING · THREAT DROPS IN 1s"},
      {1, "", 0, false, false, -1.0f, 12.2f, "NEXT WAVE 13s · HIDE TO LOWER IT"},
      {1, "", 0, false, false, -1.0f, -3.0f, "NEXT WAVE 0s · HIDE TO LOWER IT"},
  };
  // `calming` runs from 0 to 1 over 28 seconds, and the rest is rounded up: at 0.5 there are 14 s
  // left. A negative value means no calming, which gives the wave countdown. That rounds up as
  // well, 12.2 to 13, and stops at 0 for a timer below zero.
  for (const Case& c : cases) {
    const Hud::Line l = Hud::threat_line(c.alarm, c.why, c.why_t, c.extracting, c.in_wave, c.calming, c.timer);
    EXPECT_EQ(l.text, c.text);
  }
  // The colour goes with the chosen row: dim while quiet, green while hiding lowers the threat,
  // red for extraction.
  EXPECT_EQ(Hud::threat_line(0, "", 0, false, false, -1, 0).color, Palette::DIM);
  EXPECT_EQ(Hud::threat_line(2, "", 0, false, false, 0.2f, 0).color, Palette::GREEN);
  EXPECT_EQ(Hud::threat_line(2, "", 0, true, false, -1, 0).color, Palette::RED);
}

TEST(HudRules, DistanceText) {
  // Ten world units make a metre and the fraction is cut, so 987 reads 98m and anything under ten
  // reads 0m.
  EXPECT_EQ(Hud::distance_text(987.0f), "98m");
  EXPECT_EQ(Hud::distance_text(9.9f), "0m");
  EXPECT_EQ(Hud::distance_text(1000.0f), "100m");
}

TEST(HudRules, ArrowKeepsClearOfTheObjectivePanel) {
  const Vec2 s{1280, 720};
  Vec2 at, dir;
  // A target in the middle of the window needs no arrow, so the function returns false. The later
  // calls may read `at` only because each asserts true first.
  EXPECT_FALSE(Hud::arrow_spot(s, {640, 360}, {20, 18, 400, 104}, at, dir));
  ASSERT_TRUE(Hud::arrow_spot(s, {0, 0}, {20, 18, 400, 104}, at, dir));
  EXPECT_FLOAT_EQ(at.x, 70.0f);
  // The panel ends at 18 + 104 = 122 and the arrow is placed 48 below that. A panel 24 taller
  // pushes it down by the same 24, to 194.
  EXPECT_FLOAT_EQ(at.y, 170.0f);
  ASSERT_TRUE(Hud::arrow_spot(s, {0, 0}, {20, 18, 400, 128}, at, dir));
  EXPECT_FLOAT_EQ(at.y, 194.0f);
  // Straight to the right: on the margin's edge at the centre's height.
  ASSERT_TRUE(Hud::arrow_spot(s, {5000, 360}, {20, 18, 400, 104}, at, dir));
  // 1210 is the window's 1280 less the 70 px margin, the same margin that gives x = 70 on the
  // left.
  EXPECT_NEAR(at.x, 1210.0f, 0.01f);
  EXPECT_NEAR(at.y, 360.0f, 0.01f);
}

TEST(HudRules, BossBarWidthAndHurtFlash) {
  EXPECT_FLOAT_EQ(Hud::boss_bar_width(1280, false), 380);
  EXPECT_FLOAT_EQ(Hud::boss_bar_width(1280, true), 540);
  EXPECT_FLOAT_EQ(Hud::boss_bar_width(1000, false), 360);
  EXPECT_FLOAT_EQ(Hud::boss_bar_width(2000, false), 620);
  EXPECT_FLOAT_EQ(Hud::hurt_alpha(0.0f, 100.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(Hud::hurt_alpha(0.45f, 100.0f, 0), 0.5f);
  // The flash is capped at 0.5, so doubling the first argument from 0.45 to 0.9 adds nothing.
  EXPECT_FLOAT_EQ(Hud::hurt_alpha(0.9f, 100.0f, 0), 0.5f);
  // With the second argument down at 20 a faint tint stays even when the first is zero.
  EXPECT_NEAR(Hud::hurt_alpha(0.0f, 20.0f, 0), 0.18f, 1e-6);
}

// --- the relay the minimap marks ---

TEST(HudRelays, TheRelayToWorkIsTheFirstNotDone) {
  struct Case {
    std::vector<int> states;
    int active;
  };
  // State 2 counts as done, and the answer is the index of the first entry that is not 2. An empty
  // list and a list with all done both give -1.
  const Case cases[] = {{{}, -1}, {{1, 1, 1}, 0}, {{2, 1, 1}, 1}, {{2, 2, 1}, 2}, {{2, 2, 2}, -1}};
  for (const Case& c : cases) EXPECT_EQ(Hud::active_relay(c.states), c.active);
}

TEST_F(HudTest, ACoopClientMarksTheActiveRelayFromTheRelayStates) {
  auto rows = hud_yard();
  // The digits in the map rows become relays when the world is built, so they have to be written
  // before `build`.
  rows[5][10] = '1';
  rows[10][20] = '2';
  rows[15][30] = '3';
  build(rows);
  ASSERT_EQ(world->relays.size(), 3u);
  // What a client's snapshots would have filled in: the first relay done, the second next.
  world->relays[0]->state = MissionTask::DONE;
  world->relays[1]->state = MissionTask::ACTIVE;
  world->relay_index = 1;
  world->net_mode = World::NET_CLIENT;
  // With no current task on a client, the HUD cannot ask which relay is next and has to work it
  // out from the relay states.
  ASSERT_EQ(world->current_task(), nullptr);
  EXPECT_EQ(Hud::relay_states(*world), (std::vector<int>{2, 1, 0}));
  // Wanted colours are matched by pointer, so the test does not depend on where the relays stand
  // among the tasks. The cast makes both sides the same base pointer, and every task other than
  // the first two relays stays dim.
  std::vector<Color> want(world->tasks.size(), Palette::DIM);
  for (std::size_t i = 0; i < world->tasks.size(); ++i) {
    if (world->tasks[i].get() == static_cast<MissionTask*>(world->relays[0].get())) want[i] = Palette::GREEN;
    if (world->tasks[i].get() == static_cast<MissionTask*>(world->relays[1].get())) want[i] = Palette::AMBER;
  }
  EXPECT_EQ(Hud::task_colors(*world), want);
}

// --- the frame ---

TEST_F(HudTest, TwoSaysInOneFrameShowTheSecondAndPlayTheRadioOnce) {
  build();
  frames(1.0);  // past the brief's own radio sound
  // Drops the sounds recorded so far, so that the count below covers just the two lines. No frame
  // runs between the two emits, which makes them fall into the same frame.
  rec->clear_calls();
  game->say.emit("First line.");
  game->say.emit("Second line.");
  EXPECT_EQ(hud->radio_text, "Second line.");
  EXPECT_DOUBLE_EQ(hud->radio_time, Hud::RADIO_TIME);
  EXPECT_EQ(plays_of_iko(), 1);
  // The two steps bracket the radio time: still running after 4.4 s, over after 4.6 s. The second
  // line must have restarted the timer in full.
  frames(4.4);
  EXPECT_EQ(hud->radio_text, "Second line.");
  EXPECT_GT(hud->radio_time, 0.0);
  frames(0.2);
  EXPECT_LE(hud->radio_time, 0.0);
}

TEST_F(HudTest, CardAndCalloutRunTheirTimesAlsoWhilePaused) {
  build();
  world->card_shown.emit("DOWNTOWN", "UPLINK · LEVEL 3");
  world->shout("TRIPLE KILL!", Palette::AMBER);
  EXPECT_EQ(hud->card_title, "DOWNTOWN");
  EXPECT_EQ(hud->card_sub, "UPLINK · LEVEL 3");
  EXPECT_DOUBLE_EQ(hud->card_time, Hud::CARD_TIME);
  EXPECT_EQ(hud->callout_text, "TRIPLE KILL!");
  EXPECT_DOUBLE_EQ(hud->callout_time, Hud::CALLOUT_TIME);
  // Only the tree is paused. The timers must go on counting, or a card would hang on the screen
  // behind the pause menu.
  tree.set_pause(true);
  frames(1.0);
  // The callout lasts 1.3 s and the card 3.6 s, so one second leaves 0.3 and 2.6. Both stop at
  // exactly zero instead of running below it.
  EXPECT_NEAR(hud->callout_time, 0.3, 0.02);
  EXPECT_NEAR(hud->card_time, 2.6, 0.02);
  frames(0.5);
  EXPECT_DOUBLE_EQ(hud->callout_time, 0.0);
  frames(2.2);
  EXPECT_DOUBLE_EQ(hud->card_time, 0.0);
  // A new callout replaces the one on show at once.
  world->shout("MEGA KILL!", Palette::PINK);
  world->shout("RAMPAGE!", Palette::RED);
  EXPECT_EQ(hud->callout_text, "RAMPAGE!");
  EXPECT_EQ(hud->callout_color, Palette::RED);
}

// The world makes its HUD before the intro flight, so the card of a solo mission shows.
TEST_F(HudTest, TheWorldsIntroShowsTheMissionCard) {
  // Set before `build`, since the world starts its intro and emits the card while it is being
  // built. The full card time shows that the HUD was already listening and that no time has passed
  // since.
  intro = true;
  build();
  ASSERT_NE(world->intro_ship.get(), nullptr);
  EXPECT_EQ(hud->card_title, world->card_title);
  EXPECT_EQ(hud->card_sub, "UPLINK · LEVEL 3");
  EXPECT_DOUBLE_EQ(hud->card_time, Hud::CARD_TIME);
  EXPECT_EQ(hud->get_parent(), world);
  EXPECT_EQ(hud->layer, Hud::LAYER);
}

TEST_F(HudTest, AlarmFlashAndObjectiveComeFromTheGame) {
  build();
  // Signal handlers run inside `emit`, so the fields can be read at once without a frame.
  game->alarm_changed.emit(2);
  EXPECT_DOUBLE_EQ(hud->alarm_flash, Hud::ALARM_FLASH);
  game->objective_changed.emit("UPLINK", "Switch on relay 1 of 3");
  EXPECT_EQ(hud->_objective.title, "UPLINK");
  EXPECT_EQ(hud->_objective.detail, "Switch on relay 1 of 3");
}

TEST_F(HudTest, ToggleAimFlipsTheFlagAndSpeaksWithoutSay) {
  build();
  int says = 0;
  game->say.connect([&](const std::string&) { ++says; });
  press("toggle_aim");
  // The fallback passed in is the opposite of the wanted value, so a key that was never written
  // fails the test too.
  EXPECT_FALSE(game->data.get_bool("auto_aim", true));
  EXPECT_EQ(hud->radio_text, "Auto-aim off. You aim, I'll hold steady.");
  press("toggle_aim");
  EXPECT_TRUE(game->data.get_bool("auto_aim", false));
  EXPECT_EQ(hud->radio_text, "Auto-aim on. I'll pick targets.");
  // The line goes straight to the radio panel. The counter proves that no `say` signal went out to
  // other listeners.
  EXPECT_EQ(says, 0);
}

// The HUD hosts the touch controls and the overlays in drawing order and routes the keys to them.
TEST_F(HudTest, ChipsAndPauseRouteToTheOverlays) {
  build();
  ASSERT_TRUE(hud->chip_pick && hud->chips_view && hud->revive_ui && hud->pause_menu);
  std::vector<Node*> order;
  for (const auto& c : hud->children()) order.push_back(c.get());
  // Children draw in list order, later ones on top, so the pause menu must come last to cover the
  // others.
  EXPECT_EQ(order, (std::vector<Node*>{hud->draw.get(), hud->touch.get(), hud->chip_pick.get(),
                                       hud->chips_view.get(), hud->revive_ui.get(), hud->pause_menu.get()}));
  tap(SDL_SCANCODE_TAB);
  ASSERT_TRUE(hud->chips_view->is_open());
  // The press that closes the view does not open it again in the same frame.
  tap(SDL_SCANCODE_TAB);
  EXPECT_FALSE(hud->chips_view->is_open());
  tap(SDL_SCANCODE_TAB);
  EXPECT_TRUE(hud->chips_view->is_open());
  // `pause` closes the view and the same press opens the menu.
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(hud->chips_view->is_open());
  EXPECT_TRUE(hud->pause_menu->is_open());
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(hud->pause_menu->is_open());
  // Nothing opens over the upgrade pick.
  game->chip_offer.emit({"rapid", "bigboom", "ghost"});
  ASSERT_TRUE(hud->chip_pick->is_open());
  tap(SDL_SCANCODE_ESCAPE);
  tap(SDL_SCANCODE_TAB);
  EXPECT_FALSE(hud->pause_menu->is_open());
  EXPECT_FALSE(hud->chips_view->is_open());
  // The objective reaches the menu's panel.
  game->objective_changed.emit("UPLINK", "Switch on relay 2 of 3");
  EXPECT_EQ(hud->pause_menu->objective[1], "Switch on relay 2 of 3");
}

// --- what is drawn ---

class HudDrawn : public HudTest {
 protected:
  // Draws one frame with recording on and returns the texts in drawing order. The marks stay in
  // the field for closer checks, but each call clears them, so iterators and pointers from an
  // earlier call are no longer valid.
  std::vector<std::string> texts() {
    marks.clear();
    hud->marks = &marks;
    frame();
    hud->draw->update_canvas();
    // Recording is switched off again, so frames run later by a test do not add to the list.
    hud->marks = nullptr;
    std::vector<std::string> out;
    for (const HudPen::Mark& m : marks)
      if (!m.text.empty()) out.push_back(m.text);
    return out;
  }
  // Compares whole texts, so "Q" is not found inside a longer word.
  bool has(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
  // What the last `texts` call recorded. A mark with a text is a drawn string, and one with an
  // empty text is treated as a panel.
  std::vector<HudPen::Mark> marks;
};

TEST_F(HudDrawn, KeyHintsOnlyOffTouchMode) {
  build();
  auto desk = texts();
  for (const char* t : {"TAB", "Q", "MELEE", "DASH", "MISSILES", "AUTO-AIM ON (T)", "F / R-CLICK"})
    EXPECT_TRUE(has(desk, t)) << t;
  // The mode is flipped on a live HUD, so the hints have to be decided at each drawing and not
  // once at the start.
  hud->touch_mode = true;
  auto touch = texts();
  for (const char* t : {"TAB", "Q", "MELEE", "DASH", "MISSILES", "AUTO-AIM ON (T)", "F / R-CLICK"})
    EXPECT_FALSE(has(touch, t)) << t;
  EXPECT_TRUE(has(touch, "CHIPS"));
}

TEST_F(HudDrawn, PillsAndRadioPanelShowWhatThePilotHolds) {
  build();
  Pilot* p = world->local_pilot();
  p->kchips.clear();
  // Eight chips are one more than the row holds, so six are drawn and the rest become "+2".
  p->chips = {"rapid", "heavy", "reach", "quickgad", "bandolier", "bigboom", "heavyhands", "packrat"};
  p->zorvation_charge = 99.9f;
  const std::string word(60, 'M');
  game->say.emit(word);
  auto drawn = texts();
  EXPECT_TRUE(has(drawn, "+2"));
  EXPECT_TRUE(has(drawn, "99%"));
  EXPECT_TRUE(has(drawn, word)) << "an over-long word keeps a line of its own, uncut";
  // The radio panel is that word's width plus 110 px.
  const float want = HudPen::measure(game->font_body.get(), word, Hud::RADIO_SIZE) + 110.0f;
  // The radio panel has no text to search for, so it is found through the speaker's name: the
  // first textless mark that contains the name's position.
  const auto iko = std::find_if(marks.begin(), marks.end(), [](const HudPen::Mark& m) { return m.text == "IKO"; });
  ASSERT_NE(iko, marks.end());
  const auto panel = std::find_if(marks.begin(), marks.end(), [&](const HudPen::Mark& m) {
    return m.text.empty() && m.rect.has_point(iko->rect.position);
  });
  ASSERT_NE(panel, marks.end());
  EXPECT_NEAR(panel->rect.size.x, want, 1.0f);
}

TEST_F(HudDrawn, APhonePagePlaysInTouchMode) {
  // The page's user agent decides the mode when the HUD is built, so it is set first. The pause
  // menu must get the same mode as the HUD.
  user_agent = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)";
  build();
  EXPECT_TRUE(hud->touch_mode);
  EXPECT_TRUE(hud->pause_menu->touch_mode);
  EXPECT_FALSE(has(texts(), "TAB"));
}

TEST_F(HudDrawn, ADesktopPagePlaysWithKeys) {
  user_agent = "Mozilla/5.0 (X11; Linux x86_64)";
  build();
  EXPECT_FALSE(hud->touch_mode);
  EXPECT_TRUE(has(texts(), "TAB"));
}

TEST_F(HudDrawn, NothingWithoutALocalPilot) {
  build();
  game->pilots.clear();
  EXPECT_TRUE(texts().empty());
  // The timers still run.
  world->shout("X", Palette::RED);
  frames(0.5);
  EXPECT_NEAR(hud->callout_time, 0.8, 0.02);
}

TEST_F(HudDrawn, EveryReadoutFitsASmallWindow) {
  build(hud_yard(), "earth_01", {640, 360});
  // Lays the drawing node out at once, so that its size is the window's before anything is
  // measured against it.
  hud->draw->layout_now();
  ASSERT_NEAR(hud->draw->get_size().x, 640.0f, 0.5f);
  // Everything that can compete for room is shown together: boss bar, raised threat, callout,
  // mission card and a radio line with a word too long to break.
  world->miniboss = world->spawn_roller();
  if (Director* d = world->get_director()) d->raise_to(2, "A DRONE SPOTTED YOU");
  world->shout("TRIPLE KILL!", Palette::AMBER);
  hud->mission_card("DOWNTOWN", "UPLINK · LEVEL 3");
  game->say.emit(std::string(90, 'W') + " and a long radio line that needs a second row to fit in the panel.");
  auto drawn = texts();
  EXPECT_TRUE(has(drawn, "IKO"));
  EXPECT_TRUE(has(drawn, "IRON ROLLER"));
  const Rect2 window{0, 0, 640, 360};
  int panels = 0;
  for (const HudPen::Mark& m : marks) {
    SCOPED_TRACE(m.text.empty() ? std::string("panel") : m.text);
    EXPECT_GT(m.rect.size.x, 0.0f);
    if (!m.text.empty()) continue;
    ++panels;
    EXPECT_TRUE(window.encloses(m.rect)) << m.rect.position.x << "," << m.rect.position.y << " " << m.rect.size.x
                                         << "x" << m.rect.size.y;
  }
  // Guards the loop above, which would also pass if hardly any panels were drawn.
  EXPECT_GE(panels, 6);
  // The three top readouts keep apart.
  std::vector<Rect2> top;
  for (const HudPen::Mark& m : marks)
    if (m.text.empty() && m.rect.position.y < 20.0f) top.push_back(m.rect);
  ASSERT_EQ(top.size(), 3u);
  for (std::size_t i = 0; i < top.size(); ++i)
    for (std::size_t j = i + 1; j < top.size(); ++j) EXPECT_FALSE(top[i].intersects(top[j])) << i << " " << j;
}

// Every text of the HUD shows whole, inside the window, and apart from its neighbours, on the
// small windows as on the large: a label that loses a letter or runs into the next one does not
// read. The pilot carries the longest words its bar and hints can show.
class HudOnWindow : public HudDrawn, public testing::WithParamInterface<Vec2> {};

// Recorded `asked` is the string the HUD wanted and `text` is what was drawn, so a difference
// between them means a cut label. `ink` is the area of the glyphs, which the window and overlap
// checks use in place of the layout box.
TEST_P(HudOnWindow, EveryTextShowsWholeAndApart) {
  const Vec2 view = GetParam();
  build(hud_yard(), "earth_01", view);
  hud->draw->layout_now();
  ASSERT_NEAR(hud->draw->get_size().x, view.x, 0.5f);
  Pilot* p = world->local_pilot();
  ASSERT_NE(p, nullptr);
  p->gadget_id = "gravity";
  p->grenades = 10;
  p->missiles = 12;
  p->call_ids = {"orbital", "shield", "turret"};
  p->call_cd = {0.0f, 0.0f, 0.0f};
  p->shield = 0.0f;
  // An empty, blocked shield brings up "GET CLEAR TO RECHARGE", and the full charge brings up
  // "READY!".
  p->shield_blocked = true;
  p->zorvation_charge = 100.0f;
  auto drawn = texts();
  for (const char* t : {"SHIELD", "HEALTH", "OVERDRIVE", "OVERCLOCK", "READY!", "TAB", "Q", "E · GRENADE ×10",
                        "R · SALVO ×12", "F / R-CLICK", "3 · CALL-IN", "GET CLEAR TO RECHARGE"})
    EXPECT_TRUE(has(drawn, t)) << t;
  const Rect2 window{{0, 0}, view};
  // Points into `marks`, which holds as long as `texts` is not called again.
  std::vector<const HudPen::Mark*> shown;
  for (const HudPen::Mark& m : marks) {
    if (m.asked.empty()) continue;
    EXPECT_EQ(m.text, m.asked) << "cut to its box";
    EXPECT_TRUE(window.encloses(m.ink)) << m.asked << " runs off the window: " << m.ink.position.y << " + "
                                        << m.ink.size.y;
    shown.push_back(&m);
  }
  // Apart: at least a pixel of air between the glyphs of any two texts.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i]->ink.grow(0.5f).intersects(shown[j]->ink.grow(0.5f)))
          << shown[i]->asked << " touches " << shown[j]->asked;
}

INSTANTIATE_TEST_SUITE_P(Windows, HudOnWindow,
                         testing::Values(Vec2{640, 360}, Vec2{800, 450}, Vec2{1280, 720}, Vec2{1920, 1080}),
                         [](const testing::TestParamInfo<Vec2>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are cut to whole numbers: 640 and 360 give 640x360.
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

// --- the second objective and the secret ---

TEST_F(HudDrawn, TheExtrasLineSitsUnderTheObjectiveUntilThereIsNone) {
  build();
  ASSERT_FALSE(world->side_status().empty()) << "the yard has room for a second objective";
  const std::string extras = world->extras_line();
  EXPECT_NE(extras.find("SECRET: HIDDEN"), std::string::npos);
  // Searches the marks of the latest drawing, so `texts` has to run again after each change before
  // this is used.
  auto find = [&](const std::string& t) {
    return std::find_if(marks.begin(), marks.end(), [&](const HudPen::Mark& m) { return m.text == t; });
  };
  texts();
  const auto line = find(extras);
  ASSERT_NE(line, marks.end());
  const auto status = find(json::get_text(world->objective_status(), "line", ""));
  ASSERT_NE(status, marks.end());
  EXPECT_GT(line->ink.position.y, status->ink.end().y) << "below the status line";
  // Done and found: the same place, the new words.
  world->stats.set("side", true);
  world->stats.set("secret", true);
  const std::string done = world->extras_line();
  // Searching backwards from position 0 can match only at the start, so this checks that the line
  // begins with the tick.
  EXPECT_EQ(done.rfind("✓ ", 0), 0u);
  EXPECT_NE(done.find("✓ SECRET FOUND"), std::string::npos);
  texts();
  EXPECT_NE(find(done), marks.end());
  // A mission with neither draws no such line.
  world->stats.reset();
  for (const std::string& t : texts()) EXPECT_EQ(t.find("SECRET"), std::string::npos) << t;
}

TEST_F(HudDrawn, TheExtrasLineKeepsLeftOfAWideBossBar) {
  build();
  world->miniboss = world->spawn_roller();
  // The bar is 540 wide here, so it starts at (1280 - 540) / 2 = 370. That is left of 420, so the
  // line gets less room than the panel above it.
  const float bar_left = (1280.0f - Hud::boss_bar_width(1280.0f, true)) * 0.5f;
  ASSERT_LT(bar_left, 420.0f) << "the bar reaches under the objective panel";
  texts();
  // Looks in `asked`, so a shortened line would still be found and then fail the check for being
  // whole.
  const auto line = std::find_if(marks.begin(), marks.end(), [](const HudPen::Mark& m) {
    return m.asked.find("SECRET: HIDDEN") != std::string::npos;
  });
  ASSERT_NE(line, marks.end());
  EXPECT_EQ(line->text, line->asked) << "whole";
  EXPECT_LE(line->ink.end().x, bar_left);
}

TEST(HudSide, TheDiamondMarksAnOpenSecondObjectiveWithAPoint) {
  SideStatus open;
  open.title = "STRONGHOLD";
  open.at = Vec2{800.0f, 400.0f};
  const auto d = Hud::side_diamond(open, {10.0f, 20.0f}, 0.05f);
  ASSERT_TRUE(d);
  // At o + point × k = (50, 40): top, right, bottom, left, 6 px out.
  const std::array<Vec2, 4> want = {Vec2{50, 34}, Vec2{56, 40}, Vec2{50, 46}, Vec2{44, 40}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR((*d)[i].x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR((*d)[i].y, want[i].y, 1e-4f) << i;
  }
  SideStatus done = open;
  done.done = true;
  SideStatus blackout = open;
  blackout.at.reset();
  // No diamond for a finished objective, for one without a point, or for an empty status.
  for (const SideStatus& s : {done, blackout, SideStatus{}}) EXPECT_FALSE(Hud::side_diamond(s, {}, 1.0f));
}

}  // namespace
}  // namespace zorvat::test

namespace zorvat::test {
namespace {

// A left press at a window point, as the mouse sends it.
void click_at(SceneTree& tree, Input& input, Vec2 at) {
  // Sent both to the input state and through the tree, so polling code and event handlers see the
  // same press. No release follows.
  InputEventMouseButton e;
  e.button = 1;
  e.pressed = true;
  e.position = at;
  input.parse_event(e);
  tree.push_input(e);
}

TEST_F(HudTest, TheSpecialPillFiresAChargedAbilityOnASmallWindowToo) {
  build(hud_yard(), "earth_01", {640, 360});
  hud->draw->layout_now();
  frame();
  Pilot* p = world->local_pilot();
  ASSERT_NE(p, nullptr);
  p->zorvation_charge = 100.0f;
  // The pill in window pixels: HUD units times the half scale of a 640 x 360 window.
  const HudBarRects r = Hud::bar_rects(hud->screen_size(), false);
  // The click is in window pixels while `bar_rects` answers in HUD units, so without the scale it
  // would miss the pill on a small window.
  click_at(tree, input, r.zorvation.center() * hud->scale());
  EXPECT_GT(p->zorvation_left, 0.0f);
  // With an overlay open the pill does nothing.
  p->zorvation_left = 0.0f;
  // Charged again, so that only the open menu can be what stops the second click.
  p->zorvation_charge = 100.0f;
  hud->pause_menu->toggle();
  click_at(tree, input, r.zorvation.center() * hud->scale());
  EXPECT_FLOAT_EQ(p->zorvation_left, 0.0f);
}

}  // namespace
}  // namespace zorvat::test
