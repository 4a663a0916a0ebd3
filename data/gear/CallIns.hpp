#pragma once
#include <array>
#include <string_view>

#include "data/gear/CallInDef.hpp"

namespace zorvat {

// Strikes and devices called down from the ship.
class CallIns {
 public:
  static const std::array<CallInDef, 8> ALL;
  // Catalogue order; the load repair fills call-in slots in this order.
  static const std::array<std::string_view, 8> ORDER;
  // The call-in slots of a fresh profile.
  static const std::array<std::string_view, 3> DEFAULT;
  // Farthest point from the mech at which a call-in can be aimed, px.
  static constexpr double RANGE = 950;

  // The row, or nullptr for an id the table lacks.
  static const CallInDef* find(std::string_view id);
  // The row, or the orbital strike for an id the table lacks.
  static const CallInDef& get_call(std::string_view id);
  // Call-ins a mission takes at a threat level: 1, 2 from level 4, 3 from level 7.
  static int slots_for(int threat);
};

}  // namespace zorvat
