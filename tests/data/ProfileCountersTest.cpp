/*
 * Tests the limits a loaded or growing profile is held to: counters stay between 0 and
 * SaveData::COUNTER_MAX, and the callsign is cut to short printable text. The counter cases reach
 * the limit by different routes: directly through SaveData, through credits for spare chips and
 * through the daily streak.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/chips/Chips.hpp"
#include "data/profile/Callsign.hpp"
#include "data/profile/ProfileRepair.hpp"
#include "data/profile/SaveData.hpp"
#include "data/progress/Daily.hpp"
#include "tests/data/ProfileText.hpp"

using namespace zorvat;
using zorvat::test::profile;

namespace {
constexpr int MAX = SaveData::COUNTER_MAX;
}

TEST(ProfileCounters, AddingSaturatesAtTheMaximum) {
  // The inputs are 64-bit, since INT_MAX + INT_MAX is 4294967294, more than an int holds. The sum
  // is clamped at both ends, so 10 with -30 gives 0.
  struct Case { std::int64_t have, add; int want; };
  const Case cases[] = {
      {0, 150, 150},        {MAX - 10, 5, MAX - 5}, {MAX - 10, 150, MAX}, {MAX, 1, MAX},
      {INT_MAX, INT_MAX, MAX}, {10, -30, 0},       {INT_MIN, -1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveData::add_capped(c.have, c.add), c.want) << c.have << " + " << c.add;

  Json lifetime = Json::object();
  SaveData::add_count(lifetime, "kills", 3);
  EXPECT_EQ(lifetime["kills"], 3);
  // A double this large has no int value, so it must be limited before any conversion.
  lifetime["wins"] = 1e300;  // a hand-edited file
  SaveData::add_count(lifetime, "wins", 1);
  EXPECT_EQ(lifetime["wins"], MAX);
}

TEST(ProfileCounters, SpareCreditsStopAtTheMaximum) {
  // steady is already owned at 3, so a further one pays 60 credits. The grant reports the full 60
  // although the balance only rises to the maximum.
  SaveData s = profile(R"({"credits": 999999990, "chips": {"owned": {"steady": 3}}})");
  ChipGrant g = Chips::grant(s, "steady");
  EXPECT_EQ(g.credits, 60);
  EXPECT_EQ(s.get_int("credits", -1), MAX);
  Chips::grant(s, "steady");
  EXPECT_EQ(s.get_int("credits", -1), MAX);
}

TEST(ProfileCounters, DailyStreakStopsAtTheMaximum) {
  for (int streak : {MAX - 1, MAX, INT_MAX}) {
    SaveData s = profile("{}");
    s.set("daily", Json{{"last", "2026-06-01"}, {"streak", streak}});
    // The 0LL widens the sum to 64 bits; INT_MAX + 1 would overflow an int.
    EXPECT_EQ(Daily::next_streak(s, "2026-06-02"), std::min(streak + 0LL + 1, 0LL + MAX)) << streak;
    EXPECT_EQ(Daily::complete(s, "2026-06-02"), Daily::STREAK_BONUS * Daily::STREAK_MAX_DAYS) << streak;
    EXPECT_EQ(Daily::state(s).streak, MAX) << streak;
  }
}

TEST(Callsign, CleanedToShortPrintableText) {
  struct Case { const char* stored; const char* want; };
  // Bytes outside printable ASCII are removed, not replaced, so the tab leaves NOVABEAR, and the
  // limit cuts 30 characters to 24. The literal before BER is split because a hex escape would
  // take B and E as further digits.
  const Case cases[] = {
      {"IRON WOLF", "IRON WOLF"},
      {"  COMET COMET  ", "COMET COMET"},
      {"NOVA\tBEAR\n", "NOVABEAR"},
      {"GHOST|4|4", "GHOST44"},                            // the beacon's separator
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"\xC3\x9C" "BER\x1B[2J FOX", "BER[2J FOX"},         // non-ASCII and an escape sequence
      {"\x01\x02", ""},
  };
  for (const auto& c : cases) {
    std::string got = Callsign::clean(c.stored);
    EXPECT_EQ(got, c.want) << c.stored;
    EXPECT_LE(got.size(), Callsign::MAX_LENGTH);
  }
}

TEST(Callsign, EveryReaderOfALoadedProfileGetsItClean) {
  struct Case { Json stored; Json want; };
  const Case cases[] = {
      {Json::parse(R"("STEEL\u0000 HAWK")"), "STEEL HAWK"},
      {std::string(5000, 'X'), std::string(Callsign::MAX_LENGTH, 'X')},
      {42, ""},  // the wrong kind: a new one is drawn on first need
      {Json::array({"IRON", "WOLF"}), ""},
  };
  for (const auto& c : cases) {
    SaveData s;
    ProfileRepair::apply(s, Json{{"owned", Json::object()}, {"callsign", c.stored}});
    EXPECT_EQ(s.root["callsign"], c.want) << c.stored.dump();
  }
}
