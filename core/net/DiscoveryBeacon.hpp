#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zorvat {

// The datagram a host in the lobby broadcasts once a second: "ZORVAT|name|pilots|max". A "|"
// or "\\" in the name goes out behind a "\\", so a name can't shift the counts.
struct DiscoveryBeacon {
  static constexpr std::string_view TAG = "ZORVAT";
  // A received name longer than this is cut; it only ever labels a list entry.
  static constexpr std::size_t NAME_LIMIT = 32;
  // A finder reads no datagram longer than this: a beacon is a few dozen bytes.
  static constexpr std::size_t MAX_BYTES = 512;

  std::string name;
  int pilots = 0;
  int max = 0;
  bool has_counts = false;  // both counts were present and whole numbers

  static std::string text(std::string_view name, int pilots, int max);
  // A beacon of this game: at least the tag and a name; anything else is ignored. The name is
  // kept printable and short, since it comes from the network.
  static std::optional<DiscoveryBeacon> parse(std::string_view datagram);
  // At least as many pilots as the host takes.
  bool full() const { return has_counts && pilots >= max; }
};

}  // namespace zorvat
