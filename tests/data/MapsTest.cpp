/*
 * Runs the shipped maps through MapValidator and holds the map and threat tables to fixed values.
 * Map ids resolve through find, which gives nullptr for an unknown id, or get_map, which falls
 * back to a default map. The threat tables are indexed by the level itself, so a level goes
 * through clamp_t first and entry 0 belongs to no real level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/Threat.hpp"
#include "data/maps/MapValidator.hpp"
#include "data/maps/Maps.hpp"

namespace zorvat {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(Maps, EveryShippedMapPassesItsRules) {
  for (const MapDef& m : Maps::ALL) {
    // The trace puts the map id into the failure text, which otherwise holds just the problems.
    SCOPED_TRACE(std::string(m.id));
    auto problems = MapValidator::check(m);
    EXPECT_TRUE(problems.empty()) << joined(problems);
  }
}

TEST(Maps, TableMatchesTheCampaign) {
  std::set<std::string_view> ids;
  for (const MapDef& m : Maps::ALL) ids.insert(m.id);
  // Two maps with one id would collapse in the set and make it smaller than the table.
  EXPECT_EQ(ids.size(), Maps::ALL.size());
  for (auto id : Maps::ORDER) {
    const MapDef* m = Maps::find(id);
    // Stops the test here on a null result, since the next lines dereference m.
    ASSERT_NE(m, nullptr) << id;
    EXPECT_FALSE(m->brief.empty()) << id;
    EXPECT_EQ(m->cols(), 60);
    EXPECT_EQ(m->lines(), 38);
  }
  EXPECT_FALSE(Maps::in_campaign("training"));
  EXPECT_EQ(Maps::get_map("earth_04").need, 2);
  EXPECT_EQ(Maps::get_map("earth_02").ground, "metal");
  EXPECT_EQ(Maps::get_map("training").type, "training");
}

TEST(Maps, UnknownIdFallsBackToCalthornStreets) {
  for (std::string_view id : {"", "earth_07", "EARTH_01", "training "}) {
    SCOPED_TRACE(std::string(id));
    EXPECT_EQ(Maps::find(id), nullptr);
    EXPECT_EQ(Maps::get_map(id).name, "Calthorn Streets");
  }
  EXPECT_EQ(Maps::get_map("earth_06").name, "Titan's Yard");
}

TEST(Threat, LevelsClampToOneThroughTen) {
  struct Case {
    int in, out;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}, {10, 10}, {11, 10}, {1000, 10}};
  for (auto c : cases) {
    EXPECT_EQ(Threat::clamp_t(c.in), c.out) << c.in;
    EXPECT_EQ(Threat::lv(c.in), c.out) << c.in;
  }
}

TEST(Threat, TopLevelArmoursEverythingAndAlwaysBringsTheRoller) {
  // 99 clamps to 10, so t picks the entry of the top level.
  int t = Threat::clamp_t(99);
  EXPECT_EQ(Threat::ARMORED_BRUTE[t], 1.0);
  EXPECT_EQ(Threat::ARMORED_SENTRY[t], 1.0);
  EXPECT_EQ(Threat::ROLLER[t], 1.0);
  // Entry 0 stands for no level and must never read as a harder level.
  EXPECT_EQ(Threat::ROLLER[0], 0.0);
  EXPECT_EQ(Threat::CAP[1], 14);
  EXPECT_EQ(Threat::REWARD[10], 4.0);
}

}  // namespace
}  // namespace zorvat
