/*
 * Holds the gun data to fixed numbers: the XP curve with its ranks and progress, the lookup by id,
 * and the values that belong to single kinds of gun. Lookup comes in two forms, find with nullptr
 * for an unknown id and get_gun with a fallback gun. The XP cases include INT_MIN and INT_MAX, so
 * both ends of the int range need a sensible answer.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/gear/Guns.hpp"

using namespace zorvat;

TEST(Guns, RankForXpFollowsTheCurve) {
  struct Case { int xp, rank; };
  // Thresholds are tried from both sides: 119 XP is still rank 1 and 120 is rank 2, 4299 is rank 9
  // and 4300 the top rank, 10.
  const Case cases[] = {
      {INT_MIN, 1}, {-50, 1}, {0, 1}, {119, 1}, {120, 2}, {299, 2}, {300, 3},
      {549, 3},     {550, 4}, {4299, 9}, {4300, 10}, {99999, 10}, {INT_MAX, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(Guns::rank_for_xp(c.xp), c.rank) << "xp " << c.xp;
}

TEST(Guns, RankProgressGivesXpNeededAndShareDone) {
  struct Case { int xp, to_next; double fraction; };
  // The fraction covers the current rank alone. Rank 4 runs from 550 to 900, so 700 XP is 150 of
  // 350, or 3/7, with 200 to go; at the top rank nothing is left and the bar is full.
  const Case cases[] = {
      {0, 120, 0.0},
      {60, 60, 0.5},
      {550, 350, 0.0},
      {700, 200, 3.0 / 7.0},
      {4299, 1, 899.0 / 900.0},
      {4300, 0, 1.0},
      {INT_MAX, 0, 1.0},
      // Negative XP reads as none: the bar never drops below empty.
      {-50, 120, 0.0},
      {INT_MIN, 120, 0.0},
  };
  for (const Case& c : cases) {
    Guns::RankProgress p = Guns::rank_progress(c.xp);
    EXPECT_EQ(p.to_next, c.to_next) << "xp " << c.xp;
    EXPECT_DOUBLE_EQ(p.fraction, c.fraction) << "xp " << c.xp;
  }
}

TEST(Guns, UnknownIdFallsBackToThePulseRifle) {
  // Ids match exactly, so another case or a trailing space makes an id unknown.
  for (const char* id : {"", "laser", "PULSE", "rail "}) {
    EXPECT_EQ(Guns::get_gun(id).id, "pulse") << id;
    EXPECT_EQ(Guns::find(id), nullptr) << id;
  }
  EXPECT_EQ(Guns::get_gun("torch").name, "Plasma Torch");
}

TEST(Guns, KindSpecificValuesSitOnTheirRows) {
  const GunDef& rail = Guns::get_gun("rail");
  EXPECT_EQ(rail.kind, "rail");
  EXPECT_EQ(rail.ap, 1);
  const GunDef& arc = Guns::get_gun("arc");
  EXPECT_EQ(arc.chains, 3);
  EXPECT_DOUBLE_EQ(arc.chain_range, 190);
  const GunDef& rocket = Guns::get_gun("rocket");
  EXPECT_EQ(rocket.pellets, 3);
  EXPECT_DOUBLE_EQ(rocket.blast, 70);
  EXPECT_EQ(rocket.blast_damage, 9);
  EXPECT_EQ(rocket.ap, 1);
  EXPECT_DOUBLE_EQ(Guns::get_gun("torch").burn, 2);
  // Guns without those values carry none.
  const GunDef& pulse = Guns::get_gun("pulse");
  EXPECT_EQ(pulse.ap, 0);
  EXPECT_EQ(pulse.chains, 0);
  EXPECT_DOUBLE_EQ(pulse.blast, 0);
  EXPECT_DOUBLE_EQ(pulse.burn, 0);
}
