/*
 * Checks that a callsign is one word from each of the two ShareCard lists, that a seed repeats its
 * name, and that a profile keeps the name it was first given.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/profile/SaveData.hpp"
#include "ui/front/ShareCard.hpp"

using namespace zorvat;

namespace {
bool is_callsign(const std::string& s) {
  // Splits at the first space, so a name without one is refused and anything after it must match a
  // second word whole.
  auto space = s.find(' ');
  if (space == std::string::npos) return false;
  std::string a = s.substr(0, space), b = s.substr(space + 1);
  bool first = false, second = false;
  for (auto w : ShareCard::FIRST) first |= w == a;
  for (auto w : ShareCard::SECOND) second |= w == b;
  return first && second;
}
}  // namespace

TEST(Callsign, TwoWordsFromTheirListsAndSeedsRepeat) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    std::string c = ShareCard::callsign_from_seed(seed);
    ASSERT_TRUE(is_callsign(c)) << c;
    seen.insert(c);
  }
  EXPECT_GT(seen.size(), 300u);  // the draws spread over the 400 names
  EXPECT_EQ(ShareCard::callsign_from_seed(77), ShareCard::callsign_from_seed(77));
  EXPECT_TRUE(is_callsign(ShareCard::new_callsign()));
}

TEST(Callsign, FirstNeedStoresOneWithoutSavingAndKeepsIt) {
  SaveData profile;
  std::string first = ShareCard::callsign(profile);
  EXPECT_TRUE(is_callsign(first));
  EXPECT_EQ(profile.get_text("callsign", ""), first);
  EXPECT_EQ(ShareCard::callsign(profile), first);
  // A stored name is returned as it stands and is not replaced by a draw.
  profile.set("callsign", "COMET COMET");
  EXPECT_EQ(ShareCard::callsign(profile), "COMET COMET");
}
