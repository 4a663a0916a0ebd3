/*
 * Runs Main, the screen router, in a real SceneTree with stub screens, and checks which screen is
 * current, what setup a mission receives and which music plays. Tests call Main directly or emit
 * signals on Game and Net, then use run to let simulated time pass for fades, delays and the smoke
 * run. The fake web bridge records calls to the page, and the stubs are counted by name as they
 * are made. The router tests call build first, since the fixture starts with an empty tree. The
 * last test covers Ads and needs none of this.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Ads.hpp"
#include "core/Game.hpp"
#include "core/SoundBoard.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "data/progress/Daily.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/web/FakeWebBridge.hpp"
#include "tests/core/ProfileFixture.hpp"
#include "tests/support/StubScreens.hpp"

using namespace zorvat;

namespace {
using Stub = zorvat::test::StubScreen;

class RouterFixture : public zorvat::test::ProfileFixture {
 protected:
  // Game and Net go into the tree before Main, whose constructor takes references to both. The
  // tree owns all three, so the fixture keeps plain pointers.
  void build(std::vector<std::string> args = {}, bool worlds_place_pilots = false) {
    auto page = std::make_unique<FakeWebBridge>();
    // Taken before the bridge is moved into Game, after which page is empty.
    fake = page.get();
    fake->define_function("zorvatGuestDone");
    game = tree.root()->add_child(std::make_unique<Game>(std::move(page), path));
    net = tree.root()->make_child<Net>();
    Main::Screens s = zorvat::test::stub_screens([this](Stub& screen) { ++made[screen.get_name()]; });
    s.training_step = [](Node*) { return 0; };
    // When true, a world without pilots counts as a failure in the smoke run; the stubs place
    // none.
    s.worlds_place_pilots = worlds_place_pilots;
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, std::move(s), std::move(args)));
  }
  std::string current() { return main->current() ? main->current()->get_name() : ""; }
  // Plays whole ticks of one fixed step and one frame. Adding 0.5 rounds to the nearest tick, so
  // 0.35 s gives 21 even if the product lands just under it. It stops early once the tree is asked
  // to quit, which makes a long time an upper limit.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
      tree.step_fixed();
      tree.step_frame(1.0 / 60.0);
      if (tree.quit_requested()) return;
    }
  }

  SceneTree tree;
  FakeWebBridge* fake = nullptr;
  Game* game = nullptr;
  Net* net = nullptr;
  Main* main = nullptr;
  std::map<std::string, int> made;
};
}  // namespace

TEST_F(RouterFixture, StartsOnTheTitleUnderAFadeOnLayerFifty) {
  build();
  EXPECT_EQ(main->get_name(), "Main");
  EXPECT_EQ(current(), "title");
  auto* layer = dynamic_cast<CanvasLayer*>(main->find_child("Fade"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->layer, 50);
  EXPECT_FLOAT_EQ(main->fade_alpha(), 1.0f);
  run(0.35);
  EXPECT_FLOAT_EQ(main->fade_alpha(), 0.0f);
}

TEST_F(RouterFixture, SwapUnpausesFreesTheOldScreenAndRestartsTheFade) {
  build();
  run(0.2);
  tree.set_pause(true);
  tree.set_time_scale(0.05);  // a hit-stop still running when the player left
  // The handle turns empty when the node is freed, so it can still be tested after the swap, where
  // a plain pointer could not.
  Handle<Node> old(main->current());
  main->show_settings();
  EXPECT_FALSE(tree.is_paused());
  EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
  EXPECT_FLOAT_EQ(main->fade_alpha(), 1.0f);  // from opaque again, mid-fade
  // The old screen is freed as the tree steps, not inside show_settings, so the check on it has to
  // wait for this run.
  run(0.1);
  EXPECT_FALSE(old);
  EXPECT_EQ(current(), "settings");
  EXPECT_GT(main->fade_alpha(), 0.3f);
  // With the 0.1 s above this makes 0.35 s since the swap, the time the first fade was given.
  run(0.25);
  EXPECT_FLOAT_EQ(main->fade_alpha(), 0.0f);
}

TEST_F(RouterFixture, MissionStartsHandTheWorldItsSetup) {
  build();
  game->data.set("threat", 6);
  main->start_mission("earth_02");
  // The cast holds because the screens built by the router here are all stubs.
  auto* w = static_cast<Stub*>(main->current());
  EXPECT_EQ(w->setup.map_id, "earth_02");
  EXPECT_EQ(w->setup.threat, 6);
  EXPECT_EQ(w->setup.loadout["gun"], "pulse");
  EXPECT_FALSE(w->setup.daily);

  main->start_training();
  w = static_cast<Stub*>(main->current());
  EXPECT_EQ(w->setup.map_id, "training");
  // Training has a threat and loadout of its own: the saved threat of 6 does not reach it.
  EXPECT_EQ(w->setup.threat, 1);
  EXPECT_EQ(w->setup.loadout["callins"], Json::array({"orbital"}));
  EXPECT_FALSE(w->setup.loadout.contains("missile"));

  std::vector<std::string> radio;
  // Connected just before the daily mission, so lines from the two earlier starts are not
  // collected.
  game->say.connect([&](const std::string& s) { radio.push_back(s); });
  main->start_daily();
  w = static_cast<Stub*>(main->current());
  DailyPlan plan = Daily::plan();
  EXPECT_TRUE(w->setup.daily);
  EXPECT_EQ(w->setup.map_id, plan.map);
  EXPECT_EQ(w->setup.threat, plan.threat);
  ASSERT_EQ(w->setup.mods.size(), 1u);
  EXPECT_EQ(w->setup.mods[0], plan.mod);
  ASSERT_EQ(radio.size(), 1u);
  // A match at position 0 means that the line begins with this text.
  EXPECT_EQ(radio[0].rfind("Daily mission: ", 0), 0u);
}

TEST_F(RouterFixture, DebriefFollowsAMissionAfterADelayUnlessTheScreenChanged) {
  build();
  main->start_mission("earth_01");
  game->mission_over.emit(Json::object());
  // Together with the next run this places the debrief between 1.1 and 1.3 s after the mission
  // ends.
  run(1.1);
  EXPECT_EQ(current(), "world");
  run(0.2);
  EXPECT_EQ(current(), "debrief");

  main->start_mission("earth_01");
  game->mission_over.emit(Json::object());
  run(0.5);
  main->show_hangar();  // the player left first
  // Well past the delay, so a debrief still pending from the mission would have appeared by now.
  // The count below stays at 1, from the first half of the test.
  run(2.0);
  EXPECT_EQ(current(), "hangar");
  EXPECT_EQ(made["debrief"], 1);
}

TEST_F(RouterFixture, LeftGameEndsOnlyAMission) {
  build();
  main->show_coop();
  net->left_game.emit("The host closed the game.");
  EXPECT_EQ(current(), "coop");
  main->start_mission("earth_01");
  Handle<Stub> world(static_cast<Stub*>(main->current()));
  // The same signal that left the co-op screen alone now finishes the world and moves on to the
  // hangar, before emit returns.
  net->left_game.emit("The host closed the game.");
  EXPECT_TRUE(world->finished);
  EXPECT_EQ(current(), "hangar");
}

TEST_F(RouterFixture, AMissionLeftForAnotherScreenIsFinishedWithoutAResult) {
  build();
  main->start_mission("earth_01");
  Handle<Stub> world(static_cast<Stub*>(main->current()));
  main->show_hangar();
  // No step has run since the swap, so the old world still exists and its flag can be read.
  ASSERT_TRUE(world);
  EXPECT_TRUE(world->finished);
}

TEST_F(RouterFixture, AWebGuestNeverSeesTheHangar) {
  build();
  // Set after build, so the router has to look at it when the hangar is asked for, not once at
  // startup.
  fake->set_global("ZORVAT_GUEST", true);
  for (bool done : {false, true}) {
    game->data.set("tutorial_done", done);
    // Forget earlier calls to the page, so that exactly one is expected in either round.
    fake->clear_records();
    main->show_hangar();
    EXPECT_EQ(current(), "title");
    ASSERT_EQ(fake->calls().size(), 1u);
    EXPECT_EQ(fake->calls()[0].name, "zorvatGuestDone");
    // The page is told whether the tutorial was completed.
    EXPECT_EQ(std::get<bool>(fake->calls()[0].args.at(0)), done);
  }
  EXPECT_EQ(made["hangar"], 0);
}

TEST_F(RouterFixture, SmokeRunPrintsItsLinesAndWritesNothing) {
  build({"smoke"});
  // With this function defined, an attempt to save through the page would be recorded and caught
  // by the last check.
  fake->define_function("zorvatSave");
  ::testing::internal::CaptureStdout();
  // A limit, not a duration: run returns as soon as the smoke run asks to quit.
  run(60.0);
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(tree.quit_requested());
  EXPECT_EQ(tree.exit_code(), 0);
  for (auto id : Maps::ORDER)
    EXPECT_NE(out.find("SMOKE ok " + std::string(id) + " pilots=0 enemies=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SMOKE ok training pilots=0 lesson=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SMOKE ok daily " + std::string(Daily::plan().map) + " mods=[\""), std::string::npos) << out;
  // "SMOKE done" and its newline are 11 characters, so this must be the very end of the output.
  EXPECT_EQ(out.substr(out.size() - 11), "SMOKE done\n");
  game->save();  // seed_override stays set: still nothing written
  EXPECT_FALSE(FileSystem::exists(path));
  for (const auto& c : fake->calls()) EXPECT_NE(c.name, "zorvatSave");
}

TEST_F(RouterFixture, SmokeRunReportsAFailingLineAsAFailureAndEndsNonZero) {
  // Worlds that should place pilots but place none: every mission line fails.
  build({"smoke"}, true);
  ::testing::internal::CaptureStdout();
  run(60.0);
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(tree.quit_requested());
  // The failures are carried in the exit code, while the run still goes through the whole list and
  // prints its closing line.
  EXPECT_EQ(tree.exit_code(), 1);
  EXPECT_EQ(out.find("SMOKE ok"), std::string::npos) << out;
  for (auto id : Maps::ORDER)
    EXPECT_NE(out.find("SMOKE FAIL " + std::string(id) + " pilots=0 enemies=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SMOKE FAIL training pilots=0 lesson=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SMOKE FAIL daily "), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 11), "SMOKE done\n");
}

TEST_F(RouterFixture, MusicFollowsTheMissionType) {
  build();
  EXPECT_EQ(game->sound().current_track(), "hangar");
  struct Case { const char* map; const char* track; };
  const Case cases[] = {
      {"earth_01", "uplink"}, {"earth_02", "sweep"}, {"earth_03", "salvage"},
      {"earth_04", "rescue"}, {"earth_05", "hunt"},  {"not_a_map", "uplink"},  // falls back to the first map
  };
  // The stubs are swapped without stepping the tree, so the track must change at the call itself.
  for (const auto& c : cases) {
    main->start_mission(c.map);
    EXPECT_EQ(game->sound().current_track(), c.track) << c.map;
    EXPECT_FALSE(game->sound().is_loud()) << c.map;  // every mission starts at the quiet level
  }
  main->start_training();
  EXPECT_EQ(game->sound().current_track(), "uplink");
  main->show_hangar();
  EXPECT_EQ(game->sound().current_track(), "hangar");
  main->show_settings();
  EXPECT_EQ(game->sound().current_track(), "hangar");  // settings leave the music alone
}

TEST(Ads, OfferedOnlyOnAndroidOrWithTheTestFlagAndRewardAtOnce) {
  SaveData profile;
  // The flag argument stands for running on Android; a fresh profile has the test switch off.
  EXPECT_FALSE(Ads::rewarded_available(profile, false));
  EXPECT_TRUE(Ads::rewarded_available(profile, true));
  profile.set("ads_test", true);
  EXPECT_TRUE(Ads::rewarded_available(profile, false));
  bool rewarded = false;
  Ads::show_rewarded([&] { rewarded = true; });
  EXPECT_TRUE(rewarded);  // before show_rewarded returns
  EXPECT_STREQ(Ads::button_suffix(), " (TEST)");
}
