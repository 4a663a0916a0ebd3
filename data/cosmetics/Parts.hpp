#pragma once
#include <array>
#include <string>
#include <string_view>

#include "data/cosmetics/FittedParts.hpp"
#include "data/cosmetics/PartDef.hpp"
#include "engine/math/Color.hpp"

namespace zorvat {

class SaveData;

// Cosmetic parts in three slots: shoulders, antenna, visor.
class Parts {
 public:
  struct Price {
    std::string_view id;
    int credits;
  };

  static const std::array<PartDef, 13> ALL;
  // Display order.
  static const std::array<std::string_view, 13> ORDER;
  static const std::array<std::string_view, 3> SLOTS;
  // Parts for sale; the earned one is not listed.
  static const std::array<Price, 12> PRICES;

  // The part of each slot, in the order of SLOTS, before anything is fitted.
  static constexpr std::array<std::string_view, 3> DEFAULT = {"sh_standard", "an_whip", "vi_cyan"};
  static FittedParts defaults() {
    return {std::string(DEFAULT[0]), std::string(DEFAULT[1]), std::string(DEFAULT[2])};
  }

  // The row, or nullptr for an id the table lacks.
  static const PartDef* find(std::string_view id);
  // The part's slot; "" for an id the table lacks.
  static std::string_view slot_of(std::string_view id);
  // The parts in use: the defaults, each slot replaced by the loadout's part when it is a known
  // part of that slot.
  static FittedParts current(const SaveData& save);
  // Stores the part under its slot in the loadout. The caller saves. Unknown ids are ignored.
  static void fit(SaveData& save, std::string_view id);
  // Whether the profile has earned the earn-only part; false for every other id.
  static bool earned(const SaveData& save, std::string_view id);
  // The visor's glow; the cyan visor's for an unknown id or a part without a colour.
  static Color visor_color(std::string_view id);
};

}  // namespace zorvat
