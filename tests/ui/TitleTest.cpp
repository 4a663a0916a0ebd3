/*
 * Tests the title screen and its story page inside the real main scene: where START and LET'S GO
 * lead, how the story rows fade in, whether both pages fit the window, and how the title looks. A
 * test that needs a certain profile makes the game and sets its flags first; open() then builds
 * the main scene around that game and returns the current screen. The title and story pages belong
 * to one Title object, so action_button() gives START first and LET'S GO once the story is up.
 * Pages and fades move on only as run() advances the clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrontFixture.hpp"
#include "core/Palette.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/TextureRect.hpp"
#include "tests/support/Golden.hpp"
#include "ui/front/Title.hpp"

using namespace zorvat;

namespace {

class TitleFixture : public zorvat::test::FrontFixture {
 protected:
  Title* open(bool web = false, bool guest = false) {
    // A game the test has already made is kept with its profile flags; web and guest count only
    // when none exists yet.
    if (!game) make_game(web, guest);
    make_main(test::real_screen<Title>(), nullptr);
    run(0.05);
    // Null when the current screen isn't a Title, so callers assert on it before use.
    return dynamic_cast<Title*>(main->current());
  }
};

// The cases pin an order of checks: an unseen story comes first, then training, then the hub. A
// guest goes to training even with tutorial_done set.
struct StartCase {
  const char* what;
  bool seen_intro, tutorial_done, guest;
  const char* lands_on;  // "story" when the story page opens instead
};

class StartRule : public TitleFixture, public ::testing::WithParamInterface<StartCase> {};

}  // namespace

TEST_P(StartRule, StartLeadsWhereTheProfileSays) {
  const StartCase& c = GetParam();
  make_game(c.guest, c.guest);
  game->data.set("seen_intro", c.seen_intro);
  game->data.set("tutorial_done", c.tutorial_done);
  Title* title = open();
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(gui->focus_owner(), title->action_button()) << "START takes the focus";
  tap_key(SDL_SCANCODE_RETURN);
  run(0.05);
  if (std::string(c.lands_on) == "story") {
    // The story is a page within Title, so the router's current screen doesn't change and only
    // story_shown() tells the two apart.
    EXPECT_EQ(current(), "Title");
    EXPECT_TRUE(title->story_shown());
  } else {
    EXPECT_EQ(current(), c.lands_on);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, StartRule,
    ::testing::Values(StartCase{"new profile", false, false, false, "story"},
                      StartCase{"story unseen though training won", false, true, false, "story"},
                      StartCase{"story seen, training not won", true, false, false, "training"},
                      StartCase{"web guest with the training won", true, true, true, "training"},
                      StartCase{"story seen and training won", true, true, false, "hangar"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "new profile" becomes
      // "new_profile".
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TitleFixture, LetsGoBeforeTheRowsAppearSavesTheStoryAndStartsTraining) {
  Title* title = open();
  ASSERT_NE(title, nullptr);
  title->action_button()->press();
  run(0.05);
  ASSERT_TRUE(title->story_shown());
  // Fetched again because the page change replaced the button; the earlier START is gone.
  Button* go = title->action_button();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->get_text(), "LET'S GO");
  EXPECT_EQ(gui->focus_owner(), go) << "LET'S GO takes the focus at once";
  EXPECT_EQ(find_button(title, Title::START_TEXT), nullptr) << "the title page is gone";
  EXPECT_FLOAT_EQ(title->story_row(0)->modulate.a, 0.0f);

  tap_key(SDL_SCANCODE_RETURN);
  run(0.05);
  EXPECT_EQ(current(), "training");
  EXPECT_TRUE(game->data.get_bool("seen_intro", false));
  EXPECT_EQ(saved_profile().value("seen_intro", false), true) << "the flag reached the file";
}

TEST_F(TitleFixture, StoryLetsGoContinuesToTheHubWhenTrainingIsWon) {
  make_game();
  game->data.set("tutorial_done", true);
  Title* title = open();
  title->action_button()->press();
  run(0.05);
  // The same call as above now presses LET'S GO, since the story page is showing.
  title->action_button()->press();
  run(0.05);
  EXPECT_EQ(current(), "hangar");
}

TEST_F(TitleFixture, StoryRowsFadeInOneAfterAnother) {
  Title* title = open();
  // No time is run between this press and the loop, so t = 0 below is the moment the page opens.
  title->action_button()->press();
  ASSERT_TRUE(title->story_shown());
  for (int i = 0; i < 4; ++i) ASSERT_NE(title->story_row(i), nullptr);
  // Each fade lasts 0.7 s, 0.5 s after the page opens for the first row and 1.1 s after the
  // previous fade for each later one: complete at 1.2, 3.0, 4.8 and 6.6 s.
  struct Moment {
    double t;
    float alpha[4];
  };
  // Row i starts at 0.5 + 1.8 * i seconds. Row 1 starts at 2.3 and is half way at 2.3 + 0.35 =
  // 2.65; just before that start, at 2.25, it must still be fully clear.
  const Moment moments[] = {
      {0.45, {0, 0, 0, 0}},    {0.85, {0.5f, 0, 0, 0}}, {1.25, {1, 0, 0, 0}},
      {2.25, {1, 0, 0, 0}},    {2.65, {1, 0.5f, 0, 0}}, {3.05, {1, 1, 0, 0}},
      {4.45, {1, 1, 0.5f, 0}}, {6.25, {1, 1, 1, 0.5f}}, {6.65, {1, 1, 1, 1}},
  };
  const double step = 0.05;
  double t = 0.0;
  for (const Moment& m : moments) {
    // Runs only the time since the previous moment, so the page's clock stays equal to m.t.
    run(m.t - t, step);
    t = m.t;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(title->story_row(i)->modulate.a, m.alpha[i], 0.04f) << "row " << i << " at " << m.t << " s";
  }
  EXPECT_FLOAT_EQ(Title::story_row_alpha(3, 6.6), 1.0f);
  // The last row starts at 5.9 s, so at 6.55 s it has reached 0.65 / 0.7, about 0.93.
  EXPECT_LT(Title::story_row_alpha(3, 6.55), 1.0f);
}

// Both pages fit the desktop window and the browser page, with the title's sizes scaled
// from the 1280 x 720 ones.
TEST_F(TitleFixture, PagesFitTheWindowAtDesktopAndPageSizes) {
  struct Size {
    float w, h, k;
  };
  for (Size v : {Size{1280, 720, 1.0f}, Size{640, 360, 0.5f}}) {
    SCOPED_TRACE(v.w);
    // Set before the page is opened, so that it is built for this size. At k = 0.5 START must be
    // about 150 x 36.
    gui->set_viewport_size({v.w, v.h});
    if (!game) make_game();
    Title* title = open();
    ASSERT_NE(title, nullptr);
    Button* start = title->action_button();
    Rect2 b = start->get_global_rect();
    EXPECT_NEAR(b.size.x, 300.0f * v.k, 1.0f);
    EXPECT_NEAR(b.size.y, 72.0f * v.k, 1.0f);
    auto* word = find<TextureRect>(title, "TitleWord");
    ASSERT_NE(word, nullptr);
    EXPECT_GE(word->get_size().x, 620.0f * v.k - 0.5f);
    EXPECT_GE(word->get_size().y, 98.0f * v.k - 0.5f);
    EXPECT_EQ(word->get_global_rect().position.x, b.position.x) << "left-aligned";

    const Rect2 window{0, 0, v.w, v.h};
    auto inside = [&](Control& c) {
      Rect2 r = c.get_global_rect();
      EXPECT_TRUE(r.position.x >= -0.5f && r.position.y >= -0.5f && r.end().x <= window.end().x + 0.5f &&
                  r.end().y <= window.end().y + 0.5f)
          << c.get_name() << " at " << r.position.x << "," << r.position.y << " size " << r.size.x << "x" << r.size.y;
    };
    each_control(title, inside);
    start->press();
    // Runs past 6.6 s, when the last story row is fully in, before the story page is measured.
    run(7.0, 0.1);
    each_control(title, inside);
    // The game is kept for the next size, but open() builds a new main scene, so the old nodes
    // have to leave the tree first.
    tree.root()->remove_child(main);
    tree.root()->remove_child(net);
    run(0.02);
  }
}

TEST_F(TitleFixture, ScreenshotMatchesTheGolden) {
  const std::string assets = std::string(ZORVAT_SOURCE_DIR) + "/assets/art";
  if (!std::filesystem::exists(assets + "/ui/title_bg.jpg")) GTEST_SKIP() << "assets/ not generated";
  const int W = 1280, H = 720;
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  renderer->clear_color = Palette::BG;
  Art::set_root(assets);
  open();
  run(0.4);  // past the router's fade
  renderer->render(tree);
  auto px = renderer->read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H * 4);
  // W * H / 200 allows 4608 of the 921600 pixels to differ, half a percent.
  auto g = zorvat::test::compare_golden(px, W, H, "tests/ui/golden/title.png", 24, W * H / 200);
  // A picture just written would only be compared with itself, so an updating run counts as
  // skipped and not as passed.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, W * H / 200) << "pixels off the golden; actual written to " << ::testing::TempDir();
}
