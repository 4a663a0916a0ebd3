#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/hub/MapThumb.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/StarRow.hpp"

namespace zorvat {

class Game;
class Loadout;
class Main;
class MissionMap;
class SaveData;

// The hub between missions: the chosen campaign mission on a card, the level picker, DEPLOY,
// the daily mission, stars and credits, and tiles to the city map, the armory, co-op and
// training. Its overlays (loadout, armory, city map) open as its children.
class Hangar : public Control {
 public:
  struct Kind {
    std::string_view type;
    std::string_view line;
  };
  static constexpr std::array<Kind, 5> KINDS = {{{"uplink", "UPLINK · SWITCH ON RELAYS"},
                                                 {"sweep", "SWEEP · BLOW UP HIVES"},
                                                 {"salvage", "SALVAGE · CARRY POWER CELLS"},
                                                 {"rescue", "RESCUE · SAVE SURVIVORS"},
                                                 {"hunt", "HUNT · TAKE DOWN THE BOSS"}}};
  static constexpr std::array<std::string_view, 11> LEVEL_NAMES = {
      "", "Training run", "Easy", "Normal", "Normal+", "Hard", "Hard+", "Very hard", "Brutal", "Brutal+", "Legend"};
  static constexpr float TILE_HEIGHT = 112.0f;
  static constexpr float COLUMN_MIN_WIDTH = 548.0f;  // the longest card heading fits whole
  static constexpr float DEPLOY_HEIGHT = 84.0f;
  static constexpr float DAILY_HEIGHT = 62.0f;
  enum Tile { TILE_MAP, TILE_ARMORY, TILE_COOP, TILE_TRAINING };

  Hangar();

  Handle<Main> main;

  // Saves the profile, then opens the loadout over the hub for the chosen mission or the
  // daily one.
  Loadout* open_loadout(bool daily = false);
  // Opens the armory over the hub at a tab; when it closes the credits are read again.
  Control* open_workshop(const std::string& tab);
  // Opens the city map over the hub; when it closes the card and the picker are read again.
  MissionMap* open_map();

  // Clamps to 1..10, writes `threat` and updates the picker. Does not save.
  void set_level(int level);
  // The mission card and the picker from the profile (a mission outside the campaign becomes
  // the first campaign map).
  void refresh_card();
  void refresh_credits();

  // The mission-type line; an unknown type shows as its id in upper case.
  static std::string kind_line(std::string_view type);
  static std::string level_name(int level);
  static std::string level_line(int level);
  static std::string star_text(const SaveData& save);
  // The daily button's two lines for that date.
  static std::string daily_text(SaveData& save, std::string_view today);

  Button* deploy_button() const { return _deploy.get(); }
  Button* daily_button() const { return _daily.get(); }
  Button* tile(Tile t) const { return _tiles[t].get(); }
  Button* city_map_button() const { return _city_map.get(); }
  Button* settings_button() const { return _settings.get(); }
  Button* minus_button() const { return _minus.get(); }
  Button* plus_button() const { return _plus.get(); }
  Label* level_label() const { return _level.get(); }
  Label* level_info() const { return _level_info.get(); }
  Label* card_head() const { return _head.get(); }
  Label* card_title() const { return _title.get(); }
  Label* card_brief() const { return _brief.get(); }
  Label* card_best() const { return _best.get(); }
  Label* goal_line(int i) const { return _goals[static_cast<std::size_t>(i)].get(); }
  Label* star_pill_text() const { return _stars_text.get(); }
  StarRow* star_row() const { return _star_row.get(); }
  MapThumb* thumb() const { return _thumb.get(); }
  HBox* credits_row() const { return _credits_row.get(); }
  CoverArt* backdrop_art() const { return _art.get(); }

 protected:
  void ready() override;

 private:
  Game& _game() const;
  void _build_top(Control* column);
  void _build_tiles(Control* column);
  void _build_card(Control* column);
  void _build_picker(Control* column);
  void _build_daily(Control* column);
  Button* _make_tile(HBox* row, std::string_view glyph, std::string_view title, std::string_view line, Color col);

  Handle<CoverArt> _art;
  Handle<Control> _frame;
  Handle<Button> _deploy, _daily, _settings, _minus, _plus, _city_map;
  std::array<Handle<Button>, 4> _tiles;
  Handle<Label> _level, _level_info, _head, _title, _brief, _best, _stars_text;
  std::array<Handle<Label>, 3> _goals;
  Handle<Glyph> _head_glyph;
  Handle<StarRow> _star_row;
  Handle<MapThumb> _thumb;
  Handle<Panel> _credits_pill;
  Handle<HBox> _credits_row;
  Handle<MissionMap> _map;
};

}  // namespace zorvat
