#pragma once
#include <string>
#include <string_view>

namespace zorvat {

// The player's two-word name as stored in the profile. A hand-edited or foreign profile can hold
// anything there, and the name goes onto the share card and into the LAN beacon.
class Callsign {
 public:
  static constexpr std::size_t MAX_LENGTH = 24;

  // Printable ASCII only, without the beacon's field separator '|', surrounding spaces trimmed,
  // cut to MAX_LENGTH characters. Empty when nothing printable is left.
  static std::string clean(std::string_view text);
};

}  // namespace zorvat
