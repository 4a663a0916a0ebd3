#pragma once
#include <string_view>

namespace zorvat {

// One gun. `kind` picks the firing rule: bolt, rail, arc, rocket or flame.
struct GunDef {
  std::string_view id;
  std::string_view name;
  std::string_view kind;
  int damage = 0;          // per bolt, pellet, rocket or hit
  double rate = 0;         // shots per second
  double speed = 0;        // px/s of a travelling shot; 0 for instant hits
  double range = 0;        // px
  int pellets = 1;         // bolts per shot, rockets for the rocket kind
  double spread = 0;       // full fan width, rad
  double knockback = 0;
  double size = 1.0;       // a bolt's radius is 5 px times this
  std::string_view color;  // "#RRGGBB"
  int ap = 0;              // armour piercing
  int chains = 0;          // arc: further enemies jumped to
  double chain_range = 0;  // arc: farthest jump, px
  double blast = 0;        // rocket blast radius, px
  int blast_damage = 0;
  double burn = 0;         // flame: seconds an enemy burns
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
