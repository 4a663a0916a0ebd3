/*
 * Tests the paint rules on profiles written as JSON text and laid over the defaults: the colours
 * by id, what earns a paint, and which one is fitted. Values of the wrong kind count as absent
 * instead of failing.
 */
#include <gtest/gtest.h>

#include "data/cosmetics/Paint.hpp"
#include "data/profile/SaveData.hpp"
#include "tests/data/ProfileText.hpp"

using namespace zorvat;
using zorvat::test::profile;

TEST(Paint, TintAndArmourFallBack) {
  EXPECT_EQ(Paint::tint("crimson"), Color::hex("#FF9090"));
  EXPECT_EQ(Paint::tint("nosuch"), Color::hex("#FFFFFF"));
  EXPECT_EQ(Paint::armour("cobalt"), Color::hex("#1A3473"));
  for (const char* id : {"factory", "nosuch", ""}) {
    // factory and unknown ids share one result, a colour with alpha 0.
    Color c = Paint::armour(id);
    EXPECT_FLOAT_EQ(c.a, 0.0f) << id;
    EXPECT_FLOAT_EQ(c.r, 0.13f) << id;
  }
}

TEST(Paint, EarnedByTakedownsAndHighLevelWins) {
  struct Case { const char* profile; const char* id; bool earned; };
  // Limits are tried from both sides: 24 takedowns miss arctic and 25 reach it, 99 miss shadow and
  // 100 reach it. Gold asks for level 7 on any one map, so 6 on one and 7 on another is enough,
  // while 100 takedowns do not help. Fractions such as 25.9 count.
  const Case cases[] = {
      {R"({"lifetime": {"takedowns": 24}})", "arctic", false},
      {R"({"lifetime": {"takedowns": 25}})", "arctic", true},
      {R"({"lifetime": {"takedowns": 25.9}})", "arctic", true},
      {R"({"lifetime": {"takedowns": 99}})", "shadow", false},
      {R"({"lifetime": {"takedowns": 100}})", "shadow", true},
      {R"({"lifetime": {"takedowns": 100}})", "gold", false},
      {R"({"best": {"earth_01": 6, "earth_04": 6}})", "gold", false},
      {R"({"best": {"earth_01": 6, "earth_04": 7}})", "gold", true},
      {R"({"best": {"earth_02": 7.5}})", "gold", true},
      {R"({"lifetime": {"takedowns": 500}})", "crimson", false},
      // Wrong kinds read as nothing earned.
      {R"({"lifetime": 500})", "shadow", false},
      {R"({"lifetime": {"takedowns": "500"}})", "shadow", false},
      {R"({"best": [7, 8]})", "gold", false},
      {R"({"best": {"earth_01": "9"}})", "gold", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Paint::earned(profile(c.profile), c.id), c.earned) << c.profile << " " << c.id;
}

TEST(Paint, CurrentReadsTheLoadout) {
  EXPECT_EQ(Paint::current(SaveData{}), "factory");
  EXPECT_EQ(Paint::current(profile(R"({"loadout": {"paint": "neon"}})")), "neon");
  EXPECT_EQ(Paint::current(profile(R"({"loadout": {"paint": 3}})")), "factory");
  // A loadout that is not an object is read as having no paint.
  EXPECT_EQ(Paint::current(profile(R"({"loadout": "neon"})")), "factory");
}
