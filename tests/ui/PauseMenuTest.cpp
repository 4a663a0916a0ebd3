/*
 * Opens the pause menu over real campaign and training missions and checks its keys, buttons,
 * texts and effect on the tree's pause. Tests start a mission through the router, tap the pause
 * key, then press buttons by emitting their signals. Restarting and leaving change the screen only
 * after further frames, so those tests run the tree before looking at the current screen again.
 * Pointers to a menu or world belong to one mission and are fetched anew after a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "tests/ui/MissionUiFixture.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/front/Settings.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/PauseMenu.hpp"

using namespace zorvat;
using zorvat::test::MissionUiTest;

namespace {

// Adds access to the menu of the mission now on screen.
class PauseTest : public MissionUiTest {
 protected:
  // Gives null when the current screen is not a mission, such as the debrief that follows one.
  PauseMenu* menu() const {
    World* w = world();
    auto* hud = w ? dynamic_cast<Hud*>(w->hud.get()) : nullptr;
    return hud ? hud->pause_menu.get() : nullptr;
  }
  // Starts the map, replacing whatever was on screen, and taps the pause key. The result is the
  // HUD's menu whether or not the tap opened it, so a test that cares checks is_open() itself.
  PauseMenu* open(const std::string& map_id) {
    if (!start(map_id)) return nullptr;
    tap(SDL_SCANCODE_ESCAPE);
    return menu();
  }
  std::string focused() const {
    auto* b = dynamic_cast<Button*>(gui->focus_owner());
    return b ? b->get_text() : "";
  }
};

// Tries three ways through the menu: Escape opens it, P closes it, and the RESUME button closes it
// after a second opening.
TEST_F(PauseTest, PauseOpensAndClosesTheMenuInEveryKindOfMission) {
  for (const char* map : {"earth_01", "training"}) {
    SCOPED_TRACE(map);
    PauseMenu* m = open(map);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->is_open());
    EXPECT_TRUE(tree.is_paused());
    EXPECT_EQ(focused(), "RESUME");
    // The mission stands still under the menu.
    const double t = world()->elapsed;
    run(0.5);
    // Exact equality is right for this double: the paused mission must add nothing to it over the
    // 30 frames.
    EXPECT_EQ(world()->elapsed, t);
    tap(SDL_SCANCODE_P);
    EXPECT_FALSE(m->is_open());
    EXPECT_FALSE(tree.is_paused());
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(m->is_open());
    m->resume_button()->pressed.emit();
    EXPECT_FALSE(m->is_open());
    EXPECT_FALSE(tree.is_paused());
  }
}

TEST_F(PauseTest, RestartShowsOnlyInTheSoloTraining) {
  struct Case {
    const char* map;
    bool coop;
    bool shown;
  };
  for (const Case c : {Case{"training", false, true}, Case{"earth_01", false, false}, Case{"training", true, false}}) {
    SCOPED_TRACE(std::string(c.map) + (c.coop ? " co-op" : ""));
    ASSERT_TRUE(start(c.map));
    // Set before the tap, so the menu opens with the mission already in co-op.
    if (c.coop) world()->net_mode = World::NET_HOST;
    tap(SDL_SCANCODE_ESCAPE);
    PauseMenu* m = menu();
    ASSERT_TRUE(m && m->is_open());
    EXPECT_EQ(m->can_restart(), c.shown);
    EXPECT_EQ(m->restart_button()->visible, c.shown);
    // In co-op the mission runs on under the menu, and closing it pauses nothing.
    EXPECT_EQ(tree.is_paused(), !c.coop);
    World* before = world();
    // Two presses are what a restart takes. They are made on the method, past the hidden button,
    // so the rule must hold in the menu's logic and not just in what it shows.
    m->restart_pressed();
    m->restart_pressed();
    if (!c.shown) {
      EXPECT_EQ(world(), before);
    }
    // A confirmed restart closes the menu by itself; a refused one leaves it open, and it is
    // closed here.
    if (m->is_open()) m->toggle();
    EXPECT_FALSE(tree.is_paused());
    // Lets a restart under way finish before the next case starts its own mission.
    run(0.6);
  }
}

// The first press only changes the button's text and the second one restarts. Closing the menu in
// between drops the first press, so after reopening it takes two presses again.
TEST_F(PauseTest, RestartAsksTwiceAndAClosedMenuForgetsTheFirstPress) {
  PauseMenu* m = open("training");
  ASSERT_TRUE(m);
  World* first = world();
  m->restart_button()->pressed.emit();
  EXPECT_EQ(m->restart_button()->get_text(), "TAP AGAIN TO RESTART");
  EXPECT_EQ(world(), first);
  // Close and reopen: the two toggles together bring the menu back with its question forgotten.
  m->toggle();
  m->toggle();
  EXPECT_EQ(m->restart_button()->get_text(), "RESTART");
  m->restart_button()->pressed.emit();
  run(0.1);
  EXPECT_EQ(world(), first) << "one press after reopening restarted";

  // The second press since reopening, which confirms. The pause is lifted at once, while the new
  // mission appears after the router's fade.
  m->restart_button()->pressed.emit();
  EXPECT_FALSE(tree.is_paused());
  run(0.6);
  World* second = world();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->map_id, "training");
  EXPECT_FALSE(menu()->is_open());
  EXPECT_TRUE(game->last_result.is_null() || game->last_result.empty()) << "a restart books no mission";
}

// The mission ends between the two presses, so the check has to be made at the confirming press; a
// check at the first one alone would let this restart through.
TEST_F(PauseTest, RestartDoesNothingOnceTheMissionHasEnded) {
  PauseMenu* m = open("training");
  ASSERT_TRUE(m);
  m->restart_pressed();
  world()->finished = true;
  World* w = world();
  m->restart_pressed();
  run(0.6);
  EXPECT_EQ(world(), w);
}

TEST_F(PauseTest, LeaveLosesTheMissionAndTheDebriefFollows) {
  for (const char* map : {"earth_01", "training"}) {
    SCOPED_TRACE(map);
    PauseMenu* m = open(map);
    ASSERT_TRUE(m);
    // Emptied for each map, so the second round cannot pass on the result booked by the first.
    game->last_result = Json();
    m->leave_button()->pressed.emit();
    EXPECT_FALSE(m->is_open());
    EXPECT_FALSE(tree.is_paused());
    ASSERT_TRUE(game->last_result.is_object());
    EXPECT_FALSE(game->last_result["victory"].get<bool>());
    EXPECT_EQ(game->last_result["map"], map);
    // Long enough for the debrief's delay and the router's change of screen.
    run(2.0);
    EXPECT_TRUE(dynamic_cast<Debrief*>(main->current()));
  }
  EXPECT_FALSE(game->data.get_bool("tutorial_done", false)) << "leaving the training does not pass it";
}

// A menu opened over a mission that has ended must not hold the game still: the debrief comes
// after its delay and runs unpaused, whenever in that delay the key was pressed, the frame of
// the swap itself included.
TEST_F(PauseTest, AMenuOpenedAfterTheEndLeavesTheDebriefUnpaused) {
  // The delay in frames at 60 a second. Five neighbouring frames around its end are tried because
  // the change of screen falls there, and the tap runs a frame of its own on top.
  const int delay = static_cast<int>(Main::DEBRIEF_DELAY * 60.0);
  for (int frame : {0, delay / 2, delay - 3, delay - 2, delay - 1, delay, delay + 1}) {
    SCOPED_TRACE(frame);
    // Odd frames use the training and even ones the campaign map, so the run of neighbouring
    // frames covers both kinds of mission near the swap.
    ASSERT_TRUE(start(frame % 2 ? "training" : "earth_01"));
    world()->end_mission(false);
    run(frame / 60.0);
    tap(SDL_SCANCODE_ESCAPE);
    run(2.0);
    ASSERT_TRUE(dynamic_cast<Debrief*>(main->current())) << "the debrief did not follow";
    EXPECT_FALSE(tree.is_paused());
  }
}

// Each button starts on, is switched off, looked up on disk, and switched on again.
TEST_F(PauseTest, TheQuickTogglesFlipAndSaveTheProfile) {
  PauseMenu* m = open("earth_01");
  ASSERT_TRUE(m);
  struct Case {
    Button* button;
    const char* key;
    const char* off;
  };
  for (const Case c : {Case{m->aim_button(), "auto_aim", "AUTO-AIM: OFF"}, Case{m->sound_button(), "sound", "SOUND: OFF"},
                       Case{m->music_button(), "music", "MUSIC: OFF"}}) {
    SCOPED_TRACE(c.key);
    c.button->pressed.emit();
    // The default is the opposite of what is expected, here and in the reads below, so a key that
    // was never written fails the check.
    EXPECT_FALSE(game->data.get_bool(c.key, true));
    EXPECT_EQ(c.button->get_text(), c.off);
    const auto text = FileSystem::read_text((dir / "p.json").string());
    ASSERT_TRUE(text);
    // With exceptions off, broken JSON gives a discarded value instead of throwing from the parse.
    const Json disk = Json::parse(*text, nullptr, false);
    EXPECT_EQ(disk.value(c.key, true), false) << "not saved";
    c.button->pressed.emit();
    EXPECT_TRUE(game->data.get_bool(c.key, false));
  }
}

// The arrow keys walk the button column row by row, both ways, so the SOUND | MUSIC pair (two
// half-width buttons off the column's centre line) is reached from the rows above and below it.
TEST_F(PauseTest, TheArrowKeysReachEveryRowOfTheMenu) {
  // The rows expected from top to bottom, named by the button the focus meets; the training has
  // RESTART as an extra row.
  struct Case {
    const char* map;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"earth_01", {"RESUME", "AUTO-AIM: ON", "SOUND: ON", "SETTINGS", "LEAVE MISSION"}},
      {"training", {"RESUME", "RESTART", "AUTO-AIM: ON", "SOUND: ON", "SETTINGS", "LEAVE MISSION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    ASSERT_TRUE(open(c.map));
    std::vector<std::string> down = {focused()};
    // The focus starts on the first row, so five rows take four taps down. From LEAVE MISSION two
    // taps up pass SETTINGS and land on SOUND; right goes to MUSIC, and down from there returns to
    // SETTINGS.
    for (std::size_t i = 1; i < c.rows.size(); ++i) {
      tap(SDL_SCANCODE_DOWN);
      down.push_back(focused());
    }
    EXPECT_EQ(down, c.rows);
    tap(SDL_SCANCODE_UP);
    tap(SDL_SCANCODE_UP);
    EXPECT_EQ(focused(), "SOUND: ON") << "up from SETTINGS";
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(focused(), "MUSIC: ON");
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focused(), "SETTINGS") << "down from MUSIC";
    // Closes the menu, so the next map starts unpaused.
    tap(SDL_SCANCODE_ESCAPE);
  }
}

// The pause key closes the whole menu even with the settings open inside it, and the overlay is
// still there when the menu opens again. Closing the overlay itself removes it and gives the focus
// back to RESUME.
TEST_F(PauseTest, PauseClosesTheMenuWithTheSettingsInsideAndTheyWaitForTheirBack) {
  PauseMenu* m = open("earth_01");
  ASSERT_TRUE(m);
  m->settings_button()->pressed.emit();
  run(0.1);
  ASSERT_TRUE(m->settings_overlay());
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(m->is_open());
  EXPECT_FALSE(tree.is_paused());
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(m->is_open());
  ASSERT_TRUE(m->settings_overlay()) << "the overlay went with the menu";
  m->settings_overlay()->close();
  run(0.1);
  EXPECT_FALSE(m->settings_overlay());
  EXPECT_EQ(focused(), "RESUME");
}

TEST_F(PauseTest, TheTrainingPanelReadsItsStarsAndTitle) {
  PauseMenu* m = open("training");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->title_line(), "TRAINING");
  // A copy taken before the secret is found; star_progress() is called again further down because
  // these rows do not follow later changes. Index 0 is the mission, 1 the second objective and 2
  // the map secret.
  const auto rows = m->star_progress();
  EXPECT_EQ(rows[0].text, "Finish the mission");
  EXPECT_EQ(rows[1].text, "Second objective: none this mission");
  EXPECT_EQ(rows[2].text, "Map secret: still hidden");
  for (const auto& r : rows) EXPECT_FALSE(r.met);
  EXPECT_EQ(m->best_stars(), (std::array<bool, 3>{}));
  world()->stats.set("secret", true);
  EXPECT_EQ(m->star_progress()[2].text, "Map secret: found");
  EXPECT_TRUE(m->star_progress()[2].met);
}

// The text is worked out from the mission's stats at each call, with no frame needed. Only the
// unfinished stronghold row shows the count: the bounty row leaves it out although "side_left" is
// still 4.
TEST_F(PauseTest, TheSecondObjectiveRowReadsItsStatus) {
  PauseMenu* m = open("earth_01");
  ASSERT_TRUE(m);
  MissionStats& st = world()->stats;
  st.set("side_kind", "stronghold");
  st.set("side_left", 4);
  st.set("side", false);
  EXPECT_EQ(m->star_progress()[1].text, "Second objective: Clear the stronghold · 4 LEFT");
  EXPECT_FALSE(m->star_progress()[1].met);
  st.set("side_kind", "bounty");
  EXPECT_EQ(m->star_progress()[1].text, "Second objective: Take out Wrecker Prime");
  st.set("side", true);
  EXPECT_EQ(m->star_progress()[1].text, "Second objective: Bounty done");
  EXPECT_TRUE(m->star_progress()[1].met);
}

TEST_F(PauseTest, TheCampaignTitleNamesTheMapAndTheDaily) {
  PauseMenu* m = open("earth_01");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->title_line(), "CALTHORN STREETS");
  EXPECT_EQ(m->level_line(), "LEVEL " + std::to_string(world()->threat));
  // Changed while the menu is open: the title must follow the mission's present state, not the one
  // at opening.
  world()->daily = true;
  EXPECT_EQ(m->title_line(), "DAILY · CALTHORN STREETS");
  EXPECT_EQ(m->controls().front().key, "WASD");
  // Swaps the whole list of controls, not just its first entry, for the touch version with seven
  // rows.
  m->touch_mode = true;
  EXPECT_EQ(m->controls().front().key, "LEFT THUMB");
  EXPECT_EQ(m->controls().size(), 7u);
}

}  // namespace
