#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"
#include "ui/kit/Icon.hpp"

namespace zorvat {

class Game;
class Main;
class SaveData;
class VBox;

// The last stop before a mission: the profile's gear slot by slot, cycled through what the
// player owns, the mech chips that ride along, and LAUNCH (or READY in co-op). A full-screen
// overlay over its opener; it saves and frees itself when it closes.
class Loadout : public Control {
 public:
  struct Slot {
    std::string_view key;
    std::string_view title;
    Color color;
    std::string_view cat;
  };
  // The gear slots; the call-in slots follow ("call0".."call2").
  static const std::array<Slot, 5> GEAR;
  static const Color CALL_COLOR;
  static const Color CHIPS_COLOR;
  static const Color MISSILE_COLOR;
  static constexpr float ICON_PX = 72.0f;
  static constexpr std::string_view HELP =
      "Your last picks are ready. Swap with ‹ ›, or tap one to read about it. Only gear you own shows here.";
  static constexpr std::string_view MORE_SLOTS =
      "More call-in slots at higher levels: 2 at level 4, 3 at level 7.";
  static constexpr std::string_view NO_CHIPS =
      "CHIPS: none fitted. Win missions to collect chips, then fit them in the Armory.";
  static constexpr std::string_view BUY_MORE = "Buy more in the Armory.";

  // What a slot's item shows.
  struct Row {
    std::string_view name;
    std::string_view blurb;
  };

  Loadout();

  // Set by the opener before the screen enters the tree.
  Handle<Main> main;
  bool daily = false;
  bool coop = false;

  // The screen closes: emitted after the profile is saved, just before the screen frees itself.
  Signal<> back;

  void launch();
  void close();
  // Opens the armory over the loadout at a tab; null while one is already open.
  Control* open_workshop(const std::string& tab);
  // Moves a slot one option back (-1) or forward (+1).
  void cycle(std::string_view key, int step);

  static std::string chips_line(const SaveData& save);
  static std::string_view cat_of(std::string_view key);
  static std::vector<std::string> options_for(const SaveData& save, std::string_view key);
  static Row def_for(std::string_view key, std::string_view id);
  static std::string current(SaveData& save, std::string_view key);
  // The live call-in list of the profile's loadout, topped up to three from the defaults.
  static Json& calls(SaveData& save);

  // The level the mission is prepared at, and the mission line.
  int threat() const;
  std::string mission_line() const;
  // The slot keys shown, gear first, then the call-in slots for the level.
  const std::vector<std::string>& slot_keys() const { return _keys; }

  Button* primary_button() const { return _primary.get(); }
  Button* back_button() const { return _back.get(); }
  Button* armory_button() const { return _armory.get(); }
  Button* arrow(std::string_view key, int step) const;
  Label* slot_name(std::string_view key) const;
  Label* slot_blurb(std::string_view key) const;
  Icon* slot_icon(std::string_view key) const;
  Control* slot_text(std::string_view key) const;
  Label* chips_label() const { return _chips.get(); }
  Label* note_label() const { return _note.get(); }
  Label* mission_label() const { return _mission.get(); }

 protected:
  void ready() override;
  void process(double dt) override;
  void unhandled_input(InputEvent& event) override;

 private:
  struct SlotView {
    Handle<Label> name, blurb;
    Handle<Icon> icon;
    Handle<Button> prev, next;
    Handle<Control> text;
  };
  Game& _game() const;
  void _build_slot(VBox* column, const std::string& key, std::string_view title, Color col);
  void _refresh(const std::string& key);
  void _cycle_gear(std::string_view key, int step);
  void _cycle_call(int index, int step);

  std::vector<std::string> _keys;
  std::map<std::string, SlotView, std::less<>> _views;
  Handle<Button> _primary, _back, _armory;
  Handle<Label> _chips, _note, _mission;
  Handle<Control> _workshop, _frame;
  bool _closed = false;
  bool _launched = false;
};

}  // namespace zorvat
