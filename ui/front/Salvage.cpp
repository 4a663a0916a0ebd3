/*
 * Turns one salvage record into an overlay of chip cards with an equip button and a keep button.
 * The opener sets the game handle, then calls setup, which copies the record into the member that
 * the equip button's state and equip_now later read. The label always comes from equip_state, so
 * it follows the profile as it is now and not as it was when the crate opened. The static helpers
 * keep no state and can be called without a crate.
 */
#include "ui/front/Salvage.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Guns.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/front/SalvageIcon.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat {

namespace {

const Color CARD_BG = Color::hex("#0A131A").with_alpha(0.96f);
const Color CARD_GREY = Color::hex("#4A5A64");

std::string chip_name(std::string_view id) { return text::upper(Chips::def(id).name); }

// Takes a chip's id, not a gun's: the chip's definition names the gun, and that gun supplies the
// name.
std::string gun_name(std::string_view chip) { return text::upper(Guns::get_gun(Chips::def(chip).gun).name); }

bool has_chip(const Json& grant) { return !json::get_text(grant, "id", "").empty(); }

// Gives a nested object by reference without copying. A key that is absent or holds something
// other than an object yields one shared empty object, so callers can read fields with defaults
// and no null checks. The result points into rec, which has to outlive it.
const Json& sub(const Json& rec, std::string_view key) {
  static const Json empty = Json::object();
  const Json* v = json::find(rec, key);
  return v && v->is_object() ? *v : empty;
}

Label* centred(Control* parent, std::unique_ptr<Label> label) {
  auto* l = parent->add_child(std::move(label));
  l->set_h_align(Label::HAlign::CENTER);
  l->mouse_filter = Control::MouseFilter::IGNORE;
  return l;
}

}  // namespace

Salvage::Salvage() : Control("Salvage") {
  set_anchors_preset(Preset::FULL_RECT);
  // The debrief below hears no pointer while the crate is up.
  mouse_filter = MouseFilter::STOP;
}

// Zero and negative counts fall into the one-star text too. For n = 3 it reads "3 stars = 3 rolls.
// You keep the best one."
std::string Salvage::rolls_line(int n) {
  if (n <= 1) return "1 star = 1 roll. Do the second objective and find the secret for more.";
  return text::fmt("%d stars = %d rolls. You keep the best one.", n, n);
}

// The order of the tests decides the tag. Credits win over everything: 40 gives "ALREADY MK III ·
// +40 CREDITS" whatever "was" holds. Without credits, a "was" of 0 or none means a new chip, and
// any other value a fusion.
std::string Salvage::won_tag(const Json& won) {
  const int credits = json::get_int(won, "credits", 0);
  if (credits > 0) return text::fmt("ALREADY MK III · +%d CREDITS", credits);
  if (json::get_int(won, "was", 0) == 0) return "NEW CHIP!";
  // The mark indexes MARK_NAME, so a stored value out of range is pulled into 1..MAX_MARK first.
  const int mark = std::clamp(json::get_int(won, "mark", 1), 1, Chips::MAX_MARK);
  return "FUSED · NOW " + std::string(Chips::MARK_NAME[static_cast<std::size_t>(mark)]);
}

std::string Salvage::kind_text(std::string_view id) {
  if (Chips::is_gear(id)) return "GUN CHIP · " + gun_name(id) + " ONLY";
  return "MECH CHIP · ANY LOADOUT";
}

std::unique_ptr<Control> Salvage::icon(std::string_view id, float size, bool dim) {
  return std::make_unique<SalvageIcon>(std::string(id), size, dim);
}

// Builds a card that ignores the pointer, panel and contents alike. A kept card gets the rarity
// border, the thicker line and tag_col; a card not kept gets grey, half opacity and a dim tag, and
// its tag_col is ignored.
std::unique_ptr<Panel> Salvage::card(Game& game, std::string_view id, int mk, std::string tag, bool kept,
                                     Color tag_col) {
  const Color rarity = Color::hex(Chips::color(id));
  auto panel = Style::panel(CARD_BG, rarity);
  panel->set_style(Style::box(CARD_BG, kept ? rarity : CARD_GREY, kept ? 3.0f : 2.0f, 14.0f));
  panel->set_custom_minimum_size({CARD_W, CARD_H});
  panel->mouse_filter = MouseFilter::IGNORE;
  if (!kept) panel->modulate = Color{1.0f, 1.0f, 1.0f, 0.5f};
  auto* margin = panel->make_child<Margin>(0.0f, 4.0f, 0.0f, 4.0f);
  margin->mouse_filter = MouseFilter::IGNORE;
  auto* col = margin->make_child<VBox>();
  col->set_separation(6.0f);
  col->set_alignment(BoxContainer::Alignment::CENTER);
  col->mouse_filter = MouseFilter::IGNORE;
  auto* icon_row = col->make_child<Center>();
  icon_row->mouse_filter = MouseFilter::IGNORE;
  icon_row->add_child(icon(id, ICON_SIZE));
  const int mark = std::clamp(mk, 1, Chips::MAX_MARK);
  // Both numbers pick an entry from a name table, so they are clamped before use: the mark from 1,
  // the rarity from 0 to 3.
  const int r = std::clamp(Chips::def(id).rarity, 0, 3);
  centred(col, Style::label(game,
                            std::string(Chips::RARITY_NAME[static_cast<std::size_t>(r)]) + " · " +
                                std::string(Chips::MARK_NAME[static_cast<std::size_t>(mark)]),
                            15, rarity));
  centred(col, Style::label(game, chip_name(id), 22, Palette::INK, true));
  centred(col, Style::label(game, kind_text(id), 14, Palette::DIM));
  auto* line = centred(col, Style::label(game, Chips::line(game.data, id, mark), 15, Palette::INK));
  // Wrapped text needs a width to break against. LINE_W of 250 in a 280 wide card leaves 15 on
  // either side.
  line->set_autowrap(true);
  line->set_custom_minimum_size({LINE_W, 0.0f});
  centred(col, Style::label(game, std::move(tag), 16, kept ? tag_col : Palette::DIM, true));
  return panel;
}

// The tests run from the least to do to the most. A record with no won chip reads as fitted and
// disabled, which leaves nothing to press. A gun chip is answered before the mech slots are looked
// at, so full slots never block it.
Salvage::EquipState Salvage::equip_state(const SaveData& save, const Json& record) {
  const Json& won = sub(record, "won");
  const std::string id = json::get_text(won, "id", "");
  if (id.empty() || Chips::fitted(save, id)) return {"✓ FITTED", false};
  if (Chips::is_gear(id)) return {"FIT IT TO THE " + gun_name(id), true};
  // Slots count from zero and a negative value means none is free; slot 0 is shown to the player
  // as "MECH SLOT 1".
  const int slot = Chips::free_slot(save);
  if (slot < 0) return {"MECH SLOTS FULL · SWAP IN THE ARMORY", false};
  return {text::fmt("EQUIP NOW · MECH SLOT %d", slot + 1), true};
}

void Salvage::setup(const Json& record) {
  // _equip doubles as the mark that the overlay is built, so a second call does nothing while that
  // button lives.
  if (!game || _equip) return;
  Game& g = *game;
  // Anything but an object becomes an empty record. The crate then opens with the one-star line,
  // no cards and a disabled equip button, and the focus goes to the keep button.
  salvage = record.is_object() ? record : Json::object();

  auto* veil = make_child<Panel>();
  veil->set_style(Style::box(Palette::BG.with_alpha(VEIL_ALPHA), Palette::BG.with_alpha(VEIL_ALPHA), 0.0f, 0.0f));
  veil->set_anchors_preset(Preset::FULL_RECT);
  veil->mouse_filter = MouseFilter::IGNORE;

  auto* frame = make_child<DesignFrame>();
  auto* centre = frame->make_child<Center>();
  centre->mouse_filter = MouseFilter::IGNORE;
  auto* col = centre->make_child<VBox>();
  col->set_separation(14.0f);
  col->mouse_filter = MouseFilter::IGNORE;
  centred(col, Style::label(g, "SALVAGE", 44, Palette::AMBER, true));
  centred(col, Style::label(g, rolls_line(json::get_int(salvage, "stars", 1)), 18, Palette::INK));

  auto* cards_box = col->make_child<Center>();
  cards_box->mouse_filter = MouseFilter::IGNORE;
  auto* cards = cards_box->make_child<HBox>();
  cards->set_separation(12.0f);
  cards->mouse_filter = MouseFilter::IGNORE;
  const Json* rolls = json::find(salvage, "rolls");
  const Json& won = sub(salvage, "won");
  // "kept" is the index of a roll, counted from 0. If it matches no roll, every card is drawn as
  // not kept.
  const int kept = json::get_int(salvage, "kept", 0);
  if (rolls && rolls->is_array()) {
    int i = 0;
    for (const Json& roll : *rolls) {
      const std::string id = json::get_text(roll, "id", "");
      // The kept card shows the mark and tag from "won", the outcome after any fusion; the other
      // rolls are shown at mark 1.
      if (i == kept)
        cards->add_child(card(g, id, std::max(1, json::get_int(won, "mark", 1)), "✓ KEPT · " + won_tag(won), true));
      else
        cards->add_child(card(g, id, 1, "NOT KEPT", false));
      ++i;
    }
  }
  // The sealed chip is drawn in the kept style with a violet tag, but the equip button acts on
  // "won" alone.
  const Json& sealed = sub(salvage, "sealed");
  if (has_chip(sealed))
    cards->add_child(card(g, json::get_text(sealed, "id", ""), std::max(1, json::get_int(sealed, "mark", 1)),
                          "SEALED CHIP · " + won_tag(sealed), true, Palette::VIOLET));

  auto* buttons_box = col->make_child<Center>();
  buttons_box->mouse_filter = MouseFilter::IGNORE;
  auto* buttons = buttons_box->make_child<HBox>();
  buttons->set_separation(14.0f);
  auto* equip = buttons->add_child(Style::button(g, "", true, 22));
  equip->pressed.connect(this, [this] { equip_now(); });
  auto* keep = buttons->add_child(Style::button(g, "KEEP IN ARMORY", false, 22));
  keep->pressed.connect(this, [this] { close(); });
  _equip = equip;
  _keep = keep;
  // Gives the button its text and enabled state, which the choice of focus below depends on.
  _refresh_equip();

  // The crate holds the focus while it is up, so the keyboard or a pad never presses what lies
  // under the veil; it goes back when the crate closes.
  if (Gui* ui = gui()) _focus_before = ui->focus_owner();
  if (!equip->is_disabled())
    equip->grab_focus();
  else
    keep->grab_focus();
}

void Salvage::_refresh_equip() {
  if (!_equip || !game) return;
  EquipState s = equip_state(game->data, salvage);
  // Read before the button is disabled, so the answer does not hang on what disabling does to the
  // focus.
  const bool focused = _equip->has_focus();
  _equip->set_text(s.text);
  _equip->set_disabled(!s.enabled);
  // A button that went dead hands the focus on rather than dropping it.
  if (!s.enabled && focused && _keep) _keep->grab_focus();
}

bool Salvage::equip_now() {
  if (!game) return false;
  const std::string id = json::get_text(sub(salvage, "won"), "id", "");
  if (id.empty()) return false;
  // The profile is saved and the sound played only on success, but the button is refreshed either
  // way, so its label matches the profile after a refusal too.
  const bool ok = Chips::equip_now(game->data, id);
  if (ok) {
    game->save();
    game->play("objective");
  }
  _refresh_equip();
  return ok;
}

void Salvage::close() {
  if (_closed) return;
  // Set before the signal goes out, so a listener that calls close again returns at once and
  // nothing is emitted twice.
  _closed = true;
  closed.emit();
  // Runs after the listeners, so the earlier owner gets the focus back even if one of them moved
  // it. An owner that is gone or cannot take focus is skipped.
  if (Control* back = _focus_before.get(); back && back->can_take_focus()) back->grab_focus();
  queue_free();
}

}  // namespace zorvat
