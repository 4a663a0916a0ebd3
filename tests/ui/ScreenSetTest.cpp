/*
 * Checks that a mission's mech sheet is freed once the player is back at the hub.
 */
#include <gtest/gtest.h>

#include <memory>

#include "actors/pilot/MechPart.hpp"
#include "actors/pilot/Pilot.hpp"
#include "engine/io/CellSheet.hpp"
#include "tests/ui/MissionUiFixture.hpp"
#include "ui/hub/Hangar.hpp"

using namespace zorvat;
using zorvat::test::MissionUiTest;

namespace {
using ScreenSetTest = MissionUiTest;
}  // namespace

TEST_F(ScreenSetTest, BackAtTheHubTheMissionsMechSheetsAreGone) {
  ASSERT_TRUE(start("earth_01"));
  Pilot* p = world()->local_pilot();
  ASSERT_TRUE(p && p->torso_part() && p->torso_part()->sheet);
  // A weak pointer, so the test itself does not keep the sheet alive; it expires when the last
  // owner lets go.
  std::weak_ptr<const CellSheet> sheet = p->torso_part()->sheet;
  main->show_hangar();
  run(2.0);
  ASSERT_TRUE(dynamic_cast<Hangar*>(main->current()));
  EXPECT_TRUE(sheet.expired()) << "the hub holds on to a mission's mech sheet";
}
