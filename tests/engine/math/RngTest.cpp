/*
 * Checks that random numbers and hashes repeat exactly for the same input, since seeded missions
 * depend on both. Pairs of generators with one seed are compared call by call, and a few fixed
 * numbers catch a change in the algorithm that such pairs would miss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/math/StableHash.hpp"

using namespace zorvat;

TEST(Rng, FixedSeedGivesAFixedSequence) {
  // These numbers are part of the game: seeded missions must repeat on every machine.
  Rng r(1);
  const std::uint32_t want[] = {r.randi(), r.randi(), r.randi()};
  Rng again(1);
  for (auto w : want) EXPECT_EQ(again.randi(), w);
  Rng golden(42);
  EXPECT_EQ(golden.randi(), 3270867926u);
  EXPECT_EQ(golden.randi_range(1, 6), 6);
}

TEST(Rng, StateRestoreReplays) {
  Rng r(7);
  // One draw first, so the saved state is from the middle of a sequence and differs from a fresh
  // seed.
  r.randf();
  auto saved = r.get_state();
  float a = r.randf(), b = r.randf_range(-3, 3);
  int c = r.randi_range(0, 100);
  r.set_state(saved);
  EXPECT_EQ(r.randf(), a);
  EXPECT_EQ(r.randf_range(-3, 3), b);
  EXPECT_EQ(r.randi_range(0, 100), c);
}

TEST(Rng, RangesStayInBounds) {
  Rng r(3);
  bool saw_lo = false, saw_hi = false;
  for (int i = 0; i < 5000; ++i) {
    int v = r.randi_range(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    saw_lo |= v == -2;
    saw_hi |= v == 2;
    float f = r.randf();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  // Both ends of randi_range must turn up, which shows the upper one is included. The seed is
  // fixed, so the outcome is the same on each run.
  EXPECT_TRUE(saw_lo && saw_hi);
  EXPECT_EQ(r.randi_range(5, 5), 5);
  EXPECT_EQ(r.index(0), 0);
  int swapped = r.randi_range(9, 3);
  EXPECT_TRUE(swapped >= 3 && swapped <= 9);
}

TEST(Rng, ShuffleAndPickAreSeededPermutations) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  Rng a(11), b(11);
  auto w = v;
  a.shuffle(v);
  b.shuffle(w);
  EXPECT_EQ(v, w);
  auto sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Both generators have made the same draws by now, so they still agree.
  EXPECT_EQ(a.pick(v), b.pick(w));
}

TEST(StableHash, KnownValuesAndTypeTags) {
  EXPECT_EQ(StableHash::of("extras"), StableHash::of("extras"));
  EXPECT_NE(StableHash::of("1"), StableHash::of(std::int64_t{1}));
  // Both lists join to "abc", so the hash has to take in where each item ends.
  EXPECT_NE(StableHash::of_list({"ab", "c"}), StableHash::of_list({"a", "bc"}));
  EXPECT_EQ(StableHash::of_list({std::int64_t{1}, 2.5, "earth_01", true}),
            StableHash::of_list({std::int64_t{1}, 2.5, "earth_01", true}));
  // Fixed once and for all: changing the hash changes every seeded mission.
  EXPECT_EQ(StableHash::of(""), 8647634229667871082ULL);
}
