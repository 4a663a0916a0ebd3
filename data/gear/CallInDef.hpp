#pragma once
#include <string_view>

namespace zorvat {

// One call-in. Each kind uses only some of the values; the rest stay 0.
struct CallInDef {
  std::string_view id;
  std::string_view name;
  std::string_view word;  // button label and target marker
  double recharge = 0;    // seconds before the next use
  double delay = 0;       // seconds from the call to the effect
  double radius = 0;
  int damage = 0;
  double time = 0;
  double length = 0;  // fire strip
  double width = 0;
  double pull = 0;    // decoy: enemies this close chase it
  double range = 0;   // turret
  double rate = 0;    // turret: seconds between shots
  double heal = 0;    // shield: health per second
  double stun = 0;
  std::string_view color;
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
