/*
 * Tests which run upgrades Kit::roll_chips may offer, given the gun rank, the gun kind, the
 * upgrades held and their levels. The helper pool asks for more than exist and so sees the whole
 * set of candidates, which leaves chance out of the filter tests. Two tests pass their own Rng and
 * compare its state, since a roll has to be repeatable from its seed. Held ids and levels are
 * separate arguments, and there are cases where the two disagree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/gear/Kit.hpp"
#include "engine/math/Rng.hpp"

using namespace zorvat;

namespace {

// Everything the pilot could be offered: a draw large enough to empty the pool.
std::set<std::string> pool(int rank, std::string_view kind = {}, const std::vector<std::string>& owned = {},
                           const Kit::Levels& levels = {}) {
  // The seed may change the order of the offer but not its contents, because 1000 exceeds the
  // pool.
  Rng rng(5);
  ChipOffer all = Kit::roll_chips(owned, rank, rng, 1000, levels, kind);
  return {all.begin(), all.end()};
}

}  // namespace

TEST(RunUpgrades, PoolGrowsWithGunRank) {
  // Entry 0 makes the rank usable as the index. Rank 10 adds nothing to the 26 of rank 9.
  const std::size_t sizes[] = {0, 17, 19, 20, 21, 22, 23, 24, 25, 26, 26};  // by rank 1-10
  for (int rank = 1; rank <= 10; ++rank) EXPECT_EQ(pool(rank).size(), sizes[rank]) << "rank " << rank;
  std::set<std::string> rank1;
  for (const RunUpgradeDef& d : Kit::CHIPS) {
    if (d.rank == 1) rank1.emplace(d.id);
  }
  EXPECT_EQ(pool(1), rank1);
  EXPECT_TRUE(pool(2).count("apround"));
  EXPECT_TRUE(pool(0).empty());
}

TEST(RunUpgrades, UselessUpgradesStayOutByGunKind) {
  struct Case {
    const char* kind;
    int ricochet_from;  // 0: never
    int pierce_from;
  };
  // The empty kind behaves like bolt here and shows the plain ranks: ricochet from 2 and pierce
  // from 3. Arc loses pierce; rail and flame lose both.
  const Case cases[] = {{"rail", 0, 0}, {"flame", 0, 0}, {"arc", 2, 0}, {"bolt", 2, 3}, {"rocket", 2, 3}, {"", 2, 3}};
  for (const Case& c : cases) {
    for (int rank = 1; rank <= 10; ++rank) {
      std::set<std::string> p = pool(rank, c.kind);
      bool ricochet = c.ricochet_from > 0 && rank >= c.ricochet_from;
      bool pierce = c.pierce_from > 0 && rank >= c.pierce_from;
      EXPECT_EQ(p.count("ricochet") > 0, ricochet) << c.kind << " rank " << rank;
      EXPECT_EQ(p.count("pierce") > 0, pierce) << c.kind << " rank " << rank;
    }
  }
}

TEST(RunUpgrades, StackingUpgradesReturnUntilLevelThree) {
  struct Case {
    const char* id;
    int level;  // 0: held but missing from the levels
    bool offered;
  };
  // rapid can stack: held at 1 or 2 it comes back, at 3 it is full. Held with no level stored, it
  // stays out. ghost and relayheal do not stack, so holding them at level 1 already keeps them
  // out.
  const Case cases[] = {
      {"rapid", 1, true}, {"rapid", 2, true}, {"rapid", 3, false}, {"rapid", 0, false},
      {"charge", 2, true}, {"ghost", 1, false}, {"relayheal", 1, false},
  };
  for (const Case& c : cases) {
    Kit::Levels levels;
    if (c.level > 0) levels[c.id] = c.level;
    EXPECT_EQ(pool(10, "", {c.id}, levels).count(c.id) > 0, c.offered) << c.id << " at " << c.level;
  }
  // A level alone, without holding the upgrade, does not keep it out.
  EXPECT_TRUE(pool(1, "", {}, {{"rapid", 3}}).count("rapid"));
  for (std::string_view id : Kit::STACKS) EXPECT_NE(Kit::find_chip(id), nullptr) << id;
  EXPECT_TRUE(Kit::stacks("quickdash"));
  EXPECT_FALSE(Kit::stacks("lucky"));
}

TEST(RunUpgrades, SixHeldOnlyRiseInLevel) {
  // Five held: anything still comes; six held: only the stacking ones below level 3 come back.
  const std::vector<std::string> five = {"rapid", "heavy", "legs", "pierce", "lucky"};
  std::vector<std::string> six = five;
  six.push_back("reach");
  const Kit::Levels levels = {{"rapid", 1}, {"heavy", 3}, {"legs", 2}, {"pierce", 1}, {"lucky", 1}, {"reach", 1}};
  std::set<std::string> open = pool(10, "", five, levels);
  EXPECT_TRUE(open.count("reach"));
  EXPECT_TRUE(open.count("shield"));
  std::set<std::string> full = pool(10, "", six, levels);
  std::set<std::string> want;
  // Of the six, heavy at 3 is full and lucky does not stack, while rapid at 1 may still rise.
  for (const auto& id : six)
    if (Kit::stacks(id) && levels.at(id) < Kit::MAX_LEVEL) want.insert(id);
  // Guards against a comparison of two empty sets, which would pass without showing anything.
  EXPECT_FALSE(want.empty());
  EXPECT_EQ(full, want);
}

TEST(RunUpgrades, EverythingMaxedGivesAnEmptyOfferWithoutDrawing) {
  std::vector<std::string> owned;
  Kit::Levels levels;
  for (const RunUpgradeDef& d : Kit::CHIPS) {
    owned.emplace_back(d.id);
    levels[std::string(d.id)] = Kit::MAX_LEVEL;
  }
  Rng rng(1);
  // An empty offer must leave the generator alone, so later rolls from the same seed do not shift.
  const std::uint64_t at = rng.get_state();
  EXPECT_TRUE(Kit::roll_chips(owned, 10, rng, 3, levels, "bolt").empty());
  EXPECT_EQ(rng.get_state(), at);

  // One stacking upgrade left below III: the offer shrinks to it.
  levels["legs"] = 2;
  // Three are asked for and one is left; the offer is not padded.
  EXPECT_EQ(Kit::roll_chips(owned, 10, rng, 3, levels, "bolt"), ChipOffer{"legs"});
}

TEST(RunUpgrades, OffersAreDistinctAndRepeatBySeed) {
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Rng a(seed), b(seed);
    ChipOffer one = Kit::roll_chips({}, 4, a, 4);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(Kit::roll_chips({}, 4, b, 4), one);
    // Equal states mean that whatever is rolled next from the two generators agrees too.
    EXPECT_EQ(a.get_state(), b.get_state());
    std::set<std::string> distinct(one.begin(), one.end());
    EXPECT_EQ(distinct.size(), one.size()) << "seed " << seed;
  }
  Rng rng(3);
  EXPECT_EQ(Kit::roll_chips({}, 1, rng, 1).size(), 1u);
  EXPECT_TRUE(Kit::roll_chips({}, 1, rng, 0).empty());
}

TEST(RunUpgrades, TitlesColoursAndPictures) {
  struct Title {
    int level;
    const char* text;
  };
  // Level 1 and below show no numeral, and a level above 3, such as 9, reads as III.
  const Title titles[] = {{-1, "RAPID FIRE"}, {0, "RAPID FIRE"}, {1, "RAPID FIRE"},
                          {2, "RAPID FIRE II"}, {3, "RAPID FIRE III"}, {9, "RAPID FIRE III"}};
  for (const Title& t : titles) EXPECT_EQ(Kit::chip_title("rapid", t.level), t.text) << t.level;

  struct Look {
    const char* id;
    const char* color;
    Kit::ChipPic pic;
  };
  const Look looks[] = {
      {"rapid", "#3FD8E8", {"gun", "pulse"}},          {"bigboom", "#FFB547", {"gadget", "frag"}},
      {"quickhands", "#E4EEF2", {"melee", "fist"}},    {"charge", "#FF6BD6", {"zorvation", "overclock"}},
      {"packrat", "#62E39A", {"callins", "shield"}},
  };
  for (const Look& l : looks) {
    EXPECT_EQ(Kit::chip_color(l.id), l.color) << l.id;
    EXPECT_EQ(Kit::chip_pic(l.id), l.pic) << l.id;
  }
  EXPECT_EQ(Kit::chip_pic("nope"), Kit::ChipPic{});
}
