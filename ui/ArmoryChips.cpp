/*
 * Fills the list and detail panes of the armory's mech chip tab from the profile in game.data.
 * Both panes are built by appending to boxes the Armory owns, and nothing here empties them first.
 * The id picked in the list comes back as the argument of the detail pane, which checks ownership
 * again before it looks the chip up.
 */
#include "ui/ArmoryChips.hpp"

#include "core/Game.hpp"
#include "data/Chips.hpp"
#include "data/SaveData.hpp"
#include "ui/Glyph.hpp"
#include "ui/Armory.hpp"
#include "ui/Style.hpp"

namespace zorvat {

namespace {
constexpr std::string_view EMPTY_LIST =
    "No mech chips yet.\n\nWin a mission to open a salvage crate. Every crate holds a chip you keep.";
constexpr std::string_view NO_CHIP_NOTE =
    "Win missions to collect chips. More stars in a run means more rolls on its salvage crate.";
}  // namespace

std::string ArmoryChips::first_mech(const SaveData& save) {
  const ChipState st = Chips::state(save);
  // Empty slots and ids the profile doesn't own are passed over, so slots {"", a} with a owned
  // give a. With nothing owned the result is "", which show() answers with its note.
  for (const auto& id : st.mech)
    if (!id.empty() && Chips::owns(save, id)) return id;
  const auto owned = Chips::owned_mech(save);
  return owned.empty() ? std::string() : owned.front();
}

void ArmoryChips::fill_list(Armory& ws) {
  Game& game = ws.game();
  const auto owned = Chips::owned_mech(game.data);
  if (owned.empty()) {
    auto l = Style::label(game, std::string(EMPTY_LIST), 18, Palette::DIM);
    l->set_autowrap(true);
    ws._list_box()->add_child(std::move(l));
    return;
  }
  for (const auto& id : owned) {
    const Color col = Color::hex(Chips::color(id));
    Armory::Badge b{std::string(Chips::MARK_NAME[static_cast<std::size_t>(Chips::mark(game.data, id))]), "",
                    Palette::DIM, false};
    // Replaces the whole badge, so a burned chip shows no mark.
    if (Chips::burned(game.data, id)) b = {"BURNED OUT", "", Palette::RED, false};
    ws._add_row(Glyph::make("sweep", Armory::ROW_ICON_PX * 0.8f, col), id, std::string(Chips::def(id).name), col, b);
  }
}

void ArmoryChips::show(Armory& ws, const std::string& id) {
  Game& game = ws.game();
  ws._detail_box()->add_child(Style::label(game, "MECH CHIPS", 30, MECH_COLOR, true));
  if (id.empty() || !Chips::owns(game.data, id)) {
    ws._footer_note(std::string(NO_CHIP_NOTE), MECH_COLOR);
    return;
  }
  ws._detail_box()->add_child(Style::label(game, std::string(Chips::def(id).name), 24, Color::hex(Chips::color(id)), true));
  auto line = Style::label(game, Chips::line(game.data, id), 18, Palette::INK);
  line->set_autowrap(true);
  ws._detail_box()->add_child(std::move(line));
}

void ArmoryChips::gun_socket(Armory&, std::string_view) {}

}  // namespace zorvat
