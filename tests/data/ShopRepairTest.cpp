/*
 * Runs profile texts through ProfileRepair::apply and checks the loadout and the owned lists that
 * come out. Text goes in through load(), gear() cuts the result down to the six gear keys, and
 * want_gear() builds the record to compare with. Whether `owned` is present decides the path:
 * without it the text is treated as an old save and its equipped gear is credited, with it the
 * loadout has to answer to what is owned. The later tests look at the owned lists themselves, at
 * unrelated keys, and at a second repair pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/profile/ProfileRepair.hpp"
#include "data/profile/SaveData.hpp"
#include "data/progress/Shop.hpp"

using namespace zorvat;

namespace {

// A null pointer or a value that is not an array counts as not holding the id. Entries are
// compared as JSON values, so a number or a record in the list simply fails to match.
bool holds(const Json* list, const char* id) {
  if (!list || !list->is_array()) return false;
  for (const Json& v : *list) {
    if (v == id) return true;
  }
  return false;
}

// The profile side of start-up, through the game's own load: keys laid over the defaults, the
// old-save migration when `owned` is missing, the swarm note, then the loadout repair.
SaveData load(const std::string& text) {
  SaveData s;
  // With exceptions switched off, malformed text gives a discarded value that is no object. The
  // repair is then skipped and the default SaveData is returned, so a typing slip in a test
  // profile shows up as default gear and not as a parse error.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_object()) ProfileRepair::apply(s, parsed);
  return s;
}

Json gear(const SaveData& s) {
  Json out = Json::object();
  // The profile is const here, so the lookup cannot add a missing key: "loadout" must already be
  // in the root when gear() is called.
  const Json& l = s.root["loadout"];
  for (const char* k : {"gun", "gadget", "zorvation", "melee", "missile", "callins"}) {
    // A key the loadout lacks becomes null, so it fails the comparison and shows up in the printed
    // record instead of throwing.
    out[k] = l.contains(k) ? l.at(k) : Json();
  }
  return out;
}

// The call-ins are a braced list of ids, which turns into a JSON array. Arrays compare in order,
// so a case also fixes the order of the call-in slots.
Json want_gear(const char* gun, const char* gadget, const char* zorvation, const char* melee, const char* missile,
               Json callins) {
  return Json{{"gun", gun},         {"gadget", gadget},   {"zorvation", zorvation},
              {"melee", melee},     {"missile", missile}, {"callins", std::move(callins)}};
}

}  // namespace

// Gear that is unknown, unowned, of the wrong kind or from another category falls back to the
// default of its slot. Call-ins are filtered first, dropping duplicates and unowned ids, then
// filled up to three. Three is a minimum and not a limit: four owned call-ins come out as four.
TEST(ShopRepair, LoadoutComesOutValidAndOwned) {
  struct Case { const char* label; const char* profile; Json want; };
  // Two orders of the same free call-ins appear below. An untouched default list stays orbital,
  // turret, decoy, while a refill follows the catalogue: orbital, decoy, turret. So ["shield",
  // "shield"] with nothing owned empties and refills as orbital, decoy, turret, and an owned drone
  // lands between orbital and decoy. For "mine" the owned list and the loadout must both be mapped
  // to "grav"; without the owned entry the slot falls back to "frag".
  const Case cases[] = {
      {"fresh profile file", R"({"owned": {}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "turret", "decoy"})},
      {"old save: rail, dome, napalm",
       R"({"loadout": {"gun": "rail", "gadget": "dome", "zorvation": "overclock", "melee": "fist",
                       "callins": ["napalm"]}})",
       want_gear("rail", "frag", "overclock", "fist", "hunter", {"napalm", "orbital", "decoy"})},
      {"unowned call-ins refill in catalogue order",
       R"({"owned": {}, "loadout": {"callins": ["shield", "shield"]}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"owned call-ins keep their order and lose duplicates",
       R"({"owned": {"callins": ["emp"]}, "loadout": {"callins": ["emp", "turret", "emp", "laser"]}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"emp", "turret", "orbital"})},
      {"a longer owned list is kept whole",
       R"({"owned": {"callins": ["drone", "swarm", "napalm", "shield"]},
           "loadout": {"callins": ["shield", "napalm", "swarm", "drone"]}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"shield", "napalm", "swarm", "drone"})},
      {"owned extras fill before later free ones",
       R"({"owned": {"callins": ["drone"]}, "loadout": {"callins": []}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "drone", "decoy"})},
      {"retired special ability", R"({"owned": {}, "loadout": {"zorvation": "swarm"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "swarm", "decoy"})},
      {"retired grenade mapped forward and owned",
       R"({"owned": {"gadget": ["mine"]}, "loadout": {"gadget": "mine"}})",
       want_gear("pulse", "grav", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"retired grenade mapped forward but not owned", R"({"owned": {}, "loadout": {"gadget": "mine"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"missing missile", R"({"owned": {}, "loadout": {"gun": "pulse"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"unknown missile", R"({"owned": {}, "loadout": {"missile": "nuke"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"unowned missile", R"({"owned": {}, "loadout": {"missile": "buster"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"owned gear stays",
       R"({"owned": {"gun": ["torch"], "missile": ["buster"], "melee": ["hammer"], "zorvation": ["cloak"]},
           "loadout": {"gun": "torch", "missile": "buster", "melee": "hammer", "zorvation": "cloak",
                       "gadget": "frag", "callins": ["orbital", "turret", "decoy"]}})",
       want_gear("torch", "frag", "cloak", "hammer", "buster", {"orbital", "turret", "decoy"})},
      {"unowned and unknown gear", R"({"owned": {}, "loadout": {"gun": "rail", "melee": "lance"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"ids of another category", R"({"owned": {"gun": ["saber"]}, "loadout": {"gun": "saber", "melee": "rail"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"wrong kinds everywhere",
       R"({"owned": 5, "loadout": {"gun": 42, "gadget": null, "missile": [1], "callins": "orbital"}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"call-in list with junk entries",
       R"({"owned": {"callins": ["drone", 3]}, "loadout": {"callins": [1, null, "drone", {"id": "emp"}]}})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"drone", "orbital", "decoy"})},
      {"loadout not a record", R"({"owned": {}, "loadout": "rail"})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
      {"old save with a list for a loadout", R"({"loadout": ["rail"]})",
       want_gear("pulse", "frag", "overclock", "fist", "hunter", {"orbital", "decoy", "turret"})},
  };
  for (const Case& c : cases) EXPECT_EQ(gear(load(c.profile)), c.want) << c.label;
}

TEST(ShopRepair, OldSaveOpensEverythingAndOwnsItsGear) {
  // No `owned` key, so the migration runs: what is equipped becomes owned, and the mission lock is
  // lifted through `all_missions`.
  SaveData s = load(R"({"credits": 40, "loadout": {"gun": "rail", "gadget": "dome", "zorvation": "overclock",
                        "melee": "saber", "missile": "buster", "callins": ["napalm"]}})");
  EXPECT_TRUE(s.get_bool("all_missions", false));
  EXPECT_TRUE(Shop::mission_open(s, "earth_06"));
  EXPECT_TRUE(Shop::owns(s, "gun", "rail"));
  EXPECT_TRUE(Shop::owns(s, "melee", "saber"));
  EXPECT_TRUE(Shop::owns(s, "callins", "napalm"));
  // The missile is not carried over, and the free grenade the retired one became adds nothing.
  EXPECT_FALSE(Shop::owns(s, "missile", "buster"));
  EXPECT_EQ(s.root["loadout"]["missile"], "hunter");
  // "dome" turns into "frag", which is free, so the list exists but stays empty.
  EXPECT_EQ(s.root["owned"]["gadget"], Json::array());
  EXPECT_EQ(s.get_int("credits", 0), 40);

  // A profile that already has `owned` is no old save.
  SaveData current = load(R"({"owned": {}, "loadout": {"gun": "rail"}})");
  // An empty `owned` record is enough to count as a current profile. The flag must be absent and
  // not merely false, and earth_02 stays locked because earth_01 has no win.
  EXPECT_FALSE(current.has("all_missions"));
  EXPECT_FALSE(Shop::mission_open(current, "earth_02"));
}

// Each way a profile can show the retired swarm ability must end the same: the flag set, the slot
// back on "overclock", and the call-in of that name owned. The last case has nothing left but the
// flag, so the call-in must be granted from the flag alone.
TEST(ShopRepair, RetiredSwarmBecomesTheSwarmCallIn) {
  struct Case { const char* label; const char* profile; };
  const Case cases[] = {
      {"equipped", R"({"owned": {}, "loadout": {"zorvation": "swarm"}})"},
      {"only owned", R"({"owned": {"zorvation": ["swarm", "cloak"]}})"},
      {"old save", R"({"loadout": {"zorvation": "swarm"}})"},
      {"flag from an earlier load", R"({"had_swarm": true, "owned": {}})"},
  };
  for (const Case& c : cases) {
    SaveData s = load(c.profile);
    EXPECT_TRUE(s.get_bool("had_swarm", false)) << c.label;
    EXPECT_EQ(s.root["loadout"]["zorvation"], "overclock") << c.label;
    EXPECT_TRUE(Shop::owns(s, "callins", "swarm")) << c.label;
    // The old id must also leave the ability list, or the next load would find a retired id there
    // again.
    EXPECT_FALSE(holds(&s.root["owned"]["zorvation"], "swarm")) << c.label;
  }
}

TEST(ShopRepair, LegacyIdsInOwnedListsMapForwardInPlace) {
  SaveData s = load(R"({"owned": {"gadget": ["dome", "mine", "frag", 7], "zorvation": ["swarm", "repair"]}})");
  // Entries are replaced one for one. "dome" becomes "frag" beside the "frag" already there, and
  // the number 7 stays: owned lists are neither cleaned of duplicates nor stripped of junk, unlike
  // the equipped call-ins.
  EXPECT_EQ(s.root["owned"]["gadget"], Json::parse(R"(["frag", "grav", "frag", 7])"));
  EXPECT_EQ(s.root["owned"]["zorvation"], Json::parse(R"(["overclock", "repair"])"));

  SaveData bare = load(R"({"owned": {"gun": ["rail"]}})");
  // The gadget and ability lists are created empty when missing, and a list with nothing to map is
  // left as it was.
  EXPECT_EQ(bare.root["owned"]["gadget"], Json::array());
  EXPECT_EQ(bare.root["owned"]["zorvation"], Json::array());
  EXPECT_EQ(bare.root["owned"]["gun"], Json::parse(R"(["rail"])"));
}

// Keys outside the six gear slots, such as paint, parts and a foreign top-level record, must pass
// through untouched, even while "laser" and the unowned "shield" in the same loadout are being
// repaired.
TEST(ShopRepair, RepairKeepsWhatItDoesNotOwnAndSettlesAfterOnePass) {
  SaveData s = load(R"({"owned": {"callins": ["drone"], "paint": ["neon"]}, "mod_flag": {"x": 1},
      "loadout": {"paint": "neon", "parts": {"visor": "vi_red"}, "callins": ["drone", "shield"], "gun": "laser"}})");
  EXPECT_EQ(s.root["mod_flag"], Json::parse(R"({"x": 1})"));
  EXPECT_EQ(s.root["loadout"]["paint"], "neon");
  EXPECT_EQ(s.root["loadout"]["parts"], Json::parse(R"({"visor": "vi_red"})"));
  EXPECT_EQ(s.root["owned"]["paint"], Json::parse(R"(["neon"])"));

  // A full copy of the repaired profile. Repairing it again must change nothing, otherwise a
  // loadout could shift a little with each start of the game.
  Json once = s.root;
  Shop::fix_loadout(s);
  EXPECT_EQ(s.root, once);
}
