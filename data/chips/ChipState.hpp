#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Json.hpp"

namespace zorvat {

// The profile's `chips` record in typed form. Reading repairs it: a missing or wrongly typed
// field reads empty, `mech` is padded to the three slots, `dry` is a whole number.
struct ChipState {
  static constexpr int SLOTS = 3;

  std::vector<std::pair<std::string, int>> owned;  // chip id -> mark, as stored
  std::vector<std::string> mech;                   // slot contents, "" for empty; at least SLOTS
  std::vector<std::pair<std::string, std::string>> gear;  // gun id -> gear chip id
  std::vector<std::string> burned;
  int dry = 0;  // crates in a row kept below EPIC

  static ChipState read(const Json& chips);
  // Writes the fields back into the record, leaving its other keys alone.
  void write(Json& chips) const;

  // The stored mark, 0 when not owned (not clamped).
  int owned_mark(std::string_view id) const;
  void set_owned(std::string_view id, int mark);
  // The gear chip stored for the gun, "" when none.
  std::string gear_on(std::string_view gun) const;
  void set_gear(std::string_view gun, std::string_view id);
  void clear_gear(std::string_view gun);
  bool is_burned(std::string_view id) const;
};

}  // namespace zorvat
