#pragma once
#include <string_view>

namespace zorvat {

// One daily modifier: shown on the hub and the loadout, said on the radio at the start.
struct DailyModDef {
  std::string_view id;
  std::string_view name;
  std::string_view line;
};

}  // namespace zorvat
