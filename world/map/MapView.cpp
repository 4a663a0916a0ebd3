/*
 * Draws a mission map's static city, either as one ready-made picture or cell by cell from tile
 * sheets, and works out where its lamps, blinking tips and neon tubes go. setup() copies the map,
 * groups wall cells into buildings and, when no picture loads, places lamps and hands the lights
 * to the Glow and MapFx children. The buildings must come first, because they fill the neon runs
 * that lamp placement reads. draw() loads the art on first use, packed into one shared atlas, then
 * paints from the ground up to the roofs. The random streams for buildings, lamps and drawing are
 * seeded from a hash of the map id, so a redraw repeats the same picture; just the shuffle of prop
 * spots has its own generator.
 */
#include "world/map/MapView.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/Node.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/Image.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/StableHash.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/render/Texture.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
constexpr float CELL = static_cast<float>(Maps::CELL);
// _draw_kerbs switches on the index into this list, so the order matters there; the flood fill and
// the lamp search just visit all four.
constexpr std::array<Vec2, 4> SIDES = {Vec2{0, -1}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{1, 0}};  // up, down, left, right
const Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
const Color SKY_WINDOW = Color::hex("#9FE8FF");
const Color STREET_LAMP = Color::hex("#6FA8C8");
const Color KERB = Color::hex("#6E7C86");
const Color FACADE = Color::hex("#121B22");
const Color DARK_WINDOW = Color::hex("#1E2B34");
const Color ROOF_TILE_TINT{1.0f, 1.05f, 1.15f, 1.0f};
const Color DECAL_TINT{1.2f, 1.2f, 1.2f, 1.0f};

Rect2 cell_rect(int x, int y) { return {x * CELL, y * CELL, CELL, CELL}; }
Vec2 cell_center(GridCell c) { return {(c.x + 0.5f) * CELL, (c.y + 0.5f) * CELL}; }
// A square of `span` tiles in a sheet's own pixels: tile {10, 2} with span 2 starts ten tiles
// right and two down and covers two by two. The result still has to pass through Sheet::region, as
// the sheet may sit anywhere in the atlas.
Rect2 tile_source(GridCell tile, int span = 1) {
  float t = static_cast<float>(MapView::TILE);
  return {tile.x * t, tile.y * t, span * t, span * t};
}

// Tints above 1 cannot go through a vertex colour, so each sheet is multiplied once on the CPU.
std::optional<Image> tinted_image(std::string_view art, Color tint) {
  // No value means the art has no path or cannot be read; build_atlas then gives up the atlas.
  if (Art::path_of(art).empty()) return std::nullopt;
  std::optional<Image> image = Image::load(Art::root() + "/" + std::string(Art::path_of(art)));
  if (!image) return std::nullopt;
  std::uint8_t* px = image->data();
  const float mul[3] = {tint.r, tint.g, tint.b};
  const std::size_t n = static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height());
  // Takes the image as one unbroken run of four-byte pixels and leaves the fourth byte, alpha,
  // alone. Half is added to round and the cap stops bright texels from wrapping: at a tint of 1.2,
  // 200 becomes 240, and 230 would be 276 but stays at 255.
  for (std::size_t i = 0; i < n; ++i)
    for (int ch = 0; ch < 3; ++ch)
      px[i * 4 + ch] = static_cast<std::uint8_t>(std::min(px[i * 4 + ch] * mul[ch] + 0.5f, 255.0f));
  return image;
}

// Copies whole rows without blending or clipping, so `from` must fit inside `into` at (x0, y0);
// build_atlas sizes its sheet for that.
void blit(Image& into, const Image& from, int x0, int y0) {
  for (int y = 0; y < from.height(); ++y)
    std::copy_n(from.data() + static_cast<std::size_t>(y) * from.stride(), from.stride(),
                into.data() + (static_cast<std::size_t>(y0 + y) * into.width() + x0) * 4);
}

// The whole static drawing samples one texture (the tinted sheets stacked, the decals and a
// white patch for plain rectangles), so the renderer sends it in a few long batches instead of
// switching texture at every cell. Kept per device, art folder and tints.
struct Atlas {
  // Null when the atlas could not be made; _load_art tests this before it trusts the layout.
  std::shared_ptr<Texture> texture;
  // Top left corners in atlas pixels, in the same order as the `parts` given to build_atlas.
  std::array<Vec2, 5> origins;  // floor, road, roof, rubble, scorch
  std::array<Vec2, 5> sizes;
  Rect2 white;
};

// Returns the cached atlas while its texture is still alive, and otherwise loads, tints, stacks
// and uploads the five sheets. Any failure gives an empty atlas and is not cached, so the next
// call tries again. The first three parts must be the large sheets and the last two the decals,
// since the layout below treats them differently.
Atlas build_atlas(const std::array<std::pair<std::string_view, Color>, 5>& parts) {
  // Weak: an atlas lives while a map view draws from it, so missions do not pile them up.
  struct Made {
    std::weak_ptr<Texture> texture;
    Atlas layout;  // without the texture
  };
  static SDL_Renderer* device = nullptr;
  static std::map<std::string, Made, std::less<>> made;
  // A texture belongs to the renderer that made it, so entries from another device cannot be drawn
  // and are dropped.
  if (device != Texture::device()) {
    made.clear();
    device = Texture::device();
  }
  std::string key = Art::root();
  for (const auto& [art, tint] : parts) {
    // One part adds text such as "|tiles_city|1.000|1.050|1.150". Tints that differ by less than
    // the third decimal can share an entry.
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%.*s|%.3f|%.3f|%.3f", static_cast<int>(art.size()), art.data(), tint.r, tint.g,
                  tint.b);
    key += buf;
  }
  if (auto it = made.find(key); it != made.end()) {
    // Locking takes a share of the texture before the layout is copied, so it cannot expire in
    // between.
    if (auto texture = it->second.texture.lock()) {
      Atlas atlas = it->second.layout;
      atlas.texture = std::move(texture);
      return atlas;
    }
    // The texture is gone. The stale entry has to go too, because emplace below would leave an
    // existing key untouched.
    made.erase(it);
  }
  std::array<std::optional<Image>, 5> images;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    images[i] = tinted_image(parts[i].first, parts[i].second);
    // One unreadable sheet abandons the whole atlas, and _load_art falls back to separate textures
    // for all five.
    if (!images[i]) return {};
  }
  constexpr int PATCH = 8;
  int width = 0, height = 0, strip = 0;
  // The three ground and roof sheets go one below another. The two decals and the white patch
  // share a strip under them, side by side, so that strip can be what sets the width: decals of
  // 256 and 256 pixels with the patch of 8 need 520, even if the sheets are 512 wide.
  for (std::size_t i = 0; i < 3; ++i) width = std::max(width, images[i]->width()), height += images[i]->height();
  width = std::max(width, images[3]->width() + images[4]->width() + PATCH);
  strip = std::max({images[3]->height(), images[4]->height(), PATCH});
  Image sheet(width, height + strip);
  Atlas atlas;
  int y = 0;
  for (std::size_t i = 0; i < images.size(); ++i) atlas.sizes[i] = {static_cast<float>(images[i]->width()), static_cast<float>(images[i]->height())};
  for (std::size_t i = 0; i < 3; ++i) {
    blit(sheet, *images[i], 0, y);
    atlas.origins[i] = {0.0f, static_cast<float>(y)};
    y += images[i]->height();
  }
  // `y` has now passed the three stacked sheets and is the top of the decal strip.
  blit(sheet, *images[3], 0, y);
  atlas.origins[3] = {0.0f, static_cast<float>(y)};
  blit(sheet, *images[4], images[3]->width(), y);
  atlas.origins[4] = {static_cast<float>(images[3]->width()), static_cast<float>(y)};
  const int wx = images[3]->width() + images[4]->width();
  for (int py = 0; py < PATCH; ++py)
    for (int px = 0; px < PATCH; ++px) sheet.set_rgba32(wx + px, y + py, 0xFFFFFFFFu);
  // Sampled well inside the patch, so smooth filtering never reaches its neighbours.
  atlas.white = {wx + 2.0f, y + 2.0f, PATCH - 4.0f, PATCH - 4.0f};
  atlas.texture = Texture::from_pixels(sheet.data(), sheet.width(), sheet.height());
  if (!atlas.texture) return {};
  atlas.texture->set_linear_filter(true);
  Made entry{atlas.texture, atlas};
  // The copied layout would otherwise keep a strong reference inside the cache, and the weak
  // pointer beside it would never expire.
  entry.layout.texture.reset();
  made.emplace(std::move(key), std::move(entry));
  return atlas;
}

// Accepts ASCII letters, digits, underscore and hyphen: "port-2" passes, while "a/b", "a.b" and an
// empty id do not. With dots and slashes refused, an id cannot name a parent folder.
bool plain_name(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// A prop's box centred on its point, with its drop shadow.
Rect2 box(Vec2 at, float w, float h) { return {at.x - w * 0.5f, at.y - h * 0.5f, w, h}; }
void ring(Canvas& canvas, Vec2 at, float radius, Color color, float width) {
  canvas.draw_arc(at, radius, 0.0f, geo::TAU, 0, color, width);
}
}  // namespace

MapView::MapView() : CanvasItem("MapView") {
  z_index = DRAW_ORDER;
  // The city and its lamp glows never change during a mission: the renderer keeps them as
  // squares of texture and copies the ones in view.
  cache_as_texture = true;
  auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Mixing in the object's address gives two views made at the same clock reading different seeds.
  // This generator just shuffles prop spots; the kinds, offsets and colours come from the map's
  // own stream.
  prop_order.seed(now ^ reinterpret_cast<std::uintptr_t>(this));
}

// An empty result means the id was refused, which setup() treats as having no picture.
std::string MapView::render_path(std::string_view map_id) {
  // The id names a file: anything but a plain name could walk out of the maps folder.
  if (!plain_name(map_id)) return {};
  return Art::root() + "/maps/" + std::string(map_id) + ".webp";
}

// Multipliers for the ground sheets, mostly well above 1, which is why they are baked in by
// tinted_image. Any time other than "day" or "dusk" gets the last, nearly neutral tint.
Color MapView::ground_tint(std::string_view time, bool road) {
  if (time == "day") return road ? Color{3.6f, 3.1f, 2.15f} : Color{3.1f, 3.0f, 2.75f};
  if (time == "dusk") return road ? Color{3.0f, 1.85f, 1.0f} : Color{2.6f, 1.8f, 1.25f};
  return {1.1f, 1.12f, 1.15f};
}

// Multiplies the flat roof colours picked in _find_buildings, not the roof tiles, which have the
// fixed ROOF_TILE_TINT.
Color MapView::roof_tint(std::string_view time) {
  if (time == "day") return {1.7f, 1.66f, 1.55f};
  if (time == "dusk") return {1.5f, 1.2f, 1.0f};
  return {1.0f, 1.0f, 1.0f};
}

// Without a map this returns at once and leaves the previous city in place. The definition is
// copied so that the world's time of day can replace the map's own without changing the original.
void MapView::setup(const World& world) {
  if (!world.map) return;
  MapDef map = *world.map;
  map.time = world.time_of_day();
  setup(map);
}

// Lets setup() run again on the same view. The light lists are appended to later, so leftovers
// would mix the old map's lights with the new one's, and an old picture would win over the tiles
// in draw().
void MapView::_clear() {
  _buildings.clear();
  lamps.clear();
  blinkers.clear();
  neon_runs.clear();
  _picture.reset();
  for (Node* child : {static_cast<Node*>(_glow.get()), static_cast<Node*>(_fx.get())})
    if (child) remove_child(child);
}

void MapView::setup(const MapDef& map) {
  _clear();
  _rows.assign(map.rows.begin(), map.rows.end());
  _cols = map.cols();
  _lines = map.lines();
  _map_id = std::string(map.id);
  _time = std::string(map.time);
  _metal = map.ground == "metal";
  _hash = StableHash::of(_map_id);

  // Buildings, lamps and drawing start from different offsets of the hash. An extra random draw in
  // one of them therefore leaves the other two as they were.
  Rng building_rng(_hash + 7);
  _find_buildings(building_rng);

  std::string picture = render_path(_map_id);
  if (!picture.empty() && FileSystem::is_file(picture)) _picture = Texture::load(picture);
  // With a picture, setup ends here: no lamps are placed and neither child is made, though the
  // buildings, blinkers and neon runs are already filled.
  if (_picture) {
    queue_redraw();
    return;
  }

  Rng lamp_rng(_hash);
  _place_lamps(lamp_rng);
  _glow = add_child(std::make_unique<Glow>());
  _glow->setup(lamps);
  _fx = add_child(std::make_unique<MapFx>());
  _fx->setup(blinkers, neon_runs);
  // A new map may change the ground or the time of day, and with them the sheets and tints, so the
  // art has to be chosen again.
  _art_loaded = false;  // on the first draw: a headless run that never draws never reads it
  queue_redraw();
}

// Cells off the map, and those past the end of a short row, read as wall. Neighbour lookups at the
// rim thus need no bounds test of their own, and the outermost walls get no facade or lit edge
// facing outwards.
char MapView::_char_at(int x, int y) const {
  if (x < 0 || y < 0 || x >= _cols || y >= _lines) return '#';
  std::string_view row = _rows[static_cast<std::size_t>(y)];
  return static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : '#';
}

// Flood-fills wall cells through their four sides, so blocks touching just at a corner become
// separate buildings. An explicit stack replaces recursion, whose depth would grow with the size
// of the building. The random draws come in a fixed order from one stream: adding or removing one
// changes all buildings found after it.
void MapView::_find_buildings(Rng& rng) {
  std::vector<char> seen(static_cast<std::size_t>(_cols) * static_cast<std::size_t>(std::max(_lines, 0)), 0);
  auto mark = [&](int x, int y) -> char& { return seen[static_cast<std::size_t>(y) * _cols + x]; };
  const Color roof_mul = roof_tint(_time);
  std::vector<GridCell> stack;
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols; ++x) {
      if (!_wall(x, y) || mark(x, y)) continue;
      MapBuilding b;
      mark(x, y) = 1;
      stack.push_back({x, y});
      while (!stack.empty()) {
        GridCell c = stack.back();
        stack.pop_back();
        b.cells.push_back(c);
        for (Vec2 d : SIDES) {
          int nx = c.x + static_cast<int>(d.x), ny = c.y + static_cast<int>(d.y);
          // The bounds are tested before mark(), which indexes `seen` directly.
          if (nx < 0 || ny < 0 || nx >= _cols || ny >= _lines || !_wall(nx, ny) || mark(nx, ny)) continue;
          // Marked when pushed, not when popped; otherwise a cell with two neighbours in the fill
          // could be stacked and listed twice.
          mark(nx, ny) = 1;
          stack.push_back({nx, ny});
        }
      }
      // Tells the map's outer wall from a house by size alone. On a 40 by 30 map a one-cell ring
      // has 136 cells, above the limit of 80. Any other block that large counts as border too, and
      // gets the plain roof, no neon and no props.
      const bool border = b.cells.size() > 2 * static_cast<std::size_t>(_cols);
      b.roof = (border ? BORDER_ROOF : ROOFS[rng.randi() % ROOFS.size()]) * roof_mul;
      b.window = rng.randf() < 0.7f ? Palette::AMBER : SKY_WINDOW;
      if (!border && rng.randf() <= 0.45f) b.neon = NEONS[rng.randi() % NEONS.size()];
      if (!border) _place_props(b, rng);
      _buildings.push_back(std::move(b));
    }
}

// Chooses rooftop props for one building and also appends to the view's shared `blinkers` and
// `neon_runs`. b.cells must be complete and b.neon already chosen.
void MapView::_place_props(MapBuilding& b, Rng& rng) {
  std::vector<GridCell> inner;
  // Inner cells have wall on all four sides, which keeps props clear of the roof edges. A thin
  // building has none and uses all its cells instead.
  for (GridCell c : b.cells)
    if (_wall(c.x, c.y - 1) && _wall(c.x, c.y + 1) && _wall(c.x - 1, c.y) && _wall(c.x + 1, c.y)) inner.push_back(c);
  std::vector<GridCell> spots = inner.empty() ? b.cells : inner;
  prop_order.shuffle(spots);
  // One prop for three cells, at least 1 and at most 6: 2 cells give 1, 10 give 3 and 30 give 6.
  int n = std::clamp(static_cast<int>(b.cells.size()) / 3, 1, 6);
  // A large roof with inner cells first gets one big prop. Its spot is popped so no small prop
  // lands on it, and it counts towards the total: 12 cells give a pad or tank and up to 3 small
  // ones.
  if (b.cells.size() >= 12 && !inner.empty()) {
    GridCell c = spots.back();
    spots.pop_back();
    b.props.push_back({rng.randf() < 0.5f ? "pad" : "tank", cell_center(c)});
    --n;
  }
  // There may be fewer inner cells than props wanted, and a spot is used once.
  const int count = std::min(n, static_cast<int>(spots.size()));
  for (int i = 0; i < count; ++i) {
    std::string_view kind = PROP_KINDS[rng.randi() % PROP_KINDS.size()];
    float dx = rng.randf_range(-10.0f, 10.0f);
    float dy = rng.randf_range(-10.0f, 10.0f);
    Vec2 at = cell_center(spots[static_cast<std::size_t>(i)]) + Vec2{dx, dy};
    b.props.push_back({kind, at});
    if (kind == "antenna") {
      // These offsets are the ends of the two mast lines in _draw_prop; move one and the lights
      // leave their tips. The random angle differs per tip, so they need not blink together.
      for (Vec2 tip : {Vec2{-12.0f, -28.0f}, Vec2{10.0f, -24.0f}})
        blinkers.push_back({at + tip, Palette::RED, rng.randf() * geo::TAU});
    }
  }
  if (!b.has_neon()) return;
  // One run for each cell whose lower side is open, where the facade shows. At 59 pixels down it
  // lies within the three-pixel neon strip that _draw_building paints from 58.
  for (GridCell c : b.cells) {
    if (_wall(c.x, c.y + 1)) continue;
    Vec2 from{c.x * CELL, c.y * CELL + 59.0f};
    neon_runs.push_back({from, from + Vec2{CELL, 0.0f}, b.neon});
  }
}

// Fills `lamps` from three sources: road edges, neon tubes and random open cells. It appends
// without looking for duplicates, so two lamps can share a cell.
void MapView::_place_lamps(Rng& rng) {
  int number = 0;
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols; ++x) {
      // Along a straight row or column this keeps one road cell in four.
      if (_char_at(x, y) != ',' || (x + y) % 4 != 0) continue;
      bool edge = false;
      for (Vec2 d : SIDES) {
        char n = _char_at(x + static_cast<int>(d.x), y + static_cast<int>(d.y));
        // A roadside lamp needs a neighbour that is neither road nor wall, so a road hemmed in by
        // buildings gets none here.
        edge = edge || (n != ',' && n != '#');
      }
      if (!edge) continue;
      ++number;
      lamps.push_back({cell_center({x, y}), number % 3 == 0 ? Palette::AMBER : Palette::CYAN});
    }
  // Takes every second neon run, starting from the second, and lights the ground 30 pixels below
  // the tube's middle in its colour.
  for (std::size_t i = 1; i < neon_runs.size(); i += 2) {
    const NeonRun& run = neon_runs[i];
    lamps.push_back({(run.from + run.to) * 0.5f + Vec2{0.0f, 30.0f}, run.color});
  }
  // Tries that hit a wall are not repeated, so LAMP_TRIES is an upper limit and a map with more
  // walls gets fewer lamps. The ranges leave out the outermost ring of cells.
  for (int i = 0; i < LAMP_TRIES; ++i) {
    int x = rng.randi_range(1, _cols - 2);
    int y = rng.randi_range(1, _lines - 2);
    if (!_wall(x, y)) lamps.push_back({cell_center({x, y}), STREET_LAMP});
  }
}

// Roads use the tiles of the other ground type, so they stand out: a metal map has city tiles for
// its roads.
void MapView::_load_art() {
  std::string_view own = _metal ? "tiles_metal" : "tiles_city";
  std::string_view other = _metal ? "tiles_city" : "tiles_metal";
  const std::array<std::pair<std::string_view, Color>, 5> parts = {{{own, ground_tint(_time, false)},
                                                                    {other, ground_tint(_time, true)},
                                                                    {"tiles_city", ROOF_TILE_TINT},
                                                                    {"decal_rubble", DECAL_TINT},
                                                                    {"decal_scorch", DECAL_TINT}}};
  // Must keep the order of `parts`, because index i links a part, its atlas origin and the sheet
  // it fills.
  std::array<Sheet*, 5> sheets = {&_floor, &_road, &_roof, &_decals[0], &_decals[1]};
  Atlas atlas = build_atlas(parts);
  _white = {};
  if (atlas.texture) {
    // The tint is already in the pixels, so the sheets take the default colour here; adding the
    // part's tint would apply it twice.
    for (std::size_t i = 0; i < sheets.size(); ++i) *sheets[i] = {atlas.texture, Color{}, atlas.origins[i], atlas.sizes[i]};
    // A GPU prefers one long batch; the software renderer fills plain rectangles faster than
    // it blits tinted texels, so there they stay plain.
    SDL_RendererInfo info{};
    // Having no device counts as software, while a failed query counts as a GPU.
    const bool software = !Texture::device() || (SDL_GetRendererInfo(Texture::device(), &info) == 0 &&
                                                 (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    if (!software) _white = {atlas.texture, Color{}, atlas.white.position, atlas.white.size};
    return;
  }
  // Art that cannot be read: the registry's stand-in, with the tint clamped.
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    std::shared_ptr<Texture> t = Art::tex(parts[i].first);
    *sheets[i] = {t, parts[i].second, {}, t ? t->size() : Vec2{}};
  }
}

// Plain rectangles go through the atlas's white patch when there is one: white times `color` is
// that colour, and the texture does not change between cells.
void MapView::_rect(Canvas& canvas, const Rect2& rect, Color color) const {
  if (_white.texture) {
    canvas.draw_texture_rect_region(*_white.texture, rect, Rect2{_white.origin, _white.size}, color);
  } else {
    canvas.draw_rect(rect, color);
  }
}

// Four strips centred on the edges, as a drawn outline would lie.
void MapView::_outline(Canvas& canvas, const Rect2& r, Color color, float width) const {
  const float h = width * 0.5f;
  const Vec2 p = r.position, e = r.end();
  _rect(canvas, Rect2{p.x - h, p.y - h, r.size.x + width, width}, color);
  _rect(canvas, Rect2{p.x - h, e.y - h, r.size.x + width, width}, color);
  // The side strips stop short of the top and bottom ones, so a translucent colour is not laid
  // twice at the corners. A 32 by 26 box with width 1.5 gets strips 33.5 long and sides 24.5 high.
  _rect(canvas, Rect2{p.x - h, p.y + h, width, r.size.y - width}, color);
  _rect(canvas, Rect2{e.x - h, p.y + h, width, r.size.y - width}, color);
}

// Moves a rectangle from sheet pixels to atlas pixels. Fallback sheets are textures of their own
// with a zero origin, so theirs stays the same.
Rect2 MapView::Sheet::region(const Rect2& source) const { return {source.position + origin, source.size}; }

void MapView::draw(Canvas& canvas) {
  if (_picture) {
    canvas.draw_texture_rect_region(*_picture, Rect2{0.0f, 0.0f, _cols * CELL, _lines * CELL}, {});
    return;
  }
  if (!_art_loaded) {
    _load_art();
    // Set whether or not the art could be read, so a failed load is not repeated at each draw;
    // setup() clears it.
    _art_loaded = true;
  }
  // The decals are not required here; _draw_decals checks its own sheets.
  if (!_floor.texture || !_road.texture || !_roof.texture) return;
  Rng rng(_hash + 1);
  // This order is both the paint order and the order in which the steps use the shared random
  // stream. Shadows darken the ground and decals, and the buildings come last to cover the shadow
  // lying on their own cells. Moving a step that takes `rng` changes the look of those after it.
  _draw_ground(canvas, rng);
  _draw_features(canvas, rng);
  _draw_decals(canvas, rng);
  _draw_wall_shadows(canvas);
  _draw_kerbs(canvas);
  _draw_lanes(canvas);
  _draw_puddles(canvas, rng);
  for (const MapBuilding& b : _buildings) _draw_building(canvas, b, rng);
}

void MapView::_draw_ground(Canvas& canvas, Rng& rng) {
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols; ++x) {
      char ch = _char_at(x, y);
      if (ch == '#') continue;
      const bool road = ch == ',';
      const Sheet& sheet = road ? _road : _floor;
      // The road sheet is the other ground: its calm list is that sheet's.
      const bool metal_sheet = road ? !_metal : _metal;
      GridCell tile = metal_sheet ? CALM_METAL[static_cast<std::size_t>(rng.randi_range(0, CALM_METAL.size() - 1))]
                                  : CALM_CITY[static_cast<std::size_t>(rng.randi_range(0, CALM_CITY.size() - 1))];
      canvas.draw_texture_rect_region(*sheet.texture, cell_rect(x, y), sheet.region(tile_source(tile)), sheet.modulate);
    }
}

// Lays larger floor pieces, two cells on a side, over the finished ground. Pieces may overlap, and
// the later one wins.
void MapView::_draw_features(Canvas& canvas, Rng& rng) {
  static constexpr std::string_view BUSY = "#123EPNcC";
  for (int i = 0; i < FEATURE_TRIES; ++i) {
    // The far limit leaves room for the second cell and the outer ring: with 40 columns x is at
    // most 37, so a piece ends in column 38 of 0 to 39.
    int x = rng.randi_range(1, _cols - 3);
    int y = rng.randi_range(1, _lines - 3);
    bool clear = true;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) clear = clear && BUSY.find(_char_at(x + dx, y + dy)) == std::string_view::npos;
    if (!clear) continue;
    GridCell block = rng.randf() < 0.5f ? GridCell{10, 2} : GridCell{8, 2};
    canvas.draw_texture_rect_region(*_floor.texture, Rect2{x * CELL, y * CELL, 2 * CELL, 2 * CELL},
                                    _floor.region(tile_source(block, 2)), _floor.modulate);
  }
}

void MapView::_draw_decals(Canvas& canvas, Rng& rng) {
  // One try per nine cells, about 133 on a 40 by 30 map; those that hit a wall draw nothing.
  const int tries = (_cols * _lines) / 9;
  for (int i = 0; i < tries; ++i) {
    int x = rng.randi_range(0, _cols - 1);
    int y = rng.randi_range(0, _lines - 1);
    if (_wall(x, y)) continue;
    const Sheet& sheet = _decals[rng.randf() < 0.5f ? 0 : 1];
    int frame = rng.randi_range(0, 3);
    float ox = rng.randf_range(-20.0f, 20.0f);
    float oy = rng.randf_range(-20.0f, 20.0f);
    float factor = rng.randf_range(0.7f, 1.0f);
    // Tested after the random draws, so a missing decal sheet does not shift the stream for the
    // puddles and buildings that follow.
    if (!sheet.texture) continue;
    // A decal sheet holds four frames side by side.
    float fw = sheet.size.x / 4.0f, fh = sheet.size.y;
    Vec2 at = cell_center({x, y}) + Vec2{ox, oy};
    Vec2 size{fw * factor, fh * factor};
    canvas.draw_texture_rect_region(*sheet.texture, Rect2{at - size * 0.5f, size}, sheet.region(Rect2{frame * fw, 0.0f, fw, fh}),
                                    sheet.modulate.with_alpha(0.9f));
  }
}

// Joins each horizontal run of wall into one rectangle. All are shifted by the same 14 and 16
// pixels, so rows meet without overlapping and the half-transparent black is not doubled.
void MapView::_draw_wall_shadows(Canvas& canvas) {
  const Color shadow = BLACK.with_alpha(0.5f);
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols;) {
      if (!_wall(x, y)) {
        ++x;
        continue;
      }
      int start = x;
      while (x < _cols && _wall(x, y)) ++x;
      _rect(canvas, Rect2{start * CELL + 14.0f, y * CELL + 16.0f, (x - start) * CELL, CELL}, shadow);
    }
}

void MapView::_draw_kerbs(Canvas& canvas) {
  const Color shadow = BLACK.with_alpha(0.3f), kerb = KERB.with_alpha(0.55f);
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols; ++x) {
      if (_char_at(x, y) != ',') continue;
      const float x0 = x * CELL, y0 = y * CELL;
      for (int side = 0; side < 4; ++side) {
        char n = _char_at(x + static_cast<int>(SIDES[side].x), y + static_cast<int>(SIDES[side].y));
        // A kerb belongs where road meets open ground; beside more road or a wall there is none.
        if (n == ',' || n == '#') continue;
        Rect2 strip, inner;
        // The cases follow SIDES: up, down, left, and right as the default. Strip and shadow both
        // lie inside the road cell, 5 pixels at the edge and 3 further in.
        switch (side) {
          case 0: strip = {x0, y0, CELL, 5}; inner = {x0, y0 + 5, CELL, 3}; break;
          case 1: strip = {x0, y0 + CELL - 5, CELL, 5}; inner = {x0, y0 + CELL - 8, CELL, 3}; break;
          case 2: strip = {x0, y0, 5, CELL}; inner = {x0 + 5, y0, 3, CELL}; break;
          default: strip = {x0 + CELL - 5, y0, 5, CELL}; inner = {x0 + CELL - 8, y0, 3, CELL}; break;
        }
        _rect(canvas, inner, shadow);
        _rect(canvas, strip, kerb);
      }
    }
}

// Dashes the middle of straight roads. A first pass measures the road run through each cell both
// ways; the second then decides from those numbers whether the cell sits beside a centre line.
void MapView::_draw_lanes(Canvas& canvas) {
  const Color dash = Palette::AMBER.with_alpha(0.32f);
  const std::size_t count = static_cast<std::size_t>(_cols) * static_cast<std::size_t>(std::max(_lines, 0));
  // For each road cell: where its horizontal run starts and how wide it is, and the same down.
  std::vector<int> left(count), width(count), top(count), length(count);
  auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * _cols + x; };
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols;) {
      if (_char_at(x, y) != ',') {
        ++x;
        continue;
      }
      int s = x;
      while (x < _cols && _char_at(x, y) == ',') ++x;
      for (int i = s; i < x; ++i) left[at(i, y)] = s, width[at(i, y)] = x - s;
    }
  for (int x = 0; x < _cols; ++x)
    for (int y = 0; y < _lines;) {
      if (_char_at(x, y) != ',') {
        ++y;
        continue;
      }
      int s = y;
      while (y < _lines && _char_at(x, y) == ',') ++y;
      for (int i = s; i < y; ++i) top[at(x, i)] = s, length[at(x, i)] = y - s;
    }
  // In effect a width of 2 or 4, since an odd road has no cell border at its middle. At a crossing
  // the run across is as long as the other road, which usually falls outside this range and leaves
  // the crossing bare.
  auto centre_lane = [](int across) { return across >= 2 && across <= 5 && across % 2 == 0; };
  for (int y = 0; y < _lines; ++y)
    for (int x = 0; x < _cols; ++x) {
      if (_char_at(x, y) != ',') continue;
      const std::size_t i = at(x, y);
      // Picks the cell just left of the middle: a road starting at column 10 and 4 wide gives 11,
      // and the dash is centred on that cell's right edge. Even rows alone leave the gaps, and
      // runs under 4 cells get no line.
      if (length[i] >= 4 && centre_lane(width[i]) && x == left[i] + width[i] / 2 - 1 && y % 2 == 0)
        _rect(canvas, Rect2{(x + 1) * CELL - 2.0f, y * CELL + 14.0f, 4.0f, 52.0f}, dash);
      if (width[i] >= 4 && centre_lane(length[i]) && y == top[i] + length[i] / 2 - 1 && x % 2 == 0)
        _rect(canvas, Rect2{x * CELL + 14.0f, (y + 1) * CELL - 2.0f, 52.0f, 4.0f}, dash);
    }
}

void MapView::_draw_puddles(Canvas& canvas, Rng& rng) {
  constexpr int POINTS = 24;
  const int tries = (_cols * _lines) / 40;
  std::array<Vec2, POINTS> ellipse;
  std::array<Vec2, 12> arc;
  for (int i = 0; i < tries; ++i) {
    int x = rng.randi_range(1, _cols - 2);
    int y = rng.randi_range(1, _lines - 2);
    if (_wall(x, y)) continue;
    float ox = rng.randf_range(-18.0f, 18.0f);
    float oy = rng.randf_range(-18.0f, 18.0f);
    float w = rng.randf_range(26.0f, 48.0f);
    float tilt = rng.randf_range(-0.4f, 0.4f);
    // Flat on the ground: tilted, then squashed to an ellipse.
    Transform2D frame = Transform2D::make(cell_center({x, y}) + Vec2{ox, oy}, tilt, {1.0f, 0.55f});
    // Takes centre and radius in the puddle's flat frame, so one transform tilts and squashes all
    // its parts alike. The `ellipse` buffer is refilled on each call.
    auto disc = [&](Vec2 c, float r, Color color) {
      for (int k = 0; k < POINTS; ++k) ellipse[k] = frame.xform(c + Vec2::from_angle(geo::TAU * k / POINTS) * r);
      canvas.draw_polygon(ellipse, color);
    };
    disc({}, w, Color{0.03f, 0.07f, 0.1f, 0.55f});
    // The paler disc stays inside the first: its centre is about 0.36 w away and its radius is
    // 0.45 w, reaching 0.81 w.
    disc({0.3f * w, -0.2f * w}, 0.45f * w, Color{0.05f, 0.11f, 0.15f, 0.5f});
    // A glint along the upper left rim, from -2.6 to -1.4 radians. Dividing by one less than the
    // point count puts the last point exactly on the end angle.
    for (std::size_t k = 0; k < arc.size(); ++k) {
      float a = -2.6f + 1.2f * static_cast<float>(k) / static_cast<float>(arc.size() - 1);
      arc[k] = frame.xform(Vec2::from_angle(a) * (0.8f * w));
    }
    canvas.draw_polyline(arc, Palette::CYAN.with_alpha(0.25f), 2.0f);
  }
}

// Paints the cells first and the props after. Edge strips appear just where the neighbouring cell
// is open, bright at the top and left and dark at the right, so the block looks lit from the upper
// left.
void MapView::_draw_building(Canvas& canvas, const MapBuilding& b, Rng& rng) {
  const Color cyan_edge = Palette::CYAN.with_alpha(0.55f);
  for (GridCell c : b.cells) {
    const float x0 = c.x * CELL, y0 = c.y * CELL;
    _rect(canvas, cell_rect(c.x, c.y), b.roof);
    GridCell tile = CALM_CITY[static_cast<std::size_t>(rng.randi_range(0, CALM_CITY.size() - 1))];
    canvas.draw_texture_rect_region(*_roof.texture, cell_rect(c.x, c.y), _roof.region(tile_source(tile)),
                                    _roof.modulate.with_alpha(0.28f));
    if (!_wall(c.x, c.y - 1)) {
      _rect(canvas, Rect2{x0, y0, CELL, 8}, b.roof.lightened(0.22f));
      _rect(canvas, Rect2{x0, y0, CELL, 3}, cyan_edge);
    }
    if (!_wall(c.x - 1, c.y)) _rect(canvas, Rect2{x0, y0, 7, CELL}, b.roof.lightened(0.14f));
    if (!_wall(c.x + 1, c.y)) _rect(canvas, Rect2{x0 + CELL - 7, y0, 7, CELL}, b.roof * 0.65f);
    if (!_wall(c.x, c.y + 1)) {
      // Painted after the side strips, so the facade covers their lower ends.
      _rect(canvas, Rect2{x0, y0 + CELL - 20, CELL, 20}, FACADE);
      for (float wx : {9.0f, 33.0f, 57.0f}) {
        // Drawn from the reseeded stream, so the same windows are lit after a redraw.
        bool lit = rng.randf() < 0.4f;
        _rect(canvas, Rect2{x0 + wx, y0 + 65, 14, 7}, lit ? b.window.with_alpha(0.55f) : DARK_WINDOW);
      }
      if (b.has_neon()) _rect(canvas, Rect2{x0, y0 + 58, CELL, 3}, b.neon);
    }
  }
  // Props can reach past their own cell, so they wait until all cells are down; a later roof tile
  // would otherwise paint over them.
  for (const MapBuilding::Prop& p : b.props) _draw_prop(canvas, p, rng);
}

// The kinds are matched by name with those stored by _place_props; an unmatched kind draws
// nothing. Shadows go first, shifted down and right like those of the walls.
void MapView::_draw_prop(Canvas& canvas, const MapBuilding::Prop& p, Rng& rng) {
  const Vec2 at = p.point;
  if (p.kind == "ac") {
    _rect(canvas, box(at + Vec2{4, 5}, 32, 26), BLACK.with_alpha(0.35f));
    _rect(canvas, box(at, 32, 26), Color::hex("#52697A"));
    _outline(canvas, box(at, 32, 26), Color::hex("#6F8A9B"), 1.5f);
    canvas.draw_circle(at, 9, Color::hex("#26343E"));
    // Turns the three fan blades by up to one radian so the units do not all look alike. This is
    // the one prop that takes from `rng`.
    float spin = rng.randf_range(0.0f, 1.0f);
    for (int k = 0; k < 3; ++k)
      canvas.draw_line(at, at + Vec2::from_angle(k * geo::TAU / 3.0f + spin) * 8.0f, Color::hex("#6F8A9B"), 2.0f);
  } else if (p.kind == "vent") {
    _rect(canvas, box(at + Vec2{3, 4}, 44, 20), BLACK.with_alpha(0.3f));
    Rect2 r = box(at, 44, 20);
    _rect(canvas, r, Color::hex("#3D505D"));
    for (float sx : {5.0f, 13.0f, 21.0f, 29.0f, 37.0f})
      _rect(canvas, Rect2{r.position + Vec2{sx - 1.0f, 3.0f}, {2.0f, 14.0f}}, Color::hex("#1F2B33"));
  } else if (p.kind == "solar") {
    _rect(canvas, box(at + Vec2{4, 5}, 52, 36), BLACK.with_alpha(0.3f));
    Rect2 r = box(at, 52, 36);
    _rect(canvas, r, Color::hex("#1C3B5E"));
    const Color grid = Color::hex("#5D86B0").with_alpha(0.7f);
    for (float lx : {13.0f, 26.0f, 39.0f, 52.0f})
      _rect(canvas, Rect2{r.position + Vec2{lx - 0.5f, 0.0f}, {1.0f, 36.0f}}, grid);
    _rect(canvas, Rect2{r.position + Vec2{0.0f, 17.5f}, {52.0f, 1.0f}}, grid);
    _outline(canvas, r, Color::hex("#7FA7CF"), 1.5f);
  } else if (p.kind == "tank") {
    canvas.draw_circle(at + Vec2{4, 6}, 22, BLACK.with_alpha(0.3f));
    canvas.draw_circle(at, 22, Color::hex("#5A6670"));
    ring(canvas, at, 22, Color::hex("#7E8C96"), 2.0f);
    canvas.draw_circle(at, 8, Color::hex("#3C464E"));
  } else if (p.kind == "pad") {
    canvas.draw_circle(at, 34, Color::hex("#26323B"));
    ring(canvas, at, 31, Palette::AMBER.with_alpha(0.6f), 3.0f);
    const Color h = Palette::AMBER.with_alpha(0.7f);
    canvas.draw_line(at + Vec2{-10, -12}, at + Vec2{-10, 12}, h, 4.0f);
    canvas.draw_line(at + Vec2{10, -12}, at + Vec2{10, 12}, h, 4.0f);
    canvas.draw_line(at + Vec2{-10, 0}, at + Vec2{10, 0}, h, 4.0f);
  } else if (p.kind == "antenna") {
    canvas.draw_circle(at + Vec2{3, 4}, 6, BLACK.with_alpha(0.35f));
    // The mast ends must match the tip offsets that _place_props gives to `blinkers`.
    canvas.draw_line(at, at + Vec2{-12, -28}, Color::hex("#8A98A3"), 2.0f);
    canvas.draw_line(at, at + Vec2{10, -24}, Color::hex("#8A98A3"), 2.0f);
    canvas.draw_circle(at, 5, Color::hex("#55636D"));
  }
}

}  // namespace zorvat
