/*
 * Supplies the starting profile and the saturating arithmetic for its counters.
 */
#include "data/profile/SaveData.hpp"

#include <algorithm>

namespace zorvat {

Json SaveData::default_loadout() {
  // Pairs headed by a string become a record; the three call-in names form a list.
  return Json{{"gun", "pulse"},         {"gadget", "frag"},   {"zorvation", "overclock"},
              {"melee", "fist"},        {"missile", "hunter"}, {"callins", {"orbital", "turret", "decoy"}}};
}

Json SaveData::defaults() {
  Json d = Json::object();
  d["credits"] = 0;
  d["mastery"] = Json::object();
  d["best"] = Json::object();
  d["auto_aim"] = true;
  d["loadout"] = default_loadout();
  d["threat"] = 1;
  d["mission"] = "earth_01";
  d["seen_intro"] = false;
  d["sound"] = true;
  d["music"] = true;
  d["tips_seen"] = false;
  d["owned"] = Json::object();
  d["tutorial_done"] = false;
  d["lifetime"] = Json::object();
  d["stars"] = Json::object();
  d["callsign"] = "";
  d["tips"] = Json::object();
  d["stars_v"] = 2;
  d["chips"] = Json::object();
  d["revive_tokens"] = 0;
  return d;
}

// 999,999,990 plus 20 gives 999,999,999, and a sum below zero gives 0.
int SaveData::add_capped(std::int64_t have, std::int64_t add) {
  // Both halves come from int readers, so the sum itself cannot overflow 64 bits.
  return static_cast<int>(std::clamp<std::int64_t>(have + add, 0, COUNTER_MAX));
}

void SaveData::add_count(Json& rec, std::string_view key, int amount) {
  // Anything but a record is discarded here, since a keyed write to a list or plain value would
  // throw.
  if (!rec.is_object()) rec = Json::object();
  rec[std::string(key)] = add_capped(json::get_int(rec, key, 0), amount);
}

}  // namespace zorvat
