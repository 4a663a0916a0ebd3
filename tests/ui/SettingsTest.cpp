/*
 * Drives the settings panel through the node tree in its two forms: a screen that main shows, and
 * an overlay on top of a paused mission. A press, key or slider step reaches the widget, then the
 * game's profile data, then the saved file, and the tests compare what the widget shows with what
 * was saved. The open helpers build a game only when there is none, so a test can prepare the
 * profile or the viewport first. After a change of screen, frames are run before the current
 * screen is read. The last test compares a rendered frame with a stored picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FrontFixture.hpp"
#include "core/Palette.hpp"
#include "engine/audio/MusicPlayer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/HSlider.hpp"
#include "engine/ui/Label.hpp"
#include "tests/support/Golden.hpp"
#include "ui/front/Settings.hpp"
#include "ui/kit/CoverArt.hpp"

using namespace zorvat;

namespace {

class SettingsFixture : public zorvat::test::FrontFixture {
 protected:
  // The screen as the hub opens it.
  Settings* open_screen(bool web = false, const std::string& account = "") {
    // web and account count only when no game exists yet. After an explicit make_game the helper
    // keeps that game and ignores both.
    if (!game) make_game(web, false, account);
    make_main(nullptr, test::real_screen<Settings>());
    main->show_settings();
    run(0.05);
    // Gives null when some other screen is current, so callers assert on the result before using
    // it.
    return dynamic_cast<Settings*>(main->current());
  }
  // The overlay as the pause menu lays it over a paused mission.
  Settings* open_overlay() {
    if (!game) make_game();
    make_main(nullptr, nullptr);
    // The mission has to run first: the overlay is laid over it, and the pause comes last so that
    // the frames below already run in a paused tree.
    main->start_training();
    run(0.05);
    auto s = std::make_unique<Settings>();
    s->game = game;
    s->on_close = [this] { ++closes; };
    // The tree owns the overlay from here on. The returned pointer is good only until the overlay
    // removes itself, which BACK makes it do.
    Settings* overlay = tree.root()->add_child(std::move(s));
    tree.set_pause(true);
    run(0.05);
    return overlay;
  }
  HSlider* slider(Settings* s, const char* key) { return find<HSlider>(s, key); }
  std::string percent(Settings* s, const char* key) {
    auto* l = find<Label>(s, std::string(key) + "_percent");
    return l ? l->get_text() : "<none>";
  }

  int closes = 0;
};

}  // namespace

TEST_F(SettingsFixture, GetSettingReadsTheStoredValueOrTheRowsDefault) {
  make_game();
  struct Case {
    const char* key;
    Json want;
  };
  const Case fresh[] = {{"sfx_vol", 1.0}, {"music_vol", 1.0}, {"shake", true},     {"button_scale", 1.0},
                        {"intro", true},  {"auto_aim", true}, {"no_such", Json()}};
  for (const Case& c : fresh) EXPECT_EQ(Settings::get_setting(*game, c.key), c.want) << c.key;

  game->data.set("sfx_vol", 0.35);
  game->data.set("shake", false);
  game->data.set("button_scale", "huge");  // an edited file: returned as it is
  game->data.root.erase("auto_aim");       // only the profile's defaults hold this one
  // auto_aim was true in the first table and is null here: once its key is erased, get_setting has
  // no row default to fall back on.
  const Case stored[] = {{"sfx_vol", 0.35}, {"shake", false}, {"button_scale", "huge"}, {"auto_aim", Json()}};
  for (const Case& c : stored) EXPECT_EQ(Settings::get_setting(*game, c.key), c.want) << c.key;
}

TEST_F(SettingsFixture, SetValueStoresAndSavesAndRespectsTheSmokeRun) {
  make_game();
  Settings::set_value(*game, "shake", false);
  // The fallback is the opposite of the expected value, so a key missing from the file fails the
  // check too.
  EXPECT_EQ(saved_profile().value("shake", true), false);
  EXPECT_FALSE(Settings::get_setting(*game, "shake").get<bool>());

  game->seed_override = 1;  // nothing is written while a run is seeded
  Settings::set_value(*game, "intro", false);
  // The save of shake above left no intro key in the file, so a write during the seeded run would
  // show up as a new key. The value in memory changes all the same.
  EXPECT_FALSE(saved_profile().contains("intro"));
  EXPECT_EQ(Settings::get_setting(*game, "intro"), false);
}

TEST_F(SettingsFixture, TogglesFlipTheStoredValueAndSaveEachPress) {
  Settings* s = open_screen();
  ASSERT_NE(s, nullptr);
  for (const char* key : {"shake", "auto_aim", "intro"}) {
    SCOPED_TRACE(key);
    auto* b = find<Button>(s, key);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_text(), "ON");
    b->press();
    EXPECT_EQ(b->get_text(), "OFF");
    EXPECT_EQ(saved_profile().value(key, true), false);
    b->press();
    EXPECT_EQ(b->get_text(), "ON");
    EXPECT_EQ(saved_profile().value(key, false), true);
  }
}

TEST_F(SettingsFixture, PhoneButtonsShowTheStoredChoiceWithinATolerance) {
  struct Case {
    Json stored;  // null: the key is absent
    const char* pressed;  // "" for none
  };
  // 1.2000001 is 0.0000001 from BIG's 1.2 and still counts as BIG, while 1.1 lies 0.1 from both
  // NORMAL and BIG and lights neither. The text "BIG" is no number and matches nothing, though it
  // equals a label; the integer 1 matches like 1.0.
  const Case cases[] = {{Json(), "NORMAL"},  {1.0, "NORMAL"}, {0.85, "SMALL"}, {1.2000001, "BIG"},
                        {0.8500004, "SMALL"}, {1.1, ""},       {"BIG", ""},     {1, "NORMAL"}};
  make_game();
  make_main(nullptr, test::real_screen<Settings>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    if (c.stored.is_null()) {
      game->data.root.erase("button_scale");
    } else {
      game->data.set("button_scale", c.stored);
    }
    main->show_settings();
    run(0.05);
    auto* s = dynamic_cast<Settings*>(main->current());
    ASSERT_NE(s, nullptr);
    // Goes through every size, so a case also fails when a second button is lit. With "" all of
    // them must be up.
    for (const auto& size : Settings::BUTTON_SIZES) {
      auto* b = find<Button>(s, std::string("button_scale_") + size.label);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->is_pressed(), std::string(size.label) == c.pressed) << size.label;
    }
  }
}

TEST_F(SettingsFixture, PressingASizeStoresItAndAPressedOneStaysPressed) {
  Settings* s = open_screen();
  auto* normal = find<Button>(s, "button_scale_NORMAL");
  auto* big = find<Button>(s, "button_scale_BIG");
  ASSERT_TRUE(normal && big);
  ASSERT_TRUE(normal->is_pressed());
  normal->press();  // a toggle button would flip itself off
  EXPECT_TRUE(normal->is_pressed());
  EXPECT_EQ(saved_profile().value("button_scale", 0.0), 1.0);
  big->press();
  EXPECT_TRUE(big->is_pressed());
  EXPECT_FALSE(normal->is_pressed());
  EXPECT_EQ(saved_profile().value("button_scale", 0.0), 1.2);
}

TEST_F(SettingsFixture, SoundSliderSavesEachStepAndAtZeroSilencesItsClick) {
  Settings* s = open_screen();
  HSlider* sound = slider(s, "sfx_vol");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(percent(s, "sfx_vol"), "100%");

  // A step from the keyboard: saved, shown, and heard at the new volume.
  sound->grab_focus();
  int before = sounds_played();
  // One key press moves the slider by 0.05, from 1.0 to 0.95.
  tap_key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(percent(s, "sfx_vol"), "95%");
  EXPECT_DOUBLE_EQ(saved_profile().value("sfx_vol", 0.0), 0.95);
  EXPECT_EQ(sounds_played(), before + 1);

  // Dragged all the way left: 0 %, and that click is silent like every other sound.
  Rect2 r = sound->get_global_rect();
  // Counted anew after the keyboard step and before the drag, so the final check covers both the
  // slider's own click and the press of the shake button.
  before = sounds_played();
  mouse_button(r.position + Vec2{1.0f, r.size.y * 0.5f}, true);
  mouse_button(r.position + Vec2{1.0f, r.size.y * 0.5f}, false);
  EXPECT_EQ(percent(s, "sfx_vol"), "0%");
  EXPECT_DOUBLE_EQ(saved_profile().value("sfx_vol", 1.0), 0.0);
  find<Button>(s, "shake")->press();
  EXPECT_EQ(sounds_played(), before) << "no sound plays at 0 %";
}

TEST_F(SettingsFixture, MusicAtHalfChangesThePlayingTrackAtOnce) {
  Settings* s = open_screen();
  // During the fade the player's volume would not yet be at MUSIC_DB, and the first comparison
  // would fail.
  run(2.0);  // the hub track has faded in
  MusicPlayer& p = game->sound().audio().music_player(game->sound().current_music_player());
  ASSERT_TRUE(p.is_playing());
  EXPECT_NEAR(p.volume_db(), SoundBoard::MUSIC_DB, 0.01f);
  slider(s, "music_vol")->set_value(0.5);
  EXPECT_EQ(percent(s, "music_vol"), "50%");
  // Half volume is 20 * log10(0.5), about 6.02 dB below MUSIC_DB. No frame is run after set_value,
  // so the change cannot wait for a later update.
  EXPECT_NEAR(p.volume_db(), SoundBoard::MUSIC_DB + 20.0f * std::log10(0.5f), 0.01f);
  EXPECT_DOUBLE_EQ(saved_profile().value("music_vol", 1.0), 0.5);
}

TEST_F(SettingsFixture, BottomRowDependsOnTheModeAndTheAccount) {
  struct Case {
    const char* what;
    bool overlay, web;
    const char* account;
    bool again, account_button;
  };
  // ACCOUNT needs the web build, an account and the screen form all at once. The last row has the
  // first two and still shows no button, because it is the overlay.
  const Case cases[] = {
      {"desktop screen", false, false, "", true, false},
      {"web screen, not signed in", false, true, "", true, false},
      {"web screen, signed in", false, true, "pilot@example.com", true, true},
      {"overlay, signed in", true, true, "pilot@example.com", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Node* n : {static_cast<Node*>(main), static_cast<Node*>(net), static_cast<Node*>(game)})
      if (n) tree.root()->remove_child(n);
    // An overlay hangs directly under the root, so removing main would not take it along. It is
    // queued for freeing rather than removed, as the loop is still walking the child list.
    for (const auto& n : tree.root()->children())
      if (dynamic_cast<Settings*>(n.get())) n->queue_free();
    tree.set_pause(false);
    run(0.02);
    // The old nodes are gone by now; pointers left set would be passed to remove_child again in
    // the next case and would keep open_screen from seeing that there is no game.
    main = nullptr;
    net = nullptr;
    game = nullptr;
    make_game(c.web, false, c.account);
    Settings* s = c.overlay ? open_overlay() : open_screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(find<Button>(s, "again") != nullptr, c.again);
    EXPECT_EQ(find<Button>(s, "account") != nullptr, c.account_button);
    if (c.account_button) {
      EXPECT_NE(find_button(s, "ACCOUNT"), nullptr);
    }
    auto* back = find<Button>(s, "back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(gui->focus_owner(), back) << "BACK takes the focus";
  }
}

TEST_F(SettingsFixture, AccountSavesThenAsksThePageForItsAccountFunction) {
  struct Case {
    std::vector<const char*> defined;
    const char* called;  // "" for none
  };
  const Case cases[] = {{{"zorvatAccount", "zorvatSignOut"}, "zorvatAccount"},
                        {{"zorvatSignOut"}, "zorvatSignOut"},
                        {{}, ""}};
  make_game(true, false, "pilot@example.com");
  Settings* s = open_screen();
  auto* account = find<Button>(s, "account");
  ASSERT_NE(account, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.called);
    // All cases share one page, so functions defined by the case before must go first.
    fake->remove_function("zorvatAccount");
    fake->remove_function("zorvatSignOut");
    for (const char* f : c.defined) fake->define_function(f);
    // Cleared last before the press, so that the list holds only the calls this press makes.
    fake->clear_records();
    account->press();
    std::vector<std::string> names;
    for (const auto& call : fake->calls()) names.push_back(call.name);
    std::vector<std::string> want = {"zorvatSave"};
    if (*c.called) want.push_back(c.called);
    // Comparing whole lists checks the order as well: the save comes first, and when both
    // functions exist only zorvatAccount follows it.
    EXPECT_EQ(names, want);
  }
}

TEST_F(SettingsFixture, ScreenModeBackGoesToTheHubAndTrainingAgainStartsIt) {
  Settings* s = open_screen();
  game->data.set("threat", 3);  // unsaved until BACK
  tap_key(SDL_SCANCODE_ESCAPE);
  run(0.05);
  EXPECT_EQ(current(), "Settings") << "the cancel input does nothing here";
  tap_key(SDL_SCANCODE_RETURN);  // BACK has the focus
  run(0.05);
  EXPECT_EQ(current(), "hangar");
  EXPECT_EQ(saved_profile().value("threat", 0), 3) << "BACK saves";

  // The same game gets a new main and a new screen; the earlier pointer belongs to the screen that
  // BACK left.
  s = open_screen();
  find<Button>(s, "again")->press();
  run(0.05);
  EXPECT_EQ(current(), "training");
}

TEST_F(SettingsFixture, OverlayRunsWhilePausedAndBackReturnsToThePauseMenu) {
  Settings* s = open_overlay();
  // The handle turns false once the overlay is gone, which the raw pointer s could not tell.
  Handle<Settings> overlay(s);
  ASSERT_TRUE(tree.is_paused());
  find<Button>(s, "intro")->press();
  EXPECT_EQ(saved_profile().value("intro", true), false);
  tap_key(SDL_SCANCODE_ESCAPE);
  run(0.05);
  EXPECT_TRUE(overlay);
  EXPECT_EQ(closes, 0);
  tap_key(SDL_SCANCODE_RETURN);
  run(0.05);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(overlay) << "the overlay removes itself";
  EXPECT_EQ(current(), "training") << "the mission stays under it";
  // Closing does not lift the pause; that is left to whoever opened the overlay.
  EXPECT_TRUE(tree.is_paused());
}

TEST_F(SettingsFixture, ColumnIsPlacedAgainstTheWindowAndFitsIt) {
  struct Size {
    float w, h, k;
  };
  // k is the window height over 720. At 640x360 it is 0.5, so the column is 360 wide and starts at
  // (640 - 360) / 2 = 140; at 1280x720 it is 720 wide and starts at 280.
  for (Size v : {Size{1280, 720, 1.0f}, Size{640, 360, 0.5f}}) {
    SCOPED_TRACE(v.w);
    gui->set_viewport_size({v.w, v.h});
    // The signed-in web screen has the fullest bottom row, and the long address tests that its
    // text stays inside the window.
    Settings* s = open_screen(true, "a.very.long.address.for.clipping@example.com");
    ASSERT_NE(s, nullptr);
    auto* back = find<Button>(s, "back");
    auto* label_row = find<Button>(s, "shake")->parent_control();
    Rect2 row = label_row->get_global_rect();
    EXPECT_NEAR(row.size.x, 720.0f * v.k, 1.0f);
    EXPECT_NEAR(row.position.x, (v.w - 720.0f * v.k) * 0.5f, 1.0f);
    EXPECT_GE(row.size.y, 58.0f * v.k - 0.5f);
    EXPECT_NEAR(find<Button>(s, "shake")->get_global_rect().position.x - row.position.x, 260.0f * v.k, 1.0f);
    EXPECT_LE(back->get_global_rect().end().x, row.end().x + 0.5f) << "BACK at the column's right end";
    each_control(s, [&](Control& c) {
      Rect2 r = c.get_global_rect();
      EXPECT_TRUE(r.position.x >= -0.5f && r.position.y >= -0.5f && r.end().x <= v.w + 0.5f &&
                  r.end().y <= v.h + 0.5f)
          << c.get_name() << " at " << r.position.x << "," << r.position.y << " size " << r.size.x << "x" << r.size.y;
    });
    // Only main and net go. The game stays, so the second size opens with the same web build and
    // account.
    tree.root()->remove_child(main);
    tree.root()->remove_child(net);
    run(0.02);
  }
}

TEST_F(SettingsFixture, ScreenshotMatchesTheGolden) {
  const std::string assets = std::string(ZORVAT_SOURCE_DIR) + "/assets/art";
  if (!std::filesystem::exists(assets + "/ui/title_bg_blur.jpg")) GTEST_SKIP() << "assets/ not generated";
  const int W = 1280, H = 720;
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  renderer->clear_color = Palette::BG;
  Art::set_root(assets);
  make_game(true, false, "pilot@example.com");
  // Both values differ from the defaults, so the picture shows a slider short of its end and a
  // toggle that is OFF.
  game->data.set("sfx_vol", 0.8);
  game->data.set("shake", false);
  open_screen();
  run(0.4);  // past the router's fade
  renderer->render(tree);
  auto px = renderer->read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H * 4);
  // Up to 1280 * 720 / 200 = 4608 pixels, half a percent of the frame, may differ before the test
  // fails.
  auto g = zorvat::test::compare_golden(px, W, H, "tests/ui/golden/settings.png", 24, W * H / 200);
  // Checked before found and off: a run that writes the golden has nothing to compare with and
  // ends as skipped, not passed.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, W * H / 200) << "pixels off the golden; actual written to " << ::testing::TempDir();
}
