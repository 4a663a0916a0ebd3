/*
 * Checks how mission results turn into three stars per map, how they merge into the profile, and
 * how older profiles are migrated. A result record goes through Stars::earned or Stars::record,
 * the profile keeps an array of three flags per map under "stars", and Stars::best, count and
 * total read it back. The "stars_v" number decides whether migration may touch those arrays.
 */
#include <gtest/gtest.h>

#include "data/progress/Stars.hpp"

namespace zorvat {
namespace {

Json result(bool victory, bool side, bool secret) {
  return Json{{"victory", victory}, {"side", side}, {"secret", secret}};
}

// The side and secret flags count for nothing without a victory, and a key missing from the result
// reads as false.
TEST(Stars, EarnedNeedsAWin) {
  struct Case {
    Json result;
    StarTriple stars;
  } cases[] = {
      {result(false, true, true), {false, false, false}},
      {result(true, false, false), {true, false, false}},
      {result(true, true, false), {true, true, false}},
      {result(true, false, true), {true, false, true}},
      {Json::object(), {false, false, false}},
      {Json{{"victory", true}}, {true, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(Stars::earned(c.result), c.stars) << c.result.dump();
}

TEST(Stars, RecordMergesAndReturnsOnlyNewStars) {
  SaveData save;
  save.record("stars")["earth_02"] = Json::array({true, false, true});
  // The profile holds stars one and three, and this win earns one and two. Only the second is new,
  // so that alone is returned, while the saved entry becomes the union of both.
  EXPECT_EQ(Stars::record(save, "earth_02", result(true, true, false)), (StarTriple{false, true, false}));
  EXPECT_EQ(Stars::best(save, "earth_02"), (StarTriple{true, true, true}));

  // A loss never takes stars away.
  EXPECT_EQ(Stars::record(save, "earth_02", result(false, false, false)), (StarTriple{false, false, false}));
  EXPECT_EQ(Stars::count(save, "earth_02"), 3);

  EXPECT_EQ(Stars::record(save, "earth_05", result(true, false, true)), (StarTriple{true, false, true}));
  // Three stars on earth_02 plus two on earth_05.
  EXPECT_EQ(Stars::total(save), 5);
}

// An entry must be an array of three to count. Inside it numbers read as flags, so [true, 1, 0]
// gives two stars, and those two are the whole total here.
TEST(Stars, MalformedEntriesReadAsNoStars) {
  SaveData save;
  Json& stars = save.record("stars");
  stars["earth_01"] = Json::array({true, true});
  stars["earth_02"] = "three";
  stars["earth_03"] = Json::array({true, 1, 0});
  stars["training"] = Json::array({true, true, true});  // not a campaign map: not in the total
  EXPECT_EQ(Stars::best(save, "earth_01"), (StarTriple{false, false, false}));
  EXPECT_EQ(Stars::best(save, "earth_02"), (StarTriple{false, false, false}));
  EXPECT_EQ(Stars::best(save, "earth_03"), (StarTriple{true, true, false}));
  EXPECT_EQ(Stars::best(save, "earth_04"), (StarTriple{false, false, false}));
  EXPECT_EQ(Stars::total(save), 2);

  // Even the whole "stars" record may be of the wrong kind. It then reads as empty, and recording
  // a win must still work.
  save.set("stars", 42);
  EXPECT_EQ(Stars::total(save), 0);
  EXPECT_EQ(Stars::record(save, "earth_01", result(true, false, false)), (StarTriple{true, false, false}));
}

TEST(Stars, MigrationKeepsOnlyTheFirstStarOfOldProfiles) {
  SaveData save;
  // Without a version number the profile counts as older than version 2, so the migration will
  // run.
  save.root.erase("stars_v");
  Json& stars = save.record("stars");
  stars["earth_01"] = Json::array({true, true, false});
  stars["earth_02"] = Json::array();
  // The second and third flags are dropped, not moved up: with no first star the map ends with
  // none. Empty and junk entries become three false flags.
  stars["earth_03"] = Json::array({false, true, true});
  stars["earth_04"] = "junk";
  Stars::migrate(save);
  EXPECT_EQ(save.root["stars"]["earth_01"], Json::array({true, false, false}));
  EXPECT_EQ(save.root["stars"]["earth_02"], Json::array({false, false, false}));
  EXPECT_EQ(save.root["stars"]["earth_03"], Json::array({false, false, false}));
  EXPECT_EQ(save.root["stars"]["earth_04"], Json::array({false, false, false}));
  EXPECT_EQ(save.get_int("stars_v", 0), 2);

  // Already at version 2: running again changes nothing.
  save.root["stars"]["earth_05"] = Json::array({true, true, true});
  Stars::migrate(save);
  EXPECT_EQ(save.root["stars"]["earth_05"], Json::array({true, true, true}));
}

// Versions 0 and 1 are migrated and end at 2. Version 2 is left alone, and version 3 must not be
// lowered, so a profile from a newer version keeps its stars and its number.
TEST(Stars, MigrationRunsForVersionOneOnly) {
  for (int version : {1, 0, 2, 3}) {
    SaveData save;
    save.set("stars_v", version);
    save.record("stars")["earth_01"] = Json::array({true, true, true});
    Stars::migrate(save);
    bool migrated = version < 2;
    EXPECT_EQ(Stars::best(save, "earth_01"), (StarTriple{true, !migrated, !migrated})) << version;
    EXPECT_EQ(save.get_int("stars_v", 0), migrated ? 2 : version);
  }
}

}  // namespace
}  // namespace zorvat
