/*
 * Builds the detail page of one armory item and supplies the texts and colour that go with it.
 * Each lookup switches on the tab name and asks the matching data table; build() puts the results
 * into a head row and then appends the notes of the category below it. Paint and parts get a mech
 * preview in the head where other tabs get an icon. Here the "chips" tab means run upgrades found
 * during missions, not the mech chips of ArmoryChips.
 */
#include "ui/ArmoryPages.hpp"

#include <cctype>
#include <cstdio>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/CallIns.hpp"
#include "data/Guns.hpp"
#include "data/Kit.hpp"
#include "data/Melee.hpp"
#include "data/Paint.hpp"
#include "data/Parts.hpp"
#include "data/Shop.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/Armory.hpp"
#include "ui/ArmoryChips.hpp"
#include "ui/Icon.hpp"
#include "ui/MechShowcase.hpp"
#include "ui/Style.hpp"

namespace zorvat {

namespace {
constexpr std::string_view MELEE_NOTE =
    "Every melee weapon does a silent TAKEDOWN on an enemy that hasn't seen you, and hits twice as hard right "
    "after a dash.";
constexpr std::string_view CALLS_NOTE =
    "You bring 1 call-in at level 1-3, 2 at level 4-6, and 3 at level 7-10. Slot 1 is used first.";
constexpr std::string_view UPGRADE_NOTE =
    "Found in caches during missions. Pick 1 of 3; it lasts until the mission ends. Up to 6 at once.";

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for non-ASCII text.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string ArmoryPages::name_of(std::string_view tab, std::string_view id) {
  if (tab == "chips") {
    const RunUpgradeDef* u = Kit::find_chip(id);
    return std::string(u ? u->name : id);
  }
  return Shop::name_of(tab, id);
}

// The get_ lookups are used directly, while the find ones may return null and then give an empty
// blurb, as an unknown tab does.
std::string ArmoryPages::blurb_of(std::string_view tab, std::string_view id) {
  if (tab == "gun") return std::string(Guns::get_gun(id).blurb);
  if (tab == "missile") return std::string(Kit::get_missile(id).blurb);
  if (tab == "gadget") return std::string(Kit::get_gadget(id).blurb);
  if (tab == "zorvation") return std::string(Kit::get_zorvation(id).blurb);
  if (tab == "melee") return std::string(Melee::get_weapon(id).blurb);
  if (tab == "callins") return std::string(CallIns::get_call(id).blurb);
  if (tab == "paint") {
    const PaintDef* p = Paint::find(id);
    return p ? std::string(p->blurb) : std::string();
  }
  if (tab == "parts") {
    const PartDef* p = Parts::find(id);
    return p ? std::string(p->blurb) : std::string();
  }
  if (tab == "chips") {
    const RunUpgradeDef* u = Kit::find_chip(id);
    return u ? std::string(u->line) : std::string();
  }
  return {};
}

Color ArmoryPages::color_of(std::string_view tab, std::string_view id) {
  if (tab == "chips") return Color::hex(Kit::chip_color(id));
  return Icon::color_for(tab, id);
}

// Tabs other than paint and parts give "", as does an id their tables don't have.
std::string ArmoryPages::unlock_of(std::string_view tab, std::string_view id) {
  if (tab == "paint") {
    const PaintDef* p = Paint::find(id);
    return p ? std::string(p->unlock) : std::string();
  }
  if (tab == "parts") {
    const PartDef* p = Parts::find(id);
    return p ? std::string(p->unlock) : std::string();
  }
  return {};
}

void ArmoryPages::build(Armory& ws, std::string_view tab, const std::string& id) {
  Game& game = ws.game();
  VBox* pane = ws._detail_box();
  const Color col = color_of(tab, id);
  auto* head = pane->make_child<HBox>();
  head->set_separation(16.0f);
  if (tab == "paint" || tab == "parts") {
    // The try-on: the fitted look with this item swapped in; the profile is not touched.
    auto look = std::make_unique<MechShowcase>();
    look->zoom = 0.95f;
    look->focus = 0.46f;
    look->set_custom_minimum_size({200.0f, 220.0f});
    // Local copies of the current look, so swapping an item in below changes only what the preview
    // gets. For a visor id the paint, shoulders and antenna stay as fitted and fitted.visor alone
    // is replaced; a paint id leaves all the parts alone.
    FittedParts fitted = Parts::current(game.data);
    std::string paint = Paint::current(game.data);
    if (tab == "paint") {
      paint = id;
    } else {
      const std::string_view slot = Parts::slot_of(id);
      if (slot == "shoulders") fitted.shoulders = id;
      if (slot == "antenna") fitted.antenna = id;
      if (slot == "visor") fitted.visor = id;
    }
    // All settings go in before add_child, because the move leaves look empty.
    look->preview(paint, fitted);
    head->add_child(std::move(look));
  } else {
    auto icon = Icon::make(std::string(tab), id, 96.0f);
    icon->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    head->add_child(std::move(icon));
  }
  auto* text = head->make_child<VBox>();
  // Takes the width left beside the picture, which gives the wrapped blurb its room.
  text->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  text->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  text->add_child(Style::label(game, upper(name_of(tab, id)), 34, col, true));
  auto blurb = Style::label(game, blurb_of(tab, id), 19, Palette::INK);
  blurb->set_autowrap(true);
  text->add_child(std::move(blurb));
  if (tab == "parts") text->add_child(Style::mono(game, "FITS: " + upper(Parts::slot_of(id)), 16, Palette::DIM));

  // Appends to the pane itself, not the head row, so notes run below the picture and text in call
  // order.
  auto note = [&](std::string_view s) {
    auto l = Style::label(game, std::string(s), 18, Palette::DIM);
    l->set_autowrap(true);
    pane->add_child(std::move(l));
  };
  if (tab == "melee") note(MELEE_NOTE);
  if (tab == "callins") note(CALLS_NOTE);
  if (tab == "chips") {
    const RunUpgradeDef* u = Kit::find_chip(id);
    std::string s(UPGRADE_NOTE);
    // Rank 1 or lower adds no sentence, nor does an unknown id. The text fits: 58 characters
    // before the number, at most 11 for an int, the full stop and the terminator make 71 of 96
    // bytes.
    if (u && u->rank > 1) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " This one only appears once your gun reaches mastery rank %d.", u->rank);
      s += buf;
    }
    note(s);
  }
  // Called after the head is built, so anything the socket adds to the pane lands below it.
  if (tab == "gun") ArmoryChips::gun_socket(ws, id);
}

}  // namespace zorvat
