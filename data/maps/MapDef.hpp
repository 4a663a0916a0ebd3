#pragma once
#include <span>
#include <string_view>

namespace zorvat {

// One mission map: a character grid and its properties. Rows run from the top, one character
// per cell from the left; every row of a map has the same length.
struct MapDef {
  std::string_view id;
  std::string_view name;
  std::string_view time = "night";   // "day", "dusk" or "night": lighting of the map drawing
  std::string_view type = "uplink";  // mission type, also the name of its music track
  std::string_view ground = "city";  // "metal" or "city": the ground tile set
  int need = 0;                      // rescue: survivors that must reach safety; 0 = every one on the map
  std::string_view brief;            // said on the radio when a campaign mission starts
  std::span<const std::string_view> rows;

  int cols() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  int lines() const { return static_cast<int>(rows.size()); }
};

}  // namespace zorvat
