/*
 * Builds the detail page of one armory item from its tab key and id. build() fills the armory's
 * detail box from top to bottom and asks the lookup functions for name, blurb, how-to, stats and
 * colour; each of them picks the data table that belongs to the tab. The stat functions turn a
 * definition into rows of text plus a bar fraction, which StatBar later clamps. Nothing is kept
 * between calls, so a page shows the profile as it was when built, and a tab without a given text
 * or stat simply gets no row for it.
 */
#include "ui/armory/ArmoryPages.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/Melee.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/progress/Shop.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/armory/ArmoryChips.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/armory/MasteryTrack.hpp"
#include "ui/kit/MechShowcase.hpp"
#include "ui/armory/StatBar.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
using text::upper;
using text::fmt;


// Value texts show whole numbers cut, never rounded up.
int whole(double v) { return static_cast<int>(std::trunc(v)); }

// A divisor of 0 would fill a bar with nothing meaningful; treat it as a full bar.
double ratio(double v, double of) { return of > 0.0 ? v / of : 1.0; }
}  // namespace

// Damage and range are measured against the best gun in Guns::ORDER, found anew on each call.
// Adding a stronger gun to that list therefore shortens the bars of the others without any edit
// here.
std::vector<ArmoryPages::Stat> ArmoryPages::gun_stats(const GunDef& g) {
  double top_dps = 0.0, top_range = 0.0;
  for (auto id : Guns::ORDER) {
    const GunDef& o = Guns::get_gun(id);
    top_dps = std::max(top_dps, ArmoryPages::_dps(o));
    top_range = std::max(top_range, o.range);
  }
  const double dps = ArmoryPages::_dps(g);
  // CROWDS is a hand-set score, not a calculation, so its row has no value text. The pellet count
  // gives the starting score and a listed kind overrides it: a rocket gun with several pellets
  // ends at 0.6, not 0.7.
  double crowds = g.pellets > 1 ? 0.7 : 0.3;
  if (g.kind == "rail") crowds = 1.0;
  if (g.kind == "arc") crowds = 0.85;
  if (g.kind == "flame") crowds = 0.9;
  if (g.kind == "rocket") crowds = 0.6;
  const bool pierces = g.ap > 0;
  // Ten range units make one metre, and the metres are cut: a range of 255 reads "25 m". Seven
  // shots per second fill the rate bar, while a rate of 0.35 would give 0.05 and is raised to
  // 0.08.
  return {
      {"DAMAGE", fmt("%d per second", whole(dps)), ratio(dps, top_dps)},
      {"RANGE", fmt("%d m", whole(g.range / 10.0)), ratio(g.range, top_range)},
      {"FIRE RATE", fmt("%.1f per second", g.rate), std::clamp(g.rate / 7.0, 0.08, 1.0)},
      {"CROWDS", "", crowds},
      {"ARMOR", pierces ? "pierces armor" : "bounces off armor", pierces ? 0.8 : 0.15},
  };
}

// The scales are fixed here, unlike the gun ones. A shorter recharge gives a longer bar: 4 seconds
// fill 0.75, 16 leave nothing, and more than 16 goes negative, which StatBar lifts to its smallest
// fill.
std::vector<ArmoryPages::Stat> ArmoryPages::gadget_stats(const GadgetDef& g) {
  std::vector<ArmoryPages::Stat> out = {
      {"RECHARGE", fmt("%d seconds", whole(g.cooldown)), 1.0 - g.cooldown / 16.0},
      {"BLAST SIZE", fmt("%d m across", whole(g.radius * 2.0 / 10.0)), g.radius / 175.0},
  };
  // The damage of the "fire" gadget is a rate, so its text gets "per second". A gadget without
  // damage still gets the row, with words in place of a number.
  if (g.damage > 0)
    out.push_back({"DAMAGE", fmt("%d%s", g.damage, g.id == "fire" ? " per second" : ""), g.damage / 95.0});
  else
    out.push_back({"DAMAGE", "none: it stuns", 0.0});
  return out;
}

std::vector<ArmoryPages::Stat> ArmoryPages::missile_stats(const MissileDef& m) {
  const char* armor = "bounces off";
  double armor_f = 0.15;
  // The tiers run from the highest down, so an ap of 9 or more stops here before the test for 2
  // can claim it. An ap of 0 or less keeps the defaults set above.
  if (m.ap >= 9) {
    armor = "full on all";
    armor_f = 1.0;
  } else if (m.ap >= 2) {
    armor = "full on heavy";
    armor_f = 0.9;
  } else if (m.ap == 1) {
    armor = "heavy: 75%";
    armor_f = 0.6;
  }
  // The row rates a whole salvo, not one missile: 4 missiles of 30 give 120, shown as "120 · 4
  // missiles", and fill 120 / 260, about 0.46 of the bar.
  const int total = m.salvo * m.damage;
  return {
      {"DAMAGE", fmt("%d · %d missile%s", total, m.salvo, m.salvo > 1 ? "s" : ""), total / 260.0},
      {"ARMOR", armor, armor_f},
      {"SALVOS", fmt("%d · back in %d s", m.charges, whole(m.cooldown)), m.charges / 2.0},
  };
}

std::vector<ArmoryPages::Stat> ArmoryPages::zorvation_stats(const ZorvationDef& z) {
  // A row without a time lasts the standard 8 s.
  const double t = z.time > 0.0 ? z.time : 8.0;
  // Anything under one second is described as a blast, because cutting 0.5 to a whole number would
  // read "0 seconds". Times above 8 s keep their true text but the bar stops at full.
  return {{"LASTS", t < 1.0 ? "one instant blast" : fmt("%d seconds", whole(t)), std::clamp(t / 8.0, 0.05, 1.0)}};
}

// The arc is compared as a half-angle, so pi on either side covers the full circle and the text
// then replaces the distance.
std::vector<ArmoryPages::Stat> ArmoryPages::melee_stats(const MeleeDef& w) {
  // A hair of slack so a half-angle written as a rounded pi still reads as all round.
  const bool round = w.arc >= std::numbers::pi - 1e-6;
  // Speed divides 1.1 by the cooldown, so a quicker weapon has the longer bar: 2.2 s fills half,
  // 1.1 s or less fills it all. A cooldown of 0 takes the full-bar path of ratio().
  return {
      {"DAMAGE", fmt("%d per hit", w.damage), w.damage / 200.0},
      {"SPEED", fmt("every %.1f s", w.cooldown), ratio(1.1, w.cooldown)},
      {"REACH", round ? "all round" : fmt("%d m", whole(w.reach / 10.0)), w.reach / 165.0},
  };
}

// Both rows count waiting time, so the bar shrinks as the wait grows: a recharge of 60 s fills
// 0.4, and a delay of 3.5 s leaves it empty.
std::vector<ArmoryPages::Stat> ArmoryPages::call_stats(const CallInDef& c) {
  return {
      {"RECHARGE", fmt("%d seconds", whole(c.recharge)), 1.0 - c.recharge / 100.0},
      {"ARRIVES IN", fmt("%.1f seconds", c.delay), 1.0 - c.delay / 3.5},
  };
}

// Adds up the damage of one shot, extras included, and multiplies by the rate last. Extras that
// are already per second must be divided by the rate first, as the burn is.
double ArmoryPages::_dps(const GunDef& g) {
  double shot = static_cast<double>(g.damage) * g.pellets;
  // Each pellet of a rocket gun counts its full blast on top of its direct hit.
  if (g.kind == "rocket") shot += static_cast<double>(g.blast_damage) * g.pellets;
  // The burn: 8 per second once the rate multiplies it back.
  if (g.kind == "flame" && g.rate > 0.0) shot += 8.0 / g.rate;
  // Each chain adds 0.8 * 0.5 = 0.4 of the shot. With no chain count in the row 3 are assumed,
  // which makes the factor 2.2.
  if (g.kind == "arc") shot *= 1.0 + 0.8 * (g.chains > 0 ? g.chains : 3) * 0.5;
  return shot * g.rate;
}

// Paint, parts, chips and unknown tabs fall through to an empty list, so build() adds no bars for
// them.
std::vector<ArmoryPages::Stat> ArmoryPages::stats(std::string_view tab, std::string_view id) {
  if (tab == "gun") return gun_stats(Guns::get_gun(id));
  if (tab == "gadget") return gadget_stats(Kit::get_gadget(id));
  if (tab == "missile") return missile_stats(Kit::get_missile(id));
  if (tab == "zorvation") return zorvation_stats(Kit::get_zorvation(id));
  if (tab == "melee") return melee_stats(Melee::get_weapon(id));
  if (tab == "callins") return call_stats(CallIns::get_call(id));
  return {};
}

std::string ArmoryPages::name_of(std::string_view tab, std::string_view id) {
  if (tab == "chips") {
    const RunUpgradeDef* u = Kit::find_chip(id);
    return std::string(u ? u->name : id);
  }
  return Shop::name_of(tab, id);
}

// Paint, parts and chips are looked up by pointer and give "" when the id is not found. A chip has
// its text in `line`.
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

std::string ArmoryPages::how_of(std::string_view tab, std::string_view id) {
  if (tab == "gun") return std::string(Guns::get_gun(id).how);
  if (tab == "missile") return std::string(Kit::get_missile(id).how);
  if (tab == "gadget") return std::string(Kit::get_gadget(id).how);
  if (tab == "zorvation") return std::string(Kit::get_zorvation(id).how);
  if (tab == "melee") return std::string(Melee::get_weapon(id).how);
  if (tab == "callins") return std::string(CallIns::get_call(id).how);
  return {};
}

Color ArmoryPages::color_of(std::string_view tab, std::string_view id) {
  if (tab == "chips") return Color::hex(Kit::chip_color(id));
  return Icon::color_for(tab, id);
}

Color ArmoryPages::bar_color_of(std::string_view tab, std::string_view id) {
  // Gun bars share the tab's colour so six guns compare at a glance.
  if (tab == "gun") return Armory::find_tab("gun")->color;
  return color_of(tab, id);
}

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

// The rank sentence is added from rank 2 up; a rank 1 chip or an unknown id gets the plain note.
std::string ArmoryPages::upgrade_text(std::string_view id) {
  const RunUpgradeDef* u = Kit::find_chip(id);
  std::string s(UPGRADE_NOTE);
  if (u && u->rank > 1) s += fmt(" This one only appears once your gun reaches mastery rank %d.", u->rank);
  return s;
}

// The order of the calls is the order on the page. It only adds to the detail box and clears
// nothing. For a missile, `pane` is redirected to a left-hand column, so all later rows must go
// through `pane` and not through the detail box.
void ArmoryPages::build(Armory& ws, std::string_view tab, const std::string& id) {
  Game& game = ws.game();
  VBox* pane = ws._detail_box();
  const Color col = color_of(tab, id);
  // A missile's turntable stands at the end of the head and the rows run beside it, so its
  // height does not push them out of sight.
  HBox* split = nullptr;
  if (tab == "missile") {
    split = pane->make_child<HBox>();
    split->set_separation(16.0f);
    pane = split->make_child<VBox>();
    pane->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    pane->set_separation(ws._detail_box()->get_separation());
  }
  auto* head = pane->make_child<HBox>();
  head->set_separation(16.0f);
  if (tab == "paint" || tab == "parts") {
    // The try-on: the fitted look with this item swapped in; the profile is not touched.
    auto look = std::make_unique<MechShowcase>();
    look->profile = &game.data;
    look->zoom = 0.95f;
    look->focus = 0.46f;
    look->set_custom_minimum_size({200.0f, 220.0f});
    FittedParts fitted = Parts::current(game.data);
    std::string paint = Paint::current(game.data);
    if (tab == "paint") {
      paint = id;
    } else {
      // Only the slot this part belongs to is swapped in the local copy; the other two keep what
      // the pilot wears.
      const std::string_view slot = Parts::slot_of(id);
      if (slot == "shoulders") fitted.shoulders = id;
      if (slot == "antenna") fitted.antenna = id;
      if (slot == "visor") fitted.visor = id;
    }
    look->preview(paint, fitted);
    head->add_child(std::move(look));
  } else {
    auto icon = Icon::make(std::string(tab), id, ICON_PX);
    icon->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    head->add_child(std::move(icon));
  }
  auto* text = head->make_child<VBox>();
  text->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  text->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  text->add_child(Style::label(game, upper(name_of(tab, id)), 34, col, true));
  auto blurb = Style::label(game, blurb_of(tab, id), 19, Palette::INK);
  blurb->set_autowrap(true);
  text->add_child(std::move(blurb));
  if (tab == "parts") text->add_child(Style::mono(game, "FITS: " + upper(Parts::slot_of(id)), 16, Palette::DIM));
  if (tab == "missile") {
    auto look = std::make_unique<MechShowcase>();
    look->zoom = 0.95f;
    look->focus = 0.46f;
    look->facing = 4;
    look->missile_id = id;
    look->profile = &game.data;
    look->set_custom_minimum_size({320.0f, 340.0f});
    look->preview(Paint::current(game.data), Parts::current(game.data));
    look->set_v_size_flags(Control::SIZE_SHRINK_BEGIN);
    // `split` is set under the same tab test as this block. Adding the turntable after the text
    // column puts it on the right.
    split->add_child(std::move(look));
  }

  auto note = [&](std::string s) {
    auto l = Style::label(game, std::move(s), 18, Palette::DIM);
    l->set_autowrap(true);
    pane->add_child(std::move(l));
  };
  if (const std::string how = how_of(tab, id); !how.empty()) note("HOW TO USE IT: " + how);

  const Color bar_col = bar_color_of(tab, id);
  // Fractions are passed on as they are, even below 0 or above 1, since StatBar limits them.
  for (const Stat& s : stats(tab, id)) pane->add_child(std::make_unique<StatBar>(game, s.name, s.value, s.fraction, bar_col));

  if (tab == "melee") note(std::string(MELEE_NOTE));
  if (tab == "callins") note(std::string(CALLS_NOTE));
  if (tab == "chips") note(upgrade_text(id));
  if (tab == "gun") {
    ArmoryChips::gun_socket(ws, id);
    const int xp = game.gun_xp(id);
    pane->add_child(std::make_unique<MasteryTrack>(game, Guns::rank_for_xp(xp), Guns::rank_progress(xp).fraction));
  }
}

}  // namespace zorvat
