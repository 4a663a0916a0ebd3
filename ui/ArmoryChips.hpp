#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"

namespace zorvat {

class Armory;
class SaveData;

// The MECH CHIPS tab and the gun-chip socket of the gun pages. For now the tab lists the owned
// mech chips by name and the socket stays empty; fitting and repairs come later.
class ArmoryChips {
 public:
  static inline const Color MECH_COLOR = Color::hex("#B48CFF");

  // The chip to select when the tab opens: the first owned one in a slot, else the first owned.
  static std::string first_mech(const SaveData& save);
  static void fill_list(Armory& ws);
  static void show(Armory& ws, const std::string& id);
  static void gun_socket(Armory& ws, std::string_view gun);
};

}  // namespace zorvat
