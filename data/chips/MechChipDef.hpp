#pragma once
#include <array>
#include <string_view>

namespace zorvat {

// One mech chip. `kind` is "mech" for a slot chip, "gear" for a gun's chip, and empty only on the
// row that stands in for an unknown id. `v` holds the effect value at MK I to MK III; `marks` is
// how many of them the chip has (the earned chip stops at MK II).
struct MechChipDef {
  std::string_view id;
  std::string_view name;
  std::string_view kind;
  int rarity = 0;
  std::array<double, 3> v{};
  int marks = 0;
  // Effect sentence: one value placeholder, then optional plural and verb endings.
  std::string_view line;
  std::string_view gun;      // gear chips: the gun it is made for
  std::string_view evolved;  // gear chips: the improved gun's name
  bool earned = false;       // never rolled from a crate
  std::string_view unlock;   // how to earn it
};

}  // namespace zorvat
