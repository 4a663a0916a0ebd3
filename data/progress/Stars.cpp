/*
 * Turns mission results into three flags per map and merges them into the profile with a logical
 * or, so a replay can add stars but not take one away. A missing or malformed entry reads as three
 * false flags, and record() then overwrites it with a proper one.
 */
#include "data/progress/Stars.hpp"

#include "data/maps/Maps.hpp"

namespace zorvat {

StarTriple Stars::earned(const Json& result) {
  bool won = json::get_bool(result, "victory", false);
  return {won, won && json::get_bool(result, "side", false), won && json::get_bool(result, "secret", false)};
}

StarTriple Stars::best(const SaveData& save, std::string_view map_id) {
  const Json* stars = save.find("stars");
  const Json* entry = stars ? json::find(*stars, map_id) : nullptr;
  if (!entry || !entry->is_array() || entry->size() != 3) return {false, false, false};
  return {json::to_bool((*entry)[0], false), json::to_bool((*entry)[1], false), json::to_bool((*entry)[2], false)};
}

int Stars::count(const SaveData& save, std::string_view map_id) {
  StarTriple t = best(save, map_id);
  return int(t[0]) + int(t[1]) + int(t[2]);
}

int Stars::total(const SaveData& save) {
  int sum = 0;
  for (std::string_view id : Maps::ORDER) sum += count(save, id);
  return sum;
}

StarTriple Stars::record(SaveData& save, std::string_view map_id, const Json& result) {
  StarTriple now = earned(result);
  StarTriple had = best(save, map_id);
  StarTriple fresh{}, merged{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Had {1,0,0} and now {0,0,0} after a loss: nothing is fresh and merged stays {1,0,0}. A win
    // with the side goal makes only the second flag fresh.
    fresh[i] = now[i] && !had[i];
    merged[i] = had[i] || now[i];
  }
  save.record("stars")[std::string(map_id)] = to_json(merged);
  return fresh;
}

void Stars::migrate(SaveData& save) {
  // A profile without a version counts as 1 and is converted once.
  if (save.get_int("stars_v", 1) >= VERSION) return;
  Json& stars = save.record("stars");
  for (auto& [id, entry] : stars.items()) {
    bool first = entry.is_array() && !entry.empty() && json::to_bool(entry[0], false);
    entry = to_json({first, false, false});
  }
  save.set("stars_v", VERSION);
}

}  // namespace zorvat
