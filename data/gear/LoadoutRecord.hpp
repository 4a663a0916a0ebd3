#pragma once
#include <string>
#include <string_view>

#include "data/Json.hpp"

namespace zorvat {

// Readers of the equipped-gear record (the profile's `loadout`, and the copy a mission or a
// co-op player carries). A missing or wrongly typed entry reads as its default.
class LoadoutRecord {
 public:
  static constexpr std::string_view KEYS[] = {"gun", "gadget", "zorvation", "melee", "missile", "paint"};

  // The default of an item key ("pulse", "frag", "overclock", "fist", "hunter", "factory"); ""
  // for a key that is no item.
  static std::string_view default_of(std::string_view key);
  static std::string item(const Json& loadout, std::string_view key);
  // `callins`, or the default trio when missing.
  static Json callins(const Json& loadout);
};

}  // namespace zorvat
