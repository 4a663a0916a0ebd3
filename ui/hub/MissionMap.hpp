#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/hub/MapBoard.hpp"

namespace zorvat {

class Game;
class Hangar;
class HBox;
class Loadout;
class MapNode;
class MapThumb;
class VBox;

// The city map over the hub: a node per mission on the city picture, routes that show the
// campaign's progress, and a panel for the chosen node with its stars, best clear, level
// picker and DEPLOY. It saves when it closes or deploys, then tells the hub through `closed`.
class MissionMap : public Control {
 public:
  struct Spot {
    std::string_view id;
    Vec2 at;  // fractions of the city picture
  };
  static constexpr std::array<Spot, 7> SPOTS = {{{"training", {0.1328f, 0.7037f}},
                                                 {"earth_01", {0.2656f, 0.4228f}},
                                                 {"earth_02", {0.4141f, 0.6896f}},
                                                 {"earth_03", {0.5312f, 0.2823f}},
                                                 {"earth_04", {0.6406f, 0.5632f}},
                                                 {"earth_05", {0.7812f, 0.7037f}},
                                                 {"earth_06", {0.8672f, 0.2963f}}}};
  static constexpr float NODE = 70.0f;
  static constexpr Rect2 KEEP = MapBoard::KEEP;
  static constexpr std::string_view TRAINING = "training";
  static constexpr std::string_view TRAINING_CHIP = "Learn to move, sneak, fight and call your ship.";
  static constexpr std::string_view TRAINING_BRIEF = "A short run through the basics. Do it any time.";

  MissionMap();

  // Set by the opener before the map enters the tree.
  Handle<Hangar> hangar;
  std::string selected;
  double clock = 0.0;

  // Emitted after the profile is saved, just before the map frees itself.
  Signal<> closed;

  // Selects a node; an open campaign map becomes the stored mission (not saved here).
  void select(const std::string& id);
  void deploy();
  void close();
  // Clamps to 1..10, writes `threat` and updates the picker. Saved on close or deploy.
  void set_level(int level);

  // The picture's rectangle and a node's centre, in the frame's coordinates.
  Rect2 art_rect() const;
  Vec2 spot(std::string_view id) const;
  bool is_open(std::string_view id) const;
  bool is_cleared(std::string_view id) const;
  // "training", then the campaign in order.
  static std::vector<std::string_view> node_ids();
  // The part of a type's line after the dot; empty when the type has none.
  static std::string kind_task(std::string_view type);

  MapBoard* board() const { return _board.get(); }
  MapNode* node(std::string_view id) const;
  Button* back_button() const { return _back.get(); }
  Button* daily_button() const { return _daily.get(); }
  Button* primary_button() const { return _primary.get(); }
  Button* minus_button() const { return _minus.get(); }
  Button* plus_button() const { return _plus.get(); }
  Label* head_label() const { return _head.get(); }
  Label* name_label() const { return _name.get(); }
  Label* chip_label() const { return _chip.get(); }
  Label* brief_label() const { return _brief.get(); }
  Label* best_label() const { return _best.get(); }
  Label* locked_label() const { return _locked.get(); }
  Label* level_label() const { return _level.get(); }
  Label* level_info() const { return _level_info.get(); }
  Label* goal_label(int i) const { return _goals[static_cast<std::size_t>(i)].get(); }
  Label* star_pill_text() const { return _stars_text.get(); }
  MapThumb* thumb() const { return _thumb.get(); }
  Panel* info_panel() const { return _info.get(); }

 protected:
  void ready() override;
  void process(double dt) override;
  void unhandled_input(InputEvent& event) override;

 private:
  Game& _game() const;
  void _build_top(Control* layer);
  void _build_panel();
  void _refresh_nodes();
  void _refresh_credits();
  // Hides the map under a loadout; when it goes back, the focus returns to `opener`.
  void _over_loadout(Loadout* loadout, Button* opener);

  Handle<MapBoard> _board;
  Handle<Panel> _info, _credits_pill;
  Handle<VBox> _content;
  Handle<Control> _credits_row;
  std::vector<Handle<MapNode>> _nodes;
  Handle<Button> _back, _daily, _primary, _minus, _plus;
  Handle<Label> _head, _name, _chip, _brief, _best, _locked, _level, _level_info, _stars_text;
  std::array<Handle<Label>, 3> _goals;
  Handle<MapThumb> _thumb;
  bool _closed = false;
};

}  // namespace zorvat
