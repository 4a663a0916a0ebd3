/*
 * Checks which key the cache drops when full, how it replaces a kept key and what its smallest
 * capacity is. Adding or finding a key makes it the freshest, so the expected orders depend on the
 * lookups made before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LruCache.hpp"

using namespace zorvat;

namespace {
// Lists the keys from the freshest to the stalest, without changing that order.
std::vector<std::string> keys(const LruCache<std::string, int>& c) {
  std::vector<std::string> out;
  c.each([&](const std::string& k, int) { out.push_back(k); });
  return out;
}
}  // namespace

TEST(LruCache, KeepsAtMostItsCapacityAndDropsTheOneUsedLongestAgo) {
  LruCache<std::string, int> c(3);
  c.put("a", 1);
  c.put("b", 2);
  c.put("c", 3);
  ASSERT_NE(c.find("a"), nullptr);  // "a" is now the freshest, "b" the stalest
  c.put("d", 4);
  EXPECT_EQ(c.size(), 3u);
  // A failed find leaves the order alone, so "a" still stands second behind "d".
  EXPECT_EQ(c.find("b"), nullptr);
  EXPECT_EQ(keys(c), (std::vector<std::string>{"d", "a", "c"}));
  for (int i = 0; i < 50; ++i) c.put("k" + std::to_string(i), i);
  EXPECT_EQ(c.size(), 3u);
  EXPECT_EQ(keys(c), (std::vector<std::string>{"k49", "k48", "k47"}));
}

TEST(LruCache, PuttingAKeptKeyReplacesItWithoutDroppingAnother) {
  LruCache<std::string, int> c(2);
  c.put("a", 1);
  c.put("b", 2);
  EXPECT_EQ(c.put("a", 10), 10);
  EXPECT_EQ(c.size(), 2u);
  ASSERT_NE(c.find("b"), nullptr);
  EXPECT_EQ(*c.find("a"), 10);
  c.clear();
  EXPECT_EQ(c.size(), 0u);
  EXPECT_EQ(c.find("a"), nullptr);
  const LruCache<std::string, int> none(0);
  EXPECT_EQ(none.capacity(), 1u) << "a cache that keeps nothing could not return what it made";
}
