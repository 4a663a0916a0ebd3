#pragma once
#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "data/gear/ChipOffer.hpp"
#include "data/gear/GadgetDef.hpp"
#include "data/gear/MissileDef.hpp"
#include "data/gear/RunUpgradeDef.hpp"
#include "data/gear/ZorvationDef.hpp"

namespace zorvat {

class Rng;

// Grenades, special abilities and missiles, the retired ids that map forward, the texts of the
// gun-rank rewards, and the run upgrades that caches offer during a mission.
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

  // Run upgrades, in the order an offer walks them.
  static const std::array<RunUpgradeDef, 26> CHIPS;
  // Upgrades that can be taken up to MAX_LEVEL times; every other one is taken once.
  static const std::array<std::string_view, 14> STACKS;
  static constexpr int MAX_LEVEL = 3;
  // Different upgrades a pilot holds at once (the armory says "Up to 6 at once."); past it an
  // offer only raises those held.
  static constexpr int MAX_CHIPS = 6;
  struct Useless {
    std::string_view id;
    std::string_view gun_kind;
  };
  // Upgrades never offered with a gun of that kind.
  static const std::array<Useless, 5> USELESS;
  // Title suffix by level; levels 0 and 1 add nothing.
  static constexpr std::array<std::string_view, 4> LEVEL_NAME = {"", "", " II", " III"};

  // A pilot's upgrade levels, id to level.
  using Levels = std::map<std::string, int, std::less<>>;
  // The gear icon that pictures an upgrade: icon category and item id.
  struct ChipPic {
    std::string_view cat;
    std::string_view id;
    bool operator==(const ChipPic&) const = default;
  };

  // The row, or nullptr for an id the table lacks.
  static const RunUpgradeDef* find_chip(std::string_view id);
  static bool stacks(std::string_view id);
  // Up to `count` distinct upgrades the pilot may still take, one generator call per id drawn;
  // with MAX_CHIPS already held, only those that can rise a level.
  // An empty `gun_kind` applies no kind rule.
  static ChipOffer roll_chips(std::span<const std::string> owned, int gun_rank, Rng& rng, int count = 3,
                              const Levels& levels = {}, std::string_view gun_kind = {});
  // Name plus the level's suffix; the id itself stands in for the name of an unknown id.
  static std::string chip_title(std::string_view id, int level = 1);
  // "#RRGGBB" by what the upgrade touches; the text colour for an unknown id.
  static std::string_view chip_color(std::string_view id);
  // Empty for an unknown id.
  static ChipPic chip_pic(std::string_view id);
};

}  // namespace zorvat
