/*
 * Holds constant per-level numbers that are read by indexing a table with the threat level. Threat
 * inherits them and supplies clamp_t(), which brings a level into 1 to 10. The tables do no
 * clamping themselves, and operator[] on std::array does not check its index, so a level has to be
 * clamped before the lookup.
 */
#pragma once
#include <array>

namespace zorvat {

// The difficulty tables: entry t is threat level t (1 to 10); entry 0 stands for no level.
struct ThreatTables {
  // Eleven places let level t index directly, without subtracting one. A row with too few values
  // still compiles and is filled with zeros at the end, so dropping one value shifts the later
  // levels and leaves level 10 at 0.
  template <class T>
  using Table = std::array<T, 11>;

  static constexpr Table<int> WAVE_BONUS = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 5};
  static constexpr Table<int> BREAK = {0, 20, 18, 16, 15, 14, 13, 11, 10, 9, 8};
  static constexpr Table<int> CAP = {0, 14, 15, 16, 18, 20, 20, 21, 22, 23, 24};
  static constexpr Table<double> BRUTE = {0, 0, 0.04, 0.06, 0.08, 0.1, 0.13, 0.16, 0.19, 0.22, 0.26};
  static constexpr Table<double> SPITTER = {0, 0.15, 0.2, 0.22, 0.25, 0.27, 0.3, 0.32, 0.34, 0.36, 0.38};
  static constexpr Table<double> LEAPER = {0, 0, 0.05, 0.08, 0.1, 0.12, 0.14, 0.16, 0.18, 0.2, 0.22};
  static constexpr Table<double> RANGED = {0, 0, 0, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1};
  static constexpr Table<double> RANGED_POST = {0, 0, 0, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6};
  static constexpr Table<int> SWARM_CALL = {0, 5, 5, 6, 6, 7, 8, 9, 10, 11, 12};
  static constexpr Table<int> SURVIVOR_HP = {0, 100, 95, 90, 85, 75, 65, 55, 50, 45, 40};
  static constexpr Table<double> REWARD = {0, 1.0, 1.2, 1.4, 1.6, 1.9, 2.2, 2.6, 3.0, 3.5, 4.0};
  static constexpr Table<int> ORB_HEAL = {0, 15, 14, 13, 12, 11, 10, 9, 7, 5, 4};
  // Reaches 0 at level 4 and stays there, so only levels 1 to 3 have a rate.
  static constexpr Table<double> SELF_REPAIR = {0, 1.5, 1.0, 0.5, 0, 0, 0, 0, 0, 0, 0};
  static constexpr Table<double> HIT = {0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  static constexpr Table<double> SHIELD_WAIT = {0, 3.0, 3.0, 3.0, 3.05, 3.1, 3.15, 3.2, 3.3, 3.45, 3.7};
  static constexpr Table<double> SHIELD_RATE = {0, 22, 22, 22, 21.5, 21, 20, 19, 18, 17, 16};
  static constexpr Table<double> WINDUP = {0, 1.0, 1.0, 1.0, 1.0, 0.99, 0.98, 0.97, 0.96, 0.95, 0.93};
  static constexpr Table<double> ARMORED_BRUTE = {0, 0, 0, 0, 0.3, 0.45, 0.6, 0.8, 1.0, 1.0, 1.0};
  static constexpr Table<double> ARMORED_SENTRY = {0, 0, 0, 0, 0.5, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0};
  static constexpr Table<double> JUGG_WAVE = {0, 0, 0, 0, 0, 0, 0, 0.35, 0.45, 0.6, 0.75};
  static constexpr Table<double> JUGG_WAVE2 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1, 0.2};
  static constexpr Table<double> JUGG_POST = {0, 0, 0, 0, 0, 0, 0, 0, 0.3, 0.4, 0.5};
  // Keep in step with the JUGG rows above: JUGG_WAVE is first non-zero at level 7, where this
  // becomes 1, and JUGG_WAVE2 at level 9, where this becomes 2.
  static constexpr Table<int> JUGG_MAX = {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3};
  static constexpr Table<double> ROLLER = {0, 0, 0, 0, 0, 0.4, 0.5, 0.6, 0.75, 0.85, 1.0};
};

}  // namespace zorvat
