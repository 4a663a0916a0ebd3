/*
 * Turns art names into shared textures and sprites through one program-wide cache. A request in
 * tex() first empties the cache if the drawing device changed, then tries the weak entry for the
 * name, then the file listed in PATHS, and last a generated checker. Whatever it finds moves to
 * the front of a byte-limited list of strong references, which can keep a picture loaded after its
 * last caller lets go. sheet_sprite() builds on tex() and works out the grid from the image size.
 */
#include "core/Art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "core/Sprite.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
struct Cache {
  std::string root = "assets/art";
  // Weak, so a mission's pictures go when the mission does; `recent` keeps the last few
  // alive a while, so screens that rebuild do not read their files again.
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
  std::deque<std::shared_ptr<Texture>> recent;
  // Textures belong to one drawing device: a new device empties the cache.
  SDL_Renderer* device = nullptr;
  // Names already complained about. A device change leaves this set alone, so a name is not
  // reported again until clear_cache() runs.
  std::set<std::string, std::less<>> reported;
};

Cache& cache() {
  static Cache c;
  return c;
}

std::shared_ptr<Texture> placeholder() {
  constexpr int N = Art::PLACEHOLDER_SIZE;
  constexpr int CELL = 8;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(N * N * 4));
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // Cells alternate with the parity of column plus row: x=8, y=0 gives 1+0, black; x=8, y=8
      // gives 1+1, magenta.
      bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * N + x) * 4)];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return Texture::from_pixels(px.data(), N, N);
}
}  // namespace

// path_of() returns the first match, so a repeated name would hide the later entry. The length is
// part of the type, so a new entry means changing 49 here and in the header.
const std::array<ArtPath, 49> Art::PATHS = {{
    {"dropship", "hero/dropship.png"},
    {"hero", "hero/mech_hero.png"},
    {"boss", "bots/queen_sheet.png"},
    {"boss_flash", "bots/queen_flash_sheet.png"},
    {"crawler", "bots/crawler_sheet.png"},
    {"crawler_flash", "bots/crawler_flash_sheet.png"},
    {"wrecker", "bots/wrecker_sheet.png"},
    {"wrecker_flash", "bots/wrecker_flash_sheet.png"},
    {"wreckera", "bots/wreckera_sheet.png"},
    {"wreckera_flash", "bots/wreckera_flash_sheet.png"},
    {"jugg", "bots/jugg_sheet.png"},
    {"jugg_flash", "bots/jugg_flash_sheet.png"},
    {"roller", "bots/roller_sheet.png"},
    {"roller_flash", "bots/roller_flash_sheet.png"},
    {"pouncer", "bots/pouncer_sheet.png"},
    {"pouncer_flash", "bots/pouncer_flash_sheet.png"},
    {"gunner", "bots/gunner_sheet.png"},
    {"gunner_flash", "bots/gunner_flash_sheet.png"},
    {"sniper", "bots/sniper_sheet.png"},
    {"sniper_flash", "bots/sniper_flash_sheet.png"},
    {"mortar", "bots/mortar_sheet.png"},
    {"mortar_flash", "bots/mortar_flash_sheet.png"},
    {"titan", "bots/titan_sheet.png"},
    {"titan_flash", "bots/titan_flash_sheet.png"},
    {"drone", "bots/drone_sheet.png"},
    {"drone_flash", "bots/drone_flash_sheet.png"},
    {"sentry_base", "bots/sentry_sheet.png"},
    {"sentry_base_flash", "bots/sentry_flash_sheet.png"},
    {"sentry_gun", "bots/sentryg_sheet.png"},
    {"sentry_gun_flash", "bots/sentryg_flash_sheet.png"},
    {"tower_base", "bots/tower_sheet.png"},
    {"tower_base_flash", "bots/tower_flash_sheet.png"},
    {"tower_head", "bots/towerh_sheet.png"},
    {"tower_head_flash", "bots/towerh_flash_sheet.png"},
    {"hive", "bots/hive_sheet.png"},
    {"explosion", "fx/explosion_5f.png"},
    {"spark", "fx/hit_spark_3f.png"},
    {"muzzle", "fx/muzzle_flash_3f.png"},
    {"glow", "fx/glow_soft.png"},
    {"tiles_city", "terrain/megacity_tiles.png"},
    {"tiles_metal", "terrain/industrial_tiles.png"},
    {"decal_rubble", "terrain/megacity_decal_rubble_4f.png"},
    {"decal_scorch", "terrain/megacity_decal_scorch_4f.png"},
    {"decal_growth", "terrain/hive_decal_growth_4f.png"},
    {"title_bg", "ui/title_bg.jpg"},
    {"title_bg_blur", "ui/title_bg_blur.jpg"},
    {"title_word", "ui/title_word.png"},
    {"city_map", "ui/city_map.jpg"},
    {"bay", "ui/bay_landscape.jpg"},
}};

std::string_view Art::path_of(std::string_view name) {
  for (const ArtPath& p : PATHS)
    if (p.name == name) return p.file;
  return {};
}

void Art::set_root(std::string root) {
  cache().root = std::move(root);
  clear_cache();
}

const std::string& Art::root() { return cache().root; }

namespace {
std::size_t bytes_of(const Texture& t) { return static_cast<std::size_t>(t.width()) * t.height() * 4; }

// Moves the texture to the front, then keeps the longest run from the front that fits
// RECENT_BYTES. With three 1024x1024 pictures of 4 MiB each, the totals run 4, 8, 12 against a
// limit of 8, so two stay. The newest stays even when it alone exceeds the limit.
void keep_recent(Cache& c, const std::shared_ptr<Texture>& t) {
  std::erase(c.recent, t);
  c.recent.push_front(t);
  std::size_t total = 0;
  std::size_t keep = 0;
  for (; keep < c.recent.size(); ++keep) {
    total += bytes_of(*c.recent[keep]);
    if (total > Art::RECENT_BYTES && keep > 0) break;
  }
  c.recent.resize(keep);
}
}  // namespace

std::size_t Art::recent_bytes() {
  std::size_t total = 0;
  for (const auto& t : cache().recent) total += bytes_of(*t);
  return total;
}

void Art::clear_cache() {
  cache().textures.clear();
  cache().recent.clear();
  cache().reported.clear();
}

std::shared_ptr<Texture> Art::tex(std::string_view name) {
  Cache& c = cache();
  if (c.device != Texture::device()) {
    c.textures.clear();
    c.recent.clear();
    c.device = Texture::device();
  }
  auto it = c.textures.find(name);
  if (it != c.textures.end()) {
    if (auto held = it->second.lock()) {
      keep_recent(c, held);
      return held;
    }
    // The entry has expired and must go, because emplace() further down would not overwrite an
    // existing key.
    c.textures.erase(it);
  }

  std::string_view file = path_of(name);
  std::shared_ptr<Texture> t;
  if (!file.empty()) t = Texture::cached(c.root + "/" + std::string(file));
  if (!t) {
    if (c.reported.insert(std::string(name)).second) {
      int n = static_cast<int>(name.size());
      if (file.empty()) {
        std::fprintf(stderr, "art missing: %.*s (no such art name)\n", n, name.data());
      } else {
        std::fprintf(stderr, "art missing: %.*s (%s/%.*s)\n", n, name.data(), c.root.c_str(),
                     static_cast<int>(file.size()), file.data());
      }
    }
    t = placeholder();
    if (!t) return nullptr;
  }
  // A placeholder is cached under the requested name too, so while it lives the file is not tried
  // again.
  c.textures.emplace(std::string(name), t);
  // Entries whose textures died are swept after each load; the new one survives because t still
  // holds it.
  std::erase_if(c.textures, [](const auto& entry) { return entry.second.expired(); });
  keep_recent(c, t);
  return t;
}

// A step is 2π/16, about 0.393 radians. An angle of π/2 gives 4; -π/2 gives -4, and since % keeps
// the sign, 16 is added to reach 12.
int Art::facing(float angle) {
  double steps = std::round(static_cast<double>(angle) / (2.0 * std::numbers::pi / FACINGS));  // halves away from 0
  long i = static_cast<long>(steps) % FACINGS;
  return static_cast<int>(i < 0 ? i + FACINGS : i);
}

// A 320x128 sheet with 5 frames has cells 64 wide, so 128/64 gives 2 rows. Zero frames count as
// one, and a zero width returns 1 before the division.
int Art::sheet_rows(int width, int height, int frames) {
  int cols = std::max(frames, 1);
  double cell = static_cast<double>(width) / cols;
  if (cell <= 0.0) return 1;
  return std::max(1, static_cast<int>(std::lround(height / cell)));
}

std::unique_ptr<Sprite> Art::sheet_sprite(std::string_view name, int frames, float scale) {
  std::shared_ptr<Texture> t = tex(name);
  int cols = std::max(frames, 1);
  int rows = t ? sheet_rows(t->width(), t->height(), cols) : 1;
  // The filter is set on the shared texture, so other holders of the same picture get it as well.
  if (t) t->set_linear_filter(true);
  auto s = std::make_unique<Sprite>(std::move(t), cols, rows);
  s->scale = {scale, scale};
  return s;
}

}  // namespace zorvat
