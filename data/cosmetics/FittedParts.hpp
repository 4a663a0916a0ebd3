#pragma once
#include <string>
#include <string_view>

namespace zorvat {

// The part in each slot of the mech.
struct FittedParts {
  std::string shoulders;
  std::string antenna;
  std::string visor;

  // The part in a slot by its name; "" for a name that is no slot.
  const std::string& of(std::string_view slot) const {
    static const std::string NONE;
    if (slot == "shoulders") return shoulders;
    if (slot == "antenna") return antenna;
    if (slot == "visor") return visor;
    return NONE;
  }
  bool operator==(const FittedParts&) const = default;
};

}  // namespace zorvat
