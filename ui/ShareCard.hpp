#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvat {

class SaveData;

// The share card of the debrief. For now it holds the player's callsign: two upper-case
// words, shown on the card and sent as the player's name in the co-op lobby.
class ShareCard {
 public:
  static constexpr std::array<std::string_view, 20> FIRST = {
      "IRON",  "STORM", "NEON",   "SILENT", "ROCKET", "THUNDER", "GHOST",  "COBALT",  "BLAZE",   "FROST",
      "TITAN", "SHADOW", "COMET", "RAPID",  "STEEL",  "NOVA",    "VOLT",   "ATOMIC",  "CRIMSON", "LUCKY"};
  static constexpr std::array<std::string_view, 20> SECOND = {
      "FALCON", "WOLF", "VIPER",  "TIGER", "HAWK", "RAVEN",  "LYNX",   "COBRA", "PANTHER", "SHARK",
      "DRAGON", "FOX",  "BADGER", "ORCA",  "BOLT", "RANGER", "KNIGHT", "COMET", "JAGUAR",  "BEAR"};

  // A fresh callsign from a generator seeded at random for this call; not stored.
  static std::string new_callsign();
  // The same from a given seed: first draw the first word, second draw the second.
  static std::string callsign_from_seed(std::uint64_t seed);
  // The stored callsign; an empty one is first replaced by a new one, without saving.
  static std::string callsign(SaveData& profile);
};

}  // namespace zorvat
