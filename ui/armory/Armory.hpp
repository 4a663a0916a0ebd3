#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Palette.hpp"
#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/armory/ArmoryTab.hpp"

namespace zorvat {

class Game;
class Main;
class Panel;
class SaveData;

// The shop and wardrobe of the front end: ten tabs of items, a detail page and a footer to buy,
// equip or slot the selected one. Paint and parts are tried on before they are worn. Every
// change saves the profile at once; DONE closes the overlay and frees it.
class Armory : public Control {
 public:
  static const std::array<ArmoryTab, 10> TABS;
  static constexpr std::string_view TITLE = "ARMORY";
  static constexpr std::string_view SUBTITLE = "BUY NEW GEAR WITH CREDITS · EQUIP WHAT YOU OWN";
  static constexpr float ROW_ICON_PX = 56.0f;
  static constexpr float THUMB_MARGIN = 4.0f;  // around a try-on thumbnail, on every side
  static constexpr float BADGE_INSET = 12.0f;  // from the row button's right end
  static constexpr float BADGE_GAP = 8.0f;     // between a row's name and its badge

  // What a list row carries at its right end. Empty text: no badge.
  struct Badge {
    std::string text;
    std::string glyph;  // "coin", "lock" or ""
    Color color;
    bool filled = false;
  };

  Armory();

  // Set by the opener before the screen enters the tree.
  Handle<Main> main;
  std::string tab = "gun";
  // The id of the selected item; "" when nothing can be selected.
  std::string selected;

  // DONE was pressed: emitted after the profile is saved, just before the screen frees itself.
  Signal<> closed;

  void open_tab(std::string_view key);
  // DONE: save, emit `closed`, free.
  void close();
  // Picks an item of the open tab: rebuilds the list and shows it.
  void select(const std::string& id);
  // The footer's actions for an item of the open tab. Each does nothing when the footer
  // would not offer it.
  bool buy(const std::string& id);
  void equip(const std::string& id);
  void put_in_slot(const std::string& id, int slot);

  // The live call-in list of the profile's loadout, topped up to three from the defaults.
  static Json& _calls(SaveData& save);
  static const ArmoryTab* find_tab(std::string_view key);
  // The items of a tab in list order (empty for MECH CHIPS, whose pages list their own).
  static std::vector<std::string> items(std::string_view key);

  std::string _equipped() const;
  bool _is_on(std::string_view id) const;
  bool owns(std::string_view id) const;
  Badge badge(std::string_view id) const;
  // The call-in slot (1..3) an id sits in, 0 for none.
  int call_slot(std::string_view id) const;

  // The panes the detail and chip pages fill.
  VBox* _list_box() const { return _list.get(); }
  VBox* _detail_box() const { return _detail.get(); }
  HBox* _footer_row() const { return _footer.get(); }
  Button* _selected_button() const { return _sel_btn.get(); }
  void _set_selected_button(Button* b) { _sel_btn = b; }
  void _fill_list();
  void _show(const std::string& id);
  void _footer_note(std::string text, Color col = Palette::DIM);
  // A list row: the icon, the name button and its badge; pressing selects the item.
  Button* _add_row(std::unique_ptr<Control> icon, const std::string& id, const std::string& name, Color frame,
                   const Badge& b);

  Game& game() const;
  Button* done_button() const { return _done.get(); }
  Button* tab_button(std::string_view key) const;
  Button* row_button(std::string_view id) const;
  HBox* credits_row() const { return _credits.get(); }
  Control* bought_label() const { return _bought.get(); }

 protected:
  void ready() override;
  void unhandled_input(InputEvent& event) override;

 private:
  void _build_tabs();
  void _wear(const std::string& id);
  void _buy_row(const std::string& id);
  void _slot_buttons(const std::string& id);
  void _equip_row(const std::string& id);
  void _bought_fx();
  void _refresh_credits();

  std::string _bumped;
  Handle<VBox> _list, _detail;
  Handle<HBox> _footer, _tab_row, _credits, _credits_holder;
  Handle<Button> _sel_btn, _done;
  Handle<Control> _bought;
  std::map<std::string, Handle<Button>, std::less<>> _tabs, _rows;
  bool _closed = false;
};

}  // namespace zorvat
