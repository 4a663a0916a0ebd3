/*
 * Reads equipped gear out of the loadout JSON, with default_of supplying the fallback for single
 * items and CallIns::DEFAULT the one for the call-in list.
 */
#include "data/gear/LoadoutRecord.hpp"

#include "data/gear/CallIns.hpp"

namespace zorvat {

std::string_view LoadoutRecord::default_of(std::string_view key) {
  if (key == "gun") return "pulse";
  if (key == "gadget") return "frag";
  if (key == "zorvation") return "overclock";
  if (key == "melee") return "fist";
  if (key == "missile") return "hunter";
  if (key == "paint") return "factory";
  return "";
}

std::string LoadoutRecord::item(const Json& loadout, std::string_view key) {
  return json::get_text(loadout, key, default_of(key));
}

Json LoadoutRecord::callins(const Json& loadout) {
  const Json* list = json::find(loadout, "callins");
  // Only the list itself is checked; its length and entries are left as they are, and
  // CallInSlots::for_mission settles them slot by slot.
  if (list && list->is_array()) return *list;
  Json out = Json::array();
  for (auto id : CallIns::DEFAULT) out.push_back(std::string(id));
  return out;
}

}  // namespace zorvat
