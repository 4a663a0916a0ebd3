/*
 * Draws the co-op screen from the state of the Net service and turns button presses into calls on
 * that service. ready() lays down the frame, header and status line once and ties the service's
 * signals to rebuild(), which drops the body and builds the view that view_for() picks. The
 * lobby's map and level are read back from the service at each use, with fallbacks for missing
 * values. Two members gate the rest: _closed ends the screen for good, and _loadout holds back
 * focus and the cancel key while the overlay is open.
 */
#include "ui/front/Coop.hpp"

#include <algorithm>
#include <cctype>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "core/net/Net.hpp"
#include "data/Threat.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Melee.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Shop.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/input/Input.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LineEdit.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Scroll.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
using text::fmt;
using text::upper;

// The host takes a slot beside the friends, hence the extra one. It is also the number of rows in
// the pilots panel, so World::TEAM_COLORS needs at least this many entries.
constexpr int TEAM = Net::MAX_FRIENDS + 1;
// Room for a typed address with stray separators; longer text is never a code.
constexpr int CODE_MAX_CHARS = 40;
constexpr float SWATCH_PX = 14.0f;

// Narrows the range [b, e) from both ends; text of spaces alone ends with b == e and gives an
// empty string. The casts matter because isspace() is undefined for negative values, which a plain
// char can hold for bytes of non-ASCII text.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// The fallback also covers a record that is no object, a value of another type and an empty
// string, so a blank name reads the same as a missing one.
std::string text_at(const Json& record, const char* key, std::string_view fallback) {
  if (record.is_object()) {
    auto it = record.find(key);
    if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  }
  return std::string(fallback);
}

std::string lobby_map(const Net& net) { return text_at(net.lobby, "map", "earth_01"); }

// A missing or non-integer threat counts as 1. Clamping here as well as in _step_level() keeps an
// out-of-range lobby value from reaching the label or the next step.
int lobby_threat(const Net& net) {
  auto it = net.lobby.find("threat");
  const int t = it != net.lobby.end() && it->is_number_integer() ? it->get<int>() : 1;
  return Threat::clamp_t(t);
}

// Takes up the spare width of a row and lets the mouse pass through; _build_finding() adds the
// vertical flag to push the code row down.
std::unique_ptr<Control> filler() {
  auto c = std::make_unique<Control>("Filler");
  c->mouse_filter = Control::MouseFilter::IGNORE;
  c->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}

std::unique_ptr<Panel> swatch(Color c) {
  auto p = std::make_unique<Panel>();
  auto fill = std::make_shared<StyleBoxFlat>();
  fill->bg_color = c;
  p->set_style(fill);
  p->mouse_filter = Control::MouseFilter::IGNORE;
  p->set_custom_minimum_size({SWATCH_PX, SWATCH_PX});
  // Without this flag the square would be free to stretch to the height of its row.
  p->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return p;
}

// These texts must equal the ones _build_mission_row() gives its buttons, because rebuild() finds
// a focused picker again by its text. The minus is the typographic sign, not the ASCII hyphen.
bool is_picker(const std::string& t) { return t == "‹" || t == "›" || t == "−" || t == "+"; }

// Depth-first search for an exact text; the first match in child order wins, and null means none.
// Callers look up "MY LOADOUT" this way, so renaming that button means changing them too.
Button* button_in(Node* from, const std::string& text) {
  for (const auto& c : from->children()) {
    if (auto* b = dynamic_cast<Button*>(c.get()); b && b->get_text() == text) return b;
    if (Button* b = button_in(c.get(), text)) return b;
  }
  return nullptr;
}
}  // namespace

Coop::Coop() : Control("Coop") { set_anchors_preset(Preset::FULL_RECT); }

Game& Coop::_game() const { return main->game(); }
// Both accessors dereference without a check, so main and its service must be set. ready() and
// _shown() test for that before anything is built.
Net& Coop::_net() const { return *main->net(); }

// Hosting is tested first. A client whose player table is still empty counts as connecting, so the
// first entry in that table is what turns CONNECTING into JOINED.
Coop::View Coop::view_for(const Net& net) {
  if (net.is_host()) return View::HOSTING;
  if (net.is_client()) return net.players.empty() ? View::CONNECTING : View::JOINED;
  return net.finding() ? View::FINDING : View::CHOOSE;
}

// The open missions are gathered in the order of Maps::ORDER, so a step follows that order and
// skips locked ones.
std::string Coop::cycle_mission(const SaveData& save, std::string_view map, int step) {
  std::vector<std::string> open;
  for (auto id : Maps::ORDER)
    if (Shop::mission_open(save, id)) open.emplace_back(id);
  // With nothing open the map stays as it is; past this point n is at least 1, which the modulo
  // below needs.
  if (open.empty()) return std::string(map);
  auto it = std::find(open.begin(), open.end(), map);
  // From a map outside the list a step back lands on the last mission, as it would from the first.
  if (it == open.end()) return step < 0 ? open.back() : open.front();
  const int n = static_cast<int>(open.size());
  const int i = static_cast<int>(it - open.begin()) + step;
  // In C++ the remainder of a negative number is negative, so n is added before the second modulo.
  // With four missions, a step back from the first gives i = -1, then -1 + 4 = 3, the last one; a
  // step on from the last gives i = 4, then 0.
  return open[static_cast<std::size_t>(((i % n) + n) % n)];
}

std::string Coop::pilot_line(const Json& info, bool you, bool host) {
  // Needs a name of its own because loadout is a reference and may refer to it for the rest of the
  // function. An info of {} with you set gives "PILOT (YOU)   —   " followed by the names of the
  // pulse gun and the fist weapon.
  const Json empty = Json::object();
  const Json& loadout = info.is_object() && info.contains("loadout") ? info["loadout"] : empty;
  std::string line = text_at(info, "name", "PILOT");
  if (you) line += " (YOU)";
  if (host) line += " · HOST";
  line += "   —   ";
  line += Guns::get_gun(text_at(loadout, "gun", "pulse")).name;
  line += " · ";
  line += Melee::get_weapon(text_at(loadout, "melee", "fist")).name;
  return line;
}

// Without main or its service nothing is built and _root stays unset, which rebuild() takes as a
// reason to return.
void Coop::ready() {
  if (!main || !main->net()) return;
  Game& game = _game();
  auto fill = std::make_unique<Panel>();
  auto look = std::make_shared<StyleBoxFlat>();
  look->bg_color = FILL;
  fill->set_style(look);
  fill->mouse_filter = MouseFilter::IGNORE;
  fill->set_anchors_preset(Preset::FULL_RECT);
  add_child(std::move(fill));
  add_child(Style::backdrop(0.55f));
  auto* frame = make_child<DesignFrame>();
  _frame = frame;
  auto* margin = frame->make_child<Margin>(40.0f, 22.0f, 40.0f, 24.0f);
  auto* root = margin->make_child<VBox>();
  root->set_separation(14.0f);
  _root = root;

  auto* top = root->make_child<HBox>();
  top->set_separation(20.0f);
  auto* back = top->add_child(Style::button(game, "‹ BACK", false, 24));
  back->set_custom_minimum_size({160.0f, 56.0f});
  back->set_v_size_flags(SIZE_SHRINK_CENTER);
  back->pressed.connect(this, [this] { close(); });
  _back = back;
  auto* heading = top->add_child(Style::label(game, "CO-OP", 44, Palette::INK, true));
  heading->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* line = top->add_child(Style::label(game, "Play together on the same Wi-Fi", 22, Palette::DIM));
  line->set_v_size_flags(SIZE_SHRINK_CENTER);

  // Sits in the root and not in the body, so its text outlives a rebuild until something sets it
  // anew.
  _status = root->add_child(Style::label(game, "", 20, Palette::AMBER));
  _status->set_autowrap(true);

  Net& net = _net();
  net.lobby_changed.connect(this, [this] { rebuild(); });
  net.hosts_changed.connect(this, [this] { rebuild(); });
  // The reason stays readable after the redraw because the choose, finding and connecting views
  // leave the status alone; the hosting and joined views write their own.
  auto failed = [this](const std::string& why) {
    _set_status(why);
    rebuild();
  };
  net.connection_failed.connect(this, failed);
  net.left_game.connect(this, failed);
  rebuild();
}

// Service signals can arrive at awkward times, such as during close(), when leave() may report the
// end of the game. This test turns the rebuild they ask for into a no-op.
bool Coop::_shown() const { return main && main->net() && !_closed && is_inside_tree() && !is_queued_for_deletion(); }

void Coop::_set_status(std::string_view text) {
  if (_status) _status->set_text(std::string(text));
}

// Null is accepted, so a failed button_in() lookup can be passed straight in.
void Coop::_focus(Control* c) {
  // The loadout over this screen keeps the keys while it is open.
  if (c && !_loadout) c->grab_focus();
}

// Works in three steps: read what must survive from the old body, swap the bodies, then build the
// view and give the focus back. The reading has to come first, since _code and _body are replaced
// along the way.
void Coop::rebuild() {
  if (!_shown() || !_root) return;
  Net& net = _net();
  // What the player is typing or picking survives the rebuild.
  std::string typed;
  bool typing = false;
  if (LineEdit* f = _code.get()) {
    typed = f->get_text();
    typing = f->has_focus();
  }
  std::string picker;
  // Focus counts only when it lies inside the old body and on a picker; other focused buttons are
  // left to the new view's own choice.
  if (Gui* g = gui(); g && _body)
    if (auto* b = dynamic_cast<Button*>(g->focus_owner()); b && _body->is_ancestor_of(b) && is_picker(b->get_text()))
      picker = b->get_text();

  if (_body) {
    // A rebuild often runs inside the pressed handler of a button in this very body, so the body
    // is queued for deletion instead of destroyed on the spot. Hiding it keeps it from showing
    // beside its successor meanwhile.
    _body->hide();
    _body->queue_free();
  }
  // Cleared so that code_field() and the next rebuild don't read the field of the old body.
  // _build_finding() is the one view that sets it again.
  _code.reset();
  auto* body = _root->make_child<VBox>();
  body->set_separation(14.0f);
  body->set_v_size_flags(SIZE_EXPAND_FILL);
  _body = body;
  // The new body was just appended after the status line, so the line is moved back to the end,
  // below it.
  if (_status) _root->move_child(_status.get(), -1);

  // The picker gets its focus back only if the view is the same as before. That happens after the
  // builder has chosen a focus, so it overrides it: a host who presses "+" ends on the new "+" and
  // not on MY LOADOUT.
  const View before = _view;
  _view = view_for(net);
  switch (_view) {
    case View::CHOOSE: _build_choose(body); break;
    case View::FINDING: _build_finding(body, typed, typing); break;
    case View::CONNECTING: _build_connecting(body); break;
    case View::HOSTING: _build_hosting(body); break;
    case View::JOINED: _build_joined(body); break;
  }
  // A picker pressed from the keys keeps the focus as the lobby changes under it.
  if (Button* again = !picker.empty() && before == _view ? button_in(body, picker) : nullptr) _focus(again);
}

void Coop::_build_choose(VBox* body) {
  Game& game = _game();
  auto* row = body->make_child<HBox>();
  row->set_separation(20.0f);
  row->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* host = row->add_child(Style::button(game, std::string(HOST_TEXT), true, 24));
  auto* join = row->add_child(Style::button(game, std::string(JOIN_TEXT), false, 24));
  for (Button* b : {host, join}) {
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_v_size_flags(SIZE_EXPAND_FILL);
  }
  // The old status is cleared first, so the reason of an earlier failure does not linger over the
  // next view. The explicit rebuild() shows the new state without waiting for a signal.
  host->pressed.connect(this, [this] {
    _set_status("");
    _net().host_game();
    rebuild();
  });
  join->pressed.connect(this, [this] {
    _set_status("");
    _net().find_games();
    rebuild();
  });
  body->add_child(Style::mono(game, std::string(NOTE), 16, Palette::DIM));
  _focus(host);
}

// Keeps list positions steady from one rebuild to the next. If _heard is B, A and the service now
// lists A and C, B is erased and C appended, giving A, C. A host that vanishes and returns goes to
// the end. It must run before the rows are drawn, as each address it returns is then sure to be
// found in hosts.
const std::vector<std::string>& Coop::_host_order() {
  const auto& hosts = _net().hosts;
  std::erase_if(_heard, [&hosts](const std::string& a) { return !hosts.count(a); });
  for (const auto& [address, info] : hosts)
    if (std::find(_heard.begin(), _heard.end(), address) == _heard.end()) _heard.push_back(address);
  return _heard;
}

void Coop::_build_finding(VBox* body, const std::string& typed, bool typing) {
  Game& game = _game();
  const Net& net = _net();
  body->add_child(Style::label(game, "GAMES ON THIS WI-FI", 22, Palette::CYAN, true));
  Button* first = nullptr;
  if (net.hosts.empty()) {
    body->add_child(Style::label(game, std::string(LOOKING), 22, Palette::DIM));
    body->add_child(filler())->set_v_size_flags(SIZE_EXPAND_FILL);
  } else {
    // Many games on one network scroll; the code row stays in view.
    auto* scroll = body->make_child<Scroll>();
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = scroll->make_child<VBox>();
    list->set_separation(10.0f);
    for (const std::string& address : _host_order()) {
      const Json& info = net.hosts.at(address);
      const bool full = info.value("full", false);
      const std::string name = text_at(info, "name", "");
      auto* b = list->add_child(Style::button(game, "JOIN " + name + (full ? "  (FULL)" : ""), true, 24));
      b->set_custom_minimum_size({0.0f, 64.0f});
      b->set_disabled(full);
      // Address and name are captured by value: the loop variable refers into _heard, which a
      // later rebuild may edit while this button still exists.
      b->pressed.connect(this, [this, address, name] { _join_host(address, name); });
      if (!first && !full) first = b;
    }
  }
  body->add_child(Style::label(game, "OR TYPE THE CODE ON YOUR FRIEND'S SCREEN", 20, Palette::DIM, true));
  auto* row = body->make_child<HBox>();
  row->set_separation(14.0f);
  auto* field = row->make_child<LineEdit>();
  field->focus_mode = FocusMode::ALL;
  field->set_placeholder("e.g. 1042");
  field->set_custom_minimum_size({380.0f, 60.0f});
  field->set_font(game.font_display);
  field->set_font_size(28);
  field->set_max_length(CODE_MAX_CHARS);
  field->numeric_keypad = true;
  // Puts back the text saved by rebuild(), since a host appearing or leaving replaces the whole
  // field.
  field->set_text(typed);
  _code = field;
  auto* join = row->add_child(Style::button(game, "JOIN", true, 26));
  join->set_custom_minimum_size({160.0f, 60.0f});
  join->pressed.connect(this, [this] { _join_code(); });
  // A player in the middle of typing keeps the field even when a new host shows up. Otherwise
  // focus goes to the first game that isn't full, and failing that to the JOIN button beside the
  // code.
  _focus(typing ? static_cast<Control*>(field) : first ? static_cast<Control*>(first) : join);
}

void Coop::_join_host(const std::string& address, const std::string& name) {
  // Set before join(), so that a failure reported from inside that call would replace this text
  // and not be hidden by it.
  _set_status("Joining " + name + "...");
  _net().join(address);
  rebuild();
}

void Coop::_join_code() {
  const std::string typed = _code ? trim(_code->get_text()) : std::string();
  const std::string address = Net::parse_code(typed);
  // An empty address means the text is no code. There is no rebuild here, so the view and what was
  // typed stay for another try.
  if (address.empty()) {
    _set_status(BAD_CODE);
    return;
  }
  _set_status("Joining code " + typed + "...");
  _net().join(address);
  rebuild();
}

void Coop::_build_connecting(VBox* body) {
  Game& game = _game();
  const Net& net = _net();
  body->add_child(Style::label(game, "Connecting...", 30, Palette::INK, true));
  body->add_child(Style::mono(game,
                              "Trying " + net.joining_to + " (code " + Net::code_for(net.joining_to) +
                                  "). This takes a few seconds.",
                              18, Palette::DIM));
  auto* row = body->make_child<HBox>();
  auto* cancel = row->add_child(Style::button(game, "CANCEL", false, 24));
  cancel->set_custom_minimum_size({220.0f, 60.0f});
  // The status is cleared after leave(), which also wipes any text the left_game handler might set
  // during the call.
  cancel->pressed.connect(this, [this] {
    _net().leave();
    _set_status("");
    rebuild();
  });
  _focus(cancel);
}

void Coop::_build_hosting(VBox* body) {
  Game& game = _game();
  const Net& net = _net();
  auto* panel = body->add_child(Style::panel());
  auto* col = panel->make_child<VBox>();
  col->set_separation(2.0f);
  col->add_child(Style::label(game, "YOUR GAME IS OPEN", 22, Palette::GREEN, true));
  col->add_child(Style::label(
      game, "Friends press JOIN A GAME (up to 3). If they can't see you, they type this code:", 19, Palette::DIM));
  col->add_child(Style::label(game, Net::my_code(), 48, Palette::INK, true));
  col->add_child(Style::mono(game, "(full address: " + Net::my_ip() + ")", 15, Palette::DIM));

  _build_pilots(body);
  _build_mission_row(body, true);
  // The row returns its START button; the loadout button has to be looked up by text.
  Button* start = _build_loadout_row(body, true);
  Button* loadout = button_in(body, "MY LOADOUT");
  const int n = static_cast<int>(net.players.size());
  // The player table includes the host, so n below 2 means nobody has joined yet.
  start->set_disabled(n < 2);
  // A pending friend is announced ahead of the head count, yet START depends on n alone and stays
  // usable if the team already has two. With room for 3 friends, n of 2 or 3 reads as ready and 4
  // as full; START gets the focus only when full.
  if (net.pending > 0) {
    _set_status(CONNECTING_FRIEND);
    _focus(loadout);
  } else if (n < 2) {
    _set_status(WAIT_FRIEND);
    _focus(loadout);
  } else if (n <= Net::MAX_FRIENDS) {
    _set_status(READY_MORE);
    _focus(loadout);
  } else {
    _set_status(TEAM_FULL);
    _focus(start);
  }
}

void Coop::_build_joined(VBox* body) {
  Game& game = _game();
  body->add_child(Style::label(game, "YOU'RE IN!", 30, Palette::GREEN, true));
  _build_pilots(body);
  _build_mission_row(body, false);
  // Returns null without a START button, so the result is dropped here.
  _build_loadout_row(body, false);
  _set_status(WAIT_HOST);
  _focus(button_in(body, "MY LOADOUT"));
}

void Coop::_build_pilots(VBox* body) {
  Game& game = _game();
  const Net& net = _net();
  auto* panel = body->add_child(Style::panel());
  auto* col = panel->make_child<VBox>();
  col->set_separation(4.0f);
  col->add_child(Style::label(game, fmt("PILOTS (%d / %d)", static_cast<int>(net.players.size()), TEAM), 20,
                              Palette::CYAN, true));
  // The slot is the position in this list, not the id. With ids 1 and 7, slot 0 is the host in the
  // first team colour, slot 1 is pilot 7 in the second, and the remaining rows read "open". Id 1
  // is taken as the host.
  const std::vector<int> ids = net.ids();
  const int me = net.my_id();
  for (int slot = 0; slot < TEAM; ++slot) {
    auto* row = col->make_child<HBox>();
    row->set_name("Pilot" + std::to_string(slot));
    row->set_separation(10.0f);
    if (slot < static_cast<int>(ids.size())) {
      const int id = ids[static_cast<std::size_t>(slot)];
      row->add_child(swatch(World::TEAM_COLORS[static_cast<std::size_t>(slot)]));
      row->add_child(Style::label(game, pilot_line(net.players.at(id), id == me, id == 1), 21, Palette::INK));
    } else {
      row->add_child(swatch(Palette::DIM.with_alpha(0.35f)));
      row->add_child(Style::label(game, "open", 20, Palette::DIM.with_alpha(0.6f)));
    }
  }
}

void Coop::_build_mission_row(VBox* body, bool pickers) {
  Game& game = _game();
  const Net& net = _net();
  const MapDef& map = Maps::get_map(lobby_map(net));
  auto* row = body->make_child<HBox>();
  row->set_name("Mission");
  row->set_separation(10.0f);
  // Captures the row and game by reference, so it may be used only while this function runs. The
  // calls below set the order on screen: map between its arrows, then level between its signs.
  auto picker = [&](const char* text, auto fn) {
    auto* b = row->add_child(Style::button(game, text, false, 30));
    b->set_custom_minimum_size({56.0f, 56.0f});
    b->set_v_size_flags(SIZE_SHRINK_CENTER);
    b->pressed.connect(this, fn);
  };
  if (pickers) picker("‹", [this] { _step_mission(-1); });
  auto* label = row->add_child(Style::label(game, upper(map.type) + " · " + upper(map.name), 26, Palette::AMBER, true));
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  label->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (pickers) picker("›", [this] { _step_mission(+1); });
  if (pickers) picker("−", [this] { _step_level(-1); });
  auto* level = row->add_child(Style::label(game, fmt("LEVEL %d", lobby_threat(net)), 26, Palette::INK, true));
  level->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (pickers) picker("+", [this] { _step_level(+1); });
}

Button* Coop::_build_loadout_row(VBox* body, bool with_start) {
  Game& game = _game();
  auto* row = body->make_child<HBox>();
  row->set_separation(16.0f);
  auto* loadout = row->add_child(Style::button(game, "MY LOADOUT", false, 24));
  loadout->set_custom_minimum_size({240.0f, 70.0f});
  loadout->pressed.connect(this, [this] { open_loadout(); });
  if (!with_start) return nullptr;
  // Pushes START to the far end of the row, away from MY LOADOUT.
  row->add_child(filler());
  auto* start = row->add_child(Style::button(game, "START", true, 36));
  start->set_custom_minimum_size({280.0f, 70.0f});
  start->pressed.connect(this, [this] { _net().start(); });
  return start;
}

void Coop::_step_mission(int step) {
  Net& net = _net();
  if (!net.is_host()) return;
  // set_lobby() takes both values, so the unchanged level is sent along with the new map. Nothing
  // is redrawn here; that comes with lobby_changed.
  net.set_lobby(cycle_mission(_game().data, lobby_map(net), step), lobby_threat(net));
}

void Coop::_step_level(int step) {
  Net& net = _net();
  if (!net.is_host()) return;
  // Clamped again after the step, so pressing past either end of the range keeps the level at that
  // end.
  net.set_lobby(lobby_map(net), Threat::clamp_t(lobby_threat(net) + step));
}

// Returns null when the overlay is already open or the screen is not live, so callers must check
// the result. main and coop are set before the overlay is added to the tree.
Loadout* Coop::open_loadout() {
  if (!_shown() || _loadout) return nullptr;
  auto l = std::make_unique<Loadout>();
  l->main = main;
  l->coop = true;
  Loadout* out = add_child(std::move(l));
  _loadout = out;
  // The loadout covers the lobby; hiding the lobby keeps the focus keys inside the overlay.
  if (_frame) _frame->hide();
  // _loadout is reset first because _focus() refuses to act while it is set; the frame is shown
  // again before rebuild() picks a control to focus. update_me() comes before the redraw.
  out->back.connect(this, [this] {
    _loadout.reset();
    if (_frame) _frame->show();
    _net().update_me();
    rebuild();
  });
  return out;
}

void Coop::unhandled_input(InputEvent& event) {
  // While the loadout is open the cancel key is left for it, so one press does not also leave the
  // lobby.
  if (_closed || _loadout || event.handled) return;
  Gui* g = gui();
  if (!g || !g->actions().is_action_pressed(event, "ui_cancel")) return;
  event.handled = true;
  close();
}

void Coop::close() {
  if (_closed || !main) return;
  // Set before leave(), so a left_game signal during that call finds the screen closed and does
  // not rebuild it on the way to the hub.
  _closed = true;
  if (Net* net = main->net()) net->leave();
  main->show_hangar();
}

}  // namespace zorvat
