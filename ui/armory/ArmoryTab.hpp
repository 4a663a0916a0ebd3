#pragma once
#include <string_view>

#include "engine/math/Color.hpp"

namespace zorvat {

// One tab of the armory. The key names the item category; for the gear tabs and PAINT it is also
// the loadout key that holds the equipped item.
struct ArmoryTab {
  std::string_view key;
  std::string_view label;
  Color color;
};

}  // namespace zorvat
