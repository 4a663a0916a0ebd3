/*
 * Starts a real mission and drives the overlays its HUD owns: the upgrade pick, the chips view,
 * the revive offer and the pause menu. Offers go in through the game's signal and keys through
 * tap(), and both run a frame before the checks read anything. The overlays share the tree's
 * pause, the pilot's `immune` flag and the GUI focus, so many tests open two of them in turn and
 * check who still holds what. Lines the game says are gathered in `said`, which stands as proof
 * that something was, or was not, fitted.
 */
#include <gtest/gtest.h>

#include "actors/pilot/Pilot.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "tests/ui/MissionUiFixture.hpp"
#include "ui/mission/ChipPick.hpp"
#include "ui/mission/ChipPickCard.hpp"
#include "ui/mission/ChipsView.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/mission/Revive.hpp"

using namespace zorvat;
using zorvat::test::MissionUiTest;

namespace {

// The texts of every label under a node, in tree order.
void texts_of(const Node& n, std::vector<std::string>& out) {
  if (auto* l = dynamic_cast<const Label*>(&n)) out.push_back(l->get_text());
  for (const auto& c : n.children()) texts_of(*c, out);
}
std::vector<std::string> texts(const Node& n) {
  std::vector<std::string> out;
  texts_of(n, out);
  return out;
}

// Begins each test inside a running earth_01 with the local pilot at hand. The accessors below
// look the HUD up again through world() on each call, so they need a mission as the current
// screen; `pilot` is read once and stays tied to the mission started here.
class Overlays : public MissionUiTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it builds the tree, the game and the router that start()
    // uses. A fatal failure in here makes gtest skip the test body, so the bodies use `pilot`
    // without a check.
    MissionUiTest::SetUp();
    ASSERT_TRUE(start("earth_01"));
    pilot = world()->local_pilot();
    ASSERT_TRUE(pilot);
    // Connected after start() has run its frames, so anything said while the mission came up is
    // not in `said`. The test that expects it to be empty relies on that.
    game->say.connect([this](const std::string& line) { said.push_back(line); });
  }
  Hud* hud() const { return dynamic_cast<Hud*>(world()->hud.get()); }
  ChipPick* pick() const { return hud()->chip_pick.get(); }
  ChipsView* view() const { return hud()->chips_view.get(); }
  Revive* revive() const { return hud()->revive_ui.get(); }
  PauseMenu* menu() const { return hud()->pause_menu.get(); }
  // Gives an empty text both when nothing has the focus and when the focus is on something other
  // than a button.
  std::string focused() const {
    auto* b = dynamic_cast<Button*>(gui->focus_owner());
    return b ? b->get_text() : "";
  }
  void offer(std::vector<std::string> ids) {
    game->chip_offer.emit(ids);
    run(1.0 / 60.0);
  }
  // Changes the mode of the mission already running; no session is opened. Call it before opening
  // an overlay whose co-op behaviour is under test.
  void coop_host() { world()->net_mode = World::NET_HOST; }

  Pilot* pilot = nullptr;
  std::vector<std::string> said;
};

// Ads with one offer, and two offers without ads, both hide the button; ads with two offers show
// it. The uses are counted in the next test.
TEST_F(Overlays, TheTakeAllButtonNeedsAdsTwoOrMoreOffersAndUsesLeft) {
  struct Case {
    bool ads;
    std::vector<std::string> ids;
    bool shown;
  };
  for (const Case& c : {Case{true, {"rapid"}, false}, Case{false, {"rapid", "legs"}, false},
                        Case{true, {"rapid", "legs"}, true}}) {
    SCOPED_TRACE(c.ids.size());
    // Set before the offer, so the pick already finds the ads setting when it opens.
    game->data.set("ads_test", c.ads);
    offer(c.ids);
    EXPECT_EQ(pick()->take_all_button()->visible, c.shown);
    // Closes the pick, so the next case begins with a fresh offer.
    pick()->pick(c.ids.front());
  }
}

// The button goes from 2 LEFT to 1 LEFT to hidden. Its "ALL 3" counts the offers shown, while the
// spoken line counts what was really fitted: with GHOST already held, the second round shows 3 and
// fits 2.
TEST_F(Overlays, TakeAllCountsDownItsUsesAndThenHides) {
  game->data.set("ads_test", true);
  const std::vector<std::string> ids = {"bigboom", "ghost", "legs"};
  offer(ids);
  EXPECT_EQ(pick()->take_all_button()->get_text(), "TAKE ALL 3 · WATCH AN AD · 2 LEFT (TEST)");
  pick()->take_all();
  EXPECT_FALSE(pick()->is_open());
  EXPECT_FALSE(tree.is_paused());
  for (const auto& id : ids) EXPECT_EQ(pilot->chip_level(id), 1) << id;
  EXPECT_EQ(said.back(), "Fitted all 3 upgrades.");
  // GHOST is taken once only: the second take-all fits two.
  offer(ids);
  EXPECT_EQ(pick()->take_all_button()->get_text(), "TAKE ALL 3 · WATCH AN AD · 1 LEFT (TEST)");
  // Goes through the button's signal this time, which covers the wiring as well as the method
  // called directly above.
  pick()->take_all_button()->pressed.emit();
  EXPECT_EQ(said.back(), "Fitted all 2 upgrades.");
  offer(ids);
  EXPECT_FALSE(pick()->take_all_button()->visible);
  // Calls the method behind the hidden button: the limit has to hold in take_all() itself, not
  // just in the button's visibility.
  pick()->take_all();
  EXPECT_TRUE(pick()->is_open()) << "a spent take-all did something";
}

// Four offers use the narrow card width and two use the normal one. The second offer arrives while
// the first is still open, so the card count must drop from 4 to 2 rather than grow to 6.
TEST_F(Overlays, FourOffersMakeFourNarrowCardsAndTheFirstTakesTheFocus) {
  offer({"rapid", "bigboom", "ghost", "legs"});
  ASSERT_EQ(pick()->cards().size(), 4u);
  for (Button* b : pick()->cards()) EXPECT_EQ(b->get_custom_minimum_size().x, ChipPickCard::NARROW_W);
  EXPECT_TRUE(tree.is_paused());
  EXPECT_EQ(gui->focus_owner(), pick()->cards().front());
  // A new offer replaces the cards.
  offer({"rapid", "legs"});
  ASSERT_EQ(pick()->cards().size(), 2u);
  EXPECT_EQ(pick()->cards().front()->get_custom_minimum_size().x, ChipPickCard::W);
}

TEST_F(Overlays, ACardOfAHeldUpgradeShowsTheNextLevel) {
  // Two add_chip() calls put the pilot at level 2, so the card must offer level 3, in its title as
  // well as in its level line. The card of an upgrade not yet held has no level line at all, hence
  // three texts against four.
  pilot->add_chip("rapid");
  pilot->add_chip("rapid");
  offer({"rapid", "legs"});
  auto cards = pick()->cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(texts(*cards[0]), (std::vector<std::string>{"GUN", "RAPID FIRE III",
                                                        "You have this one. Take it again to make it stronger.",
                                                        "LEVEL 2 → 3"}));
  EXPECT_EQ(texts(*cards[1]), (std::vector<std::string>{"FRAME", "FAST LEGS", "You move faster."}));
  EXPECT_EQ(ChipPickCard::category("bigboom"), "GRENADE");
  cards[0]->press();
  EXPECT_EQ(pilot->chip_level("rapid"), 3);
  EXPECT_EQ(said.back(), "Rapid Fire fitted.");
  EXPECT_FALSE(pick()->is_open());
  EXPECT_FALSE(tree.is_paused());
}

TEST_F(Overlays, APickForAPilotThatIsGoneFitsNothingAndStillCloses) {
  offer({"legs", "rapid"});
  // Takes the pilot out of the tree while the pick is open. `pilot` is not used after this line.
  pilot->get_parent()->remove_child(pilot);
  pick()->pick("legs");
  EXPECT_FALSE(pick()->is_open());
  EXPECT_TRUE(said.empty());
}

TEST_F(Overlays, APickFitsOneOfWhatItShowedAndOnlyOnce) {
  offer({"legs", "rapid"});
  pick()->pick("legs");
  EXPECT_EQ(pilot->chip_level("legs"), 1);
  // The pilot itself turns down the second upgrade, although it was in the same offer. One offer
  // therefore gives one upgrade even if another pick gets past the overlay.
  EXPECT_FALSE(pilot->pick_offered("rapid")) << "the offer is spent by the pick";
  EXPECT_EQ(pilot->chip_level("rapid"), 0);

  offer({"legs", "rapid"});
  pick()->pick("shield");
  EXPECT_EQ(pilot->chip_level("shield"), 0) << "an upgrade the pick never showed";
}

// Both overlays already pause the game and wait for an answer, so the pause key must neither close
// them nor stack the menu on top. The chips key is tried under the pick too.
TEST_F(Overlays, PauseDoesNothingUnderThePickOrTheReviveOffer) {
  offer({"legs", "rapid"});
  tap(SDL_SCANCODE_ESCAPE);
  tap(SDL_SCANCODE_TAB);
  EXPECT_TRUE(pick()->is_open());
  EXPECT_FALSE(menu()->is_open());
  EXPECT_FALSE(view()->is_open());
  pick()->pick("legs");
  game->data.set("revive_tokens", 1);
  revive()->open(*pilot);
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(revive()->is_open());
  EXPECT_FALSE(menu()->is_open());
}

// One key both opens and closes the view. The press that closes it must count as used, or the HUD
// would read the same press as a request to open.
TEST_F(Overlays, ChipsClosesTheViewWithoutOpeningItAgain) {
  tap(SDL_SCANCODE_TAB);
  ASSERT_TRUE(view()->is_open());
  EXPECT_TRUE(tree.is_paused());
  EXPECT_EQ(focused(), "BACK TO THE FIGHT");
  tap(SDL_SCANCODE_TAB);
  EXPECT_FALSE(view()->is_open()) << "the closing press opened it again";
  EXPECT_FALSE(tree.is_paused());
  tap(SDL_SCANCODE_TAB);
  EXPECT_TRUE(view()->is_open());
}

// Unlike the chips key, the pause key does two things with one press: the view closes and the menu
// takes over, with the tree still paused afterwards.
TEST_F(Overlays, PauseClosesTheViewAndTheSamePressOpensTheMenu) {
  tap(SDL_SCANCODE_TAB);
  ASSERT_TRUE(view()->is_open());
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(view()->is_open());
  EXPECT_TRUE(menu()->is_open());
  EXPECT_TRUE(tree.is_paused());
  // Under the menu the chips view stays shut.
  tap(SDL_SCANCODE_TAB);
  EXPECT_FALSE(view()->is_open());
}

// The line counts entries, not levels: "laststand" at level 2 beside "pockets" at level 1 still
// reads "2 CHIPS". Its ending follows the mode, PAUSED when solo and SHIELDED in co-op. The co-op
// case has to stay last, because nothing in the loop sets the mode back.
TEST_F(Overlays, TheCountLineCountsAndSaysWhatKeepsThePilotSafe) {
  struct Case {
    std::vector<std::pair<std::string, int>> kchips;
    std::vector<std::string> ups;
    bool coop;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{}, {}, false, "0 CHIPS · 0 UPGRADES  ·  PAUSED"},
      {{{"pockets", 1}}, {"legs"}, false, "1 CHIP · 1 UPGRADE  ·  PAUSED"},
      {{{"pockets", 1}, {"laststand", 2}}, {"legs", "rapid"}, true, "2 CHIPS · 2 UPGRADES  ·  SHIELDED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    pilot->kchips = c.kchips;
    // Both the list and the levels are emptied, or "legs" from the second case would already be
    // held in the third.
    pilot->chips.clear();
    pilot->chip_lv.clear();
    for (const auto& id : c.ups) pilot->add_chip(id);
    if (c.coop) coop_host();
    view()->open();
    EXPECT_EQ(view()->count_line(), c.line);
    EXPECT_EQ(tree.is_paused(), !c.coop);
    const auto lines = texts(*view()->list());
    const bool none_brought = std::find(lines.begin(), lines.end(), "None fitted · win missions to earn chips") != lines.end();
    const bool none_taken = std::find(lines.begin(), lines.end(), "None yet · open caches to find them") != lines.end();
    // The hint for an empty list appears exactly when that list is empty, checked separately for
    // chips brought along and upgrades found.
    EXPECT_EQ(none_brought, c.kchips.empty());
    EXPECT_EQ(none_taken, c.ups.empty());
    view()->close();
  }
}

// A co-op mission cannot stop for one player, so the overlays make the pilot immune instead. Two
// of them can be open together, and the immunity must last until both have closed, whichever
// closes first.
TEST_F(Overlays, InCoopThePickAndTheViewShieldThePilotUntilTheLastCloses) {
  coop_host();
  offer({"legs", "rapid"});
  EXPECT_FALSE(tree.is_paused());
  EXPECT_TRUE(pilot->immune);
  view()->open();
  ASSERT_TRUE(view()->is_open());
  pick()->pick("legs");
  EXPECT_TRUE(pilot->immune) << "closing the pick dropped the chips view's shield";
  view()->close();
  EXPECT_FALSE(pilot->immune);
  // The other order.
  view()->open();
  offer({"rapid"});
  view()->close();
  EXPECT_TRUE(pilot->immune);
  pick()->pick("rapid");
  EXPECT_FALSE(pilot->immune);
}

// Four steps send three messages: opening the pick reports picking, the pick sends the chosen
// chip, and closing the view reports the end. Opening the view over the pick, and closing the pick
// under the view, change nothing for the host and send no picking message. The level stays 0 here,
// yet the player still hears the fitted line.
TEST_F(Overlays, ACoopClientAsksTheHostAndSaysPickingOnlyAtTheEdges) {
  std::vector<std::pair<std::string, Json>> acts;
  world()->net_mode = World::NET_CLIENT;
  world()->act_out = [&](const std::string& name, const Json& args) { acts.emplace_back(name, args); };
  offer({"legs", "rapid"});
  view()->open();
  pick()->pick("legs");
  view()->close();
  const std::vector<std::pair<std::string, Json>> want = {
      {"picking", Json::array({true})}, {"chip", Json::array({"legs"})}, {"picking", Json::array({false})}};
  EXPECT_EQ(acts, want);
  EXPECT_EQ(pilot->chip_level("legs"), 0) << "the client fitted it itself";
  EXPECT_EQ(said.back(), "Fast Legs fitted.");
}

// With no token the token button is hidden, so the focus must land on the ad button; otherwise a
// keyboard player would start on nothing usable.
TEST_F(Overlays, WithoutTokensTheReviveOfferShowsTheAdAndFocusesIt) {
  game->data.set("ads_test", true);
  game->data.set("revive_tokens", 0);
  revive()->open(*pilot);
  run(1.0 / 60.0);
  EXPECT_FALSE(revive()->token_button()->visible);
  EXPECT_TRUE(revive()->ad_button()->visible);
  EXPECT_EQ(revive()->ad_button()->get_text(), "WATCH AN AD (TEST)");
  EXPECT_EQ(focused(), "WATCH AN AD (TEST)");
  EXPECT_TRUE(tree.is_paused());
  EXPECT_EQ(revive()->note(), "Give up and the mission fails.");
}

TEST_F(Overlays, ATokenRevivesTheDownedPilotAndARefusalKeepsTheOffer) {
  game->data.set("revive_tokens", 2);
  pilot->immune = false;
  // At most 20 hits, so a pilot that does not go down fails the assert below instead of hanging
  // the test.
  for (int i = 0; i < 20 && !pilot->dead; ++i) {
    pilot->_dash_t = 0.0f;
    pilot->hurt(500.0f, pilot->position + Vec2{1.0f, 0.0f}, "test");
  }
  ASSERT_TRUE(pilot->dead);
  run(1.0 / 60.0);
  ASSERT_TRUE(revive()->is_open()) << "going down offered no revive";
  EXPECT_EQ(revive()->token_button()->get_text(), "USE A REVIVE TOKEN · 2 HELD");
  EXPECT_EQ(focused(), "USE A REVIVE TOKEN · 2 HELD");
  // The first try is refused and the second accepted. Ending with 1 token out of 2 shows that the
  // refusal cost nothing.
  world()->revived = true;  // refused: this mission's revive is gone
  revive()->use_token();
  EXPECT_TRUE(revive()->is_open());
  world()->revived = false;
  revive()->use_token();
  EXPECT_FALSE(revive()->is_open());
  EXPECT_FALSE(tree.is_paused());
  EXPECT_FALSE(pilot->dead);
  EXPECT_EQ(game->data.get_int("revive_tokens", 0), 1);
}

// No frame runs between the press and the checks: closing the offer, lifting the pause, ending the
// mission and booking the loss all happen inside the button's signal.
TEST_F(Overlays, GiveUpLosesTheMissionAtOnce) {
  game->data.set("revive_tokens", 1);
  revive()->open(*pilot);
  revive()->give_up_button()->pressed.emit();
  EXPECT_FALSE(revive()->is_open());
  EXPECT_FALSE(tree.is_paused());
  EXPECT_TRUE(world()->finished);
  ASSERT_TRUE(game->last_result.is_object());
  EXPECT_FALSE(game->last_result["victory"].get<bool>());
}

}  // namespace
