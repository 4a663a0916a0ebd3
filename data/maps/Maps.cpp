/*
 * Joins each map's properties to its character grid in one table and answers lookups by id.
 * Campaign membership is decided by ORDER alone, so the training map can be found but has no
 * campaign place.
 */
#include "data/maps/Maps.hpp"

#include <algorithm>

#include "data/maps/MapGrids.hpp"

namespace zorvat {

namespace {
// Hides the array length, so grids of 14 and 38 rows fit the same field. The span only points at
// the rows, which must therefore live as long as the table.
template <std::size_t N>
std::span<const std::string_view> grid(const std::array<std::string_view, N>& rows) {
  return {rows.data(), rows.size()};
}
}  // namespace

// Only earth_04 sets `need`: two of its three survivors are enough.
const std::array<MapDef, 7> Maps::ALL = {{
    {"training", "First Drop", "day", "training", "city", 0, "", grid(map_grids::TRAINING)},
    {"earth_01", "Calthorn Streets", "day", "uplink", "city", 0,
     "Three relays across Calthorn, Captain. Switch them on in order and the city talks again.",
     grid(map_grids::EARTH_01)},
    {"earth_02", "Foundry Row", "dusk", "sweep", "metal", 0,
     "Four hives dug into the foundries, one in every corner. Plant a charge on each and blow them.",
     grid(map_grids::EARTH_02)},
    {"earth_03", "Skyport Yards", "day", "salvage", "city", 0,
     "Four power cells stranded out in the yards. Cut them free and haul them back to the drop zone.",
     grid(map_grids::EARTH_03)},
    {"earth_04", "Transit Hub", "night", "rescue", "city", 2,
     "Three survivors sealed in pods around the hub. Cut them out and walk at least two home.",
     grid(map_grids::EARTH_04)},
    {"earth_05", "The Hive Core", "night", "hunt", "metal", 0,
     "The queen is nesting in the core, north of the drop. Find her. Kill her.",
     grid(map_grids::EARTH_05)},
    {"earth_06", "Titan's Yard", "dusk", "hunt", "metal", 0,
     "The Iron Titan walks the north yard. Get behind it and bring it down.",
     grid(map_grids::EARTH_06)},
}};

const MapDef* Maps::find(std::string_view id) {
  auto it = std::find_if(ALL.begin(), ALL.end(), [&](const MapDef& m) { return m.id == id; });
  return it == ALL.end() ? nullptr : &*it;
}

// Never fails as long as ALL has a row for FALLBACK, since that second lookup is dereferenced
// unchecked.
const MapDef& Maps::get_map(std::string_view id) {
  const MapDef* m = find(id);
  return m ? *m : *find(FALLBACK);
}

bool Maps::in_campaign(std::string_view id) { return campaign_index(id) >= 0; }

// Zero-based: "earth_03" gives 2, which the screens show as mission 3.
int Maps::campaign_index(std::string_view id) {
  auto it = std::find(ORDER.begin(), ORDER.end(), id);
  return it == ORDER.end() ? -1 : static_cast<int>(it - ORDER.begin());
}

}  // namespace zorvat
