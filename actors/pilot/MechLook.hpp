#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/cosmetics/FittedParts.hpp"
#include "engine/io/MaskRecolor.hpp"

namespace zorvat {

class CellSheet;
class Image;
class MechPart;
class Texture;

// The extra layers of a mech, in drawing order.
using MechLayerList = std::vector<std::string>;

// How a mech looks: its sheets and masks, the paint program, the 16 facings and the action
// poses. Stateless, over one picture cache.
class MechLook {
 public:
  static constexpr int SECOND_FIRST_ROW = 22;
  static constexpr int FIRST_ROWS = 22;
  static constexpr int LEGS_ROWS = 11;
  static constexpr int SECOND_ROWS = 13;
  static constexpr int OVERCLOCK_FIRST = 22;
  static constexpr int DEATH_FIRST = 25;
  static constexpr int DEATH_LAST = 32;
  static constexpr int CALLIN_FIRST = 33;
  static constexpr float SCALE = 0.95f;
  static constexpr float LIFT = -12.0f;
  // Glow steps the painted cells are kept for.
  static constexpr float GLOW_STEPS = 8.0f;
  // Cell textures kept, plain and painted: a few facings and poses of four mechs.
  static constexpr std::size_t CELL_CACHE = 192;

  struct Act {
    std::string_view name;
    int first;
    int last;
    float duration;
    int priority;
  };
  static constexpr std::array<Act, 7> ACTS = {{{"recoil", 1, 2, 0.12f, 1},
                                                {"flinch", 13, 14, 0.2f, 2},
                                                {"callin", 33, 34, 0.5f, 2},
                                                {"throw", 3, 7, 0.42f, 3},
                                                {"melee", 8, 12, 0.34f, 4},
                                                {"shield", 15, 18, 0.75f, 5},
                                                {"overclock", 22, 24, 0.5f, 6}}};
  static const Act* act(std::string_view name);

  // The picture of a file stem under the hero folder, cached, misses too; null when missing.
  // For the showcase pictures; a mech's sheets are read through sheet().
  static std::shared_ptr<Texture> tex(std::string_view file);
  // The same picture in memory, for the paint program; null when missing.
  static std::shared_ptr<const Image> image(std::string_view file);
  // A sheet or mask of 16 columns under the hero folder, kept cell by cell, cached, misses
  // too; null when missing.
  static std::shared_ptr<const CellSheet> sheet(std::string_view file);
  // Drops every picture the cache keeps; parts that hold a sheet keep theirs.
  static void clear_cache();
  // Reads now both sheets of every part and the masks of both, side by side, so that none is
  // read in the middle of a fight.
  static void warm(const std::vector<std::string>& parts);
  // What the cache holds now, for the memory figures.
  struct Held {
    std::size_t sheets = 0;
    std::size_t sheet_bytes = 0;
    std::size_t cells = 0;
    std::size_t cell_bytes = 0;
  };
  static Held held();

  static std::string sheet_name(std::string_view part, bool second);
  static std::string mask_name(std::string_view part, bool second);
  // Rows of a part's first sheet.
  static int first_rows(std::string_view part) { return part == "legs" ? LEGS_ROWS : FIRST_ROWS; }

  // A part on its first sheet, 16 columns; painted parts get the paint program, masked unless whole.
  static std::unique_ptr<MechPart> make(std::string_view part, float scale, bool painted, bool whole_armour = false);
  // Shows a facing and an overall row, switching sheets at row 22 (keeping the old picture
  // when the other sheet is missing).
  static void show_row(MechPart& part, int facing, int row);
  static void set_look(const std::vector<MechPart*>& parts, std::string_view paint_id, std::string_view visor_id,
                       float glow);
  static MechLayerList layers_for(std::string_view melee_id, const FittedParts& parts,
                                  std::optional<std::string_view> missile_id = std::nullopt);

  struct Material {
    std::string mask;
    MaskRecolor::Paint paint;
  };
  // The paint program's inputs for a picture with its mask: the victory picture and turntable.
  static Material look_material(std::string_view mask_file, std::string_view paint_id, std::string_view visor_id);
  static MaskRecolor::Paint paint_of(std::string_view paint_id, std::string_view visor_id, float glow);

  // The part's cell on show through its paint program; null when the sheet cannot be read.
  static std::shared_ptr<Texture> painted_cell(const MechPart& part);
  // The part's cell on show as the sheet has it; null without a sheet.
  static std::shared_ptr<Texture> plain_cell(const MechPart& part);
};

}  // namespace zorvat
