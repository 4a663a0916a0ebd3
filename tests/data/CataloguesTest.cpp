/*
 * Pins the static tables for guns, kit, melee weapons, call-ins, paint and parts against mistakes
 * made while editing rows. Two template helpers run the same checks over tables of different row
 * types: texts are filled in, and each id in a display order finds its row. The remaining tests
 * fix what lookups do with unknown or retired ids and hold chosen row values to exact numbers, so
 * a balance change to one of those rows has to be made here too.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/Melee.hpp"

using namespace zorvat;

namespace {
// Works on any table whose rows have id, name and blurb. The id is printed on failure to point at
// the row.
template <typename Rows>
void expect_texts(const Rows& rows) {
  for (const auto& r : rows) {
    EXPECT_FALSE(r.name.empty()) << r.id;
    EXPECT_FALSE(r.blurb.empty()) << r.id;
    // Decided at compile time for each row type: where rows have no "how" the check is left out
    // and the code still compiles. Because r depends on the template parameter, the missing member
    // makes the condition false and is no error.
    if constexpr (requires { r.how; }) {
      EXPECT_FALSE(r.how.empty()) << r.id;
    }
  }
}
// Takes the table's own find function, which returns a pointer to a row, or null when the id is
// unknown.
template <typename Order, typename Find>
void expect_order_resolves(const Order& order, Find find) {
  for (std::string_view id : order) {
    auto* row = find(id);
    // Guards the dereference below. On a failure it leaves only this helper, so the calling test
    // goes on with its next table.
    ASSERT_NE(row, nullptr) << id;
    // Catches a find that returns some row, but not the one asked for.
    EXPECT_EQ(row->id, id);
  }
}
}  // namespace

TEST(Catalogues, EveryRowCarriesItsTexts) {
  expect_texts(Guns::ALL);
  expect_texts(Kit::GADGETS);
  expect_texts(Kit::ZORVATIONS);
  expect_texts(Kit::MISSILES);
  expect_texts(Melee::ALL);
  expect_texts(CallIns::ALL);
  expect_texts(Paint::ALL);
  expect_texts(Parts::ALL);
}

// An order is a list of ids kept apart from the rows, so renaming or removing a row can leave a
// dead id behind. The default call-ins are such a list as well.
TEST(Catalogues, DisplayOrdersNameRealRows) {
  expect_order_resolves(Guns::ORDER, Guns::find);
  expect_order_resolves(Melee::ORDER, Melee::find);
  expect_order_resolves(CallIns::ORDER, CallIns::find);
  expect_order_resolves(CallIns::DEFAULT, CallIns::find);
  expect_order_resolves(Paint::ORDER, Paint::find);
  expect_order_resolves(Parts::ORDER, Parts::find);
}

// The get functions always give a row: an unknown or empty id yields the starter, such as "lance"
// giving "fist". "swarm" is a missile and a call-in but not a zorvation, so there it falls back to
// "overclock". For "emp" the name is compared, because the id is the same in three tables and
// would not show which one answered.
TEST(Catalogues, LookupsFallBackToTheirStarterRow) {
  struct Case { const char* table; std::string_view got, want; };
  const Case cases[] = {
      {"melee", Melee::get_weapon("lance").id, "fist"},
      {"melee", Melee::get_weapon("").id, "fist"},
      {"callins", CallIns::get_call("airstrike").id, "orbital"},
      {"callins", CallIns::get_call("").id, "orbital"},
      {"gadget", Kit::get_gadget("dome").id, "frag"},
      {"zorvation", Kit::get_zorvation("swarm").id, "overclock"},
      {"missile", Kit::get_missile("nuke").id, "hunter"},
      // Known ids resolve to themselves even where another table shares them.
      {"gadget", Kit::get_gadget("emp").name, "EMP Grenade"},
      {"zorvation", Kit::get_zorvation("emp").name, "EMP Pulse"},
      {"callins", CallIns::get_call("emp").name, "EMP Strike"},
      {"missile", Kit::get_missile("swarm").name, "Swarm Rack"},
      {"callins", CallIns::get_call("swarm").name, "Drone Swarm"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.table;
  // The find functions do not fall back, so a caller can tell an unknown id from the starter.
  EXPECT_EQ(Kit::find_gadget("dome"), nullptr);
  EXPECT_EQ(Kit::find_zorvation("swarm"), nullptr);
}

// A retired id is replaced only under its own category: "mine" becomes "grav" as a gadget but
// stays as it is under an unknown category. The function does not check that an id exists, so
// "dome" under "gun" comes back unchanged, and so does an empty id.
TEST(Kit, FixIdMapsRetiredIdsOnlyInTheirCategory) {
  struct Case { const char* cat; const char* id; const char* want; };
  const Case cases[] = {
      {"gadget", "dome", "frag"},
      {"gadget", "mine", "grav"},
      {"zorvation", "swarm", "overclock"},
      {"gun", "dome", "dome"},
      {"zorvation", "dome", "dome"},
      {"gadget", "swarm", "swarm"},
      {"callins", "swarm", "swarm"},
      {"gadget", "frag", "frag"},
      {"nosuch", "mine", "mine"},
      {"gadget", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Kit::fix_id(c.cat, c.id), c.want) << c.cat << "/" << c.id;
}

TEST(Kit, ButtonWordsAndRankRewards) {
  EXPECT_EQ(Kit::gadget_button("grav"), "GRAVITY");
  EXPECT_EQ(Kit::gadget_button("emp"), "EMP");
  EXPECT_EQ(Kit::zorvation_button("repair"), "REPAIR");
  // An unknown id takes the starter's word, in line with the get functions.
  EXPECT_EQ(Kit::zorvation_button("nosuch"), "OVERCLOCK");
  EXPECT_EQ(Kit::rank_reward(1), "Base gun");
  EXPECT_EQ(Kit::rank_reward(7), "Upgrade: Chain Blast");
  EXPECT_EQ(Kit::rank_reward(10), "Gold finish");
  // Ranks run from 1 to 10. Outside that range the text is empty, for negative ranks too, and the
  // table is not read past its ends.
  EXPECT_EQ(Kit::rank_reward(0), "");
  EXPECT_EQ(Kit::rank_reward(11), "");
  EXPECT_EQ(Kit::rank_reward(-3), "");
}

// The stun is carried by its own field, so a gadget can stop robots with 0 damage, while "frag"
// leaves the field at 0.
TEST(Kit, EmpGrenadeStunsWithoutDamage) {
  const GadgetDef& emp = Kit::get_gadget("emp");
  EXPECT_EQ(emp.damage, 0);
  EXPECT_DOUBLE_EQ(emp.stun, 4);
  EXPECT_DOUBLE_EQ(Kit::get_gadget("frag").stun, 0);
}

// Special abilities are fields on the common row type, and a weapon without one keeps false or 0.
// Other rows are checked beside the special ones to show that the values did not spread.
TEST(Melee, SpecialValuesSitOnTheirRows) {
  EXPECT_DOUBLE_EQ(Melee::get_weapon("hammer").arc, std::numbers::pi);
  EXPECT_TRUE(Melee::get_weapon("saber").jumps);
  EXPECT_FALSE(Melee::get_weapon("fist").jumps);
  const MeleeDef& baton = Melee::get_weapon("baton");
  EXPECT_EQ(baton.zap_count, 2);
  EXPECT_DOUBLE_EQ(baton.zap_range, 240);
  EXPECT_EQ(baton.zap_damage, 30);
  EXPECT_EQ(Melee::get_weapon("hammer").zap_count, 0);
}

// Levels 1 to 3 give one slot, 4 to 6 two and 7 to 10 three. Levels below the range count as the
// lowest and those above as the highest, so 11 still gives 3.
TEST(CallIns, SlotsGrowWithThreatLevel) {
  const int want[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(CallIns::slots_for(level), want[level - 1]) << level;
  EXPECT_EQ(CallIns::slots_for(0), 1);
  EXPECT_EQ(CallIns::slots_for(-4), 1);
  EXPECT_EQ(CallIns::slots_for(11), 3);
}

// Each kind of call-in uses its own few fields of a shared row type, for example length and width
// for "napalm" or pull for "decoy". A value entered in the wrong field would still compile, so
// these checks are what would show it.
TEST(CallIns, KindValuesSitOnTheirRows) {
  const CallInDef& napalm = CallIns::get_call("napalm");
  EXPECT_DOUBLE_EQ(napalm.length, 520);
  EXPECT_DOUBLE_EQ(napalm.width, 90);
  EXPECT_DOUBLE_EQ(napalm.time, 7);
  const CallInDef& decoy = CallIns::get_call("decoy");
  EXPECT_DOUBLE_EQ(decoy.pull, 850);
  EXPECT_DOUBLE_EQ(decoy.radius, 160);
  EXPECT_EQ(decoy.damage, 120);
  const CallInDef& turret = CallIns::get_call("turret");
  EXPECT_DOUBLE_EQ(turret.range, 520);
  EXPECT_DOUBLE_EQ(turret.rate, 0.18);
  EXPECT_DOUBLE_EQ(CallIns::get_call("shield").heal, 4);
  EXPECT_DOUBLE_EQ(CallIns::get_call("emp").stun, 6);
  EXPECT_EQ(CallIns::get_call("napalm").word, "FIRE");
}
