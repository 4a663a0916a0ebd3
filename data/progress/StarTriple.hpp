#pragma once
#include <array>

namespace zorvat {

// Three star flags: [mission finished, second objective done, map secret found].
using StarTriple = std::array<bool, 3>;

}  // namespace zorvat
