#include "ui/ShareCard.hpp"

#include <random>

#include "data/SaveData.hpp"
#include "engine/math/Rng.hpp"

namespace zorvat {

std::string ShareCard::callsign_from_seed(std::uint64_t seed) {
  Rng rng(seed);
  std::uint32_t first = rng.randi() % FIRST.size();
  std::uint32_t second = rng.randi() % SECOND.size();
  return std::string(FIRST[first]) + " " + std::string(SECOND[second]);
}

std::string ShareCard::new_callsign() {
  // Meant to differ every time: the one draw in the game that is not seeded for replay.
  std::random_device entropy;
  std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  return callsign_from_seed(seed);
}

std::string ShareCard::callsign(SaveData& profile) {
  std::string stored = profile.get_text("callsign", "");
  if (stored.empty()) {
    stored = new_callsign();
    profile.set("callsign", stored);
  }
  return stored;
}

}  // namespace zorvat
