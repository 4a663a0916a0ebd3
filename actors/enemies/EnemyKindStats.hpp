#pragma once
#include <array>
#include <string_view>

namespace zorvat {

// One row of the enemy kind table: the body numbers and the traits every enemy of the kind
// shares. The HUD reads the tower's sight from it.
struct EnemyKindStats {
  std::string_view kind;
  float hp = 0.0f;
  float speed = 0.0f;  // px/s
  float radius = 0.0f;
  float bite = 0.0f;  // damage per bite; 0 for kinds that never bite
  float sight = 0.0f;
  float bite_cd = 0.0f;  // seconds between bites; 0 for kinds that never bite
  int armor = 0;         // toward the front (a brute or sentry only when rolled armoured)
  int back_armor = 0;
  bool fast = false;  // sped up by the daily modifier "fast"
  float gib = 1.0f;   // debris size
  float step_len = 9.0f;  // px of travel per walk frame

  static const std::array<EnemyKindStats, 13> STATS;
  // The row of a kind id, or null for an id that is none of the thirteen.
  static const EnemyKindStats* of(std::string_view kind);
  // As `of`, for ids from outside (a map, a peer, a save): an unknown one is reported on
  // standard error, once per id.
  static const EnemyKindStats* checked(std::string_view kind);
};

}  // namespace zorvat
