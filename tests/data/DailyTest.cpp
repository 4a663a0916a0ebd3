/*
 * Holds the daily mission to its rules: a plan follows from a date string, and the streak is a
 * count kept with the date of the last win under "daily" in the save. A win extends the streak
 * when the stored date is the day before it. The dates are passed in as text, so the results do
 * not hang on the clock except where Daily::today is called. Wins have to be booked in date order,
 * because a booked win replaces the record that the next call reads.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "data/progress/Daily.hpp"

namespace zorvat {
namespace {

TEST(Daily, DayBeforeIsCalendarArithmetic) {
  struct Case {
    const char* date;
    std::optional<std::string> before;
  } cases[] = {
      {"2026-03-02", "2026-03-01"},
      {"2026-03-01", "2026-02-28"},
      {"2024-03-01", "2024-02-29"},  // leap year
      {"2100-03-01", "2100-02-28"},  // century, not leap
      {"2026-01-01", "2025-12-31"},
      {"2026-03-30", "2026-03-29"},  // the day after clocks go forward in much of Europe
      {"2026-10-26", "2026-10-25"},  // the day after they go back
      {"2026-02-30", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-1-01", std::nullopt},
      {"", std::nullopt},
      {"yesterday!", std::nullopt},
  };
  // "2026-1-01" is refused for its unpadded month, and "yesterday!" has the ten characters of a
  // date, so length alone cannot be the test.
  for (const auto& c : cases) EXPECT_EQ(Daily::day_before(c.date), c.before) << c.date;
}

TEST(Daily, PlanDependsOnTheDateAloneAndStaysInBounds) {
  std::set<std::string_view> maps, mods;
  std::set<int> levels;
  std::set<std::string> distinct;
  std::string date = "2029-01-01";
  // Walking back 1098 days from 2029-01-01 ends at 2025-12-31, so the leap day 2028-02-29 is
  // planned too.
  for (int i = 0; i < 3 * 366; ++i) {
    DailyPlan p = Daily::plan(date);
    DailyPlan again = Daily::plan(date);
    ASSERT_EQ(p.map, again.map) << date;
    ASSERT_EQ(p.threat, again.threat) << date;
    ASSERT_EQ(p.mod, again.mod) << date;
    EXPECT_NE(p.map, "earth_06") << date;
    EXPECT_GE(p.threat, 3) << date;
    EXPECT_LE(p.threat, 7) << date;
    EXPECT_NE(Daily::find_mod(p.mod), nullptr) << date;
    maps.insert(p.map);
    mods.insert(p.mod);
    levels.insert(p.threat);
    distinct.insert(std::string(p.map) + std::to_string(p.threat) + std::string(p.mod));
    date = *Daily::day_before(date);
  }
  // Over three years every map, level and modifier comes up, in many combinations.
  EXPECT_EQ(maps.size(), Daily::MAPS.size());
  EXPECT_EQ(mods.size(), Daily::MODS.size());
  EXPECT_EQ(levels, (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_GT(distinct.size(), 100u);
}

TEST(Daily, StateIsCreatedAndRepaired) {
  SaveData save;
  EXPECT_FALSE(save.has("daily"));
  DailyState s = Daily::state(save);
  EXPECT_EQ(s.last, "");
  EXPECT_EQ(s.streak, 0);
  // Reading the state also writes the defaults into the save, which had no such key before.
  EXPECT_EQ(save.root["daily"], (Json{{"last", ""}, {"streak", 0}}));

  save.set("daily", "not a record");
  EXPECT_EQ(Daily::state(save).streak, 0);
  EXPECT_TRUE(save.root["daily"].is_object());

  save.set("daily", Json{{"last", 7}, {"streak", -4}});
  s = Daily::state(save);
  EXPECT_EQ(s.last, "");
  EXPECT_EQ(s.streak, 0);
}

TEST(Daily, StreakGrowsDayByDayAndCapsAtSeven) {
  SaveData save;
  EXPECT_EQ(Daily::next_streak(save, "2026-06-01"), 1);
  // The bonus is 100 per day of streak up to day 7: days 8 and 9 pay 700 again, while the stored
  // streak runs on to 9.
  const int expected[] = {100, 200, 300, 400, 500, 600, 700, 700, 700};
  std::string day = "2026-06-09";
  std::vector<std::string> days;
  for (int i = 0; i < 9; ++i) {
    // Inserting at the front turns the backward walk into ascending order, 2026-06-01 to
    // 2026-06-09.
    days.insert(days.begin(), day);
    day = *Daily::day_before(day);
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Daily::next_streak(save, days[i]), i + 1) << days[i];
    EXPECT_EQ(Daily::complete(save, days[i]), expected[i]) << days[i];
  }
  EXPECT_EQ(Daily::state(save).streak, 9);
  EXPECT_EQ(Daily::state(save).last, "2026-06-09");
}

TEST(Daily, SecondWinOnOneDayBooksNothing) {
  SaveData save;
  EXPECT_EQ(Daily::complete(save, "2026-06-01"), 100);
  EXPECT_EQ(Daily::complete(save, "2026-06-02"), 200);
  EXPECT_TRUE(Daily::done_today(save, "2026-06-02"));
  // For a day already won this gives the current count, 2, not 3.
  EXPECT_EQ(Daily::next_streak(save, "2026-06-02"), 2);
  EXPECT_EQ(Daily::complete(save, "2026-06-02"), 0);
  EXPECT_EQ(Daily::state(save).streak, 2);
  EXPECT_EQ(Daily::complete(save, "2026-06-03"), 300);
}

TEST(Daily, MissedDayRestartsTheStreakOnlyAtTheNextWin) {
  SaveData save;
  Daily::complete(save, "2026-06-01");
  Daily::complete(save, "2026-06-02");
  // The last win was on 2026-06-02 and the day before 2026-06-04 is the 3rd, so the streak is
  // broken.
  EXPECT_EQ(Daily::next_streak(save, "2026-06-04"), 1);
  EXPECT_EQ(Daily::state(save).streak, 2);  // kept until a win replaces it
  EXPECT_EQ(Daily::complete(save, "2026-06-04"), 100);
  EXPECT_EQ(Daily::state(save).streak, 1);
}

TEST(Daily, StreakSurvivesClockChanges) {
  // Days of 23 and 25 hours are still one day each.
  for (auto days : {std::array<const char*, 3>{"2026-03-28", "2026-03-29", "2026-03-30"},
                    std::array<const char*, 3>{"2026-10-24", "2026-10-25", "2026-10-26"}}) {
    SaveData save;
    EXPECT_EQ(Daily::complete(save, days[0]), 100);
    EXPECT_EQ(Daily::complete(save, days[1]), 200);
    EXPECT_EQ(Daily::complete(save, days[2]), 300);
  }
}

TEST(Daily, StreakRunsAcrossMonthAndYearEnds) {
  SaveData save;
  EXPECT_EQ(Daily::complete(save, "2027-12-31"), 100);
  EXPECT_EQ(Daily::complete(save, "2028-01-01"), 200);
  // 2028 is a leap year: after 28 February comes the 29th, so a win on 1 March has skipped a day
  // and starts at 1.
  save.set("daily", Json{{"last", "2028-02-28"}, {"streak", 4}});
  EXPECT_EQ(Daily::next_streak(save, "2028-02-29"), 5);
  EXPECT_EQ(Daily::next_streak(save, "2028-03-01"), 1);
}

TEST(Daily, TodayIsADate) {
  // The result changes from day to day, so only its form can be tested: day_before gives no value
  // for a malformed date.
  std::string t = Daily::today();
  EXPECT_TRUE(Daily::day_before(t).has_value()) << t;
}

}  // namespace
}  // namespace zorvat
