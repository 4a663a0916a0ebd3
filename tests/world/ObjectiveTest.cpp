/*
 * Plays short missions through the MissionFlow fixture and checks how they advance, end and report
 * themselves. Tests lay out a map as text rows, start a mission on it, then write state straight
 * into the world (positions, progress, health, death) instead of playing it out. Where the world
 * has to react, a little time is stepped before the checks. Outcomes are read from the world and
 * from the lists the fixture fills: results, said and announced.
 */
#include <gtest/gtest.h>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Survivor.hpp"
#include "world/MissionFlowFixture.hpp"

using namespace zorvat;
using zorvat::test::MissionFlow;
using zorvat::test::yard;
using zorvat::test::yard_with_evac;

namespace {

// Rows are indexed row first, then column. Each 'V' becomes one rescue task, so the count here
// must match the three tasks the rescue tests index.
std::vector<std::string> three_pods() {
  auto rows = yard();
  rows[10][8] = rows[10][12] = rows[10][16] = 'V';
  rows[18][26] = 'E';
  return rows;
}

}  // namespace

// earth_04 is a rescue map that needs two of its survivors.
TEST_F(MissionFlow, RescueThreeNeedTwoSurvivesOneLossAndFailsAtTheSecond) {
  mission("earth_04", three_pods());
  ASSERT_EQ(world->rescue_need(), 2);
  ASSERT_EQ(world->tasks.size(), 3u);
  EXPECT_EQ(announced.front(), "RESCUE: Rescue 3 survivors");
  auto survivor = [&](int i) { return dynamic_cast<Survivor*>(world->tasks[static_cast<std::size_t>(i)].get()); };
  for (int i = 0; i < 3; ++i) survivor(i)->state = MissionTask::CARRIED;
  EXPECT_EQ(world->objective_status()["detail"], "Walk them to the safe zone");
  // With three survivors and two needed, one loss still leaves enough. The second leaves one,
  // below the need, so the mission ends at once, without any time being stepped.
  survivor(0)->hurt(1000.0f, {}, "test");
  EXPECT_EQ(world->lost_count, 1);
  EXPECT_FALSE(world->finished);
  survivor(1)->hurt(1000.0f, {}, "test");
  EXPECT_TRUE(world->finished);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]["victory"].get<bool>());
  EXPECT_EQ(said.back(), "Too many lost. We can't finish this one.");
}

TEST_F(MissionFlow, RescueWithOneLostOpensExtractionWhenTheSecondIsSafe) {
  mission("earth_04", three_pods());
  auto survivor = [&](int i) { return dynamic_cast<Survivor*>(world->tasks[static_cast<std::size_t>(i)].get()); };
  for (int i = 0; i < 3; ++i) survivor(i)->state = MissionTask::CARRIED;
  survivor(0)->hurt(1000.0f, {}, "test");
  pilot()->position = world->evac->position;
  survivor(1)->position = world->evac->position;
  // One survivor is in the zone and two are needed, so extraction must stay shut even with the
  // pilot there. The next one makes two, and the earlier loss doesn't block it.
  seconds(0.05);
  EXPECT_FALSE(world->extracting);
  survivor(2)->position = world->evac->position;
  seconds(0.05);
  EXPECT_TRUE(world->extracting);
  EXPECT_FALSE(world->evac->drop_zone);
  EXPECT_TRUE(world->evac->open);
}

TEST_F(MissionFlow, TheLastRelayOpensExtractionWithoutAToGoLine) {
  auto rows = yard();
  // Relay 2 sits left of relay 1 on the same row, so a list kept in map order would put it first.
  // The checks below need the order to follow the digit.
  rows[10][10] = '2';
  rows[10][20] = '1';
  rows[18][26] = 'E';
  mission("earth_01", rows);
  ASSERT_EQ(world->relays.size(), 2u);
  EXPECT_EQ(world->relays[0]->number, 1);
  // cell_center takes column then row, the reverse of the rows index: rows[10][20] is cell {20,
  // 10}.
  EXPECT_EQ(world->relays[0]->position, world->cell_center({20, 10}));
  world->relays[0]->progress = 1.0f;
  pilot()->position = world->relays[0]->position;
  seconds(0.05);
  EXPECT_EQ(said.back(), "Relay done. 1 to go.");
  EXPECT_EQ(announced.back(), "UPLINK: Switch on relay 2 of 2");
  EXPECT_EQ(world->objective_status()["detail"], "Switch on relay 2 of 2");
  world->relays[1]->progress = 1.0f;
  pilot()->position = world->relays[1]->position;
  // Drops the earlier "1 to go" line, which would otherwise trip the search below.
  said.clear();
  seconds(0.05);
  EXPECT_TRUE(world->extracting);
  for (const std::string& line : said) EXPECT_EQ(line.find("to go"), std::string::npos) << line;
  EXPECT_EQ(world->stats.get_int("relays"), 2);
  EXPECT_EQ(world->objective_status()["line"], "STAND IN THE SHUTTLE ZONE");
}

TEST_F(MissionFlow, TheHuntLineRoundsTheHealthDown) {
  auto rows = yard();
  rows[12][20] = 'T';
  rows[18][26] = 'E';
  mission("earth_05", rows);
  ASSERT_TRUE(world->boss);
  EXPECT_EQ(announced.front(), "HUNT: Kill the Drennik Queen");
  // 85.9 percent tells the two roundings apart: down gives 85, nearest would give 86. Progress
  // keeps the fraction, 1 - 0.859 = 0.141.
  world->boss->hp = world->boss->max_hp * 0.859f;
  const Json st = world->objective_status();
  EXPECT_EQ(st["line"], "QUEEN 85% · HIT THE RED STRIPE");
  EXPECT_NEAR(st["progress"].get<double>(), 0.141, 1e-3);
  EXPECT_EQ(world->objective_point(), world->boss->position);
}

TEST_F(MissionFlow, ACallWithNobodyStandingEndsTheMissionLost) {
  mission("earth_01", yard_with_evac());
  world->_start_extract();
  pilot()->dead = true;
  world->call_dropship();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]["victory"].get<bool>());
}

TEST_F(MissionFlow, AnAnchorDownInTheFirstSecondsReleasesEveryoneAndTheZoneCanBeHeldAgain) {
  mission("earth_01", yard_with_evac());
  world->_start_extract();
  Pilot* a = pilot();
  Pilot* b = add_pilot(world->evac->position + Vec2{60.0f, 0.0f});
  a->position = world->evac->position;
  until([&] { return world->evac->ship_called; }, 3.0);
  Pilot* anchor = world->ship->anchor.get();
  // Either pilot may be the anchor, so the other is worked out by comparison.
  Pilot* other = anchor == a ? b : a;
  EXPECT_TRUE(a->rooted && b->rooted);
  seconds(1.0);
  down(*anchor);
  seconds(0.05);
  EXPECT_FALSE(world->ship);
  EXPECT_FALSE(other->rooted);
  EXPECT_FALSE(world->evac->ship_called);
  // No result yet means losing the anchor didn't end the mission. It also keeps the wait below
  // from passing at once on an old result.
  EXPECT_TRUE(results.empty());
  // The one left standing holds the zone again and rides out.
  until([&] { return !results.empty(); }, 10.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]["victory"].get<bool>());
}

TEST_F(MissionFlow, TheFirstMissionTipsRunAfterTheBriefAndStopWithTheMission) {
  for (const bool end_early : {true, false}) {
    SCOPED_TRACE(end_early);
    game->data.set("tips_seen", false);
    // Only the first-mission tips are counted: the call-in tip, due at 14 s, is already heard.
    game->data.record("tips")["callin"] = true;
    said.clear();
    mission("earth_01", yard_with_evac());
    ASSERT_FALSE(said.empty());
    // Lines spoken at the start are counted, not assumed, so later checks are relative to the
    // brief.
    const std::size_t brief = said.size();
    seconds(5.6);
    EXPECT_EQ(said.size(), brief + 1);
    if (end_early) world->end_mission(false);
    seconds(30.0);
    // Ended after the first tip, the count stays at brief + 1 through the next 30 seconds. Left
    // running, all five tips are heard, and only then is tips_seen stored.
    EXPECT_EQ(said.size(), brief + (end_early ? 1 : 5)) << testing::PrintToString(said);
    EXPECT_EQ(game->data.get_bool("tips_seen", false), !end_early);
    if (!end_early) {
      EXPECT_EQ(said.back().rfind("OVERCLOCK fills", 0), 0u) << said.back();
    }
    world->queue_free();
    // A zero-length frame after queue_free lets the tree process the removal before the next pass
    // starts its own mission.
    tree.step_frame(0.0);
  }
}
