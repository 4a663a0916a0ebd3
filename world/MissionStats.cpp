/*
 * Puts the tallies back to four zeros, dropping any other key, and adds to single counts.
 */
#include "world/MissionStats.hpp"

#include <string>

namespace zorvat {

void MissionStats::reset() { record = Json{{"kills", 0}, {"objectives", 0}, {"relays", 0}, {"caches", 0}}; }

void MissionStats::add(std::string_view key, int amount) { set(key, get_int(key) + amount); }

}  // namespace zorvat
