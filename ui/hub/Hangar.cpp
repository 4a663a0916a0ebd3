/*
 * Builds the hub and opens its three overlays, the loadout, the armory and the city map. The
 * profile holds the chosen mission and threat level; refresh_card() and set_level() correct them,
 * write them back and fill the labels that the build functions left empty. An overlay is added as
 * a child while the hub's own frame is hidden, and a signal from the overlay brings the frame and
 * the focus back. main has to be set before ready(), because _game() goes through it.
 */
#include "ui/hub/Hangar.hpp"

#include <cctype>
#include <cstdio>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "data/progress/Daily.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Shop.hpp"
#include "data/progress/Stars.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/TextureRect.hpp"
#include "engine/ui/VBox.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/hub/HangarShade.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/hub/MissionMap.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
using text::upper;
using text::fmt;
// Fill for the focus styles, which thereby consist of a border only.
const Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
const Color TILE_BG = Color::hex("#0B141B").with_alpha(0.88f);
const Color DAILY_BG = Color::hex("#1F1608").with_alpha(0.94f);
const Color DAILY_DONE_BORDER = Color::hex("#5B6B75");
constexpr float DISABLED_ALPHA = 0.55f;




// A spacer that takes the free room of a box.
std::unique_ptr<Control> filler() {
  // In the top bar it pushes the pills and SETTINGS to the right, and in the left column it pushes
  // the tiles to the bottom.
  auto c = std::make_unique<Control>("Filler");
  c->mouse_filter = Control::MouseFilter::IGNORE;
  c->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  c->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}
}  // namespace

Hangar::Hangar() : Control("Hangar") { set_anchors_preset(Preset::FULL_RECT); }

Game& Hangar::_game() const { return main->game(); }

std::string Hangar::kind_line(std::string_view type) {
  for (const Kind& k : KINDS)
    if (k.type == type) return std::string(k.line);
  // A type missing from KINDS is no error; its own name is shown in capitals.
  return upper(type);
}

std::string Hangar::level_name(int level) {
  return upper(LEVEL_NAMES[static_cast<std::size_t>(Threat::clamp_t(level))]);
}

std::string Hangar::level_line(int level) {
  // REWARD is indexed directly below, so the level has to be clamped here although level_name()
  // clamps for itself.
  int t = Threat::clamp_t(level);
  return fmt("%s · REWARDS ×%.1f", level_name(t).c_str(), Threat::REWARD[static_cast<std::size_t>(t)]);
}

// Three stars can be won on each mission of the campaign, so an ORDER of 8 maps would show a total
// of 24.
std::string Hangar::star_text(const SaveData& save) {
  return fmt("%d / %d", Stars::total(save), static_cast<int>(Maps::ORDER.size()) * 3);
}

// The day comes in as an argument, so the plan, the done check and the next streak all speak of
// the same date. The two lines are joined by a line break, as they share one button.
std::string Hangar::daily_text(SaveData& save, std::string_view today) {
  DailyPlan plan = Daily::plan(today);
  // A modifier without a definition is shown by its id.
  const DailyModDef* mod = Daily::find_mod(plan.mod);
  std::string first = fmt("★ DAILY: %s · %s · LEVEL %d", upper(mod ? mod->name : plan.mod).c_str(),
                          upper(Maps::get_map(plan.map).name).c_str(), plan.threat);
  int streak = Daily::state(save).streak;
  // Before the run is done the line shows the present streak and the one a win would bring, such
  // as "3 → 4"; afterwards only the streak that stands.
  std::string second = Daily::done_today(save, today)
                           ? fmt("DONE TODAY · STREAK %d", streak)
                           : fmt("2× CREDITS · STREAK %d → %d", streak, Daily::next_streak(save, today));
  return first + "\n" + second;
}

// The order of the build calls is the order on screen: top bar, then the tiles on the left, then
// card, level picker, DEPLOY and daily in the right column.
void Hangar::ready() {
  if (!main) return;
  _art = make_child<CoverArt>();
  _art->texture = Art::tex("title_bg");
  _art->flip_h = true;
  _art->set_anchors_preset(Preset::FULL_RECT);
  // The backdrop and its shades are still: drawn once into a texture and copied each frame.
  _art->cache_as_texture = true;
  _art->make_child<HangarShade>();

  auto* frame = make_child<DesignFrame>();
  _frame = frame;
  auto* margin = frame->make_child<Margin>(28.0f, 20.0f, 28.0f, 24.0f);
  auto* root = margin->make_child<VBox>();
  root->set_separation(16.0f);
  _build_top(root);
  auto* body = root->make_child<HBox>();
  body->set_separation(28.0f);
  body->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* left = body->make_child<VBox>();
  left->set_h_size_flags(SIZE_EXPAND_FILL);
  left->add_child(filler());
  _build_tiles(left);
  auto* right = body->make_child<VBox>();
  right->set_separation(12.0f);
  right->set_custom_minimum_size({COLUMN_MIN_WIDTH, 0.0f});
  _build_card(right);
  _build_picker(right);
  auto* deploy = right->add_child(Style::button(_game(), "DEPLOY", true, 38));
  deploy->set_custom_minimum_size({0.0f, DEPLOY_HEIGHT});
  deploy->pressed.connect(this, [this] { open_loadout(false); });
  _deploy = deploy;
  _build_daily(right);

  // Has to wait until the card, the picker and DEPLOY exist, since it writes to all of them.
  refresh_card();
  _deploy->grab_focus();
}

void Hangar::_build_top(Control* column) {
  Game& game = _game();
  auto* bar = column->make_child<HBox>();
  bar->set_separation(14.0f);
  auto* word = bar->make_child<TextureRect>();
  word->set_texture(Art::tex("title_word"));
  word->set_expand(true);
  word->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
  word->set_custom_minimum_size({190.0f, 44.0f});
  word->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* caption = bar->add_child(Style::mono(game, "CALTHORN CITY · ACT I", 16, Palette::DIM));
  caption->set_v_size_flags(SIZE_SHRINK_CENTER);
  bar->add_child(filler());

  // Built loose because the pill takes over its content. The pointer to the text is fetched before
  // the move, after which stars is empty.
  auto stars = std::make_unique<HBox>();
  stars->set_separation(8.0f);
  stars->mouse_filter = MouseFilter::IGNORE;
  stars->add_child(Glyph::make("star", 24.0f, Palette::AMBER))->set_v_size_flags(SIZE_SHRINK_CENTER);
  _stars_text = stars->add_child(Style::mono(game, star_text(game.data), 24, Palette::INK));
  _stars_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  bar->add_child(Style::pill(std::move(stars)))->set_v_size_flags(SIZE_SHRINK_CENTER);

  // The pill starts empty and its handle has to be set before refresh_credits(), which returns at
  // once without it.
  _credits_pill = bar->add_child(Style::pill(nullptr));
  _credits_pill->set_v_size_flags(SIZE_SHRINK_CENTER);
  refresh_credits();

  auto* settings = bar->add_child(Style::button(game, "SETTINGS", false, 20));
  settings->set_v_size_flags(SIZE_SHRINK_CENTER);
  settings->pressed.connect(this, [this] {
    if (main) main->show_settings();
  });
  _settings = settings;
}

// Makes a tile as a button with a glyph and two lines stacked over it. The click sound is
// connected here, and the caller connects the action, so a tile without one can still be made.
Button* Hangar::_make_tile(HBox* row, std::string_view glyph, std::string_view title, std::string_view line,
                           Color col) {
  Game& game = _game();
  auto* b = row->add_child(std::make_unique<Button>());
  b->set_name(std::string(title));
  b->focus_mode = FocusMode::ALL;
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  b->set_custom_minimum_size({0.0f, TILE_HEIGHT});
  auto normal = Style::box(TILE_BG, col.with_alpha(0.45f), 2.0f, 12.0f);
  auto hover = Style::box(col.with_alpha(0.16f), col, 2.0f, 12.0f);
  b->set_style(Button::State::NORMAL, normal);
  // A disabled tile looks like a normal one at this level; _build_tiles() fades it as a whole.
  b->set_style(Button::State::DISABLED, normal);
  b->set_style(Button::State::HOVER, hover);
  b->set_style(Button::State::PRESSED, hover);
  b->set_style(Button::State::FOCUS, Style::box(CLEAR, col, 2.0f, 12.0f));
  b->pressed.connect(b, [g = &game] { g->play("click"); });

  auto* centre = b->make_child<Center>();
  centre->set_anchors_preset(Preset::FULL_RECT);
  // The containers cover the whole button, so they have to let the pointer through or it would
  // hear no press.
  centre->mouse_filter = MouseFilter::IGNORE;
  auto* stack = centre->make_child<VBox>();
  stack->set_separation(2.0f);
  stack->mouse_filter = MouseFilter::IGNORE;
  stack->add_child(Glyph::make(std::string(glyph), 38.0f, col))->set_h_size_flags(SIZE_SHRINK_CENTER);
  auto* t = stack->add_child(Style::label(game, std::string(title), 24, Palette::INK, true));
  t->set_h_align(Label::HAlign::CENTER);
  auto* l = stack->add_child(Style::label(game, std::string(line), 16, Palette::DIM));
  l->set_h_align(Label::HAlign::CENTER);
  return b;
}

void Hangar::_build_tiles(Control* column) {
  Game& game = _game();
  auto* row = column->make_child<HBox>();
  row->set_separation(12.0f);
  // The co-op tile is kept in the web build to tell players where it can be played, but it is
  // disabled and gets no action.
  const bool web = game.page().has_tag("web");

  Button* map = _make_tile(row, "map", "CITY MAP", "Pick a mission", Palette::CYAN);
  map->pressed.connect(this, [this] { open_map(); });
  Button* armory = _make_tile(row, "armory", "ARMORY", "Buy & equip gear", Palette::AMBER);
  armory->pressed.connect(this, [this] { open_workshop("gun"); });
  Button* coop = web ? _make_tile(row, "coop", "CO-OP", "Phone & PC app only", Palette::DIM)
                     : _make_tile(row, "coop", "CO-OP", "Play with a friend", Palette::GREEN);
  if (web) {
    coop->set_disabled(true);
  } else {
    coop->pressed.connect(this, [this] {
      if (main) main->show_coop();
    });
  }
  Button* training = _make_tile(row, "training", "TRAINING", "Practise the basics", Palette::DIM);
  training->pressed.connect(this, [this] {
    if (main) main->start_training();
  });
  _tiles = {map, armory, coop, training};
  // The fade is on the whole tile, so glyph and text dim along with the border.
  for (Button* b : {map, armory, coop, training})
    if (b->is_disabled()) b->modulate.a = DISABLED_ALPHA;
}

// Lays out the card with empty texts and keeps handles to them; refresh_card() fills them, both at
// the start and after the map closes.
void Hangar::_build_card(Control* column) {
  Game& game = _game();
  auto* card = column->add_child(Style::panel());
  card->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* box = card->make_child<VBox>();
  box->set_separation(12.0f);

  auto* head = box->make_child<HBox>();
  head->set_separation(10.0f);
  // The glyph here is only a first value, which refresh_card() replaces with the type of the
  // chosen map.
  _head_glyph = head->add_child(Glyph::make("uplink", 24.0f, Palette::CYAN));
  _head_glyph->set_v_size_flags(SIZE_SHRINK_CENTER);
  _head = head->add_child(Style::mono(game, "", 15, Palette::CYAN));
  _head->set_h_size_flags(SIZE_EXPAND_FILL);
  _head->set_v_size_flags(SIZE_SHRINK_CENTER);
  // A long heading is cut off, so it does not push the CITY MAP button out of the card.
  _head->set_clip_text(true);
  auto* city = head->add_child(Style::button(game, "CITY MAP ›", false, 17));
  city->set_custom_minimum_size({0.0f, 40.0f});
  city->pressed.connect(this, [this] { open_map(); });
  _city_map = city;

  auto* mid = box->make_child<HBox>();
  mid->set_separation(16.0f);
  auto* thumb = mid->make_child<MapThumb>();
  thumb->set_custom_minimum_size({170.0f, 110.0f});
  thumb->set_v_size_flags(SIZE_SHRINK_BEGIN);
  thumb->font = game.font_mono;
  _thumb = thumb;
  auto* words = mid->make_child<VBox>();
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_separation(4.0f);
  _title = words->add_child(Style::label(game, "", 30, Palette::AMBER, true));
  _brief = words->add_child(Style::label(game, "", 18, Palette::INK));
  _brief->set_autowrap(true);

  auto* stars = box->make_child<HBox>();
  stars->set_separation(18.0f);
  auto* row = stars->make_child<StarRow>();
  row->star_size = 15.0f;
  row->set_v_size_flags(SIZE_SHRINK_CENTER);
  _star_row = row;
  auto* goals = stars->make_child<VBox>();
  goals->set_separation(0.0f);
  // The labels are made in index order, as refresh_card() matches them by index with the won stars
  // and Stars::GOALS.
  for (auto& g : _goals) g = goals->add_child(Style::mono(game, "", 15, Palette::DIM));

  _best = box->add_child(Style::mono(game, "", 16, Palette::INK));
}

void Hangar::_build_picker(Control* column) {
  Game& game = _game();
  auto* panel = column->add_child(Style::panel());
  auto* row = panel->make_child<HBox>();
  row->set_separation(12.0f);
  _minus = row->add_child(Style::button(game, "−", false, 32));
  _minus->set_custom_minimum_size({64.0f, 56.0f});
  // The level is read from the profile at the moment of the press, not captured when the button
  // was made. Stepping past either end needs no check here, because set_level() clamps the number.
  _minus->pressed.connect(this, [this] { set_level(_game().data.get_int("threat", 1) - 1); });
  auto* lines = row->make_child<VBox>();
  lines->set_h_size_flags(SIZE_EXPAND_FILL);
  lines->set_separation(-4.0f);
  lines->set_alignment(BoxContainer::Alignment::CENTER);
  _level = lines->add_child(Style::label(game, "", 28, Palette::INK, true));
  _level->set_h_align(Label::HAlign::CENTER);
  _level_info = lines->add_child(Style::mono(game, "", 15, Palette::AMBER));
  _level_info->set_h_align(Label::HAlign::CENTER);
  _plus = row->add_child(Style::button(game, "+", false, 32));
  _plus->set_custom_minimum_size({64.0f, 56.0f});
  _plus->pressed.connect(this, [this] { set_level(_game().data.get_int("threat", 1) + 1); });
}

void Hangar::_build_daily(Control* column) {
  Game& game = _game();
  // The date is read once, so the text, the done colours and the tooltip cannot fall on two sides
  // of midnight.
  const std::string today = Daily::today();
  const bool done = Daily::done_today(game.data, today);
  auto* b = column->add_child(std::make_unique<Button>(daily_text(game.data, today)));
  b->set_name("Daily");
  b->focus_mode = FocusMode::ALL;
  b->set_font(game.font_display);
  b->set_font_size(20);
  b->set_text_align(Button::Align::LEFT);
  b->set_custom_minimum_size({0.0f, DAILY_HEIGHT});
  // A finished daily is only drawn duller. The button stays enabled and still opens the loadout.
  const Color frame = done ? DAILY_DONE_BORDER : Palette::AMBER;
  b->set_style(Button::State::NORMAL, Style::box(DAILY_BG, frame, 2.0f, 12.0f));
  b->set_style(Button::State::HOVER, Style::box(DAILY_BG.lightened(0.08f), frame, 2.0f, 12.0f));
  b->set_style(Button::State::PRESSED, Style::box(DAILY_BG.darkened(0.2f), frame, 2.0f, 12.0f));
  b->set_style(Button::State::FOCUS, Style::box(CLEAR, Palette::INK, 2.0f, 12.0f));
  for (auto s : {Button::State::NORMAL, Button::State::HOVER, Button::State::PRESSED, Button::State::FOCUS})
    b->set_font_color(s, done ? Palette::DIM : Palette::INK);
  const DailyModDef* mod = Daily::find_mod(Daily::plan(today).mod);
  if (mod) b->tooltip_text = std::string(mod->line);
  b->pressed.connect(this, [this, g = &game] {
    g->play("click");
    open_loadout(true);
  });
  _daily = b;
}

// Single way to change the level: it clamps, stores and updates both labels together. The profile
// changes in memory only and is saved when open_loadout() runs.
void Hangar::set_level(int level) {
  const int t = Threat::clamp_t(level);
  _game().data.set("threat", t);
  if (_level) _level->set_text(fmt("LEVEL %d", t));
  if (_level_info) _level_info->set_text(level_line(t));
}

// Brings the card in line with the profile. It can be called at any time, and does nothing before
// the card is built.
void Hangar::refresh_card() {
  if (!main || !_title) return;
  Game& game = _game();
  std::string id = game.data.get_text("mission", Maps::ORDER[0]);
  // A stored mission that is not part of the campaign is replaced by the first one and written
  // back, so the index looked up below belongs to a real entry of ORDER.
  if (!Maps::in_campaign(id)) id = std::string(Maps::ORDER[0]);
  game.data.set("mission", id);
  const MapDef& m = Maps::get_map(id);
  const int at = Maps::campaign_index(id);
  const bool open = Shop::mission_open(game.data, id);

  _head_glyph->kind = std::string(m.type);
  _head_glyph->queue_redraw();
  // at counts from 0, so the first mission is shown as number 1.
  _head->set_text(fmt("MISSION %d OF %d · %s", at + 1, static_cast<int>(Maps::ORDER.size()), kind_line(m.type).c_str()));
  _thumb->set_map(id, !open);
  if (open) {
    _title->set_text(upper(m.name));
    _brief->set_text(std::string(m.brief));
  } else {
    // Names the mission that comes just before this one in ORDER. The fallback to 0 keeps the
    // index inside the table for the first mission.
    const MapDef& before = Maps::get_map(Maps::ORDER[static_cast<std::size_t>(at > 0 ? at - 1 : 0)]);
    _title->set_text("LOCKED · " + upper(m.name));
    _brief->set_text(fmt("Clear %s first to open this mission.", std::string(before.name).c_str()));
  }
  const StarTriple won = Stars::best(game.data, id);
  _star_row->set_stars(won);
  for (std::size_t i = 0; i < _goals.size(); ++i) {
    _goals[i]->set_text((won[i] ? "✓ " : "○ ") + std::string(Stars::GOALS[i]));
    _goals[i]->set_font_color(won[i] ? Palette::GREEN : Palette::DIM);
  }
  const Json* best = game.data.find("best");
  // Level 0 stands for a mission with no clear on record, which is also the result when the
  // profile has no "best" at all.
  int level = best ? json::get_int(*best, id, 0) : 0;
  _best->set_text(level > 0 ? fmt("BEST CLEAR: LEVEL %d", level) : std::string("BEST CLEAR: NONE YET"));
  // A locked mission can be looked at but not started: the button is disabled as well as renamed.
  _deploy->set_disabled(!open);
  _deploy->set_text(open ? "DEPLOY" : "LOCKED");
  // Running the stored level through set_level() also corrects one that is out of range.
  set_level(game.data.get_int("threat", 1));
}

// Builds a new row for the current credits instead of changing the old one. The old row is hidden
// first because queue_free() removes it later, and until then both would stand in the pill.
void Hangar::refresh_credits() {
  if (!main || !_credits_pill) return;
  if (_credits_row) {
    _credits_row->hide();
    _credits_row->queue_free();
  }
  _credits_row = _credits_pill->add_child(Style::credits(_game(), _game().data.get_int("credits", 0), 24));
}

Loadout* Hangar::open_loadout(bool daily) {
  if (!main) return nullptr;
  // Stores the mission and level chosen so far, which have only been changed in memory.
  _game().save();
  auto l = std::make_unique<Loadout>();
  // The fields are set before add_child(), so the overlay finds them when it enters the tree.
  // Afterwards the hub owns it, and out is only a pointer to it.
  l->main = main;
  l->daily = daily;
  Loadout* out = add_child(std::move(l));
  // The loadout covers the hub; hiding the hub keeps the focus keys inside the overlay.
  if (_frame) _frame->hide();
  out->back.connect(this, [this] {
    // Opened from the city map, the loadout goes back to the map, which still covers the hub.
    if (_frame && !_map) _frame->show();
    refresh_credits();
    // With the map still open the hub's frame stays hidden, so DEPLOY must not take the focus away
    // from the map.
    if (_deploy && !_map) _deploy->grab_focus();
  });
  return out;
}

// Unlike the other two overlays this one hides the backdrop too, and both come back when it
// closes.
Control* Hangar::open_workshop(const std::string& tab) {
  if (!main) return nullptr;
  auto w = std::make_unique<Armory>();
  w->main = main;
  w->tab = tab;
  Armory* out = add_child(std::move(w));
  // The armory brings its own backdrop; the hidden hub keeps the focus keys inside it.
  if (_art) _art->hide();
  if (_frame) _frame->hide();
  out->closed.connect(this, [this] {
    if (_art) _art->show();
    if (_frame) _frame->show();
    // Buying gear may have changed the credits while the pill was hidden.
    refresh_credits();
    if (_deploy) _deploy->grab_focus();
  });
  return out;
}

MissionMap* Hangar::open_map() {
  // Only one map can be open: a second call returns the one on show, and without main the result
  // is null.
  if (!main || _map) return _map.get();
  auto m = std::make_unique<MissionMap>();
  m->hangar = this;
  MissionMap* out = add_child(std::move(m));
  _map = out;
  // The map covers the hub; hiding the hub keeps the focus keys inside the overlay.
  if (_frame) _frame->hide();
  out->closed.connect(this, [this] {
    // Cleared first, because the map may live on for a moment after this signal. A handle still
    // set would make open_map() return the closing map and keep a loadout's back signal from
    // showing the hub.
    _map.reset();
    if (_frame) _frame->show();
    // Another mission may have been picked on the map, so the card is read anew from the profile.
    refresh_card();
    if (_deploy) _deploy->grab_focus();
  });
  return out;
}

}  // namespace zorvat
