/*
 * Checks how a stored loadout turns into usable gear: damaged or absent entries are replaced by
 * defaults on reading, one by one, and the threat level decides how many call-ins a mission gets.
 */
#include <gtest/gtest.h>

#include "data/gear/CallInSlots.hpp"
#include "data/gear/LoadoutRecord.hpp"

using namespace zorvat;

TEST(CallInSlots, LevelDecidesHowManyAndShortListsFillFromTheDefaultTrio) {
  struct Case { const char* callins; int threat; std::vector<std::string> want; };
  // The cases give 1 slot at level 1, 2 at levels 4 and 5, and 3 at levels 7 to 10. A slot without
  // a text entry takes the default of the same position, so the 3 in second place becomes turret
  // and shield stays third.
  const Case cases[] = {
      {R"(["napalm", "emp", "shield"])", 1, {"napalm"}},
      {R"(["napalm", "emp", "shield"])", 4, {"napalm", "emp"}},
      {R"(["napalm", "emp", "shield", "drone"])", 10, {"napalm", "emp", "shield"}},
      {R"(["orbital"])", 7, {"orbital", "turret", "decoy"}},   // training's single call-in
      {R"(["emp"])", 7, {"emp", "turret", "decoy"}},           // by position, not skipping dupes
      {R"([])", 5, {"orbital", "turret"}},
      {R"(7)", 9, {"orbital", "turret", "decoy"}},
      {R"(["napalm", 3, "shield"])", 8, {"napalm", "turret", "shield"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CallInSlots::for_mission(Json::parse(c.callins), c.threat), c.want) << c.callins << " @" << c.threat;
}

TEST(LoadoutRecord, MissingOrWrongEntriesReadAsDefaults) {
  Json lo = Json::parse(R"({"gun": "rail", "gadget": 4, "callins": "x"})");
  EXPECT_EQ(LoadoutRecord::item(lo, "gun"), "rail");
  EXPECT_EQ(LoadoutRecord::item(lo, "gadget"), "frag");
  EXPECT_EQ(LoadoutRecord::item(lo, "missile"), "hunter");
  EXPECT_EQ(LoadoutRecord::item(lo, "paint"), "factory");
  // A null record reads like one with the key missing.
  EXPECT_EQ(LoadoutRecord::item(Json(), "zorvation"), "overclock");
  EXPECT_EQ(LoadoutRecord::callins(lo), Json::parse(R"(["orbital", "turret", "decoy"])"));
}
