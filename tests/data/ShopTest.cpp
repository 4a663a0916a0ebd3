/*
 * Checks the shop rules that read and change a profile: prices, ownership, buying, giving, mission
 * locks and display names. Most tests build a SaveData from a JSON text, call Shop on it, then
 * read the credits and the `owned` record back. Ownership ties them together, since it combines
 * free items, listed items and earned items, and buying refuses whatever is already owned. Many
 * cases feed unknown ids or wrong JSON kinds, which must neither crash nor cost credits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/profile/SaveData.hpp"
#include "tests/data/ProfileText.hpp"
#include "data/progress/Shop.hpp"

using namespace zorvat;
using zorvat::test::profile;

// An id has a price only together with its category: "emp" costs 900 as a gadget, 1000 as an
// ability and 1100 as a call-in. Zero is returned for free items as well as for unlisted ones, so
// a price of 0 does not mean that an item can be had.
TEST(Shop, PricesComeFromTheCategorysTable) {
  struct Case { const char* cat; const char* id; int price; };
  const Case cases[] = {
      {"gun", "rail", 900},       {"gun", "rocket", 1800},     {"gun", "scatter", 0},
      {"gadget", "emp", 900},     {"zorvation", "emp", 1000},  {"callins", "emp", 1100},
      {"missile", "swarm", 1000}, {"callins", "swarm", 900},   {"callins", "turret", 0},
      {"paint", "neon", 400},     {"parts", "vi_red", 200},    {"parts", "sh_blade", 700},
      // Unlisted: earned items, unknown ids, ids of another category, unknown categories.
      {"paint", "gold", 0},       {"parts", "sh_titan", 0},    {"gun", "laser", 0},
      {"gun", "hammer", 0},       {"weapons", "rail", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Shop::price(c.cat, c.id), c.price) << c.cat << "/" << c.id;
}

TEST(Shop, BuyingAtTheBoundary) {
  // One credit short of the 900 the rail costs. A refused purchase must leave both the credits and
  // the ownership alone.
  SaveData s = profile(R"({"credits": 899})");
  EXPECT_FALSE(Shop::can_buy(s, "gun", "rail"));
  EXPECT_FALSE(Shop::buy(s, "gun", "rail"));
  // The fallback of -1 keeps a missing credits key apart from a true balance of 0.
  EXPECT_EQ(s.get_int("credits", -1), 899);
  EXPECT_FALSE(Shop::owns(s, "gun", "rail"));

  // Exactly the price is enough and leaves 0.
  s.set("credits", 900);
  EXPECT_TRUE(Shop::can_buy(s, "gun", "rail"));
  EXPECT_TRUE(Shop::buy(s, "gun", "rail"));
  EXPECT_EQ(s.get_int("credits", -1), 0);
  EXPECT_TRUE(Shop::owns(s, "gun", "rail"));
  // Buying does not equip.
  EXPECT_EQ(s.root["loadout"]["gun"], "pulse");

  // Plenty of credits now, so the refusals below come from ownership alone: the rail is already
  // bought, the pulse and the orbital are free.
  s.set("credits", 5000);
  EXPECT_FALSE(Shop::can_buy(s, "gun", "rail"));
  EXPECT_FALSE(Shop::buy(s, "gun", "rail"));
  EXPECT_FALSE(Shop::buy(s, "gun", "pulse"));
  EXPECT_FALSE(Shop::buy(s, "callins", "orbital"));
  EXPECT_EQ(s.get_int("credits", -1), 5000);
  // The refused purchases leave no trace either: no second "rail" and no empty call-in list.
  EXPECT_EQ(s.root["owned"], Json::parse(R"({"gun": ["rail"]})"));
}

// Earned items have a price of 0 and the profile is rich, so neither price nor balance can be what
// stops the sale. They are refused for being earned, and stay unowned until their condition holds.
TEST(Shop, EarnedItemsAreNeverSold) {
  SaveData s = profile(R"({"credits": 1000000})");
  // The first entry spells out the pair type; the bare braces after it are converted to that type.
  for (auto [cat, id] : {std::pair{"paint", "gold"}, {"paint", "shadow"}, {"paint", "arctic"}, {"parts", "sh_titan"}}) {
    EXPECT_TRUE(Shop::earned_only(cat, id)) << id;
    EXPECT_FALSE(Shop::can_buy(s, cat, id)) << id;
    EXPECT_FALSE(Shop::buy(s, cat, id)) << id;
    EXPECT_FALSE(Shop::owns(s, cat, id)) << id;
  }
  EXPECT_FALSE(Shop::earned_only("paint", "neon"));
  EXPECT_FALSE(Shop::earned_only("gun", "rail"));
  EXPECT_EQ(s.get_int("credits", 0), 1000000);

  // Owned the moment the condition holds; the daily mission's map counts like any other.
  s.root["best"] = Json::parse(R"({"earth_03": 7, "earth_06": 1})");
  s.root["lifetime"] = Json::parse(R"({"takedowns": 30})");
  EXPECT_TRUE(Shop::owns(s, "paint", "gold"));
  EXPECT_TRUE(Shop::owns(s, "parts", "sh_titan"));
  EXPECT_TRUE(Shop::owns(s, "paint", "arctic"));
  EXPECT_FALSE(Shop::owns(s, "paint", "shadow"));
}

// Being listed in `owned` is not enough: the id must also be a row in the catalogue of that very
// category. This keeps an id shared by two categories, or a stray one from an edited or newer
// profile, from unlocking something else.
TEST(Shop, OwnsOnlyRowsOfTheCategorysCatalogue) {
  SaveData s = profile(R"({"credits": 100000, "owned": {
      "gun": ["hammer", "laser", "rail"], "missile": ["orbital"], "callins": ["swarm"],
      "paint": ["vi_red"], "weapons": ["rail"]}})");
  struct Case { const char* cat; const char* id; bool owned; };
  const Case cases[] = {
      {"gun", "rail", true},
      {"gun", "pulse", true},          // free
      {"gun", "hammer", false},        // a melee id in the gun list
      {"gun", "laser", false},         // no such gun, listed or not
      {"gun", "frag", false},          // free elsewhere, not a gun
      {"missile", "orbital", false},
      {"missile", "swarm", false},     // the call-in of that name is owned, the missile is not
      {"callins", "swarm", true},
      {"gadget", "dome", false},       // retired id
      {"zorvation", "swarm", false},
      {"paint", "vi_red", false},
      {"parts", "vi_red", false},      // not bought, not free
      {"parts", "vi_cyan", true},
      {"weapons", "rail", false},      // not a category at all
      {"chips", "overclock", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Shop::owns(s, c.cat, c.id), c.owned) << c.cat << "/" << c.id;

  // Nothing outside the catalogues is for sale, not even for nothing.
  for (auto [cat, id] : {std::pair{"gun", "laser"}, {"gun", "hammer"}, {"weapons", "rail"}, {"gadget", "dome"}}) {
    EXPECT_FALSE(Shop::can_buy(s, cat, id)) << cat << "/" << id;
    EXPECT_FALSE(Shop::buy(s, cat, id)) << cat << "/" << id;
  }
  // The refused purchases above must not have charged anything.
  EXPECT_EQ(s.get_int("credits", 0), 100000);
}

// A wrong kind reads as nothing owned, while free items stay owned. Buying then replaces a wrong
// `owned` or a wrong category list with a proper one, but a real list keeps its odd entries and
// gets the new id at the end.
TEST(Shop, WrongKindsInTheProfileNeverBreakOwnershipOrBuying) {
  struct Case { const char* profile; bool owns_rail; Json credits_after; Json owned_after; };
  // Credits of 900.9 read as 900, so the rail leaves 0. Credits of "900" read as too little: the
  // purchase fails and the text stays as it was. Where "rail" is already listed the purchase is
  // refused, so 900 remains.
  const Case cases[] = {
      {R"({"credits": 900, "owned": 7})", false, 0, Json::parse(R"({"gun": ["rail"]})")},
      {R"({"credits": 900, "owned": ["rail"]})", false, 0, Json::parse(R"({"gun": ["rail"]})")},
      {R"({"credits": 900, "owned": {"gun": "rail"}})", false, 0, Json::parse(R"({"gun": ["rail"]})")},
      {R"({"credits": 900, "owned": {"gun": [1, null, {"id": "rail"}]}})", false, 0,
       Json::parse(R"({"gun": [1, null, {"id": "rail"}, "rail"]})")},
      {R"({"credits": 900, "owned": {"gun": [1, "rail"]}})", true, 900, Json::parse(R"({"gun": [1, "rail"]})")},
      // Credits read as whole numbers; text is no number.
      {R"({"credits": 900.9, "owned": {}})", false, 0, Json::parse(R"({"gun": ["rail"]})")},
      {R"({"credits": "900", "owned": {}})", false, "900", Json::parse(R"({})")},
  };
  for (const Case& c : cases) {
    SaveData s = profile(c.profile);
    EXPECT_TRUE(Shop::owns(s, "gun", "pulse")) << c.profile;
    EXPECT_EQ(Shop::owns(s, "gun", "rail"), c.owns_rail) << c.profile;
    // The result is not checked here because some rows buy and some are refused; credits and
    // `owned` show which it was.
    Shop::buy(s, "gun", "rail");
    // Read from the root and not through get_int, so that a number and a text of the same digits
    // stay different.
    EXPECT_EQ(s.root["credits"], c.credits_after) << c.profile;
    EXPECT_EQ(s.root["owned"], c.owned_after) << c.profile;
  }
}

// Free items are not written down, and a second gift of the same id changes nothing.
TEST(Shop, GiveAddsOnlyWhatIsNotOwned) {
  SaveData s;
  Shop::give(s, "gun", "rail");
  Shop::give(s, "gun", "rail");
  Shop::give(s, "gun", "pulse");
  Shop::give(s, "callins", "orbital");
  // An id this version lacks is kept, once, so a newer profile loses nothing.
  Shop::give(s, "callins", "laser");
  // Ownership covers catalogue ids alone, so it cannot stop this repeat. The list itself has to be
  // searched for "laser" before adding it.
  Shop::give(s, "callins", "laser");
  EXPECT_EQ(s.root["owned"], Json::parse(R"({"gun": ["rail"], "callins": ["laser"]})"));

  // A wrong kind in `owned` is replaced by a record, so the gift is not lost.
  SaveData broken = profile(R"({"owned": "everything"})");
  Shop::give(broken, "melee", "saber");
  EXPECT_EQ(broken.root["owned"], Json::parse(R"({"melee": ["saber"]})"));
}

// A mission opens when the one directly before it has a best value above zero. Wins further back
// do not count: a result on earth_04 opens earth_05 but leaves earth_04 itself locked, as earth_03
// has none. Maps outside the campaign chain, such as "training", are open from the start, and
// `all_missions` lifts the lock altogether.
TEST(Shop, CampaignMissionsOpenOneAfterAnother) {
  struct Case { const char* profile; const char* map; bool open; };
  const Case cases[] = {
      {R"({})", "earth_01", true},
      {R"({})", "earth_02", false},
      {R"({})", "earth_06", false},
      {R"({})", "training", true},
      {R"({})", "moon_01", true},
      {R"({"best": {"earth_01": 1}})", "earth_02", true},
      {R"({"best": {"earth_01": 1}})", "earth_03", false},
      {R"({"best": {"earth_01": 0}})", "earth_02", false},
      {R"({"best": {"earth_04": 3}})", "earth_05", true},
      {R"({"best": {"earth_04": 3}})", "earth_04", false},
      {R"({"best": {"earth_01": 2.5}})", "earth_02", true},
      {R"({"all_missions": true})", "earth_06", true},
      {R"({"all_missions": false})", "earth_06", false},
      // Wrong kinds lock, never crash.
      {R"({"best": "earth_01"})", "earth_02", false},
      {R"({"best": {"earth_01": "5"}})", "earth_02", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shop::mission_open(profile(c.profile), c.map), c.open) << c.profile << " " << c.map;
  }
}

// The list holds what could be bought right now: priced, within the credits, not yet owned. Free
// items are left out, so a default profile gives an empty list.
TEST(Shop, AffordableListsNamesInShopOrder) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(Shop::affordable(SaveData{}), Names{});
  EXPECT_EQ(Shop::affordable(profile(R"({"credits": 150})")), (Names{"Amber Visor", "Green Visor"}));
  EXPECT_EQ(Shop::affordable(profile(R"({"credits": 150, "owned": {"parts": ["vi_amber"]}})")),
            (Names{"Green Visor"}));
  // Paints come before parts. The Red Visor at 200 joins between 150 and 250 credits, while the
  // neon paint at 400 stays out.
  EXPECT_EQ(Shop::affordable(profile(R"({"credits": 250})")),
            (Names{"Crimson paint", "Cobalt paint", "Amber Visor", "Green Visor", "Red Visor", "Violet Visor"}));
  // Gear comes before paint and parts, so the first name is a piece of gear.
  Names rich = Shop::affordable(profile(R"({"credits": 700, "owned": {"gadget": ["grav"]}})"));
  EXPECT_EQ(rich.front(), "Drone Strike");  // the only gear at 700 but the owned grenade
  EXPECT_EQ(std::count(rich.begin(), rich.end(), "Gravity Grenade"), 0);
}

// The same id can carry a different name in each category. When the category or the id is unknown
// the id itself is returned, so callers get a printable text: "chips/overclock" gives "overclock".
TEST(Shop, NameOfEachCategory) {
  struct Case { const char* cat; const char* id; const char* name; };
  const Case cases[] = {
      {"gun", "rail", "Rail Lance"},           {"missile", "buster", "Bunker Buster"},
      {"gadget", "emp", "EMP Grenade"},        {"zorvation", "emp", "EMP Pulse"},
      {"callins", "emp", "EMP Strike"},        {"melee", "hammer", "Thunder Hammer"},
      {"paint", "crimson", "Crimson paint"},   {"paint", "gold", "Champion Gold paint"},
      {"parts", "an_none", "No Antenna"},      {"chips", "overclock", "overclock"},
      {"gun", "laser", "laser"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shop::name_of(c.cat, c.id), c.name) << c.cat << "/" << c.id;
}
