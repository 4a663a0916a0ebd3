/*
 * Moves the chip part of a profile between JSON and plain lists: read() repairs what it finds, the
 * setters change the lists, and write() puts them back. Changes reach the JSON only through
 * write().
 */
#include "data/chips/ChipState.hpp"

#include <algorithm>

namespace zorvat {

ChipState ChipState::read(const Json& chips) {
  ChipState s;
  if (const Json* owned = json::find(chips, "owned"); owned && owned->is_object()) {
    for (const auto& [id, v] : owned->items()) {
      // Fractions are cut toward zero and text counts as 0, so 2.9 is kept as 2 while 0.5 or "2"
      // drops the chip.
      int m = json::to_int32(v, 0);
      if (m > 0) s.owned.emplace_back(id, m);
    }
  }
  if (const Json* mech = json::find(chips, "mech"); mech && mech->is_array()) {
    // A value that isn't text becomes an empty slot instead of being skipped, so the chips after
    // it keep their positions.
    for (const Json& v : *mech) s.mech.push_back(json::to_text(v, ""));
  }
  // Only grows the list; entries beyond SLOTS are kept.
  if (s.mech.size() < SLOTS) s.mech.resize(SLOTS);
  if (const Json* gear = json::find(chips, "gear"); gear && gear->is_object()) {
    for (const auto& [gun, v] : gear->items()) {
      if (v.is_string()) s.gear.emplace_back(gun, v.get<std::string>());
    }
  }
  if (const Json* burned = json::find(chips, "burned"); burned && burned->is_array()) {
    for (const Json& v : *burned) {
      if (v.is_string() && !s.is_burned(v.get_ref<const std::string&>())) s.burned.push_back(v.get<std::string>());
    }
  }
  s.dry = std::max(0, json::get_int(chips, "dry", 0));
  return s;
}

// Replaces just these five keys, so others in the record survive.
void ChipState::write(Json& chips) const {
  if (!chips.is_object()) chips = Json::object();
  Json owned_rec = Json::object();
  for (const auto& [id, m] : owned) owned_rec[id] = m;
  Json gear_rec = Json::object();
  for (const auto& [gun, id] : gear) gear_rec[gun] = id;
  chips["owned"] = std::move(owned_rec);
  chips["mech"] = mech;
  chips["gear"] = std::move(gear_rec);
  chips["burned"] = burned;
  chips["dry"] = dry;
}

int ChipState::owned_mark(std::string_view id) const {
  for (const auto& [k, m] : owned) {
    if (k == id) return m;
  }
  return 0;
}

// Does not check the mark: a 0 stored here is written out by write() but dropped by the next
// read().
void ChipState::set_owned(std::string_view id, int mark) {
  for (auto& [k, m] : owned) {
    if (k == id) {
      m = mark;
      return;
    }
  }
  owned.emplace_back(std::string(id), mark);
}

std::string ChipState::gear_on(std::string_view gun) const {
  for (const auto& [g, id] : gear) {
    if (g == gun) return id;
  }
  return {};
}

void ChipState::set_gear(std::string_view gun, std::string_view id) {
  for (auto& [g, k] : gear) {
    if (g == gun) {
      k = std::string(id);
      return;
    }
  }
  gear.emplace_back(std::string(gun), std::string(id));
}

// Removes the entry itself, whereas set_gear() with an empty id would leave the gun listed.
void ChipState::clear_gear(std::string_view gun) {
  std::erase_if(gear, [&](const auto& e) { return e.first == gun; });
}

bool ChipState::is_burned(std::string_view id) const {
  return std::find(burned.begin(), burned.end(), id) != burned.end();
}

}  // namespace zorvat
