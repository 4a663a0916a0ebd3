#pragma once
#include <string_view>

namespace zorvat {

// The daily mission of one date.
struct DailyPlan {
  std::string_view map;  // one of the daily maps
  int threat = 3;        // 3 to 7
  std::string_view mod;  // a modifier id
};

}  // namespace zorvat
