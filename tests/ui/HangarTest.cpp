/*
 * Drives the real hub screen through the router that HubTest builds, and checks what the hub
 * shows, what it writes to the profile and where its buttons lead. Most tests follow one order:
 * build(), change game->data, then hub(), which shows the screen again so that it picks up the new
 * values. on_disk() tells a change held in memory from one that was saved. One parameterised suite
 * also renders the hub and compares the pixels with stored images.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"
#include "tests/ui/HubFixture.hpp"

#include "data/progress/Daily.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Stars.hpp"
#include "engine/render/Renderer.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "core/Palette.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// Renders the current frame at the view size and checks it against a golden.
void expect_golden(SceneTree& tree, Renderer& r, int w, int h, const std::string& name) {
  // ASSERT and GTEST_SKIP return from this helper alone, not from the calling test, so call it as
  // the last step. Up to one pixel in a hundred may be off: 9216 at 1280 x 720, 2304 at 640 x 360.
  r.render(tree);
  auto px = r.read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * h * 4);
  auto g = compare_golden(px, w, h, "tests/ui/golden/" + name, 24, w * h / 100);
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, w * h / 100) << "pixels off the golden; actual written to " << ::testing::TempDir();
}

// One picture is taken as the sign that the art has been built.
bool assets_present() { return FileSystem::exists(std::string(ZORVAT_SOURCE_DIR) + "/assets/art/ui/title_bg.jpg"); }

}  // namespace

// Each parameter is a width and height, used for both the render target and the Gui, so one layout
// unit is one pixel.
class HangarShot : public HubTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HangarShot, MatchesTheGolden) {
  if (!assets_present()) GTEST_SKIP() << "assets/ not built";
  auto [w, h] = GetParam();
  auto renderer = Renderer::create_offscreen(w, h);
  ASSERT_TRUE(renderer);
  build(false, {static_cast<float>(w), static_cast<float>(h)});
  game->data.set("credits", 12450);
  game->data.set("mission", "earth_02");
  game->data.set("threat", 4);
  game->data.record("best")["earth_01"] = 3;
  game->data.record("stars")["earth_01"] = Json::array({true, true, false});
  game->data.record("stars")["earth_02"] = Json::array({true, false, true});
  game->data.record("best")["earth_02"] = 5;
  Hangar* h_ = hub();
  ASSERT_TRUE(h_);
  // Forty frames on top of the five in hub(), so that the picture is taken at the same moment of
  // any animation in each run.
  run(0.4);
  expect_golden(tree, *renderer, w, h, "hangar_" + std::to_string(w) + ".png");
}

// The image name holds the width alone, so two sizes of equal width would share one golden.
INSTANTIATE_TEST_SUITE_P(Sizes, HangarShot, ::testing::Values(std::pair{1280, 720}, std::pair{640, 360}));

TEST_F(HubTest, BuildsItsCardFromTheProfileWithDeployFocused) {
  build();
  game->data.set("mission", "earth_02");
  // A clear of the mission before, at whatever level, is what opens the next one. Without this
  // record the card would take its locked form and DEPLOY would be disabled.
  game->data.record("best")["earth_01"] = 1;
  game->data.record("best")["earth_02"] = 6;
  game->data.record("stars")["earth_02"] = Json::array({true, false, true});
  Hangar* h = hub();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->card_head()->get_text(), "MISSION 2 OF 6 · SWEEP · BLOW UP HIVES");
  EXPECT_EQ(h->card_title()->get_text(), "FOUNDRY ROW");
  EXPECT_EQ(h->card_brief()->get_text(), Maps::get_map("earth_02").brief);
  EXPECT_EQ(h->goal_line(0)->get_text(), "✓ Finish the mission");
  EXPECT_EQ(h->goal_line(1)->get_text(), "○ Complete the second objective");
  EXPECT_EQ(h->goal_line(2)->get_text(), "✓ Find the map secret");
  EXPECT_EQ(h->star_row()->stars, (StarTriple{true, false, true}));
  EXPECT_EQ(h->star_row()->animation_time(), StarRow::AT_REST);
  EXPECT_EQ(h->card_best()->get_text(), "BEST CLEAR: LEVEL 6");
  EXPECT_FALSE(h->thumb()->dim);
  EXPECT_EQ(h->deploy_button()->get_text(), "DEPLOY");
  EXPECT_FALSE(h->deploy_button()->is_disabled());
  EXPECT_TRUE(h->deploy_button()->has_focus());
  // Six missions with three stars each make 18; the record above holds two won stars.
  EXPECT_EQ(h->star_pill_text()->get_text(), "2 / 18");
}

TEST_F(HubTest, AFreshProfileShowsTheFirstMissionWithNoStarsOrClear) {
  build();
  Hangar* h = hub();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->star_pill_text()->get_text(), "0 / 18");
  EXPECT_EQ(h->card_best()->get_text(), "BEST CLEAR: NONE YET");
  EXPECT_EQ(h->card_title()->get_text(), "CALTHORN STREETS");
}

TEST_F(HubTest, AMissionOutsideTheCampaignBecomesTheFirstMapAndIsStored) {
  for (const char* stored : {"training", "nowhere"}) {
    SCOPED_TRACE(stored);
    // Builds on the first pass only, as a second build() would add another Gui, Game and router to
    // the same tree.
    if (!game) build();
    game->data.set("mission", stored);
    Hangar* h = hub();
    ASSERT_TRUE(h);
    EXPECT_EQ(game->data.get_text("mission", ""), "earth_01");
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // heading is left open.
    EXPECT_EQ(h->card_head()->get_text().rfind("MISSION 1 OF 6 · ", 0), 0u);
  }
}

TEST_F(HubTest, ALockedMissionSaysWhatToClearAndLocksDeploy) {
  build();
  game->data.set("mission", "earth_03");
  game->data.record("best")["earth_01"] = 2;  // earth_02 not cleared yet
  Hangar* h = hub();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->card_title()->get_text(), "LOCKED · SKYPORT YARDS");
  EXPECT_EQ(h->card_brief()->get_text(), "Clear Foundry Row first to open this mission.");
  EXPECT_TRUE(h->thumb()->dim);
  EXPECT_TRUE(h->deploy_button()->is_disabled());
  EXPECT_EQ(h->deploy_button()->get_text(), "LOCKED");
}

TEST_F(HubTest, LevelPickerClampsAndWaitsForTheNextSave) {
  build();
  struct Case {
    int stored;
    int shown;
  };
  // Levels run from 1 to 10. The hub writes the clamped level back to the profile in memory, and
  // does not merely show it.
  for (Case c : {Case{0, 1}, Case{11, 10}, Case{-4, 1}, Case{5, 5}}) {
    game->data.set("threat", c.stored);
    Hangar* h = hub();
    ASSERT_TRUE(h);
    EXPECT_EQ(game->data.get_int("threat", 0), c.shown) << c.stored;
    EXPECT_EQ(h->level_label()->get_text(), "LEVEL " + std::to_string(c.shown));
  }
  // The last case left level 5, so the rewards below start from there.
  Hangar* h = dynamic_cast<Hangar*>(main->current());
  EXPECT_EQ(h->level_info()->get_text(), "HARD · REWARDS ×1.9");
  h->plus_button()->press();
  EXPECT_EQ(h->level_info()->get_text(), "HARD+ · REWARDS ×2.2");
  // From 6, eight presses would reach 14 without the upper limit; from 10, twelve presses down
  // would reach -2 without the lower one.
  for (int i = 0; i < 8; ++i) h->plus_button()->press();
  EXPECT_EQ(game->data.get_int("threat", 0), 10);
  EXPECT_EQ(h->level_info()->get_text(), "LEGEND · REWARDS ×4.0");
  for (int i = 0; i < 12; ++i) h->minus_button()->press();
  EXPECT_EQ(game->data.get_int("threat", 0), 1);
  EXPECT_EQ(h->level_info()->get_text(), "TRAINING RUN · REWARDS ×1.0");
  EXPECT_EQ(on_disk(), nullptr);  // nothing saved by the picker
  h->open_loadout();
  // Opening the loadout is what saves. The mission is on disk too, though this test never set one,
  // because the hub stored its fallback.
  EXPECT_EQ(on_disk()["threat"], 1);
  EXPECT_EQ(on_disk()["mission"], "earth_01");
}

TEST_F(HubTest, KindLinesFallBackToTheTypeInUpperCase) {
  EXPECT_EQ(Hangar::kind_line("rescue"), "RESCUE · SAVE SURVIVORS");
  EXPECT_EQ(Hangar::kind_line("escort"), "ESCORT");
}

TEST_F(HubTest, TilesAndSettingsGoWhereTheySay) {
  struct Case {
    Hangar::Tile tile;
    const char* screen;
  };
  build();
  // Training must stay last: the cast after the loop relies on the world stub being the current
  // screen. A mission of any map shows as "world", so the map id has to be checked separately.
  for (Case c : {Case{Hangar::TILE_COOP, "coop"}, Case{Hangar::TILE_TRAINING, "world"}}) {
    Hangar* h = hub();
    ASSERT_TRUE(h);
    // A real press and release at the tile's centre, so a control lying over the tile would make
    // this fail, which press() would not show.
    click(h->tile(c.tile));
    run(0.02);
    EXPECT_EQ(current(), c.screen);
  }
  EXPECT_EQ(static_cast<StubScreen*>(main->current())->setup.map_id, "training");
  Hangar* h = hub();
  h->settings_button()->press();
  run(0.02);
  EXPECT_EQ(current(), "settings");
  EXPECT_EQ(on_disk(), nullptr);  // leaving the hub saves nothing
}

TEST_F(HubTest, InTheWebBuildCoopIsDisabled) {
  build(true);
  Hangar* h = hub();
  ASSERT_TRUE(h);
  Button* coop = h->tile(Hangar::TILE_COOP);
  EXPECT_TRUE(coop->is_disabled());
  EXPECT_FLOAT_EQ(coop->modulate.a, 0.55f);
  // Walks the tile's layout by position, to the third item of its inner box. Reordering those
  // children breaks this lookup.
  auto* line = dynamic_cast<Label*>(coop->get_child(0)->get_child(0)->get_child(2));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->get_text(), "Phone & PC app only");
  click(coop);
  run(0.02);
  EXPECT_EQ(current(), "Hangar");
}

TEST_F(HubTest, DailyButtonShowsThePlanAndTheStreak) {
  build();
  const std::string today = Daily::today();
  const DailyPlan plan = Daily::plan(today);
  // Keeps the part before the line break. Cutting first.size() characters later leaves the second
  // line with its leading "\n".
  const std::string first = Hangar::daily_text(game->data, today).substr(0, Hangar::daily_text(game->data, today).find('\n'));
  EXPECT_EQ(first.rfind("★ DAILY: ", 0), 0u);
  EXPECT_NE(first.find(" · LEVEL " + std::to_string(plan.threat)), std::string::npos);

  // A last win yesterday keeps the streak alive, so a win today would take it from 3 to 4.
  game->data.set("daily", Json{{"last", *Daily::day_before(today)}, {"streak", 3}});
  EXPECT_EQ(Hangar::daily_text(game->data, today).substr(first.size()), "\n2× CREDITS · STREAK 3 → 4");
  Daily::complete(game->data, today);
  const int streak = Daily::state(game->data).streak;
  EXPECT_EQ(Hangar::daily_text(game->data, today).substr(first.size()),
            "\nDONE TODAY · STREAK " + std::to_string(streak));

  // Won today: a grey frame, and it still opens the loadout in daily mode.
  Hangar* h = hub();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->daily_button()->get_text(), Hangar::daily_text(game->data, today));
  EXPECT_NE(h->daily_button()->get_style(Button::State::NORMAL).border_color, Palette::AMBER);
  EXPECT_EQ(h->daily_button()->tooltip_text, Daily::find_mod(plan.mod)->line);
  h->daily_button()->press();
  run(0.02);
  Loadout* l = nullptr;
  // The loadout opens as a child of the hub and not as a router screen, so main->current() would
  // not find it.
  for (const auto& c : h->children())
    if (auto* found = dynamic_cast<Loadout*>(c.get())) l = found;
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->daily);
  EXPECT_NE(on_disk(), nullptr);  // the hub saves before it opens the loadout
}

namespace zorvat::test {

// The card's heading is clipped to its label: every campaign mission's line must fit whole.
TEST_F(HubTest, EveryMissionHeadingFitsTheCard) {
  build();
  Hangar* h = hub();
  ASSERT_NE(h, nullptr);
  game->data.set("all_missions", true);
  for (std::string_view id : Maps::ORDER) {
    game->data.set("mission", std::string(id));
    // Rereads the mission on the same hub, without going through the router for every map.
    h->refresh_card();
    run(0.05);
    Label* head = h->card_head();
    // Measured with the label's own font and size, after the frames above have laid the card out,
    // so the width compared is the final one.
    const float need = head->font()->measure(head->get_text(), head->font_size()).x;
    EXPECT_LE(need, head->get_size().x) << head->get_text();
  }
}

}  // namespace zorvat::test
