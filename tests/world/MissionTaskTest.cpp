/*
 * Drives the mission objectives through real fixed steps and checks their timing, their reach and
 * their hand-over from one state to the next. The tests place objects by map character, move
 * pilots by writing their positions, and let time run with the fixture's seconds() or until().
 * Finishing a task can wake the next one or open the evacuation zone, whose hold calls the ship
 * that ends the mission. The intro flight uses the same kind of ship, and the last test checks the
 * status line against set-up task states.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Cell.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/Nest.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Survivor.hpp"
#include "engine/input/InputEventKey.hpp"
#include "world/MissionFlowFixture.hpp"

using namespace zorvat;
using zorvat::test::MissionFlow;
using zorvat::test::yard;

namespace {

// Marks are column, row, character, while the rows are indexed by row first. The rows come in by
// value, so the caller's yard stays as it was; marks must lie inside it, since the indexing is
// unchecked.
std::vector<std::string> with(std::vector<std::string> rows, std::initializer_list<std::tuple<int, int, char>> marks) {
  for (auto [x, y, ch] : marks) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = ch;
  return rows;
}

}  // namespace

// The times mean working speeds of 1, 1.5 and 2. A second pilot adds half a speed, but four pilots
// only reach double, not the 2.5 that half a speed for each extra pilot would give.
TEST_F(MissionFlow, ARelaySwitchesOnInFiftySecondsAloneAndFasterWithATeam) {
  struct Case {
    int pilots;
    double seconds;
  };
  for (const Case c : {Case{1, 50.0}, Case{2, 100.0 / 3.0}, Case{4, 25.0}}) {
    SCOPED_TRACE(c.pilots);
    mission("earth_01", with(yard(), {{10, 10, '1'}, {20, 10, 'E'}}));
    Relay* relay = world->relays.at(0).get();
    ASSERT_EQ(relay->state, MissionTask::ACTIVE);
    pilot()->position = relay->position;
    // Ten pixels between pilots keeps the whole team within the relay's reach without stacking
    // them on one spot.
    for (int i = 1; i < c.pilots; ++i) add_pilot(relay->position + Vec2{10.0f * static_cast<float>(i), 0.0f});
    const double took = until([&] { return relay->state == MissionTask::DONE; }, 60.0);
    // Two frames of slack, as until() can only notice the change on a whole frame.
    EXPECT_NEAR(took, c.seconds, 1.0 / 30.0);
    EXPECT_TRUE(relay->started);
    world->queue_free();
    tree.step_frame(0.0);
  }
}

TEST_F(MissionFlow, WorkPausesWithNoPilotNearAndWaitingRelaysIgnorePilots) {
  mission("earth_01", with(yard(), {{10, 10, '1'}, {20, 10, '2'}, {26, 18, 'E'}}));
  Relay* first = world->relays[0].get();
  Relay* second = world->relays[1].get();
  EXPECT_EQ(second->state, MissionTask::WAITING);
  pilot()->position = second->position;
  // Five seconds on a waiting relay would be a tenth of the work if it counted, so exactly zero
  // shows that it takes none.
  seconds(5.0);
  EXPECT_EQ(second->progress, 0.0f);
  pilot()->position = first->position;
  // 30 of the 50 seconds make 0.6. The remaining 0.4 needs 20 seconds, which is why the last
  // stretch below is 20.1.
  seconds(30.0);
  const float kept = first->progress;
  EXPECT_NEAR(kept, 0.6f, 0.01f);
  pilot()->position = first->position + Vec2{400.0f, 0.0f};
  seconds(10.0);
  // Compared exactly: without a pilot the work stands still, unlike the evacuation hold, which
  // drains.
  EXPECT_EQ(first->progress, kept);
  EXPECT_NE(world->objective_status()["line"].get<std::string>().find("PAUSED"), std::string::npos);
  pilot()->position = first->position;
  seconds(20.1);
  EXPECT_EQ(first->state, MissionTask::DONE);
  EXPECT_EQ(second->state, MissionTask::ACTIVE);
}

TEST_F(MissionFlow, AHiveBlowsFiveSecondsAfterPlantingWhetherThePilotStaysOrNot) {
  mission("earth_02", with(yard(), {{10, 10, 'N'}, {26, 18, 'E'}}));
  auto* nest = dynamic_cast<Nest*>(world->tasks.at(0).get());
  ASSERT_NE(nest, nullptr);
  pilot()->position = nest->position;
  // until() also returns when its limit runs out, so the state it waited for is checked again
  // right after.
  until([&] { return nest->armed; }, 20.0);
  EXPECT_TRUE(nest->armed);
  EXPECT_EQ(said.back(), "Charge set. Five seconds. Get clear!");
  pilot()->position = nest->position + Vec2{150.0f, 0.0f};  // inside the blast
  const float hp = pilot()->hp;
  // The pilot has already walked off, so the fuse must burn down by itself. This is the only hive
  // on the map, and its end starts the extraction.
  const double fuse = until([&] { return nest->state == MissionTask::DONE; }, 10.0);
  EXPECT_NEAR(fuse, Nest::FUSE, 1.0 / 30.0);
  EXPECT_EQ(pilot()->hp, hp);  // only the shield takes the pilots' own charge
  EXPECT_LT(pilot()->shield, Pilot::BASE_SHIELD);
  EXPECT_TRUE(world->extracting);
}

// The three conditions are taken away one at a time: not started, then no alarm, then no pilot
// near. Hatching needs them together, and the count of living enemies is the only thing observed.
TEST_F(MissionFlow, AHiveHatchesOnlyWhileAlarmedStartedAndApproached) {
  mission("earth_02", with(yard(), {{10, 10, 'N'}, {26, 18, 'E'}}));
  // Only hatchlings count: the yard's second-objective guards go.
  for (const Handle<Enemy>& g : world->side_guards)
    if (g) g->queue_free();
  auto* nest = dynamic_cast<Nest*>(world->tasks.at(0).get());
  auto skitters = [&] { return static_cast<int>(world->living_enemies().size()); };
  pilot()->position = nest->position + Vec2{300.0f, 0.0f};
  pilot()->set_physics_process(false);  // holds its fire, so the hatchlings stay countable
  world->director->alarm = 1;
  seconds(8.0);
  EXPECT_EQ(skitters(), 0) << "not started yet";
  nest->started = true;
  world->director->alarm = 0;
  seconds(8.0);
  EXPECT_EQ(skitters(), 0) << "alarm at 0";
  world->director->alarm = 1;
  // The first pair comes about six seconds after the last condition is met: none at 5.9, two at
  // 6.1. The sixteen seconds spent blocked before do not count towards it.
  seconds(5.9);
  EXPECT_EQ(skitters(), 0);
  seconds(0.2);
  EXPECT_EQ(skitters(), 2);
  pilot()->position = nest->position + Vec2{800.0f, 0.0f};
  // Thirty seconds would be time for several more pairs if distance did not matter.
  seconds(30.0);
  EXPECT_EQ(skitters(), 2) << "no pilot within 700 px";
}

TEST_F(MissionFlow, ACellIsCarriedDroppedByADownedCarrierAndDeliveredByTheCarriersPosition) {
  mission("earth_03", with(yard(), {{10, 10, 'c'}, {26, 10, 'E'}}));
  auto* cell = dynamic_cast<Cell*>(world->tasks.at(0).get());
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(world->evac->drop_zone);
  Pilot* a = pilot();
  Pilot* b = add_pilot(cell->position + Vec2{300.0f, 0.0f});
  a->position = cell->position;
  until([&] { return cell->cut_free; }, 13.0);
  // Cutting free and picking up are separate steps. The pilot still stands on the cell, so a few
  // frames are enough for it to be carried.
  seconds(0.1);
  ASSERT_EQ(cell->state, MissionTask::CARRIED);
  EXPECT_EQ(a->carrying.get(), cell);
  EXPECT_EQ(world->objective_point(), world->evac->position);
  down(*a);
  seconds(0.1);
  // A dropped cell is active again but stays cut free, so the next pilot takes it up at once
  // instead of cutting a second time.
  EXPECT_EQ(cell->state, MissionTask::ACTIVE);
  EXPECT_TRUE(cell->cut_free);
  EXPECT_FALSE(a->carrying);
  b->position = cell->position;
  seconds(0.1);
  ASSERT_EQ(cell->carrier.get(), b);
  // The cell rides 44 px above; only the carrier's own spot counts for the zone.
  b->position = world->evac->position + Vec2{0.0f, 160.0f};
  // At 160 px the carrier is outside the zone's 150 px, though the cell drawn 44 px higher would
  // be only 116 px away. At 149 px the carrier is inside and the delivery counts.
  seconds(0.05);
  EXPECT_EQ(cell->state, MissionTask::CARRIED);
  b->position = world->evac->position + Vec2{0.0f, 149.0f};
  seconds(0.05);
  EXPECT_EQ(cell->state, MissionTask::DONE);
  EXPECT_FALSE(b->carrying);
}

TEST_F(MissionFlow, ASurvivorInThePodTakesNoDamageAndFollowsTheNearestLivingPilot) {
  mission("earth_04", with(yard(), {{10, 10, 'V'}, {26, 18, 'E'}}));
  auto* s = dynamic_cast<Survivor*>(world->tasks.at(0).get());
  ASSERT_NE(s, nullptr);
  // Still in the pod: a hit of 500 must do nothing.
  s->hurt(500.0f, {}, "test");
  EXPECT_FALSE(s->dead);
  pilot()->position = s->position;
  until([&] { return s->state == MissionTask::CARRIED; }, 9.0);
  ASSERT_EQ(s->state, MissionTask::CARRIED);
  EXPECT_EQ(world->following_survivors().size(), 1u);
  Pilot* far = pilot();
  // One pilot stands 200 px below, the other 600 px to the side. Moving down by more than 20 px
  // therefore means that the nearer one is followed.
  Pilot* near = add_pilot(s->position + Vec2{0.0f, 200.0f});
  far->position = s->position + Vec2{600.0f, 0.0f};
  const Vec2 from = s->position;
  seconds(0.5);
  EXPECT_GT(s->position.y, from.y + 20.0f);
  // With both pilots down nobody is left to follow, so only the leftover speed may still move the
  // survivor.
  down(*near);
  down(*far);
  const Vec2 still = s->position;
  seconds(1.0);
  EXPECT_LT(s->position.distance_to(still), 15.0f) << "only easing off its last speed";
}

TEST_F(MissionFlow, ASurvivorNeverCutsAWallCorner) {
  // A wall cell diagonal to the survivor: the direct step would clip its corner.
  auto rows = with(yard(), {{10, 10, 'V'}, {11, 9, '#'}, {26, 18, 'E'}});
  mission("earth_04", rows);
  auto* s = dynamic_cast<Survivor*>(world->tasks.at(0).get());
  s->position = {10.0f * 80.0f + 78.0f, 10.0f * 80.0f + 2.0f};  // the cell's top-right corner
  // From (878, 802) the full step would reach (884, 796), which is inside wall cell (11, 9).
  // Either axis alone ends in an open cell, so the step must be split rather than refused.
  s->_slide({6.0f, -6.0f});
  const GridCell at = world->cell_of(s->position);
  EXPECT_FALSE(world->is_wall(at));
  EXPECT_FALSE(at.x == 11 && at.y == 9);
  // It slid along one axis instead of standing still.
  EXPECT_NE(s->position, (Vec2{10.0f * 80.0f + 78.0f, 10.0f * 80.0f + 2.0f}));
}

TEST_F(MissionFlow, TheZoneHoldsOnlyWithEveryLivingPilotInsideAndDrainsOtherwise) {
  mission("earth_01", with(yard(), {{26, 18, 'E'}}));
  // The map has no task to finish, so the extraction is started by hand.
  world->_start_extract();
  Evac& zone = *world->evac;
  Pilot* a = pilot();
  Pilot* b = add_pilot(zone.position + Vec2{400.0f, 0.0f});
  a->position = zone.position;
  seconds(1.0);
  EXPECT_EQ(zone.hold, 0.0f) << "one pilot outside";
  b->position = zone.position + Vec2{0.0f, 150.0f};  // the edge counts as inside
  seconds(1.5);
  EXPECT_NEAR(zone.hold, 1.5f, 0.02f);
  b->position = zone.position + Vec2{400.0f, 0.0f};
  // The hold drains as fast as it fills: half a second takes 1.5 down to 1.0.
  seconds(0.5);
  EXPECT_NEAR(zone.hold, 1.0f, 0.02f) << "drains, not reset";
  down(*b);  // a downed pilot outside no longer blocks
  // 1.0 plus 1.05 would be 2.05. The hold stops at 2.0, where the ship is called and the pilot
  // inside is rooted.
  seconds(1.05);
  EXPECT_NEAR(zone.hold, 2.0f, 0.02f);
  EXPECT_TRUE(zone.ship_called);
  ASSERT_TRUE(world->ship);
  EXPECT_TRUE(a->rooted);
}

TEST_F(MissionFlow, AKeyAtPointThreeSecondsLandsTheIntroAndTheShipStillFliesOut) {
  // The fixture switches the intro off. It must be back on before mission() builds the world, or
  // no ship is made.
  game->data.set("intro", true);
  mission("earth_01", with(yard(), {{26, 18, 'E'}}));
  Dropship* ship = world->intro_ship.get();
  ASSERT_NE(ship, nullptr);
  Pilot* p = pilot();
  EXPECT_TRUE(p->rooted && p->immune && p->arriving);
  EXPECT_EQ(world->card_line, "UPLINK · LEVEL 1");
  seconds(0.3);
  InputEventKey key;
  key.pressed = true;
  tree.push_input(key);
  EXPECT_TRUE(ship->_delivered);
  EXPECT_FALSE(p->rooted || p->immune || p->arriving);
  EXPECT_EQ(p->modulate.a, 1.0f);
  // The key moves the ship's flight forward instead of ending it. It is gone between 1.3 and 1.5
  // seconds after the key, far sooner than the six seconds of a full flight.
  seconds(1.3);
  EXPECT_TRUE(world->intro_ship);
  seconds(0.2);
  EXPECT_FALSE(world->intro_ship) << "gone at 6.0 s";
}

TEST_F(MissionFlow, WithoutAKeyTheIntroShowsThePilotsAtLiftAndLandsThem) {
  game->data.set("intro", true);
  mission("earth_01", with(yard(), {{26, 18, 'E'}}));
  Pilot* p = pilot();
  const Vec2 spot = p->position;
  // The pilot is unseen at 2.85 s, and at 2.95 s is fading in more than 100 px above the landing
  // spot. By 4.65 s they stand on it and can move.
  seconds(2.85);
  EXPECT_EQ(p->modulate.a, 0.0f);
  seconds(0.1);
  EXPECT_GT(p->modulate.a, 0.1f);
  EXPECT_LT(p->position.y, spot.y - 100.0f);
  seconds(1.7);
  EXPECT_EQ(p->position, spot);
  EXPECT_FALSE(p->rooted);
}

TEST_F(MissionFlow, TheExtractionFlightFinishesSixSecondsAfterTheCall) {
  mission("earth_01", with(yard(), {{26, 18, 'E'}}));
  world->_start_extract();
  pilot()->position = world->evac->position;
  // The hold of two seconds comes first and must not be counted in the flight.
  until([&] { return world->evac->ship_called; }, 3.0);
  const double flight = until([&] { return !results.empty(); }, 8.0);
  EXPECT_NEAR(flight, Dropship::total_time(), 1.0 / 30.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]["victory"].get<bool>());
}

TEST_F(MissionFlow, ADeliveryCutShortStillLandsThePilots) {
  game->data.set("intro", true);
  mission("earth_01", with(yard(), {{26, 18, 'E'}}));
  Pilot* p = pilot();
  const Vec2 spot = p->position;
  seconds(1.0);
  // down() clears the intro's immunity before it hits; otherwise the arriving pilot would take no
  // damage and the flight would go on.
  down(*p);
  seconds(0.05);
  EXPECT_FALSE(world->intro_ship);
  EXPECT_FALSE(p->rooted || p->immune || p->arriving);
  EXPECT_EQ(p->modulate.a, 1.0f);
  EXPECT_EQ(p->position, spot);
}

TEST_F(MissionFlow, TheStatusLineFollowsTheWorkOfEachType) {
  struct Case {
    const char* map;
    char task;
    float progress;
    bool near;
    const char* line;
  };
  // The first two rows differ only in the pilot's distance, which alone adds the hint. In the last
  // row the need of 2 comes from the map's record, although the yard holds a single pod.
  const Case cases[] = {
      {"earth_02", 'N', 0.4f, false, "HIVE 1 OF 1 · STAND CLOSE TO PLANT"},
      {"earth_02", 'N', 0.4f, true, "HIVE 1 OF 1"},
      {"earth_03", 'c', 0.0f, false, "0 OF 1 DELIVERED"},
      {"earth_03", 'c', 0.5f, false, "STAND CLOSE TO CUT IT FREE"},
      {"earth_04", 'V', 0.5f, false, "STAND CLOSE TO CUT THE POD"},
      {"earth_04", 'V', 0.0f, false, "0 SAFE · 0 WITH YOU · NEED 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    mission(c.map, with(yard(), {{10, 10, c.task}, {26, 18, 'E'}}));
    MissionTask* t = world->tasks.at(0).get();
    t->progress = c.progress;
    pilot()->position = c.near ? t->position : t->position + Vec2{600.0f, 0.0f};
    // Fixed steps are off for both, so nothing moves the pilot or works on the task away from the
    // values just set.
    pilot()->set_physics_process(false);
    t->set_physics_process(false);
    EXPECT_EQ(world->objective_status()["line"], c.line);
    world->queue_free();
    tree.step_frame(0.0);
  }
}
