#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/nav/GridCell.hpp"

namespace zorvat {

// What each character of a map row places on a solo or host machine, and the rolls that decide
// what stands on an enemy post.
class TileLegend {
 public:
  enum class Place {
    NOTHING,   // '.', ',', '#' and every character not listed
    DROP,      // 'P': the first pilot
    RELAY,     // '1' '2' '3', numbered by the digit
    NEST,      // 'N'
    SURVIVOR,  // 'V'
    CELL,      // 'c': a power cell
    BOSS,      // 'T'
    TITAN,     // 'X'
    CACHE,     // 'C'
    EVAC,      // 'E'
    DRONES,    // 'D'
    SENTRY,    // 'S'
    SKITTERS,  // 'k'
    RANGED_POST,  // 'p'
    HEAVY_POST,   // 'B'
    BEACON,    // 'W': a searchlight tower
  };

  static constexpr float DRONE_SPREAD = 20.0f;
  static constexpr float SPITTER_SPREAD = 23.0f;
  static constexpr float SKITTER_RING = 34.0f;
  static constexpr float RANGED_POST_FAR = 1100.0f;
  static constexpr float HEAVY_POST_FAR = 900.0f;

  // One enemy a cell places: its kind and where.
  struct Spawn {
    std::string_view kind;
    Vec2 at;
    bool operator==(const Spawn&) const = default;
  };

  // One placing cell of a map, as the scan met it.
  struct Mark {
    char ch = '.';
    Place place = Place::NOTHING;
    GridCell cell;
    Vec2 at;                     // the cell's centre
    std::vector<Spawn> enemies;  // what an enemy cell places, posts already rolled
  };

  static Place of(char ch);
  // Nests, survivors and cells: the tasks numbered in scan order.
  static bool is_task(Place p) { return p == Place::NEST || p == Place::SURVIVOR || p == Place::CELL; }
  static bool is_enemy(Place p);
  // The enemies a cell places at `at`. Posts roll on `rng` against the threat tables at `level`,
  // drawing only as far as the conditions before each draw hold; other cells draw nothing.
  static std::vector<Spawn> enemies_at(Place p, Vec2 at, Vec2 drop, int level, Rng& rng);
};

}  // namespace zorvat
