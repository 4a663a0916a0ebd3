#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"

namespace zorvat {

class Armory;
class Control;
class Game;
class Panel;
class SaveData;

// The MECH CHIPS tab and the gun-chip socket of the gun pages. The pages keep no state: every
// change goes through the chip rules, is saved at once, and the page is rebuilt from the profile.
class ArmoryChips {
 public:
  static inline const Color MECH_COLOR = Color::hex("#B48CFF");

  // The chip to select when the tab opens: the first owned one in a slot, else the first owned.
  static std::string first_mech(const SaveData& save);
  static void fill_list(Armory& ws);
  static void show(Armory& ws, const std::string& id);
  static void gun_socket(Armory& ws, std::string_view gun);

  // What a chip's list row says at its right end.
  struct StateBadge {
    std::string text;
    Color color;
    bool filled = false;
  };
  static StateBadge state_badge(const SaveData& save, std::string_view id);
  static std::unique_ptr<Control> slot_row(Armory& ws);
  static std::unique_ptr<Panel> chip_panel(Game& game, std::string_view id);
  static void repair_footer(Armory& ws, const std::string& id);

  // The card's last line: the unlock text, the next fuse, or the fully fused note.
  static std::string fuse_line(const SaveData& save, std::string_view id);
  // The socket's note and its colour for a gun chip that is owned.
  static std::string socket_note(const SaveData& save, std::string_view chip, std::string_view gun);
  // Fits the chip into a mech slot, plays "click" and rebuilds; false when the rules refuse.
  static bool fit_slot(Armory& ws, const std::string& id, int slot);
  static void remove(Armory& ws, const std::string& id);
  // Pays the repair; on success plays "objective" and rebuilds. A refused repair changes nothing.
  static bool repair(Armory& ws, const std::string& id);
};

}  // namespace zorvat
