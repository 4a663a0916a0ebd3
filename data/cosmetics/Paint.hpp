#pragma once
#include <array>
#include <string>
#include <string_view>

#include "data/cosmetics/PaintDef.hpp"
#include "engine/math/Color.hpp"

namespace zorvat {

class SaveData;

// Paints that tint the mech. Some are earned, never sold.
class Paint {
 public:
  struct Price {
    std::string_view id;
    int credits;
  };

  static const std::array<PaintDef, 9> ALL;
  // Display order.
  static const std::array<std::string_view, 9> ORDER;
  // Paints for sale; the earned ones are not listed.
  static const std::array<Price, 6> PRICES;

  // Plates a paint without armour leaves bare: transparent, so nothing shows.
  static constexpr Color NO_ARMOUR{0.13f, 0.133f, 0.142f, 0.0f};

  // The row, or nullptr for an id the table lacks.
  static const PaintDef* find(std::string_view id);
  // The body tint; the factory tint for an id the table lacks.
  static Color tint(std::string_view id);
  // The armour plates' colour; NO_ARMOUR for factory or an id the table lacks.
  static Color armour(std::string_view id);
  // Whether the profile has earned an earn-only paint; false for every other id.
  static bool earned(const SaveData& save, std::string_view id);
  // The loadout's paint, "factory" when absent.
  static std::string current(const SaveData& save);
};

}  // namespace zorvat
