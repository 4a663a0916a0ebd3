/*
 * Checks the parts kept under "parts" in the loadout, one each for shoulders, antenna and visor.
 * fit writes an id into the slot it belongs to, and current reads the three slots back, putting a
 * default wherever the stored id cannot be used. Both cope with a damaged profile.
 */
#include <gtest/gtest.h>

#include "data/cosmetics/Parts.hpp"
#include "data/profile/SaveData.hpp"
#include "tests/data/ProfileText.hpp"

using namespace zorvat;
using zorvat::test::profile;

TEST(Parts, CurrentKeepsOnlyKnownPartsOfTheRightSlot) {
  struct Case { const char* profile; FittedParts want; };
  // Slots are judged one at a time: with vi_gold and an_dish stored, the unknown visor becomes
  // vi_cyan but the antenna stays. A known id under the wrong slot, vi_red for shoulders, is
  // dropped too.
  const Case cases[] = {
      {R"({})", {"sh_standard", "an_whip", "vi_cyan"}},
      {R"({"loadout": {"parts": {"visor": "vi_red"}}})", {"sh_standard", "an_whip", "vi_red"}},
      {R"({"loadout": {"parts": {"shoulders": "sh_titan", "antenna": "an_none", "visor": "vi_green"}}})",
       {"sh_titan", "an_none", "vi_green"}},
      {R"({"loadout": {"parts": {"visor": "vi_gold", "antenna": "an_dish"}}})", {"sh_standard", "an_dish", "vi_cyan"}},
      {R"({"loadout": {"parts": {"shoulders": "vi_red"}}})", {"sh_standard", "an_whip", "vi_cyan"}},
      {R"({"loadout": {"parts": {"visor": 7}}})", {"sh_standard", "an_whip", "vi_cyan"}},
      {R"({"loadout": {"parts": ["vi_red"]}})", {"sh_standard", "an_whip", "vi_cyan"}},
      {R"({"loadout": 12})", {"sh_standard", "an_whip", "vi_cyan"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parts::current(profile(c.profile)), c.want) << c.profile;
}

TEST(Parts, FitStoresUnderTheSlotAndKeepsTheRest) {
  SaveData s;
  Parts::fit(s, "an_dish");
  Parts::fit(s, "vi_amber");
  Parts::fit(s, "vi_violet");
  EXPECT_EQ(s.root["loadout"]["parts"], Json::parse(R"({"antenna": "an_dish", "visor": "vi_violet"})"));
  EXPECT_EQ(s.root["loadout"]["gun"], "pulse");
  // An id without a slot must leave the two stored parts as they are.
  Parts::fit(s, "nosuch");
  EXPECT_EQ(s.root["loadout"]["parts"].size(), 2u);

  SaveData broken = profile(R"({"loadout": {"gun": "rail", "parts": "junk"}})");
  // The stored text cannot hold slots, so fit puts a new object in its place and leaves the gun
  // alone.
  Parts::fit(broken, "sh_blade");
  EXPECT_EQ(broken.root["loadout"]["parts"], Json::parse(R"({"shoulders": "sh_blade"})"));
  EXPECT_EQ(broken.root["loadout"]["gun"], "rail");
}

TEST(Parts, SlotVisorColourAndTheEarnedPart) {
  EXPECT_EQ(Parts::slot_of("an_twin"), "antenna");
  EXPECT_EQ(Parts::slot_of("nosuch"), "");
  EXPECT_EQ(Parts::visor_color("vi_red"), Color::hex("#FF4D5E"));
  EXPECT_EQ(Parts::visor_color("nosuch"), Color::hex("#40E8FF"));
  EXPECT_EQ(Parts::visor_color("sh_heavy"), Color::hex("#40E8FF"));

  // sh_titan needs a best level of at least 1 on earth_06: an entry of 0 is not enough, nor is a 9
  // on earth_05.
  EXPECT_FALSE(Parts::earned(profile(R"({"best": {"earth_06": 0}})"), "sh_titan"));
  EXPECT_FALSE(Parts::earned(profile(R"({"best": {"earth_05": 9}})"), "sh_titan"));
  EXPECT_TRUE(Parts::earned(profile(R"({"best": {"earth_06": 1}})"), "sh_titan"));
  EXPECT_FALSE(Parts::earned(profile(R"({"best": {"earth_06": 1}})"), "sh_heavy"));
  EXPECT_FALSE(Parts::earned(profile(R"({"best": "earth_06"})"), "sh_titan"));
}
