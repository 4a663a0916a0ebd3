/*
 * Brings a loaded profile up to date in place, each step building on the one before it.
 */
#include "data/profile/ProfileRepair.hpp"

#include <utility>
#include <vector>

#include "data/chips/Chips.hpp"
#include "data/profile/Callsign.hpp"
#include "data/progress/Shop.hpp"
#include "data/progress/Stars.hpp"

namespace zorvat {

namespace {
bool loadout_holds_swarm(const SaveData& data) {
  const Json* lo = data.find("loadout");
  if (lo && json::get_text(*lo, "zorvation", "") == "swarm") return true;
  const Json* owned = data.find("owned");
  const Json* list = owned ? json::find(*owned, "zorvation") : nullptr;
  if (list && list->is_array())
    for (const auto& id : *list)
      if (id.is_string() && id.get<std::string>() == "swarm") return true;
  return false;
}
}  // namespace

bool ProfileRepair::too_deep(const Json& value, int max_depth) {
  std::vector<std::pair<const Json*, int>> open{{&value, 1}};
  while (!open.empty()) {
    auto [v, depth] = open.back();
    open.pop_back();
    if (!v->is_structured()) continue;
    // Plain values add no level: with a limit of 1, [1] passes and [[1]] is too deep.
    if (depth > max_depth) return true;
    for (const Json& child : *v) open.emplace_back(&child, depth + 1);
  }
  return false;
}

void ProfileRepair::apply(SaveData& data, const Json& parsed) {
  // Replaces whole top-level values, so a loaded "loadout" is not merged with the default one.
  for (const auto& [key, value] : parsed.items()) data.root[key] = value;
  if (const Json* name = data.find("callsign")) data.set("callsign", Callsign::clean(json::to_text(*name, "")));
  // Asks `parsed`, not `data`, because the defaults have already put "owned" there.
  if (!parsed.contains("owned")) Shop::migrate_old_save(data);
  if (loadout_holds_swarm(data)) data.set("had_swarm", true);
  Shop::fix_loadout(data);
  // The default is 2, so without this an older profile would reach Stars::migrate marked as
  // version 2.
  if (!parsed.contains("stars_v")) data.set("stars_v", 1);
  Stars::migrate(data);
  Chips::sync_earned(data);
}

}  // namespace zorvat
