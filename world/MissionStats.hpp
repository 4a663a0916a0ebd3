#pragma once
#include <string_view>

#include "data/Json.hpp"

namespace zorvat {

// The running tallies of a mission, a text-keyed record. "kills", "objectives", "relays" and
// "caches" start at 0; every other key is absent until first written.
class MissionStats {
 public:
  MissionStats() { reset(); }

  void reset();
  bool has(std::string_view key) const { return json::find(record, key) != nullptr; }
  int get_int(std::string_view key, int fallback = 0) const { return json::get_int(record, key, fallback); }
  bool get_bool(std::string_view key, bool fallback = false) const { return json::get_bool(record, key, fallback); }
  // Adds to a whole-number tally, starting it at 0 when absent.
  void add(std::string_view key, int amount = 1);
  void set(std::string_view key, Json value) { record[std::string(key)] = std::move(value); }

  Json record = Json::object();
};

}  // namespace zorvat
