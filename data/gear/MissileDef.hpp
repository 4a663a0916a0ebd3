#pragma once
#include <string_view>

namespace zorvat {

// One missile pod. Damage, ap and blast are per missile.
struct MissileDef {
  std::string_view id;
  std::string_view name;
  int salvo = 1;  // missiles per launch
  int damage = 0;
  int ap = 0;
  double blast = 0;
  int blast_damage = 0;
  int charges = 1;      // launches held
  double cooldown = 0;  // seconds to refill one charge
  std::string_view spread;  // "focus", "many" or "biggest": how a salvo shares its targets
  std::string_view color;
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
