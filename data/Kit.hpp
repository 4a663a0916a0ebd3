#pragma once
#include <array>
#include <string>
#include <string_view>

#include "data/GadgetDef.hpp"
#include "data/MissileDef.hpp"
#include "data/ZorvationDef.hpp"

namespace zorvat {

// Grenades, special abilities and missiles, the retired ids that map forward, and the texts of
// the gun-rank rewards.
class Kit {
 public:
  static const std::array<GadgetDef, 6> GADGETS;
  static const std::array<ZorvationDef, 4> ZORVATIONS;
  static const std::array<MissileDef, 3> MISSILES;

  // Farthest a missile target may be from the mech, px.
  static constexpr double MISSILE_RANGE = 760;

  struct LegacyId {
    std::string_view cat;
    std::string_view from;
    std::string_view to;
  };
  static const std::array<LegacyId, 3> LEGACY;
  // Categories that have retired ids, in the order the load repair walks them.
  static const std::array<std::string_view, 2> LEGACY_CATEGORIES;

  // What each gun rank 1-10 brings; entry 0 is unused.
  static const std::array<std::string_view, 11> RANK_REWARDS;

  // Rows by id, nullptr for an id the table lacks.
  static const GadgetDef* find_gadget(std::string_view id);
  static const ZorvationDef* find_zorvation(std::string_view id);
  static const MissileDef* find_missile(std::string_view id);
  // Rows by id, the starter (frag, overclock, hunter) for an id the table lacks.
  static const GadgetDef& get_gadget(std::string_view id);
  static const ZorvationDef& get_zorvation(std::string_view id);
  static const MissileDef& get_missile(std::string_view id);

  // Button words of the grenades and the special abilities.
  static std::string_view gadget_button(std::string_view id) { return get_gadget(id).button; }
  static std::string_view zorvation_button(std::string_view id) { return get_zorvation(id).button; }

  // The retired id's replacement in that category, else the id unchanged.
  static std::string fix_id(std::string_view cat, std::string_view id);

  // "" outside ranks 1-10.
  static std::string_view rank_reward(int rank);
};

}  // namespace zorvat
