#pragma once
#include <string>

namespace zorvat {

// One roll of the salvage crate.
struct ChipRoll {
  std::string id;
  int rarity = 0;

  bool operator==(const ChipRoll&) const = default;
};

}  // namespace zorvat
