/*
 * Draws the mech chip tab and the chip socket of a gun into the Armory's panes, and carries out
 * fitting, removing and repairing. It keeps no state of its own: what is owned, slotted or burned
 * out is read from the profile through Chips on each rebuild. Armory calls fill_list for the rows
 * and show for the page and footer. A change goes through Chips first, and if that succeeds the
 * game is saved, a sound plays and both list and page are rebuilt. Slots count from 0 in this code
 * and from 1 in the texts.
 */
#include "ui/armory/ArmoryChips.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Guns.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/front/Salvage.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat {

using text::fmt;

namespace {
constexpr std::string_view EMPTY_LIST =
    "No mech chips yet.\n\nWin a mission to open a salvage crate. Every crate holds a chip you keep.";
constexpr std::string_view NO_CHIP_NOTE =
    "Win missions to collect chips. More stars in a run means more rolls on its salvage crate.";
constexpr std::string_view TAB_TEXT =
    "Chips you keep. They work with ANY gun and loadout, and are switched on from the first second of a mission. "
    "(Chips made for one gun are fitted on that gun's page, in the GUNS tab.)";
constexpr std::string_view REPAIR_CAN =
    "BURNED OUT. It's still yours, but it does nothing. Win any mission and it repairs itself, or fix it now.";
// Chip icons are a little smaller than the other tabs' icons: 56 * 0.8 = 44.8 units.
constexpr float CHIP_ROW_PX = Armory::ROW_ICON_PX * 0.8f;
constexpr float CARD_CHIP_PX = 72.0f;
constexpr float SLOT_CHIP_PX = 40.0f;
const Color SLOT_FRAME = Color::hex("#2A3D49");
const Color BURN_TEXT = Palette::RED.lightened(0.2f);

// Changes the letters a to z and passes other bytes through, so multi-byte characters stay intact.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

Color rarity_color(std::string_view id) { return Color::hex(Chips::color(id)); }

// The mark is clamped before it is used as an index, so a chip with mark 0 reads as mark 1 and too
// high a mark reads as the last one.
std::string mark_name(int mk) {
  return std::string(Chips::MARK_NAME[static_cast<std::size_t>(std::clamp(mk, 1, Chips::MAX_MARK))]);
}

std::unique_ptr<Label> wrapped(Game& game, std::string text, int size, Color col) {
  auto l = Style::label(game, std::move(text), size, col);
  l->set_autowrap(true);
  l->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return l;
}

// The caller connects the press itself. primary sets the look and enabled sets whether it can be
// pressed; they are separate because REMOVE is enabled without being the main choice.
Button* footer_button(Armory& ws, std::string text, bool primary, bool enabled, float width) {
  auto* b = ws._footer_row()->add_child(Style::button(ws.game(), std::move(text), primary, 22));
  b->set_custom_minimum_size({width, 58.0f});
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_disabled(!enabled);
  return b;
}

// Rebuilds the list (and the credits) and the open page after a change.
void rebuild(Armory& ws, const std::string& id) {
  ws._fill_list();
  ws._show(id);
}
}  // namespace

// Picks the chip to open the tab with: the first slotted one that is still owned, in slot order,
// or else the first owned one. With no mech chips at all the result is empty, which show accepts.
std::string ArmoryChips::first_mech(const SaveData& save) {
  const ChipState st = Chips::state(save);
  for (const auto& id : st.mech)
    if (!id.empty() && Chips::owns(save, id)) return id;
  const auto owned = Chips::owned_mech(save);
  return owned.empty() ? std::string() : owned.front();
}

// Burned out is tested first, so a chip that is burned out while it sits in a slot shows that
// state and not its slot number. A chip that is neither burned nor in use shows its mark instead.
ArmoryChips::StateBadge ArmoryChips::state_badge(const SaveData& save, std::string_view id) {
  if (Chips::burned(save, id)) return {"BURNED OUT", Palette::RED, false};
  const int slot = Chips::slot_of(save, id);
  if (Chips::is_mech(id) && slot >= 0) return {fmt("SLOT %d", slot + 1), Palette::GREEN, true};
  if (Chips::is_gear(id) && Chips::fitted(save, id)) return {"FITTED", Palette::GREEN, true};
  return {mark_name(Chips::mark(save, id)), Palette::DIM, false};
}

void ArmoryChips::fill_list(Armory& ws) {
  Game& game = ws.game();
  const auto owned = Chips::owned_mech(game.data);
  // With no chips a text takes the place of the rows, so no row is marked as selected and
  // Armory::_fill_list puts the focus on the tab button.
  if (owned.empty()) {
    ws._list_box()->add_child(wrapped(game, std::string(EMPTY_LIST), 18, Palette::DIM));
    return;
  }
  for (const auto& id : owned) {
    const StateBadge s = state_badge(game.data, id);
    ws._add_row(Salvage::icon(id, CHIP_ROW_PX, Chips::burned(game.data, id)), id, std::string(Chips::def(id).name),
                rarity_color(id), Armory::Badge{s.text, "", s.color, s.filled});
  }
}

// Builds one panel per mech slot, whether it is locked, empty or filled, so the row keeps the same
// number of panels as slots open up.
std::unique_ptr<Control> ArmoryChips::slot_row(Armory& ws) {
  Game& game = ws.game();
  const SaveData& save = game.data;
  const ChipState st = Chips::state(save);
  const int open = Chips::slots_open(save);
  auto row = std::make_unique<HBox>();
  row->set_separation(10.0f);
  for (int k = 0; k < Chips::SLOTS; ++k) {
    // The saved list may be shorter than the number of slots; the slots beyond its end count as
    // empty.
    const std::string id = k < static_cast<int>(st.mech.size()) ? st.mech[static_cast<std::size_t>(k)] : "";
    const bool is_open = k < open;
    // A chip is shown only if its slot is open and the chip is owned. An id left in a locked slot
    // therefore reads as LOCKED, and an unowned one in an open slot as Empty.
    const bool full = is_open && !id.empty() && Chips::owns(save, id);
    const bool burnt = full && Chips::burned(save, id);
    auto panel = Style::panel(Style::PANEL_BG, full ? rarity_color(id) : SLOT_FRAME);
    panel->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    panel->set_name(fmt("Slot%d", k + 1));
    auto* line = panel->make_child<HBox>();
    line->set_separation(8.0f);
    if (full) {
      auto pic = Salvage::icon(id, SLOT_CHIP_PX, burnt);
      pic->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
      line->add_child(std::move(pic));
    }
    auto* text = line->make_child<VBox>();
    text->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    text->add_child(Style::mono(game, is_open ? fmt("MECH SLOT %d", k + 1) : fmt("MECH SLOT %d · LOCKED", k + 1), 14,
                                Palette::DIM));
    if (!is_open)
      text->add_child(wrapped(game, Chips::slot_need(k), 16, Palette::DIM));
    else if (full)
      text->add_child(wrapped(game, std::string(Chips::def(id).name) + (burnt ? " · BURNED OUT" : ""), 16,
                              burnt ? BURN_TEXT : Palette::INK));
    else
      text->add_child(wrapped(game, "Empty", 16, Palette::DIM));
    row->add_child(std::move(panel));
  }
  return row;
}

// A chip with an unlock text shows that instead of fusing advice. Otherwise the line previews the
// next mark: a chip at mark 1 names mark 2 and what it does there. A chip with no mark yet is
// treated as mark 1, and at the highest mark there is no next one to describe.
std::string ArmoryChips::fuse_line(const SaveData& save, std::string_view id) {
  const MechChipDef& d = Chips::def(id);
  if (!d.unlock.empty()) return std::string(d.unlock);
  const int mk = std::max(1, Chips::mark(save, id));
  if (mk >= Chips::MAX_MARK) return "Fully fused. Spare copies turn into credits.";
  return fmt("Win another copy to fuse it to %s: %s", mark_name(mk + 1).c_str(), Chips::line(save, id, mk + 1).c_str());
}

// The card is used by both the chip tab and the gun page, so it holds description only; the
// callers add the buttons.
std::unique_ptr<Panel> ArmoryChips::chip_panel(Game& game, std::string_view id) {
  const SaveData& save = game.data;
  const Color col = rarity_color(id);
  const MechChipDef& d = Chips::def(id);
  auto card = Style::panel(Style::PANEL_BG, col);
  card->set_name("ChipCard");
  auto* row = card->make_child<HBox>();
  row->set_separation(14.0f);
  auto pic = Salvage::icon(id, CARD_CHIP_PX, Chips::burned(save, id));
  pic->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  row->add_child(std::move(pic));
  auto* text = row->make_child<VBox>();
  text->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  text->add_child(Style::label(game, upper(d.name), 24, col, true));
  // The rarity is clamped to 0 to 3 because it indexes the table of names.
  text->add_child(Style::mono(game,
                              fmt("%s · %s · %s", std::string(Chips::RARITY_NAME[static_cast<std::size_t>(
                                                      std::clamp(d.rarity, 0, 3))]).c_str(),
                                  mark_name(Chips::mark(save, id)).c_str(), Salvage::kind_text(id).c_str()),
                              15, col));
  text->add_child(wrapped(game, Chips::line(save, id), 18, Palette::INK));
  text->add_child(wrapped(game, fuse_line(save, id), 16, Palette::DIM));
  return card;
}

// Credits equal to the price are enough. If they fall short, the button stays visible with its
// price but is disabled, and the note puts the free repair by winning first.
void ArmoryChips::repair_footer(Armory& ws, const std::string& id) {
  Game& game = ws.game();
  const int price = Chips::repair_price(id);
  const bool affordable = game.data.get_int("credits", 0) >= price;
  ws._footer_note(affordable ? std::string(REPAIR_CAN)
                             : fmt("BURNED OUT. Win any mission and it repairs itself. (Fixing it now costs %s credits.)",
                                   Style::commas(price).c_str()),
                  BURN_TEXT);
  auto* b = footer_button(ws, "REPAIR · " + Style::commas(price), affordable, affordable, 200.0f);
  // The handler outlives this call, so it keeps a pointer to the screen and its own copy of the
  // id; capturing ws by value would mean copying the screen.
  Armory* a = &ws;
  b->pressed.connect(a, [a, id] { repair(*a, id); });
}

// The slot counts from 0, unlike Armory::put_in_slot. If Chips refuses the fit, nothing is saved
// or redrawn and the result is false.
bool ArmoryChips::fit_slot(Armory& ws, const std::string& id, int slot) {
  Game& game = ws.game();
  if (!Chips::fit_mech(game.data, id, slot)) return false;
  game.save();
  game.play("click");
  rebuild(ws, ws.selected);
  return true;
}

void ArmoryChips::remove(Armory& ws, const std::string& id) {
  Game& game = ws.game();
  // A chip that isn't fitted stops here, which avoids a save, a sound and a rebuild for no change.
  if (!Chips::fitted(game.data, id)) return;
  Chips::unfit(game.data, id);
  game.save();
  game.play("click");
  rebuild(ws, ws.selected);
}

bool ArmoryChips::repair(Armory& ws, const std::string& id) {
  Game& game = ws.game();
  if (!Chips::repair(game.data, id)) return false;
  game.save();
  game.play("objective");
  // Redraws whatever is selected, not the repaired chip. From the gun page the selected item is
  // the gun, and showing the chip's id there would open the wrong page.
  rebuild(ws, ws.selected);
  return true;
}

void ArmoryChips::show(Armory& ws, const std::string& id) {
  Game& game = ws.game();
  VBox* pane = ws._detail_box();
  pane->add_child(Style::label(game, "MECH CHIPS", 30, MECH_COLOR, true));
  pane->add_child(wrapped(game, std::string(TAB_TEXT), 17, Palette::DIM));
  pane->add_child(Style::mono(game, "ON YOUR MECH", 15, Palette::DIM));
  // The slots come before the ownership check, so a player without chips still sees them and what
  // opens the locked ones.
  pane->add_child(slot_row(ws));
  if (id.empty() || !Chips::owns(game.data, id)) {
    ws._footer_note(std::string(NO_CHIP_NOTE), MECH_COLOR);
    return;
  }
  pane->add_child(chip_panel(game, id));
  // A burned-out chip gets just the repair footer; the slot and remove buttons are left out until
  // it works again.
  if (Chips::burned(game.data, id)) {
    repair_footer(ws, id);
    return;
  }
  ws._footer_note("Put it in a mech slot:");
  const int open = Chips::slots_open(game.data);
  const int at = Chips::slot_of(game.data, id);
  Armory* a = &ws;
  for (int k = 0; k < Chips::SLOTS; ++k) {
    const bool is_open = k < open;
    // The slot must also be open, so a locked slot says LOCKED even if the chip's id is stored
    // there. The button works only for an open slot that doesn't hold this chip yet.
    const bool here = is_open && at == k;
    std::string text = !is_open ? "LOCKED" : here ? fmt("✓ SLOT %d", k + 1) : fmt("SLOT %d", k + 1);
    auto* b = footer_button(ws, std::move(text), is_open && !here, is_open && !here, 130.0f);
    b->pressed.connect(a, [a, id, k] { fit_slot(*a, id, k); });
  }
  if (at >= 0) {
    auto* b = footer_button(ws, "REMOVE", false, true, 150.0f);
    b->pressed.connect(a, [a, id] { remove(*a, id); });
  }
}

// Burned out is tested before fitted, because a burned-out chip that is still in the gun leaves it
// a plain gun.
std::string ArmoryChips::socket_note(const SaveData& save, std::string_view chip, std::string_view gun) {
  if (Chips::burned(save, chip))
    return fmt("Burned out: the gun is a plain %s until your next win.", std::string(Guns::get_gun(gun).name).c_str());
  const std::string evolved = upper(Chips::def(chip).evolved);
  if (Chips::fitted(save, chip)) return fmt("Fitted. This gun is now the %s.", evolved.c_str());
  return fmt("Fit it and this gun becomes the %s.", evolved.c_str());
}

void ArmoryChips::gun_socket(Armory& ws, std::string_view gun) {
  Game& game = ws.game();
  const std::string chip(Chips::gear_for(gun));
  // A gun with no chip of its own gets no socket section, not even the heading.
  if (chip.empty()) return;
  VBox* pane = ws._detail_box();
  pane->add_child(Style::label(game, "GUN CHIP", 22, Palette::AMBER, true));
  // An unowned chip is described in general terms; the card and the buttons below need a chip the
  // player has.
  if (!Chips::owns(game.data, chip)) {
    pane->add_child(wrapped(game,
                            fmt("Socket empty. This gun has one LEGENDARY chip made only for it. It can drop from the "
                                "salvage crate when you win a mission carrying the %s.",
                                std::string(Guns::get_gun(gun).name).c_str()),
                            17, Palette::DIM));
    return;
  }
  pane->add_child(chip_panel(game, chip));
  const bool burnt = Chips::burned(game.data, chip);
  const bool on = Chips::fitted(game.data, chip);
  auto* row = pane->make_child<HBox>();
  row->set_name("Socket");
  row->set_separation(10.0f);
  row->add_child(wrapped(game, socket_note(game.data, chip, gun), 17,
                         burnt ? BURN_TEXT : on ? Palette::GREEN : Palette::DIM));
  Armory* a = &ws;
  // REPAIR joins the fit or remove button in the row instead of replacing it, so a burned-out chip
  // can also be taken out here.
  if (burnt) {
    const int price = Chips::repair_price(chip);
    auto* r = row->add_child(Style::button(game, "REPAIR · " + Style::commas(price), true, 20));
    r->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    r->set_disabled(game.data.get_int("credits", 0) < price);
    r->pressed.connect(a, [a, chip] { repair(*a, chip); });
  }
  auto* b = row->add_child(Style::button(game, on ? "REMOVE CHIP" : "FIT CHIP", !on, 20));
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  // on is the state at the time the page was built. That holds because a successful press rebuilds
  // the page and makes a new button with the new state.
  b->pressed.connect(a, [a, chip, on] {
    Game& g = a->game();
    // Removing goes straight on to the save, while a refused fit returns before it, leaving the
    // page as it stands.
    if (on)
      Chips::unfit(g.data, chip);
    else if (!Chips::fit_gear(g.data, chip))
      return;
    g.save();
    g.play("click");
    rebuild(*a, a->selected);
  });
}

}  // namespace zorvat
