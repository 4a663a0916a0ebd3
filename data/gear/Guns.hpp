#pragma once
#include <array>
#include <string_view>

#include "data/gear/GunDef.hpp"

namespace zorvat {

// The guns and the mastery rank curve.
class Guns {
 public:
  static const std::array<GunDef, 6> ALL;
  // Display order.
  static const std::array<std::string_view, 6> ORDER;

  static constexpr int MAX_RANK = 10;
  // Mastery XP at which each rank 1-10 begins; entry 0 stands for no rank.
  static constexpr std::array<int, MAX_RANK + 1> RANK_XP = {0, 0, 120, 300, 550, 900, 1350, 1900, 2600, 3400, 4300};

  struct RankProgress {
    int to_next = 0;        // XP still needed for the next rank
    double fraction = 0.0;  // share of the current rank done
  };

  // The row, or nullptr for an id the table lacks.
  static const GunDef* find(std::string_view id);
  // The row, or the pulse rifle for an id the table lacks.
  static const GunDef& get_gun(std::string_view id);

  // The highest rank whose threshold the XP reaches; 1 below that, negative XP included.
  static int rank_for_xp(int xp);
  // At rank 10: {0, 1.0}. Negative XP counts as none.
  static RankProgress rank_progress(int xp);
};

}  // namespace zorvat
