#pragma once
#include <vector>

#include "data/chips/ChipGrant.hpp"
#include "data/chips/ChipRoll.hpp"

namespace zorvat {

// A salvage crate: every roll in draw order, the one kept, and what keeping it gave.
struct CrateResult {
  std::vector<ChipRoll> rolls;
  int kept = 0;
  ChipGrant won;
};

}  // namespace zorvat
