#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "data/Json.hpp"

namespace zorvat {

// The player profile: one string-keyed record, created from the defaults and laid over by the
// file. Keys this game does not know survive a load and a save untouched. Readers go through
// the typed getters, which cast numbers and fall back on missing or wrongly typed values.
class SaveData {
 public:
  SaveData() : root(defaults()) {}

  // Every counter that only grows (credits, gun XP, the daily streak, the lifetime totals) stops
  // here, so a long-lived or hand-edited profile never overflows; a profile holding it loads
  // and saves as any other.
  static constexpr int COUNTER_MAX = 999'999'999;
  // have + add, kept within 0..COUNTER_MAX.
  static int add_capped(std::int64_t have, std::int64_t add);
  // Adds to a whole-number counter in `rec` (a missing one counts as 0), saturating.
  static void add_count(Json& rec, std::string_view key, int amount);
  void add_count(std::string_view key, int amount) { add_count(root, key, amount); }

  static Json defaults();
  static Json default_loadout();

  int get_int(std::string_view key, int fallback) const { return json::get_int(root, key, fallback); }
  double get_real(std::string_view key, double fallback) const { return json::get_real(root, key, fallback); }
  bool get_bool(std::string_view key, bool fallback) const { return json::get_bool(root, key, fallback); }
  std::string get_text(std::string_view key, std::string_view fallback) const {
    return json::get_text(root, key, fallback);
  }
  bool has(std::string_view key) const { return json::find(root, key) != nullptr; }
  void set(std::string_view key, Json value) { root[std::string(key)] = std::move(value); }

  // A record-valued key (`owned`, `mastery`, `best`, `lifetime`, `stars`, `tips`, `loadout`...),
  // replaced by an empty record when it holds anything else.
  Json& record(std::string_view key) { return json::ensure_record(root, key); }
  const Json* find(std::string_view key) const { return json::find(root, key); }

  Json root;
};

}  // namespace zorvat
