#pragma once
#include "data/ThreatTables.hpp"

namespace zorvat {

// Difficulty by threat level. A mission clamps its level once at setup, so every lookup
// in the tables sees 1 to 10.
class Threat : public ThreatTables {
 public:
  static constexpr int MIN_LEVEL = 1;
  static constexpr int MAX_LEVEL = 10;

  // Self repair runs only below this share of full health, and stops there.
  static constexpr double SELF_REPAIR_CAP = 0.5;
  // Seconds after the pilot's last hit before self repair starts.
  static constexpr double SELF_REPAIR_WAIT = 6.0;
  // From CLEAR_FROM on, the shield refills at CLOSE_RATE while an alerted, non-searching enemy
  // is within CLEAR_RADIUS px.
  static constexpr int CLEAR_FROM = 4;
  static constexpr double CLEAR_RADIUS = 300.0;
  static constexpr double CLOSE_RATE = 0.5;

  static constexpr int clamp_t(int t) { return t < MIN_LEVEL ? MIN_LEVEL : (t > MAX_LEVEL ? MAX_LEVEL : t); }
  static constexpr int lv(int threat) { return clamp_t(threat); }
};

}  // namespace zorvat
