/*
 * Holds the table of generated pictures with their frame sizes and grids, built once on first use
 * and then shared. The bot table feeds both the catalogue entries and the list of stems, so the
 * two cannot drift apart. Others ask for a picture by its path to learn its size, or walk the
 * layer and stem lists to build the paths themselves.
 */
#include "tools/assetgen/ArtCatalog.hpp"

namespace zorvat::assetgen {

namespace {
// One row sizes two pictures, the sheet and its flash twin. The frame is square: "crawler" with
// 48, 16 and 4 gives a sheet of 768 by 192 px.
struct BotSize {
  const char* stem;
  int frame;
  int columns;
  int rows;
};
// Frames sized to each kind's body radius and on-screen scale; walkers have four walk rows,
// the drone four rotor rows, turret and tower bases a single frame.
const BotSize BOTS[] = {
    {"crawler", 48, 16, 4}, {"gunner", 56, 16, 4},  {"pouncer", 56, 16, 4}, {"wrecker", 80, 16, 4},
    {"wreckera", 80, 16, 4}, {"queen", 144, 16, 4}, {"sniper", 64, 16, 4},  {"mortar", 72, 16, 4},
    {"titan", 320, 16, 4},  {"jugg", 96, 16, 4},    {"roller", 128, 16, 4}, {"drone", 80, 16, 4},
    {"sentry", 80, 1, 1},   {"sentryg", 80, 16, 1}, {"tower", 112, 1, 1},   {"towerh", 112, 16, 1},
};

// Entries keep the order of the add calls. The paths are written out again where the pictures are
// drawn, so a renamed or resized picture must be changed in both places.
std::vector<ArtEntry> build() {
  std::vector<ArtEntry> v;
  auto add = [&](std::string p, int fw, int fh, int c, int r) { v.push_back({std::move(p), fw, fh, c, r}); };
  const int F = 192;  // mech frame
  for (const char* part : {"legs", "torso"}) {
    // The first torso sheet has 22 rows and is 3072 by 4224 px; the legs need 11 rows. The second
    // sheets have 13 rows for both parts.
    int rows1 = std::string(part) == "legs" ? 11 : 22;
    std::string stem = std::string("hero/mech_") + part;
    add(stem + "_sheet.png", F, F, 16, rows1);
    add(stem + "2_sheet.png", F, F, 16, 13);
    add(stem + "_mask.png", F, F, 16, rows1);
    add(stem + "2_mask.png", F, F, 16, 13);
  }
  // The extra layers get colour sheets but no masks, unlike legs and torso.
  for (const std::string& layer : ArtCatalog::mech_layers()) {
    add("hero/mech_" + layer + "_sheet.png", F, F, 16, 22);
    add("hero/mech_" + layer + "2_sheet.png", F, F, 16, 13);
  }
  add("hero/mech_show.png", 256, 256, 4, 4);
  add("hero/mech_show_mask.png", 256, 256, 4, 4);
  for (const std::string& layer : ArtCatalog::mech_layers()) add("hero/mech_show_" + layer + ".png", 256, 256, 4, 4);
  add("hero/mech_victory.png", 640, 760, 1, 1);
  add("hero/mech_victory_mask.png", 640, 760, 1, 1);
  add("hero/mech_hero.png", 600, 760, 1, 1);
  add("hero/dropship.png", 560, 440, 1, 1);
  for (const BotSize& b : BOTS) {
    std::string sheet = std::string("bots/") + b.stem + "_sheet.png";
    add(sheet, b.frame, b.frame, b.columns, b.rows);
    add(ArtCatalog::flash_path(sheet), b.frame, b.frame, b.columns, b.rows);
  }
  // The hive is added apart from BOTS, so it has no flash twin and does not appear in bot_stems().
  add("bots/hive_sheet.png", 128, 128, 4, 1);
  add("fx/explosion_5f.png", 96, 96, 5, 1);
  add("fx/hit_spark_3f.png", 32, 32, 3, 1);
  add("fx/muzzle_flash_3f.png", 32, 32, 3, 1);
  add("fx/glow_soft.png", 32, 32, 1, 1);
  add("terrain/megacity_tiles.png", 96, 96, 16, 4);
  add("terrain/industrial_tiles.png", 96, 96, 16, 4);
  add("terrain/megacity_decal_rubble_4f.png", 128, 128, 4, 1);
  add("terrain/megacity_decal_scorch_4f.png", 128, 128, 4, 1);
  add("terrain/hive_decal_growth_4f.png", 128, 128, 4, 1);
  add("ui/title_bg.jpg", 1920, 1080, 1, 1);
  add("ui/title_bg_blur.jpg", 960, 540, 1, 1);
  add("ui/title_word.png", 1240, 196, 1, 1);
  add("ui/city_map.jpg", 1536, 864, 1, 1);
  add("ui/bay_landscape.jpg", 1920, 1080, 1, 1);
  return v;
}
}  // namespace

// These names become part of the file names, so changing one renames its sheets and its show
// picture.
const std::vector<std::string>& ArtCatalog::mech_layers() {
  static const std::vector<std::string> L = {"w_fist",    "w_saber",    "w_baton",    "w_hammer", "m_hunter",
                                             "m_swarm",   "m_buster",   "p_sh_heavy", "p_sh_blade", "p_sh_titan",
                                             "p_an_whip", "p_an_dish",  "p_an_twin"};
  return L;
}

const std::vector<std::string>& ArtCatalog::bot_stems() {
  static const std::vector<std::string> S = [] {
    std::vector<std::string> out;
    for (const BotSize& b : BOTS) out.emplace_back(b.stem);
    return out;
  }();
  return S;
}

// "bots/crawler_sheet.png" becomes "bots/crawler_flash_sheet.png". A path without "_sheet.png"
// comes back unchanged.
std::string ArtCatalog::flash_path(const std::string& sheet_path) {
  std::string::size_type at = sheet_path.rfind("_sheet.png");
  if (at == std::string::npos) return sheet_path;
  return sheet_path.substr(0, at) + "_flash_sheet.png";
}

// The static is initialised once even when several threads arrive together, and the vector does
// not change afterwards, so pointers into it stay valid.
const std::vector<ArtEntry>& ArtCatalog::all() {
  static const std::vector<ArtEntry> ALL = build();
  return ALL;
}

// Compares whole paths from the front of the table and returns nullptr for an unknown one, which
// callers must check.
const ArtEntry* ArtCatalog::find(const std::string& path) {
  for (const ArtEntry& e : all())
    if (e.path == path) return &e;
  return nullptr;
}

}  // namespace zorvat::assetgen
