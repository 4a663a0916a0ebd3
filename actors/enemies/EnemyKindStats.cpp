/*
 * Holds the fixed numbers of every enemy kind in one table and finds a row by its id. The plain
 * lookup is silent about an unknown id, while the checked one wraps it and reports the id once.
 * Both return null then, so callers must test the result.
 */
#include "actors/enemies/EnemyKindStats.hpp"

#include <cstdio>
#include <set>
#include <string>

namespace zorvat {

// kind, hp, speed, radius, bite, sight, bite cooldown, armour front / back, fast, gib, step length
const std::array<EnemyKindStats, 13> EnemyKindStats::STATS = {{
    {"skitter", 30, 235, 15, 6, 280, 0.65f, 0, 0, true, 0.8f, 7},
    {"spitter", 45, 150, 17, 6, 420, 0.65f, 0, 0, true, 1.0f, 7},
    {"leaper", 55, 175, 18, 8, 360, 0.65f, 0, 0, true, 0.8f, 8},
    {"brute", 240, 115, 30, 10, 380, 1.2f, 1, 0, true, 1.8f, 11},
    {"drone", 60, 120, 17, 0, 400, 0.0f, 0, 0, false, 1.0f, 9},
    {"boss", 3200, 100, 58, 16, 480, 1.2f, 0, 0, false, 3.0f, 9},
    {"sentry", 170, 0, 26, 0, 560, 0.0f, 1, 1, false, 1.3f, 9},
    {"sniper", 70, 95, 18, 0, 780, 0.0f, 0, 0, true, 1.0f, 7},
    {"mortar", 130, 70, 24, 6, 650, 0.65f, 0, 0, true, 1.0f, 9},
    {"titan", 3400, 80, 70, 18, 700, 0.65f, 1, 0, false, 3.5f, 16},
    {"beacon", 150, 0, 24, 0, 470, 0.0f, 0, 0, false, 1.0f, 9},
    {"jugg", 750, 50, 40, 0, 520, 0.0f, 2, 0, false, 2.4f, 12},
    {"roller", 1600, 150, 62, 0, 760, 0.0f, 2, 2, false, 3.0f, 16},
}};

// The pointer leads into the static table, so it can be kept and must not be freed.
const EnemyKindStats* EnemyKindStats::of(std::string_view kind) {
  for (const EnemyKindStats& row : STATS)
    if (row.kind == kind) return &row;
  return nullptr;
}

const EnemyKindStats* EnemyKindStats::checked(std::string_view kind) {
  const EnemyKindStats* row = of(kind);
  static std::set<std::string, std::less<>> reported;
  // insert reports false for an id already in the set, which limits the message to one per id. The
  // length is passed to the format because a string_view need not end in a zero byte.
  if (!row && reported.insert(std::string(kind)).second)
    std::fprintf(stderr, "unknown enemy kind \"%.*s\": nothing placed\n", static_cast<int>(kind.size()), kind.data());
  return row;
}

}  // namespace zorvat
