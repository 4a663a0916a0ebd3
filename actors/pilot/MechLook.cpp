/*
 * Builds the mech's layers, chooses the sheet cell for a facing and row, and turns cells into
 * textures, plain or recoloured. make() starts a part on its first sheet, show_row() moves it
 * between cells and sheets, and set_look() stores colours and glow on it; when the part draws, it
 * asks painted_cell() or plain_cell() for its picture. All of them share one static cache without
 * a lock, so calls belong on one thread.
 */
#include "actors/pilot/MechLook.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "actors/pilot/MechPart.hpp"
#include "core/Art.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "engine/core/LruCache.hpp"
#include "engine/io/CellSheet.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/Image.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {

// Sheets are kept cell by cell for the next mission, and dropped when the player goes back to
// the hub (clear_cache). Cells become textures as they are shown, a bounded number at a time.
struct Caches {
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  // Texture misses have their own set; images and sheets mark a miss with a null entry instead.
  std::set<std::string, std::less<>> missing;
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> images;
  std::map<std::string, std::shared_ptr<const CellSheet>, std::less<>> sheets;
  LruCache<std::string, std::shared_ptr<Texture>> cells{MechLook::CELL_CACHE};
  const void* device = nullptr;
};

// Textures belong to one renderer: a new one finds the cache empty rather than drawing nothing.
Caches& caches() {
  static Caches c;
  // Checked on every access. Images and sheets stay, since they are pixels in memory and not tied
  // to a renderer.
  if (c.device != Texture::device()) {
    c.textures.clear();
    c.missing.clear();
    c.cells.clear();
    c.device = Texture::device();
  }
  return c;
}

std::string path_of(std::string_view file) { return Art::root() + "/hero/" + std::string(file) + ".png"; }

std::shared_ptr<Texture> texture_of(const Image& cell) {
  std::shared_ptr<Texture> t = Texture::from_pixels(cell.data(), cell.width(), cell.height());
  if (t) t->set_linear_filter(true);
  return t;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and must not be freed; an unknown
// name gives null.
const MechLook::Act* MechLook::act(std::string_view name) {
  for (const Act& a : ACTS)
    if (a.name == name) return &a;
  return nullptr;
}

std::shared_ptr<Texture> MechLook::tex(std::string_view file) {
  // Keyed by the whole path, so a miss under one art root is not served under another.
  Caches& c = caches();
  const std::string path = path_of(file);
  if (c.missing.contains(path)) return nullptr;
  if (auto it = c.textures.find(path); it != c.textures.end()) return it->second;
  std::shared_ptr<Texture> t = Texture::load(path);
  if (!t) {
    c.missing.insert(path);
    return nullptr;
  }
  t->set_linear_filter(true);
  c.textures.emplace(path, t);
  return t;
}

std::shared_ptr<const Image> MechLook::image(std::string_view file) {
  Caches& c = caches();
  const std::string path = path_of(file);
  if (auto it = c.images.find(path); it != c.images.end()) return it->second;
  std::shared_ptr<const Image> img;
  if (std::optional<Image> loaded = Image::load(path); loaded && !loaded->empty())
    img = std::make_shared<const Image>(std::move(*loaded));
  // A failed load is stored as null, so the file is not tried again until clear_cache().
  c.images.emplace(path, img);
  return img;
}

std::shared_ptr<const CellSheet> MechLook::sheet(std::string_view file) {
  Caches& c = caches();
  const std::string path = path_of(file);
  if (auto it = c.sheets.find(path); it != c.sheets.end()) return it->second;
  std::shared_ptr<const CellSheet> out;
  if (std::optional<CellSheet> loaded = CellSheet::load(path, MechPart::COLUMNS); loaded && !loaded->empty())
    out = std::make_shared<const CellSheet>(std::move(*loaded));
  c.sheets.emplace(path, out);
  return out;
}

void MechLook::clear_cache() {
  Caches& c = caches();
  c.textures.clear();
  c.missing.clear();
  c.images.clear();
  c.sheets.clear();
  c.cells.clear();
}

MechLook::Held MechLook::held() {
  Caches& c = caches();
  Held h;
  for (const auto& [path, s] : c.sheets) {
    if (!s) continue;
    ++h.sheets;
    h.sheet_bytes += s->bytes();
  }
  c.cells.each([&](const std::string&, const std::shared_ptr<Texture>& t) {
    // A null entry is a cell that could not be made; it takes a cache place but no texture memory.
    if (!t) return;
    ++h.cells;
    // Counts four bytes a pixel: a cell of 100 by 100 adds 40000.
    h.cell_bytes += static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4;
  });
  return h;
}

// Gathers up to four paths a part, drops those already cached or listed twice, then loads the rest
// in one batch.
void MechLook::warm(const std::vector<std::string>& parts) {
  Caches& c = caches();
  std::vector<std::string> paths;
  for (const std::string& part : parts)
    for (const bool second : {false, true})
      for (const std::string& file : {sheet_name(part, second), mask_name(part, second)}) {
        std::string path = path_of(file);
        if (!c.sheets.contains(path) && std::find(paths.begin(), paths.end(), path) == paths.end())
          paths.push_back(std::move(path));
      }
  // Only the parts' files that exist: the others are kept as misses without being opened.
  std::vector<std::string> found;
  for (std::string& path : paths) {
    if (FileSystem::is_file(path))
      found.push_back(std::move(path));
    else
      c.sheets.emplace(std::move(path), nullptr);
  }
  std::vector<std::optional<CellSheet>> loaded = CellSheet::load_all(found, MechPart::COLUMNS);
  // Relies on load_all() giving one result per path in the same order, since each result is filed
  // under found[i].
  for (std::size_t i = 0; i < found.size(); ++i) {
    std::shared_ptr<const CellSheet> s;
    if (loaded[i] && !loaded[i]->empty()) s = std::make_shared<const CellSheet>(std::move(*loaded[i]));
    c.sheets.emplace(found[i], std::move(s));
  }
}

std::string MechLook::sheet_name(std::string_view part, bool second) {
  // The part "legs" gives "mech_legs_sheet", and "mech_legs2_sheet" for the second.
  return "mech_" + std::string(part) + (second ? "2" : "") + "_sheet";
}

std::string MechLook::mask_name(std::string_view part, bool second) {
  return "mech_" + std::string(part) + (second ? "2" : "") + "_mask";
}

std::unique_ptr<MechPart> MechLook::make(std::string_view part, float scale, bool painted, bool whole_armour) {
  auto p = std::make_unique<MechPart>();
  p->set_name(std::string(part));
  p->part = std::string(part);
  p->first_rows = first_rows(part);
  p->sheet = sheet(sheet_name(part, false));
  // Zero rows makes cell() return 0, so a part without its sheet draws nothing.
  p->rows = p->sheet ? p->first_rows : 0;
  p->scale = {scale, scale};
  p->painted = painted;
  p->whole_armour = whole_armour;
  // Kept in the paint as well, because painted_cell() and set_look() read the flag from there.
  p->paint.whole_armour = whole_armour;
  if (painted && !whole_armour) p->mask = mask_name(part, false);
  return p;
}

// The row counts through both sheets: row 30 is row 8 of the second sheet, since that one starts
// at 22.
void MechLook::show_row(MechPart& p, int facing, int row) {
  const bool second = row >= SECOND_FIRST_ROW;
  if (second != p.second) {
    // Sheet, flag, row count and mask change together or not at all, so the part stays consistent
    // when the other sheet is missing.
    if (std::shared_ptr<const CellSheet> s = sheet(sheet_name(p.part, second))) {
      p.sheet = std::move(s);
      p.second = second;
      p.rows = second ? SECOND_ROWS : p.first_rows;
      if (p.painted && !p.whole_armour) p.mask = mask_name(p.part, second);
    }
  }
  const int within = p.second ? row - SECOND_FIRST_ROW : row;
  // Wraps in both directions: facing 17 becomes 1 and facing -1 becomes 15, where a plain
  // remainder would stay negative.
  const int col = ((facing % MechPart::COLUMNS) + MechPart::COLUMNS) % MechPart::COLUMNS;
  // Rows past the end show the last one. Legs have 11 rows on the first sheet, so row 15 shows row
  // 10.
  const int r = p.rows > 0 ? std::clamp(within, 0, p.rows - 1) : 0;
  if (col != p.column || r != p.row) p.queue_redraw();
  p.column = col;
  p.row = r;
}

MaskRecolor::Paint MechLook::paint_of(std::string_view paint_id, std::string_view visor_id, float glow) {
  MaskRecolor::Paint paint;
  paint.armour = Paint::armour(paint_id);
  // Alpha 0 means no visor change: paint_shows() tests it to decide whether painting is needed.
  paint.visor = Parts::visor_color(visor_id).with_alpha(visor_id == "vi_cyan" ? 0.0f : 1.0f);
  paint.glow = Color{1.0f, 0.82f, 0.55f, std::clamp(glow, 0.0f, 1.0f)};
  return paint;
}

void MechLook::set_look(const std::vector<MechPart*>& parts, std::string_view paint_id, std::string_view visor_id,
                        float glow) {
  // Painted cells are kept per glow step, so the overclock shimmer costs a few cells, not a sheet each frame.
  const float stepped = std::round(std::clamp(glow, 0.0f, 1.0f) * GLOW_STEPS) / GLOW_STEPS;
  // With 8 steps a glow of 0.4 becomes 3/8 = 0.375, and glows that round to the same step share
  // one painted cell.
  const MaskRecolor::Paint paint = paint_of(paint_id, visor_id, stepped);
  for (MechPart* p : parts) {
    if (!p || !p->painted) continue;
    // The whole-armour flag belongs to the part, not to the look, so it is saved here and put back
    // after the paint is replaced.
    const bool whole = p->paint.whole_armour;
    if (p->paint.armour != paint.armour || p->paint.visor != paint.visor || p->glow != stepped) p->queue_redraw();
    p->paint = paint;
    p->paint.whole_armour = whole;
    p->glow = stepped;
  }
}

// The order of the pushes is the drawing order. Standard shoulders and "an_none" add no layer,
// while an empty antenna counts as "an_whip".
MechLayerList MechLook::layers_for(std::string_view melee_id, const FittedParts& parts,
                                   std::optional<std::string_view> missile_id) {
  MechLayerList out;
  out.push_back("w_" + std::string(melee_id));
  if (missile_id && !missile_id->empty()) out.push_back("m_" + std::string(*missile_id));
  if (!parts.shoulders.empty() && parts.shoulders != "sh_standard") out.push_back("p_" + parts.shoulders);
  const std::string antenna = parts.antenna.empty() ? "an_whip" : parts.antenna;
  if (antenna != "an_none") out.push_back("p_" + antenna);
  return out;
}

MechLook::Material MechLook::look_material(std::string_view mask_file, std::string_view paint_id,
                                           std::string_view visor_id) {
  return {std::string(mask_file), paint_of(paint_id, visor_id, 0.0f)};
}

std::shared_ptr<Texture> MechLook::painted_cell(const MechPart& p) {
  const std::string stem = p.sheet_stem();
  char key[256];
  // The key must name everything that changes the pixels, or a stale cell would be shown. Three
  // decimals hold the glow exactly, as it moves in eighths.
  std::snprintf(key, sizeof key, "%s|%s|%d|%d|%08x|%08x|%.3f|%d", stem.c_str(), p.mask.c_str(), p.column, p.row,
                p.paint.armour.to_rgba32(), p.paint.visor.to_rgba32(), static_cast<double>(p.glow),
                p.paint.whole_armour ? 1 : 0);
  Caches& c = caches();
  // A kept null also counts as found, so a cell that failed to paint is not tried again on each
  // draw.
  if (std::shared_ptr<Texture>* kept = c.cells.find(key)) return *kept;
  std::shared_ptr<Texture> out;
  if (p.sheet) {
    const Image cell = p.sheet->cell(p.column, p.row);
    std::optional<Image> mask_cell;
    if (!p.paint.whole_armour) {
      if (std::shared_ptr<const CellSheet> mask = sheet(p.mask)) mask_cell = mask->cell(p.column, p.row);
    }
    MaskRecolor::Paint paint = p.paint;
    paint.glow = paint.glow.with_alpha(p.glow);
    // The pointer leads into mask_cell, which therefore has to live until apply() returns.
    const Image* m = mask_cell && !mask_cell->empty() ? &*mask_cell : nullptr;
    // Without a readable mask only a whole-armour part can be painted.
    if (!cell.empty() && (m || paint.whole_armour)) {
      if (std::optional<Image> done = MaskRecolor::apply(cell, m, paint)) out = texture_of(*done);
    }
  }
  return c.cells.put(key, out);
}

std::shared_ptr<Texture> MechLook::plain_cell(const MechPart& p) {
  if (!p.sheet) return nullptr;
  char key[256];
  // This key has fewer fields than a painted one, so both kinds share one cache without clashing.
  std::snprintf(key, sizeof key, "%s|%d|%d", p.sheet_stem().c_str(), p.column, p.row);
  Caches& c = caches();
  if (std::shared_ptr<Texture>* kept = c.cells.find(key)) return *kept;
  const Image cell = p.sheet->cell(p.column, p.row);
  return c.cells.put(key, cell.empty() ? nullptr : texture_of(cell));
}

}  // namespace zorvat
