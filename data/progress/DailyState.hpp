#pragma once
#include <string>

namespace zorvat {

// The profile key `daily`: the date of the last daily win ("" before the first) and the
// streak that win reached.
struct DailyState {
  std::string last;
  int streak = 0;
};

}  // namespace zorvat
