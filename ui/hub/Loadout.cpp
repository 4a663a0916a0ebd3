/*
 * Builds the gear screen shown before a mission and writes the picks into the profile's data. Each
 * row has a text key such as "gun" or "call1", which selects its catalog, its saved value and its
 * widgets. ready() needs main to be set; it builds the rows, then _refresh() fills them. An arrow
 * press goes through cycle(), which edits the data in memory and redraws that row. Saving waits
 * for launch() or close(), and the _launched and _closed flags let each act only once. In co-op
 * the map and threat come from the lobby, and launching just closes the screen.
 */
#include "ui/hub/Loadout.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/chips/Chips.hpp"
#include "data/progress/Daily.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/maps/Maps.hpp"
#include "data/gear/Melee.hpp"
#include "data/progress/Shop.hpp"
#include "data/Threat.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

const Color Loadout::CALL_COLOR = Color::hex("#FF7A5A");
const Color Loadout::CHIPS_COLOR = Color::hex("#B48CFF");
const Color Loadout::MISSILE_COLOR = Color::hex("#FF6A3D");
// Each key is at once the field name in the saved loadout, the catalog name given to the shop and
// the icon, and the row's lookup key. The table must stay below MISSILE_COLOR, because constants
// in one source file are initialised from top to bottom.
const std::array<Loadout::Slot, 5> Loadout::GEAR = {{
    {"gun", "GUN", Palette::CYAN, "gun"},
    {"missile", "MISSILES", MISSILE_COLOR, "missile"},
    {"gadget", "GRENADE", Palette::AMBER, "gadget"},
    {"zorvation", "OVERDRIVE", Palette::PINK, "zorvation"},
    {"melee", "MELEE", Palette::INK, "melee"},
}};

namespace {
using text::upper;
using text::fmt;
// The co-op lobby's choice, as the host last sent it; its defaults while nothing has come.
std::string lobby_map(const Net* net) {
  if (net) {
    auto it = net->lobby.find("map");
    if (it != net->lobby.end() && it->is_string()) return it->get<std::string>();
  }
  return "earth_01";
}

// The value from the lobby is accepted only if it is an integer, and is clamped before use; a
// missing or wrongly typed entry gives level 1.
int lobby_threat(const Net* net) {
  if (net) {
    auto it = net->lobby.find("threat");
    if (it != net->lobby.end() && it->is_number_integer()) return Threat::clamp_t(it->get<int>());
  }
  return 1;
}

// C++ keeps the sign of the left operand in a remainder, so n is added before the second one:
// wrap(-1, 3) is (-1 + 3) % 3 = 2. n must be above zero, which callers ensure by returning early
// on an empty list.
int wrap(int i, int n) { return ((i % n) + n) % n; }

// An id that is not in the list gives -1, so a forward step from there lands on entry 0.
int index_of(const std::vector<std::string>& list, std::string_view id) {
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The slot index of a call-in key ("call0".."call2"), or -1 for a gear key.
int call_index(std::string_view key) {
  // The length test comes first, so reading key[4] stays in range. "call2" gives 2, while "call3"
  // and "gun" give -1.
  if (key.size() == 5 && key.substr(0, 4) == "call" && key[4] >= '0' && key[4] <= '2') return key[4] - '0';
  return -1;
}

std::unique_ptr<Control> filler() {
  auto c = std::make_unique<Control>("Filler");
  c->mouse_filter = Control::MouseFilter::IGNORE;
  c->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}
}  // namespace

Loadout::Loadout() : Control("Loadout") { set_anchors_preset(Preset::FULL_RECT); }

// Dereferences main, so a caller must know it is set.
Game& Loadout::_game() const { return main->game(); }

// The call-in slots share one catalog; a gear key is its own catalog name. The returned view may
// point into the argument, so it must not outlive it.
std::string_view Loadout::cat_of(std::string_view key) { return call_index(key) >= 0 ? "callins" : key; }

// Keeps the catalog's own order and drops what the profile does not own, so the arrows step
// through items in a fixed sequence. An unknown key gives an empty list.
std::vector<std::string> Loadout::options_for(const SaveData& save, std::string_view key) {
  const std::string_view cat = cat_of(key);
  std::vector<std::string> all;
  if (cat == "gun") {
    for (auto id : Guns::ORDER) all.emplace_back(id);
  } else if (cat == "missile") {
    for (const auto& m : Kit::MISSILES) all.emplace_back(m.id);
  } else if (cat == "gadget") {
    for (const auto& g : Kit::GADGETS) all.emplace_back(g.id);
  } else if (cat == "zorvation") {
    for (const auto& z : Kit::ZORVATIONS) all.emplace_back(z.id);
  } else if (cat == "melee") {
    for (auto id : Melee::ORDER) all.emplace_back(id);
  } else if (cat == "callins") {
    for (auto id : CallIns::ORDER) all.emplace_back(id);
  }
  std::vector<std::string> out;
  for (auto& id : all)
    if (Shop::owns(save, cat, id)) out.push_back(std::move(id));
  return out;
}

Loadout::Row Loadout::def_for(std::string_view key, std::string_view id) {
  const std::string_view cat = cat_of(key);
  if (cat == "gun") return {Guns::get_gun(id).name, Guns::get_gun(id).blurb};
  if (cat == "missile") return {Kit::get_missile(id).name, Kit::get_missile(id).blurb};
  if (cat == "gadget") return {Kit::get_gadget(id).name, Kit::get_gadget(id).blurb};
  if (cat == "zorvation") return {Kit::get_zorvation(id).name, Kit::get_zorvation(id).blurb};
  if (cat == "melee") return {Melee::get_weapon(id).name, Melee::get_weapon(id).blurb};
  // Call-ins are the fallthrough, so a new gear category needs its own test above or its ids would
  // be looked up among the call-ins.
  return {CallIns::get_call(id).name, CallIns::get_call(id).blurb};
}

// Hands out the same list the armory edits, by reference, so a write through it changes the
// profile directly.
Json& Loadout::calls(SaveData& save) { return Armory::_calls(save); }

// A call-in slot without a text entry reads as empty, with no fallback. A gear key without one
// falls back to the first owned item, then to the record's default. A saved id is returned as it
// is, without an ownership check.
std::string Loadout::current(SaveData& save, std::string_view key) {
  if (int n = call_index(key); n >= 0) {
    const Json& entry = calls(save)[static_cast<std::size_t>(n)];
    return entry.is_string() ? entry.get<std::string>() : std::string();
  }
  const Json& lo = save.record("loadout");
  auto it = lo.find(std::string(key));
  if (it != lo.end() && it->is_string()) return it->get<std::string>();
  auto opts = options_for(save, key);
  return opts.empty() ? std::string(LoadoutRecord::default_of(key)) : opts.front();
}

std::string Loadout::chips_line(const SaveData& save) {
  const Json* lo = save.find("loadout");
  // A profile without a loadout record is read as an empty object, so this const path adds nothing
  // to the save. The gun is needed because the chips are looked up for it.
  const std::string gun = LoadoutRecord::item(lo ? *lo : Json::object(), "gun");
  std::string names;
  for (const auto& id : Chips::riding(save, gun)) {
    if (!names.empty()) names += " · ";
    names += upper(Chips::def(id).name);
    if (Chips::is_gear(id)) names += " (GUN CHIP)";
    if (Chips::burned(save, id)) names += " (BURNED OUT)";
  }
  if (names.empty()) return std::string(NO_CHIPS);
  return "CHIPS ON THIS MISSION: " + names;
}

// Co-op is tested before daily, as in mission_line() and launch(), so the lobby's level wins if
// both flags are set. The result also decides how many call-in slots count.
int Loadout::threat() const {
  if (coop) return lobby_threat(main->net());
  if (daily) return Daily::plan().threat;
  return Threat::clamp_t(_game().data.get_int("threat", 1));
}

std::string Loadout::mission_line() const {
  if (daily && !coop) {
    DailyPlan plan = Daily::plan();
    const DailyModDef* mod = Daily::find_mod(plan.mod);
    // The upper-case strings are temporaries that live until the end of this full expression, so
    // their c_str() pointers remain valid while fmt reads them. A modifier with no definition
    // shows its id.
    return fmt("★ DAILY · %s · %s · LEVEL %d", upper(mod ? mod->name : plan.mod).c_str(),
               upper(Maps::get_map(plan.map).name).c_str(), plan.threat);
  }
  const std::string id = coop ? lobby_map(main->net()) : _game().data.get_text("mission", "earth_01");
  const MapDef& m = Maps::get_map(id);
  return fmt("%s · %s · LEVEL %d", upper(m.type).c_str(), upper(m.name).c_str(), threat());
}

void Loadout::ready() {
  // Without main nothing is built and the widget handles stay empty, which is why later methods
  // test them before use.
  if (!main) return;
  Game& game = _game();
  add_child(Style::backdrop(0.72f));
  auto* frame = make_child<DesignFrame>();
  _frame = frame;
  auto* margin = frame->make_child<Margin>(34.0f, 22.0f, 34.0f, 22.0f);
  auto* root = margin->make_child<VBox>();
  root->set_separation(12.0f);

  auto* header = root->make_child<HBox>();
  header->set_separation(20.0f);
  header->add_child(Style::title(game, "LOADOUT", "YOUR GEAR FOR THIS MISSION", Palette::CYAN));
  header->add_child(filler());
  _mission = header->add_child(Style::mono(game, mission_line(), 18, Palette::AMBER));
  _mission->set_v_size_flags(SIZE_SHRINK_CENTER);
  _armory = header->add_child(Style::button(game, "ARMORY · BUY GEAR", false, 20));
  _armory->set_v_size_flags(SIZE_SHRINK_CENTER);
  _armory->pressed.connect(this, [this] { open_workshop("gun"); });

  root->add_child(Style::label(game, std::string(HELP), 18, Palette::DIM));

  auto* columns = root->make_child<HBox>();
  columns->set_separation(20.0f);
  columns->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* left = columns->make_child<VBox>();
  left->set_separation(10.0f);
  left->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* right = columns->make_child<VBox>();
  right->set_separation(10.0f);
  right->set_h_size_flags(SIZE_EXPAND_FILL);

  // Melee is left out here and placed at the top of the right column, above the call-ins.
  for (const Slot& s : GEAR)
    if (s.key != "melee") _build_slot(left, std::string(s.key), s.title, s.color);
  _chips = left->add_child(Style::label(game, chips_line(game.data), 17, CHIPS_COLOR));
  _chips->set_autowrap(true);

  _build_slot(right, "melee", "MELEE", Palette::INK);
  // The number of call-in rows is fixed here from the threat at this moment. With 2 slots the rows
  // are "call0" and "call1", titled CALL-IN 1 and CALL-IN 2, and the note about more slots is
  // added because 2 is below 3.
  const int n = CallIns::slots_for(threat());
  for (int i = 0; i < n; ++i) _build_slot(right, fmt("call%d", i), fmt("CALL-IN %d", i + 1), CALL_COLOR);
  if (n < 3) {
    _note = right->add_child(Style::mono(game, std::string(MORE_SLOTS), 15, Palette::DIM));
    _note->set_autowrap(true);
  }

  auto* bottom = root->make_child<HBox>();
  bottom->set_separation(16.0f);
  _back = bottom->add_child(Style::button(game, "‹ BACK", false, 24));
  _back->set_custom_minimum_size({190.0f, 60.0f});
  _back->pressed.connect(this, [this] { close(); });
  bottom->add_child(filler());
  _primary = bottom->add_child(Style::button(game, coop ? "READY" : "LAUNCH", true, 32));
  _primary->set_custom_minimum_size({300.0f, 64.0f});
  _primary->pressed.connect(this, [this] { launch(); });

  // The rows were built with empty name and blurb labels; this pass fills them from the profile.
  for (const auto& key : _keys) _refresh(key);
  _primary->grab_focus();
}

// Builds one row and registers it in _keys, which drives the refresh loops, and in _views, which
// finds its widgets by key. A row missing from either would not be refreshed.
void Loadout::_build_slot(VBox* column, const std::string& key, std::string_view title, Color col) {
  Game& game = _game();
  auto look = Style::box(Style::PANEL_BG, col.with_alpha(0.7f), 2.0f, 12.0f);
  look->set_content_margins(10.0f, 6.0f, 12.0f, 6.0f);
  auto* panel = column->add_child(Style::panel());
  panel->set_name("Slot_" + key);
  panel->set_style(look);
  auto* row = panel->make_child<HBox>();
  row->set_separation(10.0f);

  auto* bar = row->make_child<Panel>();
  auto fill = std::make_shared<StyleBoxFlat>();
  fill->bg_color = col;
  bar->set_style(fill);
  bar->mouse_filter = MouseFilter::IGNORE;
  bar->set_custom_minimum_size({5.0f, 0.0f});

  SlotView view;
  view.prev = row->add_child(Style::button(game, "‹", false, 30));
  view.prev->set_custom_minimum_size({50.0f, 56.0f});
  view.prev->set_v_size_flags(SIZE_SHRINK_CENTER);
  view.icon = row->add_child(Icon::make(std::string(cat_of(key)), current(game.data, key), ICON_PX));
  view.icon->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto* text = row->make_child<VBox>();
  text->set_separation(-2.0f);
  text->set_h_size_flags(SIZE_EXPAND_FILL);
  text->set_v_size_flags(SIZE_SHRINK_CENTER);
  // The text block stops the pointer so that it receives the press itself and can open the armory.
  text->mouse_filter = MouseFilter::STOP;
  text->tooltip_text = "Tap to see everything in the Armory";
  text->add_child(Style::label(game, std::string(title), 16, col, true));
  view.name = text->add_child(Style::label(game, "", 24, Palette::INK, true));
  view.blurb = text->add_child(Style::label(game, "", 15, Palette::DIM));
  view.blurb->set_autowrap(true);
  view.text = text;
  const std::string cat(cat_of(key));
  // The category is copied into the handler because it runs long after this call has returned. A
  // call-in row passes "callins", so each of them opens the same tab.
  text->gui_input.connect(this, [this, cat](InputEvent& e) {
    auto* mb = dynamic_cast<InputEventMouseButton*>(&e);
    auto* touch = dynamic_cast<InputEventTouch*>(&e);
    // Only the press counts, not the release, and only mouse button 1 or a touch, so one tap opens
    // the armory once.
    if ((mb && mb->pressed && mb->button == 1) || (touch && touch->pressed)) {
      open_workshop(cat);
      e.handled = true;
    }
  });

  view.next = row->add_child(Style::button(game, "›", false, 30));
  view.next->set_custom_minimum_size({50.0f, 56.0f});
  view.next->set_v_size_flags(SIZE_SHRINK_CENTER);
  view.prev->pressed.connect(this, [this, key] { cycle(key, -1); });
  view.next->pressed.connect(this, [this, key] { cycle(key, +1); });

  _keys.push_back(key);
  _views[key] = view;
}

// A key without a row is ignored, so callers need not check whether a slot is on screen.
void Loadout::_refresh(const std::string& key) {
  auto it = _views.find(key);
  if (it == _views.end()) return;
  Game& game = _game();
  const std::string id = current(game.data, key);
  const Row row = def_for(key, id);
  it->second.name->set_text(std::string(row.name));
  if (key == "gun")
    it->second.blurb->set_text(fmt("MASTERY %d · %s", game.gun_rank(id), std::string(row.blurb).c_str()));
  else
    it->second.blurb->set_text(std::string(row.blurb));
  it->second.icon->set_item(std::string(cat_of(key)), id);
}

// The click plays even when the choice could not change. One row is redrawn, since the only other
// value a step can alter is a call-in slot past the active count.
void Loadout::cycle(std::string_view key, int step) {
  if (!main) return;
  if (int n = call_index(key); n >= 0)
    _cycle_call(n, step);
  else
    _cycle_gear(key, step);
  _game().play("click");
  _refresh(std::string(key));
}

void Loadout::_cycle_gear(std::string_view key, int step) {
  Game& game = _game();
  const auto opts = options_for(game.data, key);
  if (opts.empty()) return;
  // With a single owned item the player gets a hint to buy more; the step below then wraps back to
  // entry 0 and selects that same item.
  if (opts.size() == 1) game.say.emit(std::string(BUY_MORE));
  const int i = index_of(opts, current(game.data, key));
  game.data.record("loadout")[std::string(key)] = opts[static_cast<std::size_t>(wrap(i + step, static_cast<int>(opts.size())))];
}

// Steps one call-in slot to the next owned call-in that no other active slot holds. With a, b, c
// owned and saved in that order and 2 active slots, a forward step on slot 0 skips b, held by slot
// 1, and takes c. Slot 2 is inactive, so it receives a in exchange and the list keeps all three.
void Loadout::_cycle_call(int index, int step) {
  Game& game = _game();
  const auto opts = options_for(game.data, "callins");
  if (opts.empty()) return;
  Json& list = calls(game.data);
  const int active = CallIns::slots_for(threat());
  // Copied before the list is written, because the swap below still needs the former pick.
  const std::string old = list[static_cast<std::size_t>(index)].is_string()
                              ? list[static_cast<std::size_t>(index)].get<std::string>()
                              : std::string();
  auto slot_of = [&list](const std::string& id) {
    for (std::size_t s = 0; s < list.size(); ++s)
      if (list[s].is_string() && list[s].get<std::string>() == id) return static_cast<int>(s);
    return -1;
  };
  const int n = static_cast<int>(opts.size());
  int i = index_of(opts, old);
  // At most one full round. If the other active slots hold every alternative, the search comes
  // back to the slot's own pick and leaves it in place.
  for (int tries = 0; tries < n; ++tries) {
    i = wrap(i + step, n);
    const std::string& pick = opts[static_cast<std::size_t>(i)];
    const int at = slot_of(pick);
    if (at >= 0 && at != index && at < active) continue;
    // An inactive slot does not block a pick; it trades places with this one, which avoids the
    // same call-in appearing twice.
    if (at >= active && at != index) list[static_cast<std::size_t>(at)] = old;
    list[static_cast<std::size_t>(index)] = pick;
    return;
  }
}

// Rebuilds the chip line each frame so that changes in the profile show up, but touches the label
// only when the text differs.
void Loadout::process(double) {
  if (!_chips || !main) return;
  std::string line = chips_line(_game().data);
  if (line != _chips->get_text()) _chips->set_text(std::move(line));
}

void Loadout::launch() {
  // The router frees this screen only at the end of the frame; one mission per loadout.
  if (!main || _closed || _launched) return;
  _launched = true;
  // Saved before the mission starts, so the picks made with the arrows are in the stored profile
  // by then.
  _game().save();
  // In co-op no mission is started from here; close() emits back and removes the screen.
  if (coop) {
    close();
    return;
  }
  if (daily)
    main->start_daily();
  else
    main->start_mission(_game().data.get_text("mission", "earth_01"));
}

void Loadout::close() {
  if (_closed) return;
  // Set before back is emitted, so a listener that calls close() again returns at once instead of
  // emitting and freeing twice.
  _closed = true;
  if (main) _game().save();
  back.emit();
  queue_free();
}

// Returns null if main is unset, an armory is already held or the screen is closing, so callers
// must check the result.
Control* Loadout::open_workshop(const std::string& tab) {
  if (!main || _workshop || _closed) return nullptr;
  auto w = std::make_unique<Armory>();
  w->main = main;
  w->tab = tab;
  Armory* out = add_child(std::move(w));
  _workshop = out;
  // The armory covers the loadout; hiding it keeps the focus keys inside the overlay.
  if (_frame) _frame->hide();
  // The armory can change what is owned and equipped, so every row and the chip line are read
  // again. The frame is shown before the focus returns to the main button.
  out->closed.connect(this, [this] {
    if (_frame) _frame->show();
    for (const auto& key : _keys) _refresh(key);
    if (_chips) _chips->set_text(chips_line(_game().data));
    if (_primary) _primary->grab_focus();
  });
  return out;
}

void Loadout::unhandled_input(InputEvent& event) {
  // While the armory is open the cancel action is left to it; otherwise one press could close both
  // screens.
  if (_workshop || _closed || event.handled) return;
  Gui* g = gui();
  if (!g || !g->actions().is_action_pressed(event, "ui_cancel")) return;
  // Marked as handled so that the same cancel press does not also act on whatever lies beneath.
  event.handled = true;
  close();
}

// Any negative step means the left arrow; zero or above means the right one.
Button* Loadout::arrow(std::string_view key, int step) const {
  auto it = _views.find(key);
  if (it == _views.end()) return nullptr;
  return step < 0 ? it->second.prev.get() : it->second.next.get();
}

// Null when the key has no row, for example "call2" on a mission with two call-in slots. The
// lookups below follow the same rule.
Label* Loadout::slot_name(std::string_view key) const {
  auto it = _views.find(key);
  return it == _views.end() ? nullptr : it->second.name.get();
}

Label* Loadout::slot_blurb(std::string_view key) const {
  auto it = _views.find(key);
  return it == _views.end() ? nullptr : it->second.blurb.get();
}

Icon* Loadout::slot_icon(std::string_view key) const {
  auto it = _views.find(key);
  return it == _views.end() ? nullptr : it->second.icon.get();
}

// Gives the block that takes the taps opening the armory, not one of the labels inside it.
Control* Loadout::slot_text(std::string_view key) const {
  auto it = _views.find(key);
  return it == _views.end() ? nullptr : it->second.text.get();
}

}  // namespace zorvat
