#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/Palette.hpp"
#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Button.hpp"

namespace zorvat {

class Game;
class Panel;
class SaveData;

// The salvage crate over the debrief: every rolled chip as a card with the kept one marked, the
// sealed chip beside them, and a button that fits the kept chip at once. While it is up it holds
// the keyboard and gamepad focus and hands it back when it closes. The static painters also
// serve the armory's chip pages.
class Salvage : public Control {
 public:
  static constexpr float VEIL_ALPHA = 0.93f;
  static constexpr float CARD_W = 280.0f;
  static constexpr float CARD_H = 300.0f;
  static constexpr float ICON_SIZE = 86.0f;
  static constexpr float LINE_W = 250.0f;

  Salvage();

  // Set by the opener before setup.
  Handle<Game> game;
  Json salvage = Json::object();
  Signal<> closed;

  // Builds the overlay for one salvage record. Call once it is in the tree.
  void setup(const Json& record);
  // Fits the kept chip; true when it now sits where it works.
  bool equip_now();
  void close();

  Button* equip_button() const { return _equip.get(); }
  Button* keep_button() const { return _keep.get(); }

  // The equip button's label and whether it can be pressed, for a record and a profile.
  struct EquipState {
    std::string text;
    bool enabled = false;
  };
  static EquipState equip_state(const SaveData& save, const Json& record);
  // The line under the title for n rolls.
  static std::string rolls_line(int n);

  static std::unique_ptr<Control> icon(std::string_view id, float size, bool dim = false);
  static std::string kind_text(std::string_view id);
  static std::unique_ptr<Panel> card(Game& game, std::string_view id, int mk, std::string tag, bool kept,
                                     Color tag_col = Palette::GREEN);
  static std::string won_tag(const Json& won);

 private:
  void _refresh_equip();

  Handle<Button> _equip;
  Handle<Button> _keep;
  Handle<Control> _focus_before;
  bool _closed = false;
};

}  // namespace zorvat
