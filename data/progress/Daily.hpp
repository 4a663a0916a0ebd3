#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/profile/SaveData.hpp"
#include "data/progress/DailyModDef.hpp"
#include "data/progress/DailyPlan.hpp"
#include "data/progress/DailyState.hpp"

namespace zorvat {

// One mission a day, the same for everyone on the same date, and the streak it pays.
// Dates are local calendar dates "YYYY-MM-DD". Each rule that depends on the day takes the
// date explicitly; the overloads without one use today().
class Daily {
 public:
  static constexpr std::array<std::string_view, 5> MAPS = {"earth_01", "earth_02", "earth_03", "earth_04",
                                                           "earth_05"};
  static const std::array<DailyModDef, 6> MODS;
  static constexpr int STREAK_BONUS = 100;  // credits per day of streak
  static constexpr int STREAK_MAX_DAYS = 7;
  static constexpr std::string_view SEED_PREFIX = "zorvat-daily-";

  // Today's date in the local calendar.
  static std::string today();
  // The date one calendar day before; nullopt for text that is no valid date. Done on civil
  // dates, so a day with a clock change is still exactly one day.
  static std::optional<std::string> day_before(std::string_view date);

  static DailyPlan plan(std::string_view date);
  static DailyPlan plan() { return plan(today()); }
  // The modifier row, or nullptr for an unknown id.
  static const DailyModDef* find_mod(std::string_view id);

  // The stored state; the profile key is (re)made as {"", 0} when missing or not a record.
  static DailyState state(SaveData& save);
  static bool done_today(SaveData& save, std::string_view today);
  static int next_streak(SaveData& save, std::string_view today);
  static int next_streak(SaveData& save) { return next_streak(save, today()); }
  // Books a daily win and returns the streak bonus; a second win on one day books nothing.
  // Does not save.
  static int complete(SaveData& save, std::string_view today);
  static int complete(SaveData& save) { return complete(save, today()); }
};

}  // namespace zorvat
