#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"

namespace zorvat {

class Armory;
struct CallInDef;
struct GadgetDef;
struct GunDef;
struct MeleeDef;
struct MissileDef;
struct ZorvationDef;

// The detail page of an armory item: its head (icon or try-on turntable, name, blurb, how-to),
// the stat rows of its category, and its notes; a gun page adds the chip socket and mastery.
class ArmoryPages {
 public:
  static constexpr float ICON_PX = 120.0f;
  static constexpr std::string_view MELEE_NOTE =
      "Every melee weapon does a silent TAKEDOWN on an enemy that hasn't seen you, and hits twice as hard right "
      "after a dash.";
  static constexpr std::string_view CALLS_NOTE =
      "You bring 1 call-in at level 1-3, 2 at level 4-6, and 3 at level 7-10. Slot 1 is used first.";
  // The last sentence must match the cap on run upgrades a pilot holds.
  static constexpr std::string_view UPGRADE_NOTE =
      "Found in caches during missions. Pick 1 of 3; it lasts until the mission ends. Up to 6 at once.";

  // One stat row: its name, its value text and the unclamped share of the bar it fills.
  struct Stat {
    std::string name;
    std::string value;
    double fraction = 0.0;
  };

  static void build(Armory& ws, std::string_view tab, const std::string& id);
  // The stat rows of an item, in page order; none for tabs without stats.
  static std::vector<Stat> stats(std::string_view tab, std::string_view id);
  static std::vector<Stat> gun_stats(const GunDef& g);
  static std::vector<Stat> gadget_stats(const GadgetDef& g);
  static std::vector<Stat> missile_stats(const MissileDef& m);
  static std::vector<Stat> zorvation_stats(const ZorvationDef& z);
  static std::vector<Stat> melee_stats(const MeleeDef& w);
  static std::vector<Stat> call_stats(const CallInDef& c);
  // Damage per second of a gun row.
  static double _dps(const GunDef& gun);
  // The item's display name, blurb and colour in a tab; the id itself for an unknown one.
  static std::string name_of(std::string_view tab, std::string_view id);
  static std::string blurb_of(std::string_view tab, std::string_view id);
  static std::string how_of(std::string_view tab, std::string_view id);
  static Color color_of(std::string_view tab, std::string_view id);
  // The colour the stat bars of a tab's page are drawn in.
  static Color bar_color_of(std::string_view tab, std::string_view id);
  // How an earn-only paint or part is earned; "" otherwise.
  static std::string unlock_of(std::string_view tab, std::string_view id);
  // The whole text of an upgrade page.
  static std::string upgrade_text(std::string_view id);
};

}  // namespace zorvat
