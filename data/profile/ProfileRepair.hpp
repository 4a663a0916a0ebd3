#pragma once
#include "data/Json.hpp"
#include "data/profile/SaveData.hpp"

namespace zorvat {

// What start-up does with a parsed profile record: lays it over the defaults and runs the repairs
// and migrations in their fixed order. Saves nothing.
class ProfileRepair {
 public:
  // A real profile nests a few levels; anything deeper is garbage, and copying it would recurse
  // once per level.
  static constexpr int MAX_DEPTH = 64;

  // Whether the value nests lists or records more than `max_depth` levels (counted without
  // recursion, so any depth is safe to ask about).
  static bool too_deep(const Json& value, int max_depth = MAX_DEPTH);
  static void apply(SaveData& data, const Json& parsed);
};

}  // namespace zorvat
