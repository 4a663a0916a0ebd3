#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/chips/ActiveChips.hpp"
#include "data/chips/ChipGrant.hpp"
#include "data/chips/ChipRoll.hpp"
#include "data/chips/ChipState.hpp"
#include "data/chips/CrateResult.hpp"
#include "data/chips/MechChipDef.hpp"

namespace zorvat {

class Rng;
class SaveData;

// Mech chips: the catalogue, fitting, the salvage crate, burning and repair, and the earned chip.
// Lookups read the profile without changing it. Fitting changes and `repair` are meant to be
// saved at once by the caller; the crate, grants, burns, the free repair and `sync_earned` are
// saved by the mission end after them.
class Chips {
 public:
  static constexpr int COMMON = 0;
  static constexpr int RARE = 1;
  static constexpr int EPIC = 2;
  static constexpr int LEGENDARY = 3;
  static constexpr std::array<std::string_view, 4> RARITY_NAME = {"COMMON", "RARE", "EPIC", "LEGENDARY"};
  static constexpr std::array<std::string_view, 4> RARITY_COLOR = {"#A9BAC3", "#3FD8E8", "#B48CFF", "#FFB547"};

  static constexpr int MAX_MARK = 3;
  static constexpr std::array<std::string_view, 4> MARK_NAME = {"", "MK I", "MK II", "MK III"};

  // Credits by rarity: repairing one burned chip, and paid instead of a mark past MK III.
  static constexpr std::array<int, 4> REPAIR = {50, 150, 300, 600};
  static constexpr std::array<int, 4> SPARE = {60, 150, 350, 800};

  static constexpr int SLOTS = ChipState::SLOTS;
  // Percent odds of COMMON to LEGENDARY per level band.
  static constexpr std::array<std::array<int, 4>, 4> ODDS = {{
      {62, 28, 9, 1},
      {50, 33, 14, 3},
      {40, 35, 19, 6},
      {30, 36, 24, 10},
  }};
  // Dry crates in a row after which the next crate's first roll is at least EPIC.
  static constexpr int PITY = 10;
  static constexpr std::string_view EARNED_CHIP = "ghoststep";

  static const std::array<MechChipDef, 18> ALL;

  // The repaired state, written back into the profile.
  static ChipState state(SaveData& save);
  // The repaired state, the profile left as it is.
  static ChipState state(const SaveData& save);

  static const MechChipDef* find(std::string_view id);
  // The row, or an empty row (neither kind, COMMON, no values) for an id the table lacks.
  static const MechChipDef& def(std::string_view id);
  static bool is_mech(std::string_view id) { return def(id).kind == "mech"; }
  static bool is_gear(std::string_view id) { return def(id).kind == "gear"; }
  static std::string_view color(std::string_view id);
  static int repair_price(std::string_view id);
  // The gear chip made for the gun, "" when none.
  static std::string_view gear_for(std::string_view gun);
  // Highest mark the chip has values for; MAX_MARK for an unknown id.
  static int top_mark(std::string_view id);
  // The value at mark `mk` clamped to the chip's marks; 0 picks the owned mark (at least MK I).
  static double value(const SaveData& save, std::string_view id, int mk = 0);
  // The effect sentence with the value and its endings filled in.
  static std::string line(const SaveData& save, std::string_view id, int mk = 0);
  static std::string fill_line(std::string_view sentence, double value);

  static int mark(const SaveData& save, std::string_view id);
  static bool owns(const SaveData& save, std::string_view id) { return mark(save, id) > 0; }
  static bool burned(const SaveData& save, std::string_view id);
  // Owned slot chips, rarer first, then by name.
  static std::vector<std::string> owned_mech(const SaveData& save);
  // The gun's fitted gear chip when it is owned and made for that gun, else "".
  static std::string gear_fitted(const SaveData& save, std::string_view gun);

  static int slots_open(const SaveData& save);
  // Text on a locked slot; "" for slot 0.
  static std::string slot_need(int slot);
  static int slot_of(const SaveData& save, std::string_view id);
  static bool fitted(const SaveData& save, std::string_view id);
  // First empty open slot, or -1.
  static int free_slot(const SaveData& save);
  // Fitted, owned, unburned chips in open slots plus the gun's unburned gear chip.
  static ActiveChips active(const SaveData& save, std::string_view gun);
  // The chips a defeat with that gun can burn, burned ones included.
  static std::vector<std::string> riding(const SaveData& save, std::string_view gun);

  // Fitting; each returns false with no change when its condition fails.
  static bool fit_mech(SaveData& save, std::string_view id, int slot);
  static bool fit_gear(SaveData& save, std::string_view id);
  static void unfit(SaveData& save, std::string_view id);
  static bool equip_now(SaveData& save, std::string_view id);
  static bool repair(SaveData& save, std::string_view id);

  static int band(int level);
  static ChipRoll roll(int level, std::string_view gun, Rng& rng, const std::vector<std::string>& skip = {},
                       int at_least = COMMON);
  static ChipGrant grant(SaveData& save, std::string_view id);
  static CrateResult open_crate(SaveData& save, int rolls_n, int level, std::string_view gun, Rng& rng);
  // The burned chip's id, "" when nothing riding was left to burn.
  static std::string burn_one(SaveData& save, std::string_view gun, Rng& rng);
  // Empties the burned list; returns what it held.
  static std::vector<std::string> repair_all(SaveData& save);
  // Raises the earned chip to the mark the lifetime takedowns reach; returns the raised ids.
  static std::vector<std::string> sync_earned(SaveData& save);
};

}  // namespace zorvat
