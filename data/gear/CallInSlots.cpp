/*
 * Settles each call-in slot of a mission on its own: CallIns gives the slot count for the threat,
 * then the loadout's entry or the default of the same index fills it.
 */
#include "data/gear/CallInSlots.hpp"

#include "data/gear/CallIns.hpp"

namespace zorvat {

std::vector<std::string> CallInSlots::for_mission(const Json& callins, int threat) {
  std::vector<std::string> slots;
  const int n = CallIns::slots_for(threat);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Only the type is checked, so text that names no call-in passes through; the size test must
    // come before the indexing.
    if (callins.is_array() && at < callins.size() && callins[at].is_string())
      slots.push_back(callins[at].get<std::string>());
    else
      slots.emplace_back(CallIns::DEFAULT[at]);
  }
  return slots;
}

}  // namespace zorvat
