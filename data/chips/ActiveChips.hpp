#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Json.hpp"

namespace zorvat {

// The mech chips a mission runs with, chip id to mark, in slot order with the gear chip last.
// It travels in the mission's copy of the loadout as `kchips`.
class ActiveChips {
 public:
  // 0 for a chip that is not active.
  int mark(std::string_view id) const;
  bool has(std::string_view id) const { return mark(id) > 0; }
  // A second entry for the same id replaces the first.
  void set(std::string_view id, int mark);
  bool empty() const { return _marks.empty(); }
  const std::vector<std::pair<std::string, int>>& entries() const { return _marks; }

  Json to_json() const;
  // What a pilot with that gun takes from a received record: slot chips and its own gun's chip
  // only, marks clamped to MK I-MK III. Anything else in the record is dropped.
  static ActiveChips accept(const Json& kchips, std::string_view gun);

  bool operator==(const ActiveChips&) const = default;

 private:
  std::vector<std::pair<std::string, int>> _marks;
};

}  // namespace zorvat
