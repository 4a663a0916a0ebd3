/*
 * Drives the armory screen inside a running hub and checks purchases, equipping, call-in slots,
 * navigation and layout. A typical test calls start(), puts credits or a loadout into game->data,
 * opens the armory at a tab, acts through its buttons or methods and runs a few frames. Results
 * are then compared in the profile in memory, in the save on disk and in what the widgets show.
 * start() has to come first, because the game and the sound recording exist only after it.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"
#include "tests/support/FindNode.hpp"
#include "tests/ui/HubFixture.hpp"

#include "core/SoundBoard.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "data/progress/Shop.hpp"
#include "engine/render/Renderer.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/armory/ArmoryChips.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/kit/MechShowcase.hpp"
#include "ui/kit/Style.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

using Ids = std::vector<std::string>;

// An entry that is not a string becomes "?" instead of making get() throw, so a malformed list
// fails as an ordinary mismatch.
Ids texts(const Json& list) {
  Ids out;
  for (const auto& v : list) out.push_back(v.is_string() ? v.get<std::string>() : "?");
  return out;
}


// Adds to the hub fixture a record of played sounds and a way to open the armory. hangar stays
// null until a test or open() fetches the hub.
class ArmoryTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Written after the base SetUp because an ofstream does not create missing directories. The
    // name matches the sound that objective_plays() counts.
    std::ofstream(dir / "sfx" / "objective.wav") << "x";
  }
  // Recording is connected once build() has made the game, so sounds played during the build are
  // not in the list.
  void start(Vec2 view = {1280, 720}) {
    build(false, view);
    game->sound().played.connect([this](const std::string& n) { sounds.push_back(n); });
  }
  // The hub, then the armory over it at a tab, laid out.
  Armory* open(const std::string& tab = "gun") {
    // Gives null when there is no hub or when the opened workshop is not an Armory, so callers
    // assert on the result before using it.
    hangar = hub();
    if (!hangar) return nullptr;
    auto* a = dynamic_cast<Armory*>(hangar->open_workshop(tab));
    run(0.05);
    return a;
  }
  // Changes the profile in memory only. The refused-purchase check depends on this, since it
  // expects no save on disk.
  void credits(int n) { game->data.set("credits", n); }
  // Counts from start() onwards and is not reset between purchases.
  int objective_plays() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "objective")); }
  Node* footer(Armory* a) const { return a->_footer_row(); }

  Hangar* hangar = nullptr;
  std::vector<std::string> sounds;
};

}  // namespace

class ArmoryBuy : public ArmoryTest, public ::testing::WithParamInterface<int> {};

// The credits held minus the price: one short, exactly enough, more than enough.
TEST_P(ArmoryBuy, AtThePriceBoundaryTakesTheExactPriceWearsItAndSaves) {
  const int price = Shop::price("gun", "rail");
  // With a price of 900 the three runs hold 899, 900 and 1,150 credits. The first is refused and
  // keeps 899; the others are left with 0 and 250.
  const int held = price + GetParam();
  const bool bought = GetParam() >= 0;
  start();
  credits(held);
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  a->select("rail");
  // The lookup text contains the formatted price, so finding the button also checks the price
  // shown to the player.
  Button* buy = button(footer(a), "BUY · " + Style::commas(price));
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->is_disabled(), !bought);
  a->buy("rail");  // pressing a disabled button does nothing, so ask the screen directly
  run(0.02);
  const int left = bought ? held - price : held;
  EXPECT_EQ(game->data.get_int("credits", 0), left);
  EXPECT_EQ(objective_plays(), bought ? 1 : 0);
  EXPECT_EQ(Shop::owns(game->data, "gun", "rail"), bought);
  if (!bought) {
    EXPECT_EQ(on_disk(), nullptr);  // a refused purchase writes nothing
    EXPECT_FALSE(a->bought_label());
    return;
  }
  EXPECT_EQ(on_disk()["credits"], left);
  EXPECT_EQ(on_disk()["loadout"]["gun"], "rail");
  // Bought and worn: the footer offers nothing to buy, the badge and the credits follow.
  EXPECT_EQ(a->badge("rail").text, "EQUIPPED");
  EXPECT_TRUE(button(footer(a), "✓ EQUIPPED")->is_disabled());
  // Child 1 of the credits row is the label with the number, so this depends on the order of the
  // row's children.
  EXPECT_EQ(static_cast<Label*>(a->credits_row()->get_child(1))->get_text(), Style::commas(left));
  ASSERT_TRUE(a->bought_label());
  EXPECT_EQ(static_cast<Label*>(a->bought_label())->get_text(), "BOUGHT!");
  // The banner lies over the screen, and IGNORE keeps it from taking clicks meant for the controls
  // under it.
  EXPECT_EQ(a->bought_label()->mouse_filter, Control::MouseFilter::IGNORE);
  // The banner is temporary: it is there 0.02 s after the purchase and must be gone 1.2 s later.
  run(1.2);
  EXPECT_FALSE(a->bought_label());
}

INSTANTIATE_TEST_SUITE_P(Credits, ArmoryBuy, ::testing::Values(-1, 0, 250));

// Each refusal has its own reason, and in four of the five cases there are credits to spare, so
// lack of money cannot be what stops the purchase.
TEST_F(ArmoryTest, RefusedPurchasesChangeNothing) {
  struct Case {
    const char* tab;
    const char* id;
    int credits;
  };
  const Case cases[] = {
      {"gun", "no_such_gun", 99999},   // unknown id
      {"gun", "arc", 1199},            // short by one
      {"gun", "scatter", 99999},       // free, so already owned
      {"paint", "gold", 99999},        // earned, never sold
      {"chips", "pierce", 99999},      // run upgrades are found, not bought
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    credits(c.credits);
    Armory* a = open(c.tab);
    ASSERT_TRUE(a);
    // This is a copy, not a reference, so a change made by buy() would show up in the comparison.
    // It is taken after open(), which keeps anything that opening does to the loadout out of the
    // result.
    const Json before = game->data.record("loadout");
    EXPECT_FALSE(a->buy(c.id));
    EXPECT_EQ(game->data.get_int("credits", 0), c.credits);
    EXPECT_EQ(game->data.record("loadout"), before);
    EXPECT_EQ(objective_plays(), 0);
    EXPECT_FALSE(a->bought_label());
    // Closes the screen and runs a frame, so the next case opens a new armory at its own tab.
    a->close();
    run(0.02);
  }
}

TEST_F(ArmoryTest, BadgesAndFooterFollowOwnershipAndCredits) {
  start();
  // 1,000 lies between the two prices used here. The rail at 900 is affordable and leaves 100,
  // while the arc at 1,200 is 200 short.
  credits(1000);
  game->data.record("loadout")["gun"] = "scatter";
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  struct Case {
    const char* id;
    std::string text;
    std::string glyph;
  };
  // The badge shows the price whether or not the player can pay it; only the glyph, coin or lock,
  // tells the two apart.
  for (const Case& c : {Case{"pulse", "OWNED", ""}, Case{"scatter", "EQUIPPED", ""}, Case{"rail", "900", "coin"},
                        Case{"arc", "1,200", "lock"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(a->badge(c.id).text, c.text);
    EXPECT_EQ(a->badge(c.id).glyph, c.glyph);
    ASSERT_TRUE(a->row_button(c.id));
  }
  // The lock row really draws the lock glyph in its badge.
  EXPECT_TRUE(find_in<Glyph>(a->row_button("arc"), [](Glyph* g) { return g->kind == "lock"; }));

  a->select("arc");
  EXPECT_TRUE(button(footer(a), "BUY · 1,200")->is_disabled());
  Label* need = label_with(footer(a), "You need 200 more.");
  ASSERT_TRUE(need);
  a->select("rail");
  EXPECT_FALSE(button(footer(a), "BUY · 900")->is_disabled());
  EXPECT_TRUE(label_with(footer(a), "You have 1,000 · after buying: 100"));

  // Earn-only paint: no price, no BUY; once earned it is owned with an EQUIP button.
  a->open_tab("paint");
  EXPECT_EQ(a->badge("arctic").text, "EARN IT");
  a->select("arctic");
  EXPECT_TRUE(label_with(footer(a), "HOW TO GET IT: Earn it: 25 silent takedowns"));
  EXPECT_FALSE(find_in<Button>(footer(a), [](Button*) { return true; }));
  // Ownership of an earned paint follows from the lifetime record. Reaching 25 is enough, with no
  // purchase and no Shop::give, and selecting the paint again shows the new state.
  game->data.record("lifetime")["takedowns"] = 25;
  a->select("arctic");
  EXPECT_EQ(a->badge("arctic").text, "OWNED");
  EXPECT_TRUE(button(footer(a), "EQUIP"));
  EXPECT_EQ(a->badge("factory").text, "EQUIPPED");  // price 0: always owned, never priced

  a->open_tab("chips");
  // Chips carry no badge text, neither a price nor a sign of ownership.
  for (const auto& u : Kit::CHIPS) EXPECT_EQ(a->badge(u.id).text, "");
  a->select(std::string(Kit::CHIPS.back().id));
  EXPECT_TRUE(label_with(footer(a), "Upgrades can't be bought"));
}

TEST_F(ArmoryTest, EquipWearsTheItemInEachCategoryAndSaves) {
  struct Case {
    const char* tab;
    const char* id;
  };
  const Case cases[] = {{"gun", "torch"},        {"missile", "swarm"}, {"gadget", "cryo"}, {"zorvation", "cloak"},
                        {"melee", "hammer"},     {"paint", "neon"},    {"parts", "vi_red"}};
  start();
  // Gives every item before the screen opens, so each one starts as OWNED and the footer offers
  // EQUIP instead of BUY.
  for (const Case& c : cases) Shop::give(game->data, c.tab, c.id);
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    a->open_tab(c.tab);
    a->select(c.id);
    // Must be read after select() and before the press. In PARTS the answer depends on the
    // selected part: with vi_red selected it is vi_cyan, and after the press it would be vi_red
    // itself.
    const std::string old = a->_equipped();  // in PARTS: what the selected part's slot holds
    EXPECT_EQ(a->badge(c.id).text, "OWNED");
    ASSERT_TRUE(label_with(footer(a), "Equip it to take it on missions."));
    button(footer(a), "EQUIP")->press();
    run(0.02);
    EXPECT_EQ(a->badge(c.id).text, "EQUIPPED");
    EXPECT_NE(a->badge(old).text, "EQUIPPED");
    EXPECT_TRUE(button(footer(a), "✓ EQUIPPED"));
    EXPECT_TRUE(label_with(footer(a), "It's on your mech now."));
    // Parts are saved one level deeper, as an object with a key for each slot, while the other
    // categories here store a single id under the tab's name.
    if (std::string_view(c.tab) == "parts")
      EXPECT_EQ(on_disk()["loadout"]["parts"]["visor"], c.id);
    else
      EXPECT_EQ(on_disk()["loadout"][c.tab], c.id);
  }
  // A fitted visor leaves the other slots' parts equipped.
  a->open_tab("parts");
  EXPECT_EQ(a->badge("vi_cyan").text, "OWNED");
  EXPECT_EQ(a->badge("sh_standard").text, "EQUIPPED");
  EXPECT_EQ(a->badge("an_whip").text, "EQUIPPED");
}

TEST_F(ArmoryTest, BuyingACallInTakesSlotOneAndPushesTheLastOneOut) {
  start();
  credits(5000);
  Armory* a = open("callins");
  ASSERT_TRUE(a);
  // Nothing is stored for call-ins yet, so the defaults orbital, turret, decoy apply and the tab
  // selects the one in slot 1.
  EXPECT_EQ(a->selected, "orbital");
  a->select("drone");
  button(footer(a), "BUY · " + Style::commas(Shop::price("callins", "drone")))->press();
  run(0.02);
  // The new call-in goes in front and the rest move down: orbital, turret, decoy becomes drone,
  // orbital, turret, and decoy drops off the end.
  EXPECT_EQ(texts(on_disk()["loadout"]["callins"]), (Ids{"drone", "orbital", "turret"}));
  EXPECT_TRUE(label_with(a->_detail_box(), "Decoy moved out of your call-in slots; you still own it."));
  EXPECT_EQ(a->badge("decoy").text, "OWNED");
  EXPECT_EQ(a->badge("drone").text, "SLOT 1");
  EXPECT_TRUE(button(footer(a), "✓ SLOT 1")->is_disabled());

  // SLOT 3 moves it down; slot 1 takes slot 3's old call-in.
  button(footer(a), "SLOT 3")->press();
  run(0.02);
  // This is a swap, not a shift. Drone and turret trade places and orbital stays in slot 2; a
  // shift would have given orbital, turret, drone.
  EXPECT_EQ(texts(on_disk()["loadout"]["callins"]), (Ids{"turret", "orbital", "drone"}));
  // A call-in in no slot replaces the slot's old one, which stays owned.
  a->select("decoy");
  button(footer(a), "SLOT 2")->press();
  EXPECT_EQ(texts(on_disk()["loadout"]["callins"]), (Ids{"turret", "decoy", "drone"}));
  EXPECT_EQ(a->badge("orbital").text, "OWNED");
}

TEST_F(ArmoryTest, BuyingACallInAlreadyListedMovesItToSlotOneInsteadOfDoublingIt) {
  start();
  credits(5000);
  // An unowned call-in left in the list, as an old profile can hold it.
  game->data.record("loadout")["callins"] = Json::array({"orbital", "drone", "turret"});
  Armory* a = open("callins");
  ASSERT_TRUE(a);
  // Being listed in a slot does not make a call-in owned, so the purchase can still go ahead.
  ASSERT_FALSE(a->owns("drone"));
  // The old entry has to go as the new one is put in front. Orbital, drone, turret becomes drone,
  // orbital, turret, still three long, where a plain insert would list drone twice.
  ASSERT_TRUE(a->buy("drone"));
  run(0.02);
  EXPECT_EQ(texts(on_disk()["loadout"]["callins"]), (Ids{"drone", "orbital", "turret"}));
  // Nothing was pushed out, so no moved-out note.
  EXPECT_FALSE(label_with(a->_detail_box(), "moved out of your call-in slots"));
}

TEST_F(ArmoryTest, CallInListIsRepairedToThreeFromTheDefaults) {
  struct Case {
    Json stored;
    Ids want;
  };
  // Stored entries keep their order, then defaults not yet present are added until there are
  // three. With only turret stored, orbital is added, turret is skipped and decoy fills the last
  // place. A list longer than three is not cut, as the case with four shows.
  const Case cases[] = {
      {nullptr, {"orbital", "turret", "decoy"}},
      {Json("drone"), {"orbital", "turret", "decoy"}},  // not a list
      {Json::array({"turret"}), {"turret", "orbital", "decoy"}},
      {Json::array({"swarm", "decoy"}), {"swarm", "decoy", "orbital"}},
      {Json::array({"swarm", "napalm", "shield", "emp"}), {"swarm", "napalm", "shield", "emp"}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    Json& lo = game->data.record("loadout");
    // A null case stands for a profile with no call-in key at all, so the key is erased instead of
    // being set to null.
    if (c.stored.is_null())
      lo.erase("callins");
    else
      lo["callins"] = c.stored;
    EXPECT_EQ(texts(Armory::_calls(game->data)), c.want);
    // Compares addresses, not contents: the armory and the loadout screen must work on the same
    // stored list, so that a change made through one is seen by the other.
    EXPECT_EQ(&Armory::_calls(game->data), &Loadout::calls(game->data));
  }
  // The tab's read tops the list up; the next save takes it to disk.
  game->data.record("loadout")["callins"] = Json::array({"swarm"});
  Shop::give(game->data, "callins", "swarm");
  Armory* a = open("callins");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->badge("orbital").text, "SLOT 2");
  a->done_button()->press();
  EXPECT_EQ(texts(on_disk()["loadout"]["callins"]), (Ids{"swarm", "orbital", "turret"}));
}

TEST_F(ArmoryTest, TabsSelectTheirEquippedItemAndHighlightTheOpenTab) {
  start();
  // Set before the armory opens, so the melee tab has to follow the profile and not a fixed
  // default.
  game->data.record("loadout")["melee"] = "fist";
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  struct Case {
    const char* key;
    std::string selected;
  };
  const Case cases[] = {{"gun", "pulse"},        {"missile", "hunter"},   {"gadget", "frag"},
                        {"zorvation", "overclock"}, {"melee", "fist"},    {"callins", "orbital"},
                        {"paint", "factory"},    {"parts", "sh_standard"}, {"chips", std::string(Kit::CHIPS[0].id)},
                        {"mchips", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    a->tab_button(c.key)->press();
    run(0.02);
    EXPECT_EQ(a->tab, c.key);
    EXPECT_EQ(a->selected, c.selected);
    if (!c.selected.empty()) {
      ASSERT_TRUE(a->row_button(c.selected));
      EXPECT_TRUE(a->row_button(c.selected)->has_focus());
    } else {
      // Nothing to list: the open tab keeps the focus.
      EXPECT_TRUE(a->tab_button(c.key)->has_focus());
    }
  }
  EXPECT_TRUE(label_with(a->_list_box(), "No mech chips yet."));
  EXPECT_TRUE(label_with(footer(a), "Win missions to collect chips."));

  // PARTS again while a visor is selected picks the visor that is fitted.
  a->open_tab("parts");
  a->select("vi_red");
  // Pressing the tab that is already open selects afresh from the profile, which drops the vi_red
  // being tried on.
  a->tab_button("parts")->press();
  EXPECT_EQ(a->selected, "vi_cyan");
  // Trying on changes nothing: the thumbnail wears the row's part, the profile does not.
  EXPECT_EQ(Parts::current(game->data).visor, "vi_cyan");
  // The thumbnail is not inside the row's button but beside it, so the search starts at the
  // button's parent.
  auto* thumb = find_in<MechShowcase>(a->row_button("vi_red")->get_parent(), [](MechShowcase*) { return true; });
  ASSERT_TRUE(thumb);
  EXPECT_TRUE(thumb->thumb);
  EXPECT_EQ(thumb->parts.visor, "vi_red");
  // Only the row's own slot is replaced in the preview; the shoulders still come from the profile.
  EXPECT_EQ(thumb->parts.shoulders, "sh_standard");
}

TEST_F(ArmoryTest, KeysMoveThroughTheListAndAcceptSelects) {
  start();
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  // Focus starts on the equipped gun's row, which is where the key presses below count from.
  EXPECT_TRUE(a->row_button("pulse")->has_focus());
  tap_key(SDL_SCANCODE_DOWN);
  run(0.02);
  EXPECT_TRUE(a->row_button("scatter")->has_focus());
  tap_key(SDL_SCANCODE_RETURN);
  run(0.02);
  EXPECT_EQ(a->selected, "scatter");
  // Accepting a row must not lose the focus, or a keyboard player could not carry on from the same
  // place.
  EXPECT_TRUE(a->row_button("scatter")->has_focus());
  // Cancel is no way out of the armory.
  tap_key(SDL_SCANCODE_ESCAPE);
  run(0.02);
  EXPECT_TRUE(a->is_inside_tree());
}

TEST_F(ArmoryTest, TheHubOpensItAtGunsAndGetsItsArtCreditsAndFocusBack) {
  start();
  credits(2000);
  hangar = hub();
  ASSERT_TRUE(hangar);
  Button* tile = hangar->tile(Hangar::TILE_ARMORY);
  ASSERT_FALSE(tile->is_disabled());
  tile->press();
  run(0.05);
  auto* a = find_in<Armory>(hangar, [](Armory*) { return true; });
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tab, "gun");
  // The hub's backdrop is hidden while the armory covers it, and has to come back on close.
  EXPECT_FALSE(hangar->backdrop_art()->is_visible_in_tree());
  a->buy("rail");
  bool closed = false;
  // The save is read inside the handler because that pins the order: by the time closed fires, the
  // file must already hold the reduced credits. A check after the press could not tell which came
  // first.
  a->closed.connect([&] {
    closed = true;
    EXPECT_EQ(on_disk()["credits"], 2000 - Shop::price("gun", "rail"));  // saved before the signal
  });
  a->done_button()->press();
  run(0.05);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(find_in<Armory>(hangar, [](Armory*) { return true; }));
  EXPECT_TRUE(hangar->backdrop_art()->is_visible_in_tree());
  EXPECT_TRUE(hangar->deploy_button()->has_focus());
  EXPECT_EQ(static_cast<Label*>(hangar->credits_row()->get_child(1))->get_text(),
            Style::commas(2000 - Shop::price("gun", "rail")));
}

TEST_F(ArmoryTest, TheLoadoutOpensItAtTheTappedSlotAndRefreshesOnClose) {
  start();
  credits(2000);
  hangar = hub();
  ASSERT_TRUE(hangar);
  Loadout* l = hangar->open_loadout();
  run(0.05);
  ASSERT_FALSE(l->armory_button()->is_disabled());
  l->armory_button()->press();
  run(0.05);
  auto* a = find_in<Armory>(l, [](Armory*) { return true; });
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tab, "gun");
  a->done_button()->press();
  run(0.05);

  // Clicking a slot opens the armory at that slot's own tab, whereas the armory button above opens
  // it at guns.
  click(l->slot_text("melee"));
  run(0.05);
  // Looked up again because the earlier pointer belongs to the screen that was just closed.
  a = find_in<Armory>(l, [](Armory*) { return true; });
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tab, "melee");
  a->buy("saber");
  a->done_button()->press();
  run(0.05);
  EXPECT_FALSE(find_in<Armory>(l, [](Armory*) { return true; }));
  EXPECT_EQ(on_disk()["loadout"]["melee"], "saber");
  // The loadout screen stayed open underneath, so its label shows the new name only if closing the
  // armory refreshes it.
  EXPECT_EQ(l->slot_name("melee")->get_text(), Loadout::def_for("melee", "saber").name);
  EXPECT_TRUE(l->primary_button()->has_focus());
}

class ArmoryLayout : public ArmoryTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(ArmoryLayout, AllTenTabsAndTheFooterFitTheWindow) {
  const Vec2 view = GetParam();
  start(view);
  Armory* a = open("parts");
  ASSERT_TRUE(a);
  const Rect2 window{{0, 0}, view};
  // Starts below zero so that a first tab whose left edge is exactly 0 still passes the strict
  // comparison.
  float last_right = -1.0f;
  for (const ArmoryTab& t : Armory::TABS) {
    const Rect2 r = a->tab_button(t.key)->get_global_rect();
    EXPECT_TRUE(window.encloses(r)) << t.label;
    // Each tab must start beyond the right edge of the one before, which rules out both overlap
    // and wrapping onto a second row.
    EXPECT_GT(r.position.x, last_right) << t.label;  // one row, in table order
    last_right = r.position.x + r.size.x;
  }
  EXPECT_TRUE(window.encloses(a->done_button()->get_global_rect()));
  EXPECT_TRUE(window.encloses(a->_footer_row()->get_global_rect()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArmoryLayout, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}));

TEST_F(ArmoryTest, ScreenshotMatchesTheGolden) {
  if (!FileSystem::exists(std::string(ZORVAT_SOURCE_DIR) + "/assets/art/ui/title_bg_blur.jpg"))
    GTEST_SKIP() << "assets/ not built";
  const int w = 1280, h = 720;
  auto renderer = Renderer::create_offscreen(w, h);
  ASSERT_TRUE(renderer);
  // The view has the same size as the offscreen renderer, so the layout fills the picture that is
  // compared.
  start({static_cast<float>(w), static_cast<float>(h)});
  credits(1000);
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  a->select("rail");
  run(0.5);
  renderer->render(tree);
  auto px = renderer->read_pixels();
  // The last argument is one percent of the picture: 1280 * 720 / 100 = 9,216 pixels, the same
  // limit that is checked below.
  auto g = compare_golden(px, w, h, "tests/ui/golden/armory_1280.png", 24, w * h / 100);
  // A run that has just written the golden is skipped, not passed, since it compared nothing.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, w * h / 100) << "pixels off the golden; actual written to " << ::testing::TempDir();
}

namespace {

// Looks at direct children only. The result is also null when the child with that name is not a
// Control.
Control* child_named(Node* n, std::string_view name) {
  for (const auto& c : n->children())
    if (c->get_name() == name) return dynamic_cast<Control*>(c.get());
  return nullptr;
}

// The largest difference in any one of red, green and blue; alpha is left out.
float colour_distance(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

}  // namespace

// Every row of every item tab: the name stops before its badge; the selected row keeps its
// tab-coloured frame while it holds the focus; try-on thumbnails are square.
TEST_F(ArmoryTest, ListRowsKeepNamesBadgesFramesAndThumbnailsApart) {
  start();
  // Too little for the rail or the arc, so those rows carry a price badge beside their name.
  credits(300);
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  for (const ArmoryTab& t : Armory::TABS) {
    // This tab has no item rows, so there would be no selected row to check.
    if (t.key == "mchips") continue;
    const std::string tab(t.key);
    a->open_tab(tab);
    run(0.05);
    for (const std::string& id : Armory::items(tab)) {
      Button* b = a->row_button(id);
      ASSERT_NE(b, nullptr) << tab << " " << id;
      const Rect2 box = b->get_global_rect();
      const Rect2 content = b->get_style(Button::State::NORMAL).content_rect({box.position, box.size});
      const float text_w = game->font_display->measure(b->get_text(), 20).x;  // the rows' face and size
      // A name wider than the content box counts only up to the box's right edge. With content
      // from 100 to 300 and a text 250 wide, the result is 300 and not 350.
      const float text_right = std::min(content.position.x + text_w, content.position.x + content.size.x);
      if (auto* badge = child_named(b, "Badge")) {
        EXPECT_LE(text_right, badge->get_global_rect().position.x) << tab << " " << id;
      }
      if (tab == "paint" || tab == "parts") {
        auto* icon = dynamic_cast<Control*>(b->get_parent()->get_child(0));
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->get_size().x, icon->get_size().y) << tab << " " << id;
      }
    }
    Button* sel = a->row_button(a->selected);
    ASSERT_NE(sel, nullptr) << tab;
    EXPECT_TRUE(sel->has_focus()) << tab;
    // The frame is taken from the FOCUS style because the selected row holds the focus. A
    // difference of up to 0.35 in a channel is accepted, so the frame may be a shade of the tab's
    // colour.
    EXPECT_LT(colour_distance(sel->get_style(Button::State::FOCUS).border_color, t.color), 0.35f) << tab;
  }
}
