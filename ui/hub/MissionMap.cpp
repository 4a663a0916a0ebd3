/*
 * Builds the mission picking screen and keeps the profile's mission and level in step with it.
 * ready creates the board, its nodes and the top bar, then calls select, which records the choice,
 * recomputes node and route states and rebuilds the details panel. The panel's main button leads
 * to deploy, which starts training or hides the map behind a loadout until that signals back.
 * Choices go into the save data at once, while deploy and close call save. hangar must be set
 * before ready runs, since the game is reached through hangar->main.
 */
#include "ui/hub/MissionMap.hpp"

#include <cctype>
#include <cstdio>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Shop.hpp"
#include "data/progress/Stars.hpp"
#include "data/Threat.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/input/Input.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/hub/MapNode.hpp"
#include "ui/hub/MapThumb.hpp"
#include "ui/hub/MapVignette.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
using text::upper;
using text::fmt;
// The city picture behind everything, strongly darkened.
const Color BACKDROP_TINT{0.3f, 0.33f, 0.38f, 1.0f};
const Color FRAME_BG = Color::hex("#060B10").with_alpha(0.92f);
const Color SEPARATOR = Color::hex("#2B4252");
const Color STAR_OFF = Color::hex("#6B7880");




// An empty control that takes the spare width of its box, and the spare height too when tall,
// pushing later siblings to the far end. It ignores the pointer.
std::unique_ptr<Control> filler(bool tall = false) {
  auto c = std::make_unique<Control>("Filler");
  c->mouse_filter = Control::MouseFilter::IGNORE;
  c->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  if (tall) c->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}

Label* chip_text(Panel* chip) { return chip ? dynamic_cast<Label*>(chip->get_child(0)) : nullptr; }
}  // namespace

MissionMap::MissionMap() : Control("MissionMap") {
  set_anchors_preset(Preset::FULL_RECT);
  // The hub below hears no pointer while the map is up.
  mouse_filter = MouseFilter::STOP;
}

// Neither hangar nor hangar->main is checked here, so a caller must already know that both are
// live.
Game& MissionMap::_game() const { return hangar->main->game(); }

// TRAINING comes first, so a node's index equals its place: 0 for training, 1 for the first
// campaign mission. ready pairs these indices with SPOTS, and _refresh_nodes pairs them with the
// routes, so the order must match in all three.
std::vector<std::string_view> MissionMap::node_ids() {
  std::vector<std::string_view> out{TRAINING};
  for (auto id : Maps::ORDER) out.push_back(id);
  return out;
}

std::string MissionMap::kind_task(std::string_view type) {
  for (const Hangar::Kind& k : Hangar::KINDS) {
    if (k.type != type) continue;
    const std::string_view line = k.line;
    // The dot takes more than one byte in UTF-8, hence size() below rather than a fixed count: "A
    // · B" yields "B". A line without the separator is returned whole.
    const auto dot = line.find("· ");
    return dot == std::string_view::npos ? std::string(line) : std::string(line.substr(dot + std::string_view("· ").size()));
  }
  return {};
}

bool MissionMap::is_open(std::string_view id) const {
  if (id == TRAINING) return true;
  if (!Maps::in_campaign(id) || !hangar || !hangar->main) return false;
  return Shop::mission_open(_game().data, id);
}

bool MissionMap::is_cleared(std::string_view id) const {
  if (!hangar || !hangar->main) return false;
  const SaveData& save = _game().data;
  if (id == TRAINING) return save.get_bool("tutorial_done", false);
  if (!Maps::in_campaign(id)) return false;
  const Json* best = save.find("best");
  // best holds a level per mission id; a missing entry reads as 0, which means not cleared.
  return best && json::get_int(*best, id, 0) > 0;
}

Rect2 MissionMap::art_rect() const { return _board ? _board->art_rect() : Rect2{}; }

Vec2 MissionMap::spot(std::string_view id) const {
  for (const Spot& s : SPOTS)
    if (s.id == id) return _board ? _board->spot(s.at) : Vec2{};
  return {};
}

MapNode* MissionMap::node(std::string_view id) const {
  for (const auto& n : _nodes)
    if (n && n->id == id) return n.get();
  return nullptr;
}

void MissionMap::ready() {
  if (!hangar || !hangar->main) return;
  Game& game = _game();
  auto* art = make_child<CoverArt>();
  art->texture = Art::tex("city_map");
  art->focus_y = 0.5f;
  art->modulate = BACKDROP_TINT;
  art->set_anchors_preset(Preset::FULL_RECT);
  make_child<MapVignette>();

  auto* frame = make_child<DesignFrame>();
  auto* layer = frame->make_child<Control>("Layer");
  layer->mouse_filter = MouseFilter::IGNORE;

  auto* box = layer->add_child(Style::panel(FRAME_BG));
  box->mouse_filter = MouseFilter::IGNORE;
  box->set_anchors_preset(Preset::FULL_RECT);
  box->set_offsets(22.0f, 84.0f, -470.0f, -18.0f);
  auto* board = layer->make_child<MapBoard>();
  board->texture = art->texture;
  board->set_anchors_preset(Preset::FULL_RECT);
  // Each side lies 4 pixels inside the panel above (22 to 26, -470 to -474), so a rim of it stays
  // visible around the board.
  board->set_offsets(26.0f, 88.0f, -474.0f, -22.0f);
  _board = board;

  const auto ids = node_ids();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string id(ids[i]);
    auto* n = board->add_child(std::make_unique<MapNode>(id));
    n->spot = SPOTS[i].at;
    n->place = static_cast<int>(i);
    n->font_name = game.font_display;
    n->font_badge = game.font_display;
    if (id == TRAINING) {
      n->name = "TRAINING";
      n->kind = "training";
    } else {
      const MapDef& m = Maps::get_map(id);
      n->name = upper(m.name);
      n->kind = std::string(m.type);
    }
    // The id is captured by value because the loop's string is gone by the time the button is
    // pressed.
    n->pressed.connect(this, [this, id, g = &game] {
      g->play("click");
      select(id);
    });
    _nodes.emplace_back(n);
    // Route i - 1 joins nodes i - 1 and i, so there is one route fewer than nodes; done and next
    // are filled in by _refresh_nodes.
    if (i > 0) board->routes.push_back({SPOTS[i - 1].at, SPOTS[i].at});
  }

  _build_top(layer);

  auto* info = layer->add_child(Style::panel());
  info->set_anchors(1.0f, 0.0f, 1.0f, 1.0f);
  info->set_offsets(-456.0f, 84.0f, -22.0f, -18.0f);
  _info = info;

  const std::string stored = game.data.get_text("mission", "");
  // An absent or unknown stored mission falls back to the first in the campaign. This call must
  // follow the setting of _info, because _build_panel returns early without it and _primary would
  // stay null.
  select(Maps::in_campaign(stored) ? stored : std::string(Maps::ORDER[0]));
  if (_primary) _primary->grab_focus();
}

void MissionMap::_build_top(Control* layer) {
  Game& game = _game();
  auto* bar = layer->make_child<HBox>();
  bar->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  bar->set_offsets(26.0f, 16.0f, -26.0f, 76.0f);
  bar->set_separation(16.0f);
  bar->mouse_filter = MouseFilter::IGNORE;

  _back = bar->add_child(Style::button(game, "‹ BACK", false, 22));
  _back->set_custom_minimum_size({150.0f, 56.0f});
  _back->set_v_size_flags(SIZE_SHRINK_CENTER);
  _back->pressed.connect(this, [this] { close(); });
  bar->add_child(Style::title(game, "CALTHORN CITY", "PICK A MISSION · CLEAR ONE TO OPEN THE NEXT", Palette::CYAN))
      ->set_v_size_flags(SIZE_SHRINK_CENTER);
  bar->add_child(filler());

  auto stars = std::make_unique<HBox>();
  stars->set_separation(8.0f);
  stars->mouse_filter = MouseFilter::IGNORE;
  stars->add_child(Glyph::make("star", 22.0f, Palette::AMBER))->set_v_size_flags(SIZE_SHRINK_CENTER);
  _stars_text = stars->add_child(Style::mono(game, Hangar::star_text(game.data), 22, Palette::INK));
  _stars_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  bar->add_child(Style::pill(std::move(stars)))->set_v_size_flags(SIZE_SHRINK_CENTER);

  _credits_pill = bar->add_child(Style::pill(nullptr));
  _credits_pill->set_v_size_flags(SIZE_SHRINK_CENTER);
  _refresh_credits();

  auto* daily = bar->add_child(Style::button(game, "★ DAILY", false, 22));
  daily->set_style(Button::State::NORMAL, Style::box(Color::hex("#1F1608"), Palette::AMBER));
  daily->set_style(Button::State::HOVER, Style::box(Color::hex("#2A1E0B"), Palette::AMBER));
  daily->set_custom_minimum_size({140.0f, 56.0f});
  daily->set_v_size_flags(SIZE_SHRINK_CENTER);
  daily->pressed.connect(this, [this] {
    if (hangar) _over_loadout(hangar->open_loadout(true), _daily.get());
  });
  _daily = daily;
}

void MissionMap::_refresh_credits() {
  if (!_credits_pill) return;
  if (_credits_row) {
    // queue_free removes the old row only later, so it is hidden now to keep it from showing
    // beside the new one.
    _credits_row->hide();
    _credits_row->queue_free();
  }
  _credits_row = _credits_pill->add_child(Style::credits(_game(), _game().data.get_int("credits", 0), 22));
}

void MissionMap::_refresh_nodes() {
  for (const auto& n : _nodes) {
    if (!n) continue;
    n->open = is_open(n->id);
    n->cleared = is_cleared(n->id);
    n->selected = n->id == selected;
    n->stars = n->place > 0 ? Stars::best(_game().data, n->id) : StarTriple{};
    n->refresh();
  }
  if (!_board) return;
  const auto ids = node_ids();
  for (std::size_t i = 0; i + 1 < ids.size() && i < _board->routes.size(); ++i) {
    // A cleared earlier mission with the later one open but uncleared sets both flags, and the
    // route is drawn solid in CYAN. Once the later one is cleared, next drops and the line turns
    // AMBER. With the later one locked both are false, giving still grey dashes.
    const bool later_open = is_open(ids[i + 1]);
    _board->routes[i].done = later_open && is_cleared(ids[i]);
    _board->routes[i].next = later_open && !is_cleared(ids[i + 1]);
  }
  _board->queue_redraw();
}

void MissionMap::select(const std::string& id) {
  if (!hangar || !hangar->main) return;
  const bool training = id == TRAINING;
  if (!training && !Maps::in_campaign(id)) return;
  selected = id;
  // A locked mission can be selected to read about it, but it is not recorded; neither is
  // training, so the mission stored before remains.
  if (!training && is_open(id)) _game().data.set("mission", id);
  _refresh_nodes();
  _build_panel();
}

void MissionMap::_build_panel() {
  if (!_info) return;
  Game& game = _game();
  const bool training = selected == TRAINING;
  const bool open = is_open(selected);
  const Color col = is_cleared(selected) ? Palette::AMBER : (open ? Palette::CYAN : Palette::DIM);
  const MapDef& m = Maps::get_map(selected);
  const int at = Maps::campaign_index(selected);

  // Whatever had the focus in the old panel moves to the new primary button.
  const bool had_focus = gui() && gui()->focus_owner() && _content && _content->is_ancestor_of(gui()->focus_owner());
  // The focus is looked up before this step because the old content is hidden here and queued for
  // freeing; it still exists until the queue runs.
  if (_content) {
    _content->hide();
    _content->queue_free();
  }
  // Training builds no picker, goals or thumbnail, so their handles are cleared first; otherwise
  // they could still point into the old panel, and set_level would write to labels on their way
  // out.
  for (auto* h : {&_minus, &_plus}) h->reset();
  for (auto* h : {&_chip, &_best, &_locked, &_level, &_level_info}) h->reset();
  _thumb.reset();
  for (auto& g : _goals) g.reset();

  auto* box = _info->make_child<VBox>();
  box->set_separation(8.0f);
  _content = box;

  auto* head = box->make_child<HBox>();
  head->set_separation(10.0f);
  head->add_child(Glyph::make(training ? "training" : std::string(m.type), 24.0f, col))
      ->set_v_size_flags(SIZE_SHRINK_CENTER);
  _head = head->add_child(Style::mono(
      game,
      training ? std::string("TRAINING")
               : fmt("MISSION %d OF %d · %s", at + 1, static_cast<int>(Maps::ORDER.size()), upper(m.type).c_str()),
      15, col));
  _head->set_v_size_flags(SIZE_SHRINK_CENTER);

  _name = box->add_child(Style::label(game, training ? "TRAINING" : upper(m.name), 34, open ? col : Palette::INK, true));

  const std::string task = training ? upper(TRAINING_CHIP) : kind_task(m.type);
  if (!task.empty()) {
    auto* chip = box->add_child(Style::chip(game, task, col, 14));
    chip->set_h_size_flags(SIZE_SHRINK_BEGIN);
    _chip = chip_text(chip);
  }

  auto* row = box->make_child<HBox>();
  row->set_separation(14.0f);
  if (!training) {
    auto* thumb = row->make_child<MapThumb>();
    thumb->set_custom_minimum_size({150.0f, 96.0f});
    thumb->set_v_size_flags(SIZE_SHRINK_BEGIN);
    thumb->font = game.font_mono;
    thumb->set_map(selected, !open);
    _thumb = thumb;
  }
  _brief = row->add_child(Style::label(game, training ? std::string(TRAINING_BRIEF) : std::string(m.brief), 17));
  _brief->set_autowrap(true);
  _brief->set_h_size_flags(SIZE_EXPAND_FILL);

  if (!training) {
    auto* sep = box->make_child<Panel>();
    auto line = std::make_shared<StyleBoxFlat>();
    line->bg_color = SEPARATOR;
    sep->set_style(line);
    sep->mouse_filter = MouseFilter::IGNORE;
    sep->set_custom_minimum_size({0.0f, 1.0f});

    const StarTriple won = Stars::best(game.data, selected);
    auto* goals = box->make_child<VBox>();
    goals->set_separation(2.0f);
    for (std::size_t i = 0; i < _goals.size(); ++i) {
      auto* g = goals->make_child<HBox>();
      g->set_separation(8.0f);
      g->add_child(Glyph::make("star", 18.0f, won[i] ? Palette::AMBER : STAR_OFF, won[i]))
          ->set_v_size_flags(SIZE_SHRINK_CENTER);
      _goals[i] = g->add_child(Style::label(game, std::string(Stars::GOALS[i]), 17, won[i] ? Palette::INK : Palette::DIM));
    }
    const Json* best = game.data.find("best");
    const int level = best ? json::get_int(*best, selected, 0) : 0;
    _best = box->add_child(Style::mono(
        game, level > 0 ? fmt("BEST CLEAR: LEVEL %d", level) : std::string("BEST CLEAR: NONE YET"), 15, Palette::INK));
  }

  // This takes up the free height, so the lock note, level picker and main button stay at the
  // bottom of the panel.
  box->add_child(filler(true));

  if (!training && !open) {
    auto* lock = box->make_child<HBox>();
    lock->set_separation(8.0f);
    lock->add_child(Glyph::make("lock", 22.0f, Palette::DIM))->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The note names the mission before this one: index 2, the third mission, names ORDER[1]. The
    // test keeps the index from going below 0.
    const MapDef& before = Maps::get_map(Maps::ORDER[static_cast<std::size_t>(at > 0 ? at - 1 : 0)]);
    _locked = lock->add_child(
        Style::label(game, fmt("Clear %s first to open this mission.", std::string(before.name).c_str()), 17, Palette::DIM));
    _locked->set_h_size_flags(SIZE_EXPAND_FILL);
    _locked->set_autowrap(true);
  }

  if (!training) {
    auto* picker = box->make_child<HBox>();
    picker->set_separation(10.0f);
    _minus = picker->add_child(Style::button(game, "−", false, 30));
    _minus->set_custom_minimum_size({58.0f, 56.0f});
    // The level is read when the button is pressed, not when it is built, so repeated presses keep
    // stepping; set_level clamps the result at either end.
    _minus->pressed.connect(this, [this] { set_level(_game().data.get_int("threat", 1) - 1); });
    auto* lines = picker->make_child<VBox>();
    lines->set_h_size_flags(SIZE_EXPAND_FILL);
    lines->set_separation(-4.0f);
    lines->set_alignment(BoxContainer::Alignment::CENTER);
    _level = lines->add_child(Style::label(game, "", 26, Palette::INK, true));
    _level->set_h_align(Label::HAlign::CENTER);
    _level_info = lines->add_child(Style::mono(game, "", 14, Palette::AMBER));
    _level_info->set_h_align(Label::HAlign::CENTER);
    _plus = picker->add_child(Style::button(game, "+", false, 30));
    _plus->set_custom_minimum_size({58.0f, 56.0f});
    _plus->pressed.connect(this, [this] { set_level(_game().data.get_int("threat", 1) + 1); });
    // Fills the two labels created empty above, so it must come after both, and writes the clamped
    // level back to the save data.
    set_level(game.data.get_int("threat", 1));
  }

  const char* label = training ? "START TRAINING" : (open ? "DEPLOY" : "LOCKED");
  auto* primary = box->add_child(Style::button(game, label, true, 32));
  primary->set_custom_minimum_size({0.0f, 64.0f});
  // Training can start at any time. deploy tests the lock again, so it also holds for calls that
  // do not come from this button.
  primary->set_disabled(!training && !open);
  primary->pressed.connect(this, [this] { deploy(); });
  _primary = primary;
  if (had_focus && !primary->is_disabled()) primary->grab_focus();
}

void MissionMap::set_level(int level) {
  if (!hangar || !hangar->main) return;
  const int t = Threat::clamp_t(level);
  _game().data.set("threat", t);
  if (_level) _level->set_text(fmt("LEVEL %d", t));
  if (_level_info) _level_info->set_text(Hangar::level_line(t));
}

void MissionMap::_over_loadout(Loadout* l, Button* opener) {
  if (!l) return;
  // The loadout covers the map; hidden, the map keeps its keys and focus out of the way.
  hide();
  // A handle rather than the raw pointer, since the button may be gone by the time back fires; the
  // loop below then passes over it to the next candidate.
  Handle<Button> from(opener);
  l->back.connect(this, [this, from] {
    show();
    _refresh_credits();
    // Back to the button that opened it; DEPLOY of a locked node cannot hold the focus.
    for (Button* b : {from.get(), _primary.get(), _daily.get(), _back.get()})
      if (b && !b->is_disabled()) {
        b->grab_focus();
        break;
      }
  });
}

void MissionMap::deploy() {
  if (_closed || !hangar || !hangar->main) return;
  if (selected == TRAINING) {
    // Training skips the loadout and leaves the mission in the save data untouched.
    hangar->main->start_training();
    return;
  }
  if (!Maps::in_campaign(selected) || !is_open(selected)) return;
  _game().data.set("mission", selected);
  _game().save();
  _over_loadout(hangar->open_loadout(false), _primary.get());
}

void MissionMap::close() {
  if (_closed) return;
  // Set before the signal, so a listener that calls close again returns at once; closed is emitted
  // while the object is still alive, because queue_free comes last.
  _closed = true;
  if (hangar && hangar->main) _game().save();
  closed.emit();
  queue_free();
}

// One clock is shared with the board and the nodes, so dashes, pulses and rings move together; the
// redraw requested each frame is what animates them.
void MissionMap::process(double dt) {
  clock += dt;
  if (_board) {
    _board->clock = clock;
    _board->queue_redraw();
  }
  for (const auto& n : _nodes) {
    if (!n) continue;
    n->clock = clock;
    n->queue_redraw();
  }
}

void MissionMap::unhandled_input(InputEvent& event) {
  // The visibility test keeps a map hidden behind the loadout from closing on the cancel key, and
  // an event already handled elsewhere is left alone.
  if (_closed || event.handled || !is_visible_in_tree()) return;
  Gui* g = gui();
  if (!g || !g->actions().is_action_pressed(event, "ui_cancel")) return;
  event.handled = true;
  close();
}

}  // namespace zorvat
