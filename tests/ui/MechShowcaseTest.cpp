#include <gtest/gtest.h>

#include "ui/MechShowcase.hpp"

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
