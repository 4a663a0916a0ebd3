/*
 * Drives the loadout screen through its buttons and checks the result in three places: the profile
 * in game->data, the labels and icons on screen, and the save that on_disk() reads back. A test
 * calls build(), writes the profile values it needs, then calls open(), so the screen is laid out
 * from those values. Arrow presses change the profile in memory; launching or closing writes it
 * out, and run() gives the screens time to swap. The last suite draws the same screen offscreen
 * and compares it with stored pictures.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"
#include "tests/ui/HubFixture.hpp"

#include "data/chips/Chips.hpp"
#include "data/gear/CallIns.hpp"
#include "data/progress/Daily.hpp"
#include "engine/render/Renderer.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// Turns a JSON list into plain strings in the same order, so one EXPECT_EQ against Ids checks both
// the members and their positions.
std::vector<std::string> texts(const Json& list) {
  std::vector<std::string> out;
  for (const auto& v : list) out.push_back(v.get<std::string>());
  return out;
}
using Ids = std::vector<std::string>;

class LoadoutTest : public HubTest {
 protected:
  // The hub, then its loadout, laid out.
  Loadout* open(bool daily = false) {
    Hangar* h = hub();
    // A missing hub comes back as null, which the ASSERT_TRUE(l) in the tests catches before
    // anything is dereferenced.
    if (!h) return nullptr;
    hangar = h;
    Loadout* l = h->open_loadout(daily);
    run(0.05);
    return l;
  }
  // Replaces the whole owned list of the category. Free items need no entry: with rail and torch
  // listed here, the gun arrows still pass through pulse and scatter.
  void own(const char* cat, std::initializer_list<const char*> ids) {
    Json list = Json::array();
    for (auto id : ids) list.push_back(id);
    game->data.record("owned")[cat] = list;
  }
  // Reads through Loadout::calls, so a short or missing stored list is already topped up when a
  // test compares it.
  Json& calls_json() { return Loadout::calls(game->data); }
  // Set by open(), not by build(). It is a plain pointer, valid while that hub is still in the
  // tree, so it must not be used once a launch has swapped the screen.
  Hangar* hangar = nullptr;
};

}  // namespace

TEST_F(LoadoutTest, ShowsEveryGearSlotWithItsItemAndTheGunMastery) {
  build();
  game->data.record("mastery")["scatter"] = 300;  // rank 3
  game->data.record("loadout")["gun"] = "scatter";
  Loadout* l = open();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->slot_name("gun")->get_text(), Loadout::def_for("gun", "scatter").name);
  // rfind with position 0 can match at the very start and nowhere else, which makes this a prefix
  // test. The rest of the blurb may change freely.
  EXPECT_EQ(l->slot_blurb("gun")->get_text().rfind("MASTERY 3 · ", 0), 0u);
  // This test stores no melee, gadget or missile, so the checks from here on expect what a profile
  // from build() starts with.
  EXPECT_EQ(l->slot_name("melee")->get_text(), Loadout::def_for("melee", "fist").name);
  EXPECT_EQ(l->slot_blurb("gadget")->get_text(), Loadout::def_for("gadget", "frag").blurb);
  EXPECT_EQ(l->slot_icon("missile")->cat, "missile");
  EXPECT_EQ(l->slot_icon("missile")->id, "hunter");
  EXPECT_EQ(l->slot_text("gun")->tooltip_text, "Tap to see everything in the Armory");
  EXPECT_EQ(l->primary_button()->get_text(), "LAUNCH");
  EXPECT_TRUE(l->primary_button()->has_focus());
}

TEST_F(LoadoutTest, GearArrowsCycleOwnedItemsAndWrap) {
  build();
  own("gun", {"rail", "torch"});
  Loadout* l = open();
  ASSERT_TRUE(l);
  // Owned in display order: pulse, scatter (free), rail, torch.
  const char* forward[] = {"scatter", "rail", "torch", "pulse"};
  // Four options and four presses make one full turn from pulse, so the last press also covers the
  // wrap from torch back to the start.
  for (const char* want : forward) {
    l->arrow("gun", +1)->press();
    EXPECT_EQ(game->data.record("loadout")["gun"], want);
  }
  // Pulse is the first option, so one step back has to wrap to torch, the last.
  l->arrow("gun", -1)->press();
  EXPECT_EQ(game->data.record("loadout")["gun"], "torch");
  EXPECT_EQ(l->slot_name("gun")->get_text(), Loadout::def_for("gun", "torch").name);
  EXPECT_EQ(l->slot_icon("gun")->id, "torch");
  // Cycling does not save: the disk still holds what the hub saved on opening.
  EXPECT_EQ(on_disk()["loadout"]["gun"], "pulse");
}

TEST_F(LoadoutTest, AnUnownedOrMissingItemStartsFromTheFirstOption) {
  build();
  game->data.record("loadout").erase("gun");
  EXPECT_EQ(Loadout::current(game->data, "gun"), "pulse");
  game->data.record("loadout")["gun"] = "rail";  // not owned: not among the options
  Loadout* l = open();
  ASSERT_TRUE(l);
  // An item outside the options has no place in the cycle, so the step forward lands on pulse, the
  // first option, not on the one after it.
  l->arrow("gun", +1)->press();
  EXPECT_EQ(game->data.record("loadout")["gun"], "pulse");
}

TEST_F(LoadoutTest, ASingleOwnedOptionStaysAndAsksForTheArmoryOnTheRadio) {
  build();
  std::vector<std::string> radio;
  game->say.connect([&](const std::string& s) { radio.push_back(s); });
  Loadout* l = open();
  ASSERT_TRUE(l);
  // Counting starts after the screen is open, so clicks made on the way there do not matter. A
  // press that changes nothing must still click.
  int before = clicks();
  l->arrow("missile", +1)->press();
  run(0.02);
  l->arrow("missile", -1)->press();
  EXPECT_EQ(game->data.record("loadout")["missile"], "hunter");
  EXPECT_EQ(radio, (std::vector<std::string>{"Buy more in the Armory.", "Buy more in the Armory."}));
  EXPECT_GE(clicks(), before + 2);
  EXPECT_EQ(l->slot_name("missile")->get_text(), Loadout::def_for("missile", "hunter").name);
}

// One row of the level table: at this threat, this many call-in slots are active.
struct LevelCase {
  int threat;
  int slots;
};

class LoadoutLevels : public LoadoutTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LoadoutLevels, CallInSlotsAndTheNoteFollowTheLevel) {
  build();
  game->data.set("threat", GetParam().threat);
  Loadout* l = open();
  ASSERT_TRUE(l);
  Ids calls;
  // Gear slots share the key list, so the prefix picks out the call-ins. Their order counts too:
  // call0 has to come before call1.
  for (const auto& k : l->slot_keys())
    if (k.rfind("call", 0) == 0) calls.push_back(k);
  Ids want;
  for (int i = 0; i < GetParam().slots; ++i) want.push_back("call" + std::to_string(i));
  EXPECT_EQ(calls, want);
  // The note exists exactly while a slot is still to be gained, so at three slots the label must
  // be null, not just empty.
  ASSERT_EQ(l->note_label() != nullptr, GetParam().slots < 3);
  if (l->note_label()) {
    EXPECT_EQ(l->note_label()->get_text(), Loadout::MORE_SLOTS);
  }
  EXPECT_EQ(l->mission_line(), "UPLINK · CALTHORN STREETS · LEVEL " + std::to_string(GetParam().threat));
}

// The values sit on both sides of each step: level 3 has one slot and 4 has two, level 6 has two
// and 7 has three.
INSTANTIATE_TEST_SUITE_P(Levels, LoadoutLevels,
                         ::testing::Values(LevelCase{1, 1}, LevelCase{3, 1}, LevelCase{4, 2}, LevelCase{6, 2},
                                           LevelCase{7, 3}, LevelCase{10, 3}));

// The presses walk the order orbital, drone, decoy, turret. Level 5 has two active slots, so the
// third entry is stored but inactive, and that decides between skipping and swapping.
TEST_F(LoadoutTest, CallInArrowsSkipActiveSlotsAndSwapWithInactiveOnes) {
  build();
  own("callins", {"drone"});  // with the free orbital, turret and decoy
  game->data.record("loadout")["callins"] = Json::array({"orbital", "turret", "decoy"});
  game->data.set("threat", 5);
  Loadout* l = open();
  ASSERT_TRUE(l);
  // The same button is pressed three times, so a change of call-in must leave the arrows in place
  // and not rebuild them.
  Button* next = l->arrow("call0", +1);
  // Drone is in no slot yet, so it simply takes the place of orbital, which drops out of the list.
  next->press();
  EXPECT_EQ(texts(calls_json()), (Ids{"drone", "turret", "decoy"}));
  next->press();  // decoy sits in the unused third slot: the two swap
  EXPECT_EQ(texts(calls_json()), (Ids{"decoy", "turret", "drone"}));
  EXPECT_EQ(l->slot_name("call0")->get_text(), Loadout::def_for("call0", "decoy").name);
  next->press();  // turret is in active slot 2: skipped, wraps to orbital
  EXPECT_EQ(texts(calls_json()), (Ids{"orbital", "turret", "drone"}));
  // Decoy left the list with the previous press, so it replaces turret without a swap and drone
  // stays third.
  l->arrow("call1", -1)->press();  // back from turret: decoy, then drone (inactive slot 3)
  EXPECT_EQ(texts(calls_json()), (Ids{"orbital", "decoy", "drone"}));
}

TEST_F(LoadoutTest, WithThreeActiveSlotsAndThreeCallInsTheArrowsChangeNothing) {
  build();
  game->data.set("threat", 8);
  Loadout* l = open();
  ASSERT_TRUE(l);
  // At level 8 each of the three owned call-ins fills an active slot. A step skips the other two
  // and comes round to where it began.
  for (const char* key : {"call0", "call1", "call2"})
    for (int step : {-1, +1}) l->arrow(key, step)->press();
  EXPECT_EQ(texts(calls_json()), (Ids{"orbital", "turret", "decoy"}));
}

TEST_F(LoadoutTest, AtLowLevelsSlotOneTakesAHiddenCallInBySwapping) {
  build();
  // Level 2 has one active slot, so turret and decoy are both stored but inactive. The next option
  // after orbital is decoy, in slot three, and the two trade places.
  game->data.set("threat", 2);
  Loadout* l = open();
  ASSERT_TRUE(l);
  // Owned in catalogue order: orbital, decoy, turret.
  l->arrow("call0", +1)->press();
  EXPECT_EQ(texts(calls_json()), (Ids{"decoy", "turret", "orbital"}));
}

TEST_F(LoadoutTest, ShortOrMissingCallInListsAreToppedUpFromTheDefaults) {
  build();
  // The stored entry keeps its place in front. The defaults orbital, turret, decoy then fill up to
  // three, and decoy is passed over because it is already there.
  game->data.record("loadout")["callins"] = Json::array({"decoy"});
  EXPECT_EQ(texts(Loadout::calls(game->data)), (Ids{"decoy", "orbital", "turret"}));
  game->data.record("loadout").erase("callins");
  EXPECT_EQ(texts(Loadout::calls(game->data)), (Ids{"orbital", "turret", "decoy"}));
  EXPECT_EQ(Loadout::current(game->data, "call2"), "decoy");
}

TEST_F(LoadoutTest, ChipsLineNamesRidingChipsAndFollowsChangesLive) {
  build();
  Loadout* l = open();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->chips_label()->get_text(), Loadout::NO_CHIPS);

  Chips::grant(game->data, "pockets");
  ASSERT_TRUE(Chips::fit_mech(game->data, "pockets", 0));
  // The chip is looked up from the gun, so the test depends on pulse having one but not on its id.
  std::string gear(Chips::gear_for("pulse"));
  ASSERT_FALSE(gear.empty());
  Chips::grant(game->data, gear);
  ASSERT_TRUE(Chips::fit_gear(game->data, gear));
  // The loadout stays open while the chips are fitted; the label has to catch up by itself within
  // this short run.
  run(0.02);
  std::string want = "CHIPS ON THIS MISSION: DEEP POCKETS · ";
  // toupper is undefined for negative values, so each char goes through unsigned char first.
  for (char c : std::string(Chips::def(gear).name)) want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  want += " (GUN CHIP)";
  EXPECT_EQ(l->chips_label()->get_text(), want);
}

TEST_F(LoadoutTest, LaunchSavesAndStartsTheChosenMissionThroughTheRouter) {
  build();
  game->data.set("mission", "earth_02");
  game->data.record("best")["earth_01"] = 2;
  game->data.set("threat", 6);
  Loadout* l = open();
  ASSERT_TRUE(l);
  l->arrow("gun", +1)->press();
  l->primary_button()->press();
  run(0.02);
  ASSERT_EQ(current(), "world");
  // The cast is unchecked, so the ASSERT on current() has to come before it.
  auto* w = static_cast<StubScreen*>(main->current());
  EXPECT_EQ(w->setup.map_id, "earth_02");
  EXPECT_EQ(w->setup.threat, 6);
  EXPECT_FALSE(w->setup.daily);
  EXPECT_EQ(w->setup.loadout["gun"], "scatter");
  EXPECT_EQ(on_disk()["loadout"]["gun"], "scatter");
}

// The hub and its loadout go only at the end of the frame: presses before that start nothing more.
TEST_F(LoadoutTest, ASecondLaunchBeforeTheSwapStartsNoSecondMission) {
  for (bool daily : {false, true}) {
    // Both passes share one fixture, so the count from the campaign pass must be cleared before
    // the daily one.
    worlds_made = 0;
    if (!game) build();
    Loadout* l = open(daily);
    ASSERT_TRUE(l);
    l->primary_button()->press();
    l->primary_button()->press();
    // Calling launch() directly goes past the button, so disabling the button would not be enough
    // to pass.
    l->launch();
    run(0.02);
    EXPECT_EQ(worlds_made, 1) << (daily ? "daily" : "campaign");
    EXPECT_EQ(current(), "world");
  }
}

TEST_F(LoadoutTest, DailyLoadoutShowsThePlanAndLaunchesTheDaily) {
  build();
  // The stored level is set to 10 so that a daily which took it from the profile would show up
  // whenever the plan has another level.
  game->data.set("threat", 10);
  Loadout* l = open(true);
  ASSERT_TRUE(l);
  DailyPlan plan = Daily::plan();
  EXPECT_EQ(l->threat(), plan.threat);
  EXPECT_EQ(l->mission_label()->get_text().rfind("★ DAILY · ", 0), 0u);
  EXPECT_NE(l->mission_label()->get_text().find(" · LEVEL " + std::to_string(plan.threat)), std::string::npos);
  int calls = 0;
  // The comparison adds 0 or 1, which counts the keys that start with "call".
  for (const auto& k : l->slot_keys()) calls += k.rfind("call", 0) == 0;
  EXPECT_EQ(calls, CallIns::slots_for(plan.threat));
  l->primary_button()->press();
  run(0.02);
  ASSERT_EQ(current(), "world");
  auto* w = static_cast<StubScreen*>(main->current());
  EXPECT_TRUE(w->setup.daily);
  EXPECT_EQ(w->setup.map_id, plan.map);
}

TEST_F(LoadoutTest, CoopReadyOnlySavesAndCloses) {
  build();
  Hangar* h = hub();
  ASSERT_TRUE(h);
  // Built by hand because coop and main are set before the loadout enters the tree.
  auto made = std::make_unique<Loadout>();
  made->main = main;
  made->coop = true;
  // The handle turns false once the loadout is freed, so its end can be checked without touching
  // the dead object.
  Handle<Loadout> l(h->add_child(std::move(made)));
  int backs = 0;
  l->back.connect([&] { ++backs; });
  run(0.05);
  EXPECT_EQ(l->primary_button()->get_text(), "READY");
  l->arrow("gun", +1)->press();
  l->primary_button()->press();
  run(0.02);
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(l);
  EXPECT_EQ(current(), "Hangar");
  EXPECT_EQ(on_disk()["loadout"]["gun"], "scatter");
}

// The parameter picks the way out: true presses Escape, false presses the back button. Both must
// end the same.
class LoadoutClose : public LoadoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadoutClose, SavesClosesAndHandsTheFocusToDeploy) {
  build();
  Handle<Loadout> l(open());
  ASSERT_TRUE(l);
  // Changed while the loadout covers the hub, so the pill can show 777 only if the hub refreshes
  // on return.
  game->data.set("credits", 777);
  l->arrow("gun", +1)->press();
  if (GetParam())
    tap_key(SDL_SCANCODE_ESCAPE);
  else
    l->back_button()->press();
  run(0.02);
  EXPECT_FALSE(l);
  EXPECT_EQ(current(), "Hangar");
  EXPECT_EQ(on_disk()["loadout"]["gun"], "scatter");
  EXPECT_TRUE(hangar->deploy_button()->has_focus());
  EXPECT_TRUE(hangar->deploy_button()->is_visible_in_tree());
  // The credits pill was rebuilt with the new amount.
  EXPECT_EQ(static_cast<Label*>(hangar->credits_row()->get_child(1))->get_text(), "777");
}

INSTANTIATE_TEST_SUITE_P(BackOrCancel, LoadoutClose, ::testing::Values(false, true));

class LoadoutShot : public LoadoutTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LoadoutShot, MatchesTheGolden) {
  if (!FileSystem::exists(std::string(ZORVAT_SOURCE_DIR) + "/assets/art/ui/title_bg_blur.jpg"))
    GTEST_SKIP() << "assets/ not built";
  auto [w, h] = GetParam();
  auto renderer = Renderer::create_offscreen(w, h);
  ASSERT_TRUE(renderer);
  // The interface gets the same size as the renderer, so the layout fills the picture that is
  // compared.
  build(false, {static_cast<float>(w), static_cast<float>(h)});
  // Level 5 has two call-in slots, which keeps the note about further slots in the picture.
  game->data.set("threat", 5);
  game->data.record("mastery")["pulse"] = 560;
  Chips::grant(game->data, "pockets");
  Chips::fit_mech(game->data, "pockets", 0);
  ASSERT_TRUE(open());
  run(0.4);
  renderer->render(tree);
  auto px = renderer->read_pixels();
  // One pixel in a hundred may be off: 9216 at 1280 by 720, 2304 at 640 by 360.
  auto g = compare_golden(px, w, h, "tests/ui/golden/loadout_" + std::to_string(w) + ".png", 24, w * h / 100);
  // A golden written in this run would be compared with itself, so the test reports a skip, not a
  // pass.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, w * h / 100) << "pixels off the golden; actual written to " << ::testing::TempDir();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadoutShot, ::testing::Values(std::pair{1280, 720}, std::pair{640, 360}));
