#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/maps/MapDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Rng.hpp"
#include "engine/render/CanvasItem.hpp"
#include "world/map/Blinker.hpp"
#include "world/map/Glow.hpp"
#include "world/map/Lamp.hpp"
#include "world/map/MapBuilding.hpp"
#include "world/map/MapFx.hpp"
#include "world/map/NeonRun.hpp"

namespace zorvat {

class Texture;
class World;

// The mission's city, drawn from the map grid: ground, decals, kerbs, lanes and puddles, then
// the buildings with their roofs, facades and roof props. It records once and keeps the
// recording; the moving lights live in its two children, Glow and MapFx. Everything random is
// seeded from the map id, except where the roof props stand. A prerendered picture of the map,
// when there is one, replaces the whole drawing.
class MapView : public CanvasItem {
 public:
  static constexpr int TILE = 96;  // one tile of the tile sheets
  static constexpr int DRAW_ORDER = -10;
  static constexpr int FEATURE_TRIES = 14;
  static constexpr int LAMP_TRIES = 18;
  static inline const Color BORDER_ROOF = Color::hex("#2B3843");
  static inline const std::array<Color, 6> ROOFS = {Color::hex("#334553"), Color::hex("#2F4A4F"),
                                                    Color::hex("#3B3F4E"), Color::hex("#40403C"),
                                                    Color::hex("#2E3C4A"), Color::hex("#384756")};
  static inline const std::array<Color, 4> NEONS = {Color::hex("#FF4FD8"), Color::hex("#3FE6F2"),
                                                    Color::hex("#7CFF6B"), Color::hex("#FFB547")};
  // The plain tiles of each sheet, as (column, row) of TILE-px tiles.
  static constexpr std::array<GridCell, 18> CALM_CITY = {{{0, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                                          {8, 0}, {9, 0}, {10, 0}, {13, 0}, {0, 1}, {2, 1},
                                                          {3, 1}, {7, 1}, {9, 1}, {11, 1}, {14, 1}, {15, 1}}};
  static constexpr std::array<GridCell, 20> CALM_METAL = {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0},
                                                           {9, 0}, {12, 0}, {13, 0}, {15, 0}, {2, 1}, {4, 1}, {5, 1},
                                                           {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {15, 1}}};
  // "ac" twice, so it is twice as likely.
  static constexpr std::array<std::string_view, 6> PROP_KINDS = {"ac", "ac", "vent", "solar", "antenna", "tank"};

  MapView();

  // Reads the World's map; called right after the World adds this node.
  void setup(const World& world);
  // The same from a map record, whose rows must outlive the view.
  void setup(const MapDef& map);

  // Where a prerendered picture of a map would be; empty for an id that is no plain name.
  static std::string render_path(std::string_view map_id);
  // Colour multipliers of the ground and roofs by time of day; above 1 they brighten the art.
  static Color ground_tint(std::string_view time, bool road);
  static Color roof_tint(std::string_view time);

  const std::vector<MapBuilding>& buildings() const { return _buildings; }
  bool prerendered() const { return _picture != nullptr; }
  Glow* glow() const { return _glow.get(); }
  MapFx* fx() const { return _fx.get(); }

  std::vector<Lamp> lamps;
  std::vector<Blinker> blinkers;
  std::vector<NeonRun> neon_runs;
  // Shuffles the roof-prop spots. Deliberately not seeded per map, so props move between
  // runs; seeding it makes the whole view repeat exactly.
  Rng prop_order;

 protected:
  void draw(Canvas& canvas) override;

 private:
  // A picture inside a texture: its own texture, or its place in the shared atlas.
  struct Sheet {
    std::shared_ptr<Texture> texture;
    Color modulate;  // what the texture itself could not take of the tint
    Vec2 origin;
    Vec2 size;
    Rect2 region(const Rect2& source) const;
  };

  char _char_at(int x, int y) const;
  bool _wall(int x, int y) const { return _char_at(x, y) == '#'; }
  void _clear();
  void _find_buildings(Rng& rng);
  void _place_props(MapBuilding& building, Rng& rng);
  void _place_lamps(Rng& rng);
  void _load_art();
  // Plain rectangles go through the atlas's white patch when there is one, keeping the batch.
  void _rect(Canvas& canvas, const Rect2& rect, Color color) const;
  void _outline(Canvas& canvas, const Rect2& rect, Color color, float width) const;

  void _draw_ground(Canvas& canvas, Rng& rng);
  void _draw_features(Canvas& canvas, Rng& rng);
  void _draw_decals(Canvas& canvas, Rng& rng);
  void _draw_wall_shadows(Canvas& canvas);
  void _draw_kerbs(Canvas& canvas);
  void _draw_lanes(Canvas& canvas);
  void _draw_puddles(Canvas& canvas, Rng& rng);
  void _draw_building(Canvas& canvas, const MapBuilding& building, Rng& rng);
  void _draw_prop(Canvas& canvas, const MapBuilding::Prop& prop, Rng& rng);

  std::vector<std::string_view> _rows;
  int _cols = 0;
  int _lines = 0;
  std::string _map_id;
  std::string _time = "night";
  bool _metal = false;
  std::uint64_t _hash = 0;
  std::vector<MapBuilding> _buildings;

  std::shared_ptr<Texture> _picture;
  Sheet _floor;   // the map's own sheet under the floor tint
  Sheet _road;    // the other sheet under the road tint
  Sheet _roof;    // the city sheet, cooled for the roofs
  std::array<Sheet, 2> _decals;  // rubble, scorch
  Sheet _white;                  // empty without an atlas
  bool _art_loaded = false;
  Handle<Glow> _glow;
  Handle<MapFx> _fx;
};

}  // namespace zorvat
