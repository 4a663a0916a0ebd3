#pragma once
#include <string>
#include <vector>

#include "data/Json.hpp"

namespace zorvat {

// The call-in ids of a loadout in slot order: three in every profile the game writes.
class CallInSlots {
 public:
  // The slots a mission at this threat level takes: slot i is entry i of the list, or entry i
  // of the default trio where the list is shorter (or not a list, or holds no text there).
  static std::vector<std::string> for_mission(const Json& callins, int threat);
};

}  // namespace zorvat
