/*
 * Covers the chip rules that work on a player's saved profile: reading and repairing the record,
 * fitting chips, burning and repairing them, and winning them from crates. The Chips functions
 * take the SaveData as an argument and keep their results in its JSON, so most tests build a small
 * profile from text, call a function and compare the record or its state afterwards. Where chance
 * is involved the test passes in a seeded Rng, which makes the run repeatable. Several tests also
 * compare the whole JSON or the generator's state to prove that a call changed nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/chips/Chips.hpp"
#include "data/profile/SaveData.hpp"
#include "tests/data/ProfileText.hpp"
#include "engine/math/Rng.hpp"

using namespace zorvat;
using zorvat::test::profile;

namespace {


// Every chip owned at MK I, all three slots open.
SaveData collector() {
  // Winning these two missions is what opens the second and third slot.
  SaveData s = profile(R"({"best": {"earth_03": 1, "earth_06": 2}})");
  // The index operator creates missing objects on the way, so the chips record need not exist yet.
  for (const MechChipDef& d : Chips::ALL) s.root["chips"]["owned"][std::string(d.id)] = 1;
  return s;
}

// Gives the string vectors that the Chips functions return something of the same type to be
// compared with.
std::vector<std::string> ids(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

}  // namespace

// --- state repair ---

TEST(ChipState, WrongTypedFieldsReadEmpty) {
  // A field of the wrong type reads as empty without spoiling the others. "dry" becomes 0 for text
  // and for -2, and 3.7 is cut to 3. An owned entry whose mark is not a number is dropped, so
  // "medic": "x" leaves a count of 1. The mech list is filled up to three places and bad entries
  // turn into "", but a fourth entry is kept.
  struct Case {
    const char* chips;
    std::vector<std::string> mech;
    int dry;
    std::size_t owned;
  };
  const Case cases[] = {
      {R"(5)", {"", "", ""}, 0, 0},
      {R"({})", {"", "", ""}, 0, 0},
      {R"({"owned": [1], "mech": "steady", "gear": [], "burned": {}, "dry": "7"})", {"", "", ""}, 0, 0},
      {R"({"owned": {"steady": 2, "medic": "x"}, "mech": ["steady"], "dry": 3.7})", {"steady", "", ""}, 3, 1},
      {R"({"mech": [4, "medic", null, "wingman"], "dry": -2})", {"", "medic", "", "wingman"}, 0, 0},
  };
  for (const Case& c : cases) {
    SaveData s = profile("{}");
    s.root["chips"] = Json::parse(c.chips, nullptr, false);
    // On a changeable profile this call also writes the repaired record back, which the checks
    // below rely on.
    ChipState st = Chips::state(s);
    EXPECT_EQ(st.mech, c.mech) << c.chips;
    EXPECT_EQ(st.dry, c.dry) << c.chips;
    EXPECT_EQ(st.owned.size(), c.owned) << c.chips;
    // Written back in repaired form.
    const Json& rec = s.root["chips"];
    EXPECT_TRUE(rec["owned"].is_object() && rec["gear"].is_object() && rec["burned"].is_array()) << c.chips;
    EXPECT_EQ(rec["mech"].size(), c.mech.size()) << c.chips;
    EXPECT_TRUE(rec["dry"].is_number_integer()) << c.chips;
  }
}

TEST(ChipState, RepairKeepsUnknownKeysAndReadingDoesNotWrite) {
  SaveData s = profile(R"({"chips": {"owned": {"steady": 1}, "mech": ["steady"], "later": {"x": 1}}})");
  // The const reference picks the overload that only reads. Called on s itself, state would repair
  // the record.
  const SaveData& view = s;
  const Json before = s.root;
  EXPECT_EQ(Chips::state(view).mech, ids({"steady", "", ""}));
  EXPECT_EQ(Chips::mark(s, "steady"), 1);
  // Neither reading through the const view nor asking for a mark may touch the profile, even
  // though its mech list is still too short.
  EXPECT_EQ(s.root, before);

  // Now the repair is written: the list is padded to three, while "later", a key the code does not
  // know, survives.
  Chips::state(s);
  EXPECT_EQ(s.root["chips"]["later"], Json::parse(R"({"x": 1})"));
  EXPECT_EQ(s.root["chips"]["mech"], Json::parse(R"(["steady", "", ""])"));
}

TEST(Chips, LookupsOnOddMarks) {
  // Marks are brought into the range 0 to 3 on reading: 9 counts as 3 and -1 as 0, which means not
  // owned. The number in the burned list is no id and must not disturb the lookup of "scanner".
  SaveData s = profile(R"({"chips": {"owned": {"steady": 9, "medic": -1, "scanner": 2}, "burned": ["scanner", 3]}})");
  EXPECT_EQ(Chips::mark(s, "steady"), 3);
  EXPECT_EQ(Chips::mark(s, "medic"), 0);
  EXPECT_FALSE(Chips::owns(s, "medic"));
  EXPECT_TRUE(Chips::burned(s, "scanner"));
  EXPECT_FALSE(Chips::burned(s, "steady"));
  // An id the table lacks has the empty row.
  EXPECT_FALSE(Chips::is_mech("nope") || Chips::is_gear("nope"));
  EXPECT_EQ(Chips::def("nope").rarity, Chips::COMMON);
  EXPECT_EQ(Chips::value(s, "nope"), 0.0);
  EXPECT_EQ(Chips::color("echo"), "#FFB547");
}

// --- values and sentences ---

TEST(Chips, LineFillsValueAndEndings) {
  SaveData s = profile(R"({"chips": {"owned": {"scanner": 2}}})");
  struct Case {
    const char* id;
    int mk;
    const char* text;
  };
  const Case cases[] = {
      {"headstart", 1, "Start every mission with 1 upgrade already fitted."},
      {"headstart", 3, "Start every mission with 3 upgrades already fitted."},
      {"quickseal", 2, "Your shield starts refilling 0.6 seconds sooner."},
      {"wingman", 1, "1 attack drone follows you for the whole mission."},
      {"wingman", 2, "2 attack drones follow you for the whole mission."},
      {"pockets", 3, "Earn 20% more credits from every mission."},
      {"hive", 1, "Fires 1 more rocket every shot."},
      {"laststand", 2,
       "Once per mission, a hit that would knock you out leaves you on 1 health, safe for 1.5 seconds."},
      // Marks outside 1-3 are clamped; Ghost Step stops at MK II.
      {"fork", 7, "Lightning jumps to 4 more robots."},
      {"fork", -2, "Lightning jumps to 2 more robots."},
      {"ghoststep", 3, "After a silent takedown, robots can't see you for 3.0 seconds."},
      // No mark given: the owned one, MK I when not owned.
      {"scanner", 0, "Map secrets show up from 100% farther away."},
      {"medic", 0, "Health orbs heal 50% more."},
      {"nope", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Chips::line(s, c.id, c.mk), c.text) << c.id << " mk " << c.mk;
}

TEST(Chips, EarnedChipOwnedPastItsMarksReadsItsTopValue) {
  // This chip has two marks, but the profile claims a third. The value is taken from the last mark
  // there is, 3.0, instead of reading past the end of its values. A mark given by the caller goes
  // before the owned one.
  SaveData s = profile(R"({"chips": {"owned": {"ghoststep": 3}}})");
  EXPECT_DOUBLE_EQ(Chips::value(s, "ghoststep"), 3.0);
  EXPECT_DOUBLE_EQ(Chips::value(s, "ghoststep", 1), 1.5);
}

TEST(Chips, OwnedMechRarerFirstThenByName) {
  // Seven ids are owned but five are listed: "echo" is a gear chip and "bogus" is not in the
  // table. The mark has no say in the order, since "medic" at 3 still follows "wingman" at 1.
  SaveData s = profile(R"({"chips": {"owned": {"steady": 1, "echo": 1, "quickseal": 2, "headstart": 1,
                                               "wingman": 1, "medic": 3, "bogus": 1}}})");
  EXPECT_EQ(Chips::owned_mech(s), ids({"wingman", "medic", "quickseal", "headstart", "steady"}));
}

// --- slots and fitting ---

TEST(Chips, SlotsOpenByMissionsWon) {
  // Each of the two missions adds a slot on its own, so earth_06 without earth_03 gives 2 and not
  // 3. A best of 0 is not a win, other missions do not count, and a "best" that is no object
  // leaves the first slot only.
  struct Case {
    const char* best;
    int open;
  };
  const Case cases[] = {
      {R"({})", 1},
      {R"({"earth_03": 1})", 2},
      {R"({"earth_06": 4})", 2},  // old profile with every mission open
      {R"({"earth_03": 2, "earth_06": 1})", 3},
      {R"({"earth_03": 0, "earth_05": 9})", 1},
      {R"("broken")", 1},
  };
  for (const Case& c : cases) {
    SaveData s = profile("{}");
    s.root["best"] = Json::parse(c.best, nullptr, false);
    EXPECT_EQ(Chips::slots_open(s), c.open) << c.best;
  }
  // The first slot is always open, so it has no condition to show.
  EXPECT_EQ(Chips::slot_need(0), "");
  EXPECT_EQ(Chips::slot_need(1), "Clear mission 3");
  EXPECT_EQ(Chips::slot_need(2), "Clear mission 6");
}

TEST(Chips, FitMechRefusesWithoutChange) {
  // One mission won means that slots 0 and 1 are open and 2 is closed.
  SaveData s = profile(R"({"best": {"earth_03": 1}, "chips": {"owned": {"steady": 1, "echo": 1}}})");
  const Json before = s.root;
  struct Case {
    const char* id;
    int slot;
  };
  const Case cases[] = {
      {"medic", 0},   // not owned
      {"echo", 0},    // a gear chip
      {"steady", 2},  // closed slot
      {"steady", -1},
      {"nope", 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(Chips::fit_mech(s, c.id, c.slot)) << c.id << " " << c.slot;
  // Compares the whole profile, so a refused fit that had written anything at all would show.
  EXPECT_EQ(s.root, before);
}

TEST(Chips, FitMechMovesAndSwaps) {
  // All slots are open here, so only the moving rules decide the results.
  SaveData s = collector();
  ASSERT_TRUE(Chips::fit_mech(s, "steady", 0));
  ASSERT_TRUE(Chips::fit_mech(s, "medic", 1));
  // steady from slot 0 into slot 1: the two swap.
  ASSERT_TRUE(Chips::fit_mech(s, "steady", 1));
  EXPECT_EQ(Chips::state(s).mech, ids({"medic", "steady", ""}));
  // Into an empty slot: its old slot is left empty.
  ASSERT_TRUE(Chips::fit_mech(s, "steady", 2));
  EXPECT_EQ(Chips::state(s).mech, ids({"medic", "", "steady"}));
  EXPECT_EQ(Chips::slot_of(s, "steady"), 2);
  // The first empty slot, counted from 0.
  EXPECT_EQ(Chips::free_slot(s), 1);
  // Placing another chip over one replaces it.
  ASSERT_TRUE(Chips::fit_mech(s, "wingman", 0));
  EXPECT_EQ(Chips::state(s).mech, ids({"wingman", "", "steady"}));
  EXPECT_FALSE(Chips::fitted(s, "medic"));

  // Taking a chip out leaves a gap and does not move the others up, so slot numbers stay valid.
  Chips::unfit(s, "steady");
  EXPECT_EQ(Chips::state(s).mech, ids({"wingman", "", ""}));
}

TEST(Chips, GearFitsOnlyItsOwnGunWhenOwned) {
  // Both stored entries are bad in their own way: "echo" is owned but made for the rail, and
  // "dragon" is not owned.
  SaveData s = profile(R"({"chips": {"owned": {"echo": 1}, "gear": {"pulse": "echo", "scatter": "dragon"}}})");
  // Stored entries that are not an owned chip made for that gun count as none.
  EXPECT_EQ(Chips::gear_fitted(s, "pulse"), "");
  EXPECT_EQ(Chips::gear_fitted(s, "scatter"), "");
  EXPECT_FALSE(Chips::fit_gear(s, "dragon"));
  EXPECT_FALSE(Chips::fit_gear(s, "steady"));
  // No gun is passed in. The chip itself decides which gun it goes on, so "echo" ends up on the
  // rail.
  EXPECT_TRUE(Chips::fit_gear(s, "echo"));
  EXPECT_EQ(Chips::gear_fitted(s, "rail"), "echo");
  EXPECT_TRUE(Chips::fitted(s, "echo"));
  EXPECT_EQ(Chips::gear_for("rail"), "echo");
  EXPECT_EQ(Chips::gear_for("laser"), "");

  // Clears the entry only under the chip's own gun, not wherever its id happens to stand.
  Chips::unfit(s, "echo");
  EXPECT_EQ(Chips::gear_fitted(s, "rail"), "");
  // The unrelated entry on the pulse rifle is left alone.
  EXPECT_EQ(s.root["chips"]["gear"]["pulse"], "echo");
}

TEST(Chips, EquipNow) {
  SaveData s = collector();
  // Replaces the record of wins from collector, which closes the third slot again and leaves two
  // to fill.
  s.root["best"] = Json::object({{"earth_03", 1}});
  EXPECT_TRUE(Chips::equip_now(s, "hive"));
  EXPECT_EQ(Chips::gear_fitted(s, "rocket"), "hive");
  EXPECT_TRUE(Chips::equip_now(s, "steady"));
  EXPECT_TRUE(Chips::equip_now(s, "medic"));
  // Without this rule the call would find no free slot and fail, or move the chip.
  EXPECT_TRUE(Chips::equip_now(s, "steady"));  // already fitted: no change
  EXPECT_EQ(Chips::state(s).mech, ids({"steady", "medic", ""}));
  // The chip is owned and the third slot is empty, but a closed slot does not count as free.
  EXPECT_FALSE(Chips::equip_now(s, "wingman"));  // no free open slot
  EXPECT_FALSE(Chips::equip_now(s, "nope"));
  EXPECT_EQ(Chips::state(s).mech, ids({"steady", "medic", ""}));
}

TEST(Chips, ActiveAndRiding) {
  // Slot 2 is closed; scanner burned; echo is the rail's chip.
  SaveData s = profile(R"({"best": {"earth_03": 1},
      "chips": {"owned": {"steady": 2, "scanner": 3, "wingman": 1, "echo": 2, "overheat": 1},
                "mech": ["steady", "scanner", "wingman"], "gear": {"rail": "echo", "pulse": "overheat"},
                "burned": ["scanner"]}})");
  // Active chips are those that work in a mission: the ones in open slots plus the gun's own gear
  // chip, without the burned ones. Riding chips are the same set with the burned ones left in.
  // "overheat" sits on another gun and "wingman" in a closed slot, so neither list has them.
  ActiveChips rail = Chips::active(s, "rail");
  EXPECT_EQ(rail.to_json(), Json::parse(R"({"steady": 2, "echo": 2})"));
  EXPECT_EQ(Chips::riding(s, "rail"), ids({"steady", "scanner", "echo"}));
  EXPECT_EQ(Chips::active(s, "arc").to_json(), Json::parse(R"({"steady": 2})"));

  s.root["chips"]["burned"] = Json::array({"echo", "steady", "scanner"});
  EXPECT_TRUE(Chips::active(s, "rail").empty());
  // With all three burned nothing works any more, yet all three are still fitted.
  EXPECT_EQ(Chips::riding(s, "rail").size(), 3u);
}

TEST(ActiveChips, AcceptTakesSlotChipsAndOwnGunChip) {
  // The marks come from outside a profile and are forced into 1 to 3: 5 becomes 3, while 0 and the
  // text "x" become 1. This differs from an owned mark, where a bad value means no chip. "echo"
  // belongs to another gun and "bogus" to no table, so both are dropped.
  Json k = Json::parse(R"({"steady": 5, "echo": 1, "overheat": 0, "bogus": 2, "medic": "x"})");
  ActiveChips a = ActiveChips::accept(k, "pulse");
  EXPECT_EQ(a.to_json(), Json::parse(R"({"steady": 3, "overheat": 1, "medic": 1})"));
  // Anything but an object gives an empty set.
  EXPECT_TRUE(ActiveChips::accept(Json::array(), "pulse").empty());
}

// --- burn and repair ---

TEST(Chips, BurnOneTakesEachRidingChipOnce) {
  // No mission is won, so only slot 0 is open, and the chips that can burn are "steady" and the
  // rail's "echo".
  SaveData s = profile(R"({"chips": {"owned": {"steady": 1, "echo": 1, "medic": 1},
                                     "mech": ["steady", "medic"], "gear": {"rail": "echo"}}})");
  Rng rng(7);
  std::vector<std::string> burned;
  for (int i = 0; i < 2; ++i) burned.push_back(Chips::burn_one(s, "rail", rng));
  // Which chip burns first depends on the draw, so the pair is sorted before it is compared.
  std::sort(burned.begin(), burned.end());
  // medic sits in a closed slot, so it never rides.
  EXPECT_EQ(burned, ids({"echo", "steady"}));
  // With nothing left to burn the generator must not advance, otherwise the results of later draws
  // would shift.
  const std::uint64_t at = rng.get_state();
  EXPECT_EQ(Chips::burn_one(s, "rail", rng), "");
  EXPECT_EQ(rng.get_state(), at);  // nothing left: no draw
  EXPECT_EQ(Chips::state(s).burned.size(), 2u);

  SaveData bare = profile("{}");
  EXPECT_EQ(Chips::burn_one(bare, "pulse", rng), "");
}

// Each price is tried from both sides: one credit short must refuse and keep the chip burned, and
// five credits over must leave exactly 5. No owned entry is set, so repair looks only at the
// burned list.
TEST(Chips, RepairCostsByRarity) {
  struct Case {
    const char* id;
    int price;
  };
  const Case cases[] = {{"steady", 50}, {"medic", 150}, {"wingman", 300}, {"echo", 600}};
  for (const Case& c : cases) {
    SaveData s = profile(R"({"credits": 0})");
    s.root["chips"]["burned"] = Json::array({c.id});
    EXPECT_EQ(Chips::repair_price(c.id), c.price);
    s.set("credits", c.price - 1);
    EXPECT_FALSE(Chips::repair(s, c.id)) << c.id;
    EXPECT_TRUE(Chips::burned(s, c.id));
    s.set("credits", c.price + 5);
    EXPECT_TRUE(Chips::repair(s, c.id)) << c.id;
    EXPECT_FALSE(Chips::burned(s, c.id));
    EXPECT_EQ(s.get_int("credits", -1), 5);
    EXPECT_FALSE(Chips::repair(s, c.id)) << "not burned any more";
  }
}

TEST(Chips, RepairAllEmptiesAndReports) {
  SaveData s = profile(R"({"chips": {"burned": ["steady", "echo"]}})");
  // Returns the ids it repaired, in their stored order, so a second call has nothing to report.
  EXPECT_EQ(Chips::repair_all(s), ids({"steady", "echo"}));
  EXPECT_TRUE(Chips::state(s).burned.empty());
  EXPECT_TRUE(Chips::repair_all(s).empty());
}

// --- rolls, grants and the crate ---

TEST(Chips, BandsByLevel) {
  // The index is the level. Levels 0 to 3 share the lowest band and 11 stays in the top one, so
  // levels outside 1 to 10 still give a usable band.
  const int bands[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3};  // levels 0-11
  for (int level = 0; level < 12; ++level) EXPECT_EQ(Chips::band(level), bands[level]) << level;
}

TEST(Chips, RollFloorsAndFallbacks) {
  // One generator serves all 200 rounds, so each round tries different draws.
  Rng rng(3);
  const std::vector<std::string> all_epic = ids({"laststand", "momentum", "wingman"});
  for (int i = 0; i < 200; ++i) {
    // The last two arguments are the ids to skip and the lowest rarity allowed. With EPIC as the
    // floor a LEGENDARY can still come up, and for "pulse" that can only be "overheat".
    ChipRoll r = Chips::roll(1, "pulse", rng, all_epic, Chips::EPIC);
    ASSERT_GE(r.rarity, Chips::EPIC);
    // Every EPIC chip skipped: the pool falls back to all of them.
    if (r.rarity == Chips::EPIC) EXPECT_NE(std::find(all_epic.begin(), all_epic.end(), r.id), all_epic.end());
    else EXPECT_EQ(r.id, "overheat");
    // A gun without a gear chip never rolls LEGENDARY.
    ChipRoll top = Chips::roll(10, "laser", rng, {}, Chips::LEGENDARY);
    EXPECT_EQ(top.rarity, Chips::EPIC);
    EXPECT_TRUE(Chips::is_mech(top.id));
    EXPECT_EQ(Chips::roll(10, "torch", rng, {}, Chips::LEGENDARY), (ChipRoll{"blueflame", Chips::LEGENDARY}));
    // The earned chip is never rolled.
    EXPECT_NE(Chips::roll(5, "pulse", rng, {}, Chips::RARE).id, "ghoststep");
  }
}

// Levels 2 and 10 lie in the lowest and the highest band. The rarity serves as an index, so the
// four values must run from 0 for COMMON to 3 for LEGENDARY, in the order of the odds. The gun has
// to be one with a gear chip, because without it LEGENDARY never comes up and its share would go
// elsewhere.
TEST(Chips, RollFollowsTheBandsOdds) {
  // Broad bounds: a wrong band or a shifted table is far outside them.
  struct Case {
    int level;
    std::array<int, 4> odds;
  };
  const Case cases[] = {{2, {62, 28, 9, 1}}, {10, {30, 36, 24, 10}}};
  for (const Case& c : cases) {
    Rng rng(11);
    std::array<int, 4> seen{};
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[static_cast<std::size_t>(Chips::roll(c.level, "pulse", rng).rarity)];
    for (std::size_t r = 0; r < 4; ++r) {
      // At 20000 rolls the standard error is at most about 0.35 points, so 1.5 leaves wide room
      // for chance while still separating the two rows of odds.
      EXPECT_NEAR(100.0 * seen[r] / n, c.odds[r], 1.5) << "level " << c.level << " rarity " << r;
    }
  }
}

// The result holds the id, the mark before, the mark after and the credits paid. Three grants take
// a chip from 0 to MK III and pay nothing. The fourth cannot raise it, so it pays by rarity: for
// "steady" 10 credits become 70.
TEST(Chips, GrantFusesThenPaysSpare) {
  struct Case {
    const char* id;
    int spare;
  };
  const Case cases[] = {{"steady", 60}, {"medic", 150}, {"wingman", 350}, {"echo", 800}};
  for (const Case& c : cases) {
    SaveData s = profile(R"({"credits": 10})");
    EXPECT_EQ(Chips::grant(s, c.id), (ChipGrant{c.id, 0, 1, 0}));
    EXPECT_EQ(Chips::grant(s, c.id), (ChipGrant{c.id, 1, 2, 0}));
    EXPECT_EQ(Chips::grant(s, c.id), (ChipGrant{c.id, 2, 3, 0}));
    EXPECT_EQ(s.get_int("credits", -1), 10);
    EXPECT_EQ(Chips::grant(s, c.id), (ChipGrant{c.id, 3, 3, c.spare}));
    EXPECT_EQ(Chips::mark(s, c.id), 3);
    EXPECT_EQ(s.get_int("credits", -1), 10 + c.spare);
  }
  SaveData s = profile("{}");
  // An id the table lacks is neither stored nor paid for.
  EXPECT_EQ(Chips::grant(s, "nope"), (ChipGrant{"nope", 0, 0, 0}));
  EXPECT_FALSE(Chips::owns(s, "nope"));
}

TEST(Chips, CratePityAfterTenDryCrates) {
  SaveData s = profile("{}");
  Rng rng(2024);
  int pity_crates = 0;
  for (int i = 0; i < 3000; ++i) {
    // Read before the crate is opened, because opening it resets or raises the count.
    const int dry = Chips::state(s).dry;
    CrateResult c = Chips::open_crate(s, 1, 1, "pulse", rng);
    ASSERT_EQ(c.rolls.size(), 1u);
    if (dry >= Chips::PITY) {
      ++pity_crates;
      EXPECT_GE(c.rolls[0].rarity, Chips::EPIC) << "crate " << i;
    }
    const int kept = c.rolls[static_cast<std::size_t>(c.kept)].rarity;
    // The kept roll decides: EPIC or better sets the count back to 0, anything else adds one.
    EXPECT_EQ(Chips::state(s).dry, kept >= Chips::EPIC ? 0 : dry + 1) << "crate " << i;
  }
  // The pity check sits behind a condition, so this proves it was reached. At this level about one
  // roll in ten is EPIC or better, so ten dry crates in a row are common over 3000.
  EXPECT_GT(pity_crates, 0);

  // Only the first roll gets the floor.
  SaveData p = profile(R"({"chips": {"dry": 10}})");
  CrateResult c = Chips::open_crate(p, 3, 1, "pulse", rng);
  // The best roll is kept, so the lifted first roll is enough to end the dry spell, whatever the
  // other two turn out to be.
  EXPECT_GE(c.rolls[0].rarity, Chips::EPIC);
  EXPECT_EQ(Chips::state(p).dry, 0);
}

// Works out the kept roll again by a plain scan and compares it with the crate's own choice over
// many seeds.
TEST(Chips, CrateRollsDifferAndKeepsTheBest) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    SaveData s = profile("{}");
    Rng rng(seed);
    CrateResult c = Chips::open_crate(s, 3, 10, "pulse", rng);
    ASSERT_EQ(c.rolls.size(), 3u);
    // Highest rarity, the earliest on a tie.
    int kept = 0;
    std::vector<std::string> slot_ids;
    for (std::size_t i = 0; i < c.rolls.size(); ++i) {
      // LEGENDARY rolls are left out of the check for doubles, because a gun has a single gear
      // chip and may roll it twice in one crate.
      if (c.rolls[i].rarity != Chips::LEGENDARY) slot_ids.push_back(c.rolls[i].id);
      // The strict comparison leaves the earlier roll in place when two share the top rarity.
      if (c.rolls[i].rarity > c.rolls[static_cast<std::size_t>(kept)].rarity) kept = static_cast<int>(i);
    }
    EXPECT_EQ(c.kept, kept) << "seed " << seed;
    std::sort(slot_ids.begin(), slot_ids.end());
    // After sorting, equal ids stand side by side, so finding no equal neighbours means that no
    // chip came up twice.
    EXPECT_EQ(std::adjacent_find(slot_ids.begin(), slot_ids.end()), slot_ids.end()) << "seed " << seed;
    EXPECT_EQ(c.won.id, c.rolls[static_cast<std::size_t>(c.kept)].id);
    // The profile was empty, so a mark of 1 shows that the win was granted exactly once.
    EXPECT_EQ(Chips::mark(s, c.won.id), 1);
  }
  SaveData s = profile("{}");
  Rng rng(1);
  // Asking for no rolls still gives one, so a crate is never empty and there is always a roll to
  // keep.
  EXPECT_EQ(Chips::open_crate(s, 0, 1, "pulse", rng).rolls.size(), 1u);
}

TEST(Chips, SameSeedSameCrate) {
  // Opens 20 crates in a row on one profile, with 1 to 3 rolls and levels 1 to 10, so all the
  // bands are used. "steady" starts at its top mark, so winning it pays credits instead, and these
  // are part of the compared profile.
  auto run = [](std::uint64_t seed) {
    SaveData s = profile(R"({"chips": {"owned": {"steady": 3, "medic": 1}, "dry": 4}})");
    Rng rng(seed);
    std::vector<CrateResult> out;
    for (int i = 0; i < 20; ++i) out.push_back(Chips::open_crate(s, 1 + i % 3, 1 + i % 10, "scatter", rng));
    return std::make_pair(out, s.root);
  };
  auto a = run(99), b = run(99), c = run(100);
  ASSERT_EQ(a.first.size(), b.first.size());
  for (std::size_t i = 0; i < a.first.size(); ++i) {
    EXPECT_EQ(a.first[i].rolls, b.first[i].rolls);
    EXPECT_EQ(a.first[i].kept, b.first[i].kept);
    EXPECT_EQ(a.first[i].won, b.first[i].won);
  }
  EXPECT_EQ(a.second, b.second);
  // Another seed must lead somewhere else, which shows that the generator really drives the
  // result.
  EXPECT_NE(a.second, c.second);
}

// --- the earned chip ---

TEST(Chips, SyncEarnedByLifetimeTakedowns) {
  struct Case {
    int takedowns;
    int owned_before;
    int mark_after;
    bool raised;
  };
  const Case cases[] = {
      {24, 0, 0, false}, {25, 0, 1, true}, {99, 0, 1, true}, {100, 0, 2, true},
      {100, 1, 2, true}, {30, 2, 2, false},  // never lowered
      {500, 2, 2, false},
  };
  for (const Case& c : cases) {
    SaveData s = profile("{}");
    s.root["lifetime"]["takedowns"] = c.takedowns;
    // Left out for 0, so those cases start without any entry for the chip, as on a new profile.
    if (c.owned_before > 0) s.root["chips"]["owned"]["ghoststep"] = c.owned_before;
    std::vector<std::string> raised = Chips::sync_earned(s);
    EXPECT_EQ(raised, c.raised ? ids({"ghoststep"}) : ids({})) << c.takedowns << " from " << c.owned_before;
    EXPECT_EQ(Chips::mark(s, "ghoststep"), c.mark_after) << c.takedowns << " from " << c.owned_before;
  }
  // A lifetime record that is not an object counts as no takedowns.
  SaveData broken = profile(R"({"lifetime": "lots"})");
  EXPECT_TRUE(Chips::sync_earned(broken).empty());
}
