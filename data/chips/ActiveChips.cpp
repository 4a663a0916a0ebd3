/*
 * Keeps chip marks in a small list searched from the front, so entries stay in the order they were
 * first set; only accept() filters ids and clamps marks, while set() stores what it is given.
 */
#include "data/chips/ActiveChips.hpp"

#include <algorithm>

#include "data/chips/Chips.hpp"

namespace zorvat {

int ActiveChips::mark(std::string_view id) const {
  for (const auto& [k, m] : _marks) {
    if (k == id) return m;
  }
  return 0;
}

void ActiveChips::set(std::string_view id, int mark) {
  for (auto& [k, m] : _marks) {
    if (k == id) {
      m = mark;
      return;
    }
  }
  _marks.emplace_back(std::string(id), mark);
}

Json ActiveChips::to_json() const {
  Json rec = Json::object();
  for (const auto& [id, m] : _marks) rec[id] = m;
  return rec;
}

ActiveChips ActiveChips::accept(const Json& kchips, std::string_view gun) {
  ActiveChips out;
  if (!kchips.is_object()) return out;
  for (const auto& [id, v] : kchips.items()) {
    bool ours = Chips::is_mech(id) || (Chips::is_gear(id) && Chips::def(id).gun == gun);
    // A mark that is no number counts as 1, and 9 becomes Chips::MAX_MARK.
    if (ours) out.set(id, std::clamp(json::to_int32(v, 1), 1, Chips::MAX_MARK));
  }
  return out;
}

}  // namespace zorvat
