#include <gtest/gtest.h>

#include <memory>

#include "data/Json.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/core/SceneTree.hpp"
#include "ui/kit/MechShowcase.hpp"

using namespace zorvat;

TEST(MechShowcaseTest, DraggingRightLowersTheFacingOncePerStepAndWraps) {
  struct Case {
    int from;
    float dx;
    int facing;
  };
  const Case cases[] = {
      {3, 25.0f, 3},    // short of a step
      {3, 26.0f, 2},    // one step right
      {3, 77.0f, 1},    // two whole steps, the rest kept
      {0, 26.0f, 15},   // wraps below 0
      {15, -26.0f, 0},  // left raises and wraps past 15
      {5, -60.0f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    MechShowcase m;
    m.facing = c.from;
    m.press(100.0f);
    m.drag_to(100.0f + c.dx);
    EXPECT_EQ(m.facing, c.facing);
  }
}

TEST(MechShowcaseTest, ADragKeepsTheRemainderForItsNextMove) {
  MechShowcase m;
  m.facing = 8;
  m.press(0.0f);
  m.drag_to(40.0f);  // one step, 14 px left over
  EXPECT_EQ(m.facing, 7);
  m.drag_to(51.0f);  // 25 px past the last step: nothing yet
  EXPECT_EQ(m.facing, 7);
  m.drag_to(52.0f);
  EXPECT_EQ(m.facing, 6);
  m.release(52.0f);
  m.drag_to(200.0f);  // released: motion no longer turns it
  EXPECT_EQ(m.facing, 6);
}

TEST(MechShowcaseTest, ThumbnailsNeverTurnByHand) {
  MechShowcase m;
  m.thumb = true;
  m.press(0.0f);
  m.drag_to(300.0f);
  EXPECT_EQ(m.facing, MechShowcase::DEFAULT_FACING);
  EXPECT_FALSE(m.dragging());
}

TEST(MechShowcaseTest, TurnedWrapsEveryWay) {
  EXPECT_EQ(MechShowcase::turned(0, 1), 15);
  EXPECT_EQ(MechShowcase::turned(15, -1), 0);
  EXPECT_EQ(MechShowcase::turned(3, 35), 0);
  EXPECT_EQ(MechShowcase::turned(3, -29), 0);
}

// Left empty, the paint, parts, melee weapon and pod come from the profile's own loadout; what
// the creator set stays; without a profile the factory look is worn.
TEST(MechShowcaseTest, EmptyFieldsWearTheProfilesLoadout) {
  SaveData save;
  save.set("loadout", Json{{"melee", "saber"}, {"missile", "swarm"}, {"paint", "cobalt"}});
  Parts::fit(save, "sh_heavy");
  Parts::fit(save, "an_dish");
  SceneTree tree;
  auto made = std::make_unique<MechShowcase>();
  made->profile = &save;
  auto* worn = tree.root()->add_child(std::move(made));
  EXPECT_EQ(worn->paint_id, "cobalt");
  EXPECT_EQ(worn->parts, Parts::current(save));
  EXPECT_EQ(worn->parts.shoulders, "sh_heavy");
  EXPECT_EQ(worn->melee_id, "saber");
  EXPECT_EQ(worn->missile_id, "swarm");

  auto set = std::make_unique<MechShowcase>();
  set->profile = &save;
  set->missile_id = "buster";
  set->paint_id = "crimson";
  auto* kept = tree.root()->add_child(std::move(set));
  EXPECT_EQ(kept->missile_id, "buster");
  EXPECT_EQ(kept->paint_id, "crimson");
  EXPECT_EQ(kept->melee_id, "saber");

  auto* bare = tree.root()->make_child<MechShowcase>();
  EXPECT_EQ(bare->parts, Parts::defaults());
}
