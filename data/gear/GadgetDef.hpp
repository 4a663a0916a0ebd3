#pragma once
#include <string_view>

namespace zorvat {

// One grenade.
struct GadgetDef {
  std::string_view id;
  std::string_view name;
  double cooldown = 0;  // seconds to refill one grenade
  double radius = 0;    // blast, px
  int damage = 0;
  double stun = 0;      // seconds robots in the circle shut down
  std::string_view color;
  std::string_view button;  // label of the grenade button and the radio tips
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
