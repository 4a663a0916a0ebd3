/*
 * Checks that Game::nearest_pilot returns the closest pilot still up, the earlier one on a tie,
 * and null when none is left.
 */
#include <gtest/gtest.h>

#include "tests/support/FakePilot.hpp"
#include "engine/core/SceneTree.hpp"
#include "tests/core/ProfileFixture.hpp"

using namespace zorvat;
using zorvat::test::FakePilot;

using zorvat::test::ProfileFixture;

TEST_F(ProfileFixture, NearestPilotSkipsTheDownedAndTheFreed) {
  SceneTree tree;
  auto* game = tree.root()->add_child(desktop_game());
  auto add = [&](Vec2 at, bool down) {
    auto* p = tree.root()->make_child<FakePilot>(at, down);
    // The list holds handles, so a freed pilot leaves an empty entry behind.
    game->pilots.emplace_back(p);
    return p;
  };
  EXPECT_EQ(game->nearest_pilot({0, 0}), nullptr);
  auto* far = add({300, 0}, false);
  add({10, 0}, true);                      // closest, but down
  auto* tie_first = add({0, 100}, false);
  add({100, 0}, false);                    // same distance, later in the list
  auto* gone = add({1, 1}, false);
  gone->queue_free();
  // The queued free takes effect in this step.
  tree.step_frame(0.016);
  EXPECT_EQ(game->nearest_pilot({0, 0}), tie_first);
  // 10 away from here, against 190 for the next standing pilot.
  EXPECT_EQ(game->nearest_pilot({290, 0}), far);
  for (auto& h : game->pilots)
    if (h) h->dead = true;
  EXPECT_EQ(game->nearest_pilot({0, 0}), nullptr);
}
