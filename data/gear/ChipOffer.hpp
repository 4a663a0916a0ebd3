#pragma once
#include <string>
#include <vector>

namespace zorvat {

// Distinct run-upgrade ids offered together, in draw order.
using ChipOffer = std::vector<std::string>;

}  // namespace zorvat
