#pragma once
#include <array>
#include <string_view>

#include "data/maps/MapDef.hpp"

namespace zorvat {

// The seven mission maps, the cell size and the campaign order.
class Maps {
 public:
  static constexpr int CELL = 80;  // px per cell side
  static const std::array<MapDef, 7> ALL;
  // Campaign order: each mission opens the next; the screens number them 1 to 6.
  static constexpr std::array<std::string_view, 6> ORDER = {"earth_01", "earth_02", "earth_03",
                                                            "earth_04", "earth_05", "earth_06"};
  static constexpr std::string_view FALLBACK = "earth_01";

  // The row, or nullptr for an id the table lacks.
  static const MapDef* find(std::string_view id);
  // The row, or Calthorn Streets for an id the table lacks.
  static const MapDef& get_map(std::string_view id);
  // Whether the id is one of the six campaign maps.
  static bool in_campaign(std::string_view id);
  // The place of a campaign map in ORDER, or -1.
  static int campaign_index(std::string_view id);
};

}  // namespace zorvat
