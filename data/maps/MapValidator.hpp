#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/maps/MapDef.hpp"
#include "data/maps/MapRules.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// Checks a map grid against its rules and returns every problem as a readable line (empty
// when the map is sound). Reachability follows the mission path finder: 8 neighbours, a
// diagonal step only where both cells beside it are open.
class MapValidator {
 public:
  static constexpr std::string_view OBJECTS = "PE123NcVTXCDSWkpB";
  static constexpr std::string_view TERRAIN = "#.,";

  // The design rules of a shipped map; an unknown id gets only the basic ones (enclosed,
  // reachable, one drop point and one evacuation zone) for the size of the given grid.
  static MapRules rules_for(std::string_view map_id, int cols, int lines);
  static std::vector<std::string> check(std::span<const std::string_view> rows, const MapRules& rules);
  static std::vector<std::string> check(const MapDef& map);

  // Centres (px) of the cells where a second objective or the secret could be placed, as the
  // mission picks them: inner cells of "." or "," at least `drop_px` from the drop point and
  // `gap_px` from every task, cache, the evacuation zone and the extra points, reachable from
  // the drop point, and with `room` all four side neighbours open. Row-major order.
  static std::vector<Vec2> side_spots(std::span<const std::string_view> rows, float drop_px, float gap_px,
                                      std::span<const Vec2> avoid, bool room);

  // Second objective and secret spot distances used by the mission, px.
  static constexpr float SIDE_DROP = 950.0f;
  static constexpr float SIDE_GAP = 420.0f;
  static constexpr float SECRET_DROP = 800.0f;
  static constexpr float SECRET_GAP = 380.0f;
};

}  // namespace zorvat
