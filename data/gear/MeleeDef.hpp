#pragma once
#include <string_view>

namespace zorvat {

// One melee weapon.
struct MeleeDef {
  std::string_view id;
  std::string_view name;
  int damage = 0;
  double cooldown = 0;
  double reach = 0;    // px from the mech's centre to the enemy's edge
  double arc = 0;      // half-angle of the hit cone; pi is all around
  double lunge = 0;    // farthest enemy a leaping swing picks
  double stagger = 0;  // seconds
  std::string_view style;  // punch, slash, jab, slam
  std::string_view color;
  bool jumps = false;  // leaps at the nearest enemy on its own
  int zap_count = 0;
  double zap_range = 0;
  int zap_damage = 0;
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
