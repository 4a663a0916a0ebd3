#pragma once
#include <string_view>

namespace zorvat {

// One run upgrade, taken during a mission and lost at its end. `touches` is what it improves:
// "gun", "special" (grenades), "melee", "overdrive" or "frame".
struct RunUpgradeDef {
  std::string_view id;
  std::string_view name;
  std::string_view line;
  std::string_view touches;
  int rank = 1;  // gun rank needed before it is offered
};

}  // namespace zorvat
