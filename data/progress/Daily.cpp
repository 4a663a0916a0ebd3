/*
 * Turns a date's text into one fixed mission and keeps the streak of days on which it was won.
 * plan() hashes the prefixed date into a seed, so the same text gives the same plan and nothing
 * needs storing. The win side goes through state(): done_today() and next_streak() compare its
 * last date with the given one as text, and complete() writes both fields back. Dates must
 * therefore be in the zero-padded form that format_date() makes.
 */
#include "data/progress/Daily.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/math/Rng.hpp"
#include "engine/math/StableHash.hpp"

namespace zorvat {

const std::array<DailyModDef, 6> Daily::MODS = {{
    {"leapers", "Leaper Storm", "Half the enemies are Leapers. Watch for red circles!"},
    {"blades", "Blades Only", "Your gun is offline. Melee, grenades and call-ins only."},
    {"glass", "Glass Cannon", "You hit 50% harder, but take double damage."},
    {"swarm", "Swarm Night", "Every wave is half as big again."},
    {"fast", "Overclocked", "Every enemy moves a quarter faster."},
    {"towers", "Watchtowers", "Spotter Towers see further and call bigger swarms."},
}};

namespace {

std::string format_date(int y, unsigned m, unsigned d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
  return buf;
}

std::optional<std::chrono::year_month_day> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Gives -1 at the first character that is not a digit, so signs and spaces are refused too.
  auto num = [&](std::size_t from, std::size_t n) {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  int y = num(0, 4), m = num(5, 2), d = num(8, 2);
  if (y < 0 || m < 0 || d < 0) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  // Catches dates that have the right shape but do not exist, such as 2023-02-29.
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

}  // namespace

std::string Daily::today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return format_date(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
}

std::optional<std::string> Daily::day_before(std::string_view date) {
  auto ymd = parse_date(date);
  if (!ymd) return std::nullopt;
  // Subtracting on a day count carries over month and year ends: 2024-03-01 becomes 2024-02-29.
  std::chrono::year_month_day prev{std::chrono::sys_days{*ymd} - std::chrono::days{1}};
  return format_date(static_cast<int>(prev.year()), static_cast<unsigned>(prev.month()),
                     static_cast<unsigned>(prev.day()));
}

DailyPlan Daily::plan(std::string_view date) {
  std::string seed_text(SEED_PREFIX);
  seed_text += date;
  Rng rng(StableHash::of(seed_text));
  // The draw order is fixed: map, then level, then modifier.
  DailyPlan p;
  p.map = MAPS[rng.randi() % MAPS.size()];
  p.threat = rng.randi_range(3, 7);
  p.mod = MODS[rng.randi() % MODS.size()].id;
  return p;
}

const DailyModDef* Daily::find_mod(std::string_view id) {
  auto it = std::find_if(MODS.begin(), MODS.end(), [&](const DailyModDef& m) { return m.id == id; });
  return it == MODS.end() ? nullptr : &*it;
}

DailyState Daily::state(SaveData& save) {
  const Json* cur = save.find("daily");
  if (!cur || !cur->is_object()) save.set("daily", Json{{"last", ""}, {"streak", 0}});
  // Looked up afresh, since `cur` is null or refers to the replaced value when the record was just
  // made.
  const Json& rec = *save.find("daily");
  DailyState s;
  s.last = json::get_text(rec, "last", "");
  s.streak = std::max(0, json::get_int(rec, "streak", 0));
  return s;
}

bool Daily::done_today(SaveData& save, std::string_view today) {
  return !today.empty() && state(save).last == today;
}

int Daily::next_streak(SaveData& save, std::string_view today) {
  DailyState s = state(save);
  // A day already won keeps its streak, raised to 1 if the stored number is 0.
  if (!today.empty() && s.last == today) return s.streak > 0 ? s.streak : 1;
  auto yesterday = day_before(today);
  // With a streak of 4 last won on 2024-05-09, 2024-05-10 gives 5 and 2024-05-11 starts again at
  // 1.
  if (yesterday && s.last == *yesterday) return SaveData::add_capped(s.streak, 1);
  return 1;
}

int Daily::complete(SaveData& save, std::string_view today) {
  if (done_today(save, today)) return 0;
  // Must be worked out before `last` is overwritten, or the new win would look like one already
  // booked.
  int streak = next_streak(save, today);
  Json& rec = save.record("daily");
  rec["last"] = std::string(today);
  rec["streak"] = streak;
  // Only the payout is capped: day 3 pays 300, day 7 and later pay 700, while the stored streak
  // keeps counting.
  return STREAK_BONUS * std::min(streak, STREAK_MAX_DAYS);
}

}  // namespace zorvat
