/*
 * Builds and runs the pause menu: a column of buttons beside a `PauseInfo` panel that reads its
 * lines back from this menu. `setup` must run before the menu is used, since it stores the world
 * and game and creates the buttons. Presses lead to `toggle`, `restart_pressed`, `leave`,
 * `open_settings` or `_flip`, and `_refresh` then brings labels and visibility in line with the
 * saved options. Co-op play changes the rules: the world keeps running behind the menu, and
 * restarting is not offered.
 */
#include "ui/mission/PauseMenu.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "core/net/Net.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Stars.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/front/Settings.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/mission/PauseInfo.hpp"
#include "ui/mission/Veil.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
// Works byte by byte; the cast is needed because `toupper` is undefined for negative char values.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
const char* on_off(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

PauseMenu::PauseMenu() : Control("PauseMenu") { Veil::cover(*this); }

void PauseMenu::setup(World& world, Game& game, bool touch) {
  _world = &world;
  _game = &game;
  touch_mode = touch;
  Control* stage = DesignFrame::stage(*this);
  auto* row = stage->make_child<HBox>();
  row->set_separation(ROW_GAP);
  // The row is twice these offsets in size, which centres it in the design frame.
  row->set_position({DesignFrame::DESIGN_W / 2 - LEFT_OF_CENTRE, DesignFrame::DESIGN_H / 2 - ABOVE_CENTRE});
  row->set_custom_minimum_size({2 * LEFT_OF_CENTRE, 2 * ABOVE_CENTRE});

  auto* column = row->make_child<VBox>();
  column->set_separation(BUTTON_GAP);
  column->set_custom_minimum_size({COLUMN_W, 0.0f});
  column->add_child(Style::label(game, "PAUSED", 52, Palette::INK, true));
  auto add = [&](Control& parent, const char* text, bool primary, int size, void (PauseMenu::*fn)()) {
    auto* b = parent.add_child(Style::button(game, text, primary, size));
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->pressed.connect(this, [this, fn] { (this->*fn)(); });
    return Handle<Button>(b);
  };
  _resume = add(*column, "RESUME", true, 26, &PauseMenu::toggle);
  _restart = add(*column, "RESTART", false, 26, &PauseMenu::restart_pressed);
  // The ON in this and the next two labels is a placeholder; `_refresh` at the end of `setup`
  // writes the real state.
  _aim = column->add_child(Style::button(game, "AUTO-AIM: ON", false, 22));
  _aim->pressed.connect(this, [this] { _flip("auto_aim"); });
  auto* pair = column->make_child<HBox>();
  pair->set_separation(BUTTON_GAP);
  _sound = pair->add_child(Style::button(game, "SOUND: ON", false, 22));
  _sound->set_h_size_flags(SIZE_EXPAND_FILL);
  _sound->pressed.connect(this, [this] { _flip("sound"); });
  _music = pair->add_child(Style::button(game, "MUSIC: ON", false, 22));
  _music->set_h_size_flags(SIZE_EXPAND_FILL);
  _music->pressed.connect(this, [this] {
    // `set_music_enabled` is given the new state here, so `_flip` gets no key and just saves and
    // refreshes; passing "music" as well would flip the option a second time.
    if (Game* g = _game.get()) g->set_music_enabled(!g->data.get_bool("music", true));
    _flip(nullptr);
  });
  _settings_button = add(*column, "SETTINGS", false, 22, &PauseMenu::open_settings);
  _leave = add(*column, "LEAVE MISSION", false, 26, &PauseMenu::leave);

  auto* info = row->make_child<PauseInfo>();
  info->menu = this;
  info->set_custom_minimum_size({INFO_W, INFO_H});
  info->set_v_size_flags(SIZE_SHRINK_BEGIN);
  // Comes last because it writes to buttons created above.
  _refresh();
}

Game* PauseMenu::game() const { return _game.get(); }
World* PauseMenu::world() const { return _world.get(); }
Settings* PauseMenu::settings_overlay() const { return _settings.get(); }

bool PauseMenu::_coop() const {
  if (!_world) return false;
  // Any mode but solo counts as co-op. A solo world still does if its parent `Main` has an active
  // network session.
  if (_world->net_mode != World::SOLO) return true;
  auto* main = dynamic_cast<Main*>(_world->get_parent());
  Net* net = main ? main->net() : nullptr;
  return net && net->is_active();
}

void PauseMenu::_unpause() {
  if (tree()) tree()->set_pause(false);
}

void PauseMenu::toggle() {
  visible = !visible;
  queue_layout();
  // Opening or closing the menu drops a half-confirmed restart, so it takes two fresh presses
  // again.
  _confirm = false;
  // Co-op leaves the tree running, since the mission goes on for the other players.
  if (tree()) tree()->set_pause(visible && !_coop());
  _refresh();
  // Focus stays where it is while the settings are open on top.
  if (visible && _resume && !_settings) _resume->grab_focus();
}

bool PauseMenu::can_restart() const {
  // The training mission is the one that runs the lessons.
  return !_coop() && _world && !_world->finished && _world->map_id == "training";
}

void PauseMenu::restart_pressed() {
  if (!can_restart()) return;
  // The first press just changes the label; the second one restarts.
  if (!_confirm) {
    _confirm = true;
    _refresh();
    return;
  }
  auto* main = dynamic_cast<Main*>(_world->get_parent());
  visible = false;
  _confirm = false;
  // The pause belongs to the tree, not to this world, so it has to be lifted or the next mission
  // would start frozen.
  _unpause();
  // Marks the old world finished before the new one starts; `can_restart` and `leave` then refuse
  // to act on it again.
  _world->finished = true;
  if (main) main->start_training();
}

void PauseMenu::leave() {
  visible = false;
  _confirm = false;
  _unpause();
  World* w = _world.get();
  // The menu is already hidden and the tree running by now, so leaving a finished mission just
  // closes the menu.
  if (!w || w->finished) return;
  auto* main = dynamic_cast<Main*>(w->get_parent());
  if (w->net_mode == World::NET_CLIENT && main) {
    // A client goes home with nothing booked; the host plays on.
    w->finished = true;
    main->show_hangar();
    return;
  }
  // Solo players and hosts end the mission itself, as not won.
  w->end_mission(false);
}

void PauseMenu::on_gui_input(InputEvent& event) {
  // Up and down walk the button column row by row. By distance alone the SOUND | MUSIC pair,
  // two half-width buttons off the column's centre line, would be skipped both ways.
  Gui* g = gui();
  if (!g || _settings) return;
  const Input& in = g->actions();
  const bool down = in.is_action_pressed(event, "ui_down", true);
  if (!down && !in.is_action_pressed(event, "ui_up", true)) return;
  std::vector<std::vector<Button*>> rows;
  auto add_row = [&rows](std::initializer_list<Button*> buttons) {
    std::vector<Button*> row;
    // Buttons that cannot take focus are left out, and a row with none disappears, so a step goes
    // straight to the next usable row.
    for (Button* b : buttons)
      if (b && b->can_take_focus()) row.push_back(b);
    if (!row.empty()) rows.push_back(std::move(row));
  };
  add_row({_resume.get()});
  add_row({_restart.get()});
  add_row({_aim.get()});
  add_row({_sound.get(), _music.get()});
  add_row({_settings_button.get()});
  add_row({_leave.get()});
  Control* owner = g->focus_owner();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != owner) continue;
      // Marked as handled even at either end of the column, where focus stays put instead of
      // wrapping round.
      event.handled = true;
      if (down ? r + 1 >= rows.size() : r == 0) return;
      const std::vector<Button*>& next = rows[down ? r + 1 : r - 1];
      // Keeps the column where the next row has one: from MUSIC, column 1, down to SETTINGS gives
      // min(1, 0) = 0. Coming from a single button lands on SOUND.
      next[std::min(c, next.size() - 1)]->grab_focus();
      return;
    }
  }
}

void PauseMenu::open_settings() {
  // One settings overlay at a time; a second press while it is open does nothing.
  if (_settings || !_game) return;
  auto s = std::make_unique<Settings>();
  s->game = _game.get();
  // Options may have changed in the overlay, so the labels are read again before focus returns to
  // RESUME.
  s->on_close = [this] {
    _refresh();
    if (_resume) _resume->grab_focus();
  };
  _settings = add_child(std::move(s));
}

void PauseMenu::_flip(const char* key) {
  Game* g = _game.get();
  if (!g) return;
  // A key not stored yet counts as on, so its first flip stores false. `_refresh` must use the
  // same default or the label would disagree.
  if (key) g->data.set(key, !g->data.get_bool(key, true));
  g->save();
  _refresh();
}

void PauseMenu::_refresh() {
  Game* g = _game.get();
  // `_resume` stands for all the buttons: until `setup` has made them there is nothing to update.
  if (!g || !_resume) return;
  _aim->set_text(text::fmt("AUTO-AIM: %s", on_off(g->data.get_bool("auto_aim", true))));
  _sound->set_text(text::fmt("SOUND: %s", on_off(g->data.get_bool("sound", true))));
  _music->set_text(text::fmt("MUSIC: %s", on_off(g->data.get_bool("music", true))));
  _restart->set_visible(can_restart());
  _restart->set_text(_confirm ? "TAP AGAIN TO RESTART" : "RESTART");
  queue_redraw();
}

std::array<StarProgressRow, 3> PauseMenu::star_progress() const {
  std::array<StarProgressRow, 3> rows;
  // Stays unmet here, because the menu shows a mission still being played.
  rows[0] = {false, "Finish the mission"};
  const SideStatus side = _world ? _world->side_status() : SideStatus{};
  if (side.empty()) {
    rows[1] = {false, "Second objective: none this mission"};
  } else if (side.done) {
    // Its title in title case: "STRONGHOLD" reads "Stronghold".
    std::string title = side.title;
    bool first = true;
    for (char& c : title) {
      const auto u = static_cast<unsigned char>(c);
      c = static_cast<char>(first ? std::toupper(u) : std::tolower(u));
      // A space starts a new word, so "IRON GATE" becomes "Iron Gate".
      first = c == ' ';
    }
    rows[1] = {true, "Second objective: " + title + " done"};
  } else {
    rows[1] = {false, "Second objective: " + side.line};
  }
  const bool secret = _world && _world->stats.get_bool("secret", false);
  rows[2] = {secret, secret ? "Map secret: found" : "Map secret: still hidden"};
  return rows;
}

std::array<bool, 3> PauseMenu::best_stars() const {
  // Training has no saved stars to show, so all three come back false.
  if (!_game || !_world || _world->map_id == "training") return {};
  return Stars::best(_game->data, _world->map_id);
}

const std::vector<ControlsHelpRow> PauseMenu::controls() const {
  const auto& rows = touch_mode ? TOUCH_ROWS : KEY_ROWS;
  return {rows.begin(), rows.end()};
}

std::string PauseMenu::title_line() const {
  if (!_world) return "";
  if (_world->map_id == "training") return "TRAINING";
  // Falls back to the map's id when the map is absent or has no name.
  std::string name = _world->map && !_world->map->name.empty() ? std::string(_world->map->name) : _world->map_id;
  return (_world->daily ? "DAILY · " : "") + upper(name);
}

std::string PauseMenu::level_line() const { return _world ? text::fmt("LEVEL %d", _world->threat) : ""; }

void PauseMenu::draw(Canvas& canvas) {
  Veil::draw(*this, canvas, Palette::BG.with_alpha(VEIL_ALPHA));
}

}  // namespace zorvat
