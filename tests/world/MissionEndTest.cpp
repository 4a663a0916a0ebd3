/*
 * Plays short missions on a hand-made map and checks how they end: what a win or a loss pays, what
 * goes into the saved progress, and whether a downed pilot can come back or takes the mission down
 * with them. A test starts a world through the fixture's mission(), sets its figures or hurts its
 * pilots directly, then reads the reports that the fixture's mission_over listener gathers in
 * `results`. Saved values live in `game->data`, which outlasts a world but not a test, so bookings
 * can be checked after the mission has ended.
 */
#include <gtest/gtest.h>

#include "data/progress/Daily.hpp"
#include "world/MissionFlowFixture.hpp"

using namespace zorvat;
using zorvat::test::MissionFlow;
using zorvat::test::yard;
using zorvat::test::yard_with_evac;

// At level 1 the win itself is worth 120 XP (335 - 215) and 200 credits (530 - 330). From level 1
// to 10 credits grow fourfold (530 to 2120) while XP does not quite double, so the two need
// separate expectations.
TEST_F(MissionFlow, ThePayOfAMissionAtLevelsOneAndTen) {
  struct Case {
    int level;
    bool won;
    int xp;
    int credits;
  };
  // 20 kills, 3 relays, 2 caches, no takedowns or bonus.
  for (const Case c : {Case{1, true, 335, 530}, Case{10, true, 636, 2120}, Case{1, false, 215, 330}}) {
    SCOPED_TRACE(c.level);
    mission("earth_01", yard_with_evac(), c.level);
    world->stats.set("kills", 20);
    world->stats.set("relays", 3);
    world->stats.set("caches", 2);
    const World::Pay pay = world->pay(c.won);
    EXPECT_EQ(pay.xp, c.xp);
    EXPECT_EQ(pay.credits, c.credits);
    // queue_free() waits for the end of a frame. The zero-length frame removes this world without
    // letting game time pass, before the next case puts another one in the same tree.
    world->queue_free();
    tree.step_frame(0.0);
  }
}

TEST_F(MissionFlow, EndMissionBooksOnceAndTellsTheRouter) {
  mission("earth_01", yard_with_evac());
  world->stats.set("kills", 20);
  const int credits = game->data.get_int("credits", 0);
  world->end_mission(true);
  // Only the first call may count. The third tries to turn a booked win into a loss, which must
  // change neither the report nor the lifetime figures.
  world->end_mission(true);
  world->end_mission(false);
  ASSERT_EQ(results.size(), 1u);
  const Json& r = results[0];
  EXPECT_TRUE(r["victory"].get<bool>());
  EXPECT_EQ(game->data.get_int("credits", 0), credits + r["credits"].get<int>());
  EXPECT_EQ(game->data.record("lifetime")["missions"], 1);
  EXPECT_EQ(game->data.record("lifetime")["wins"], 1);
  EXPECT_EQ(game->data.record("best")["earth_01"], 1);
  EXPECT_EQ(game->data.record("mastery")["pulse"], r["xp"]);
  EXPECT_EQ(r["opened"], "Foundry Row");
  EXPECT_EQ(r["salvage"]["stars"], 1);
  EXPECT_EQ(r["salvage"]["rolls"].size(), 1u);
  EXPECT_EQ(r["stars"], Json::array({true, false, false}));
  EXPECT_EQ(game->last_result, r);
}

TEST_F(MissionFlow, ASecondDailyWinTheSameDayIsDoubledWithoutAStreakBonus) {
  // Booking today's daily before the mission starts makes the win below the second one of the day.
  const std::string today = Daily::today();
  Daily::complete(game->data, today);
  mission("earth_01", yard_with_evac());
  world->daily = true;
  // pay() gives the plain amount; the doubling comes on top in end_mission(), hence 2 * base in
  // the report.
  const int base = world->pay(true).credits;
  world->end_mission(true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["credits"], 2 * base);
  EXPECT_EQ(results[0]["daily_bonus"], 0);
  EXPECT_FALSE(results[0].contains("stars")) << "the daily keeps no stars";
}

TEST_F(MissionFlow, ASecretTokenOverTheCapPaysCreditsInstead) {
  game->data.set("revive_tokens", World::TOKEN_MAX);
  mission("earth_01", yard_with_evac());
  world->stats.set("tokens_won", 1);
  world->end_mission(false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["salvage"]["tokens"], 0);
  EXPECT_EQ(game->data.get_int("revive_tokens", 0), World::TOKEN_MAX);
  // The token's worth is booked beside the reported credits, not within them. The subtraction
  // leaves no room for a starting balance, so it relies on a new save holding no credits.
  EXPECT_EQ(game->data.get_int("credits", 0) - results[0]["credits"].get<int>(), World::TOKEN_CREDITS);
}

TEST_F(MissionFlow, GoingDownAloneWithNoWayToReviveEndsTheMissionLost) {
  mission("earth_01", yard_with_evac());
  // No frame runs between the hit and the check: the loss is reported from within the call that
  // downs the last pilot.
  down(*pilot());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]["victory"].get<bool>());
}

TEST_F(MissionFlow, ATokenReviveIsOfferedOnceAndSpendsTheToken) {
  game->data.set("revive_tokens", 1);
  mission("earth_01", yard_with_evac());
  int offers = 0;
  world->revive_offered.connect([&](Pilot&) { ++offers; });
  down(*pilot());
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(world->revive_pilot(pilot(), true));
  EXPECT_FALSE(pilot()->dead);
  EXPECT_EQ(pilot()->hp, Pilot::GET_UP_HP);
  EXPECT_EQ(game->data.get_int("revive_tokens", 0), 0);
  EXPECT_FALSE(world->can_revive());
  down(*pilot());
  EXPECT_EQ(results.size(), 1u) << "the one revive is used";
}

TEST_F(MissionFlow, ACoopReviveGrowsWithHelpAndDrainsAtHalfTheRate) {
  mission("earth_01", yard_with_evac());
  world->net_players = {1, 2};
  Pilot* a = pilot();
  Pilot* b = add_pilot(a->position + Vec2{60.0f, 0.0f});
  down(*b);
  EXPECT_EQ(said.back(), "Pilot down! Stand next to them to get them back up.");
  // One helper fills the bar in three seconds, so two seconds give 2/3. Out of reach it drains at
  // half that rate, 1/6 a second, and two seconds more leave 1/3. The missing 2/3 then takes two
  // seconds at 110 px, with 0.1 s to spare.
  seconds(2.0);
  a->position = b->position + Vec2{300.0f, 0.0f};
  seconds(2.0);
  EXPECT_NEAR(b->revive, 2.0 / 3.0 - 2.0 / 6.0, 0.01);
  a->position = b->position + Vec2{110.0f, 0.0f};
  seconds(2.1);
  EXPECT_FALSE(b->dead);
}

TEST_F(MissionFlow, HostFiguresAreTakenOnlyWhenKnownWholeAndInBoundsAndOnce) {
  mission("earth_01", yard_with_evac());
  const Json host{{"kills", 12},   {"relays", -3},      {"caches", 2.5},   {"best_multi", "9"},
                  {"objectives", 1e12}, {"roller", true}, {"evil", 7},     {"bonus_credits", 80}};
  // Each figure is judged alone, so the call succeeds although -3, 2.5, "9" and 1e12 are refused.
  // A later call is refused whole, even with a figure that would fit.
  EXPECT_TRUE(world->take_host_stats(host));
  EXPECT_EQ(world->stats.get_int("kills"), 12);
  EXPECT_EQ(world->stats.get_int("relays"), 0);
  EXPECT_EQ(world->stats.get_int("caches"), 0);
  EXPECT_FALSE(world->stats.has("best_multi"));
  EXPECT_EQ(world->stats.get_int("objectives"), 0);
  EXPECT_TRUE(world->stats.get_bool("roller"));
  EXPECT_FALSE(world->stats.has("evil"));
  EXPECT_EQ(world->stats.get_int("bonus_credits"), 80);
  EXPECT_FALSE(world->take_host_stats(Json{{"kills", 999}}));
  EXPECT_EQ(world->stats.get_int("kills"), 12);
}
