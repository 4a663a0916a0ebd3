#pragma once
#include <array>
#include <string_view>

#include "data/gear/MeleeDef.hpp"

namespace zorvat {

// The melee weapons.
class Melee {
 public:
  static const std::array<MeleeDef, 4> ALL;
  // Display order.
  static const std::array<std::string_view, 4> ORDER;

  // The row, or nullptr for an id the table lacks.
  static const MeleeDef* find(std::string_view id);
  // The row, or the power fist for an id the table lacks.
  static const MeleeDef& get_weapon(std::string_view id);
};

}  // namespace zorvat
