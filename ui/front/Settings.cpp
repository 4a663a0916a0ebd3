/*
 * Builds the settings page from GameSettings::ROWS and writes each change into the profile at
 * once, saving every time, so there is no apply step. It works in two ways: as a screen with main
 * set, where closing goes to the hangar, or as an overlay with its own game handle, where closing
 * runs on_close and frees it. One of the two handles has to be set before ready, since without a
 * game nothing is built. The row builders rely on that check and use the game without testing it
 * again.
 */
#include "ui/front/Settings.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/HSlider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Theme.hpp"
#include "engine/ui/VBox.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {

constexpr float COLUMN_WIDTH = 720.0f;
constexpr float COLUMN_RISE = 300.0f;  // the column's top above the window's middle
constexpr float LABEL_WIDTH = 260.0f;
constexpr float ROW_HEIGHT = 58.0f;
const Color VEIL = Palette::BG.with_alpha(0.45f);

// Fallbacks are kept as numbers for every kind of row; above 0.5 counts as on, so 1.0 becomes
// true.
Json toggle_json(double fallback) { return Json(fallback > 0.5); }

std::string percent(double v) {
  char buf[16];
  // Rounds where a plain cast would cut: 0.29 * 100 comes out just under 29 in binary and would
  // show as 28%.
  std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(v * 100.0)));
  return buf;
}

// Slider steps of 0.05 land on values like 0.15000000000000002: store the tidy number.
double tidy_volume(double v) { return std::round(v * 100.0) / 100.0; }

void show_toggle(Button& b, bool on) {
  b.set_text(on ? "ON" : "OFF");
  Color c = on ? Palette::CYAN : Palette::DIM;
  for (auto st : {Button::State::NORMAL, Button::State::HOVER, Button::State::FOCUS}) b.set_font_color(st, c);
}

std::shared_ptr<Theme> slider_theme() {
  // A copy of the default theme, so the larger grabber and the new colours stay with the slider
  // that is given it and do not change other controls.
  auto t = std::make_shared<Theme>(*Theme::get_default());
  t->slider_grabber_size = 26.0f;
  t->slider_track_height = 8.0f;
  t->slider_track = *Style::box(Color::hex("#16222C"), Style::PANEL_BORDER, 1.0f, 4.0f);
  t->slider_track.set_content_margins(0, 0, 0, 0);
  t->slider_fill = *Style::box(Palette::CYAN.darkened(0.15f), Palette::CYAN, 1.0f, 4.0f);
  t->slider_fill.set_content_margins(0, 0, 0, 0);
  t->slider_grabber = *Style::box(Palette::INK, Palette::CYAN, 2.0f, 8.0f);
  t->slider_grabber.set_content_margins(0, 0, 0, 0);
  t->slider_focus = *Style::box(Color{0, 0, 0, 0}, Palette::CYAN, 2.0f, 10.0f);
  t->slider_focus.set_content_margins(0, 0, 0, 0);
  return t;
}

}  // namespace

Settings::Settings() : Control("Settings") {
  // Fills the parent, which lets the page inside centre its column on the whole window.
  set_anchors_preset(Preset::FULL_RECT);
  // As an overlay it runs over a paused mission.
  set_process_mode(ProcessMode::ALWAYS);
}

// A stored value wins, whatever its type. Otherwise the row's fallback is returned, as a bool for
// a toggle and a number for the rest. An unknown key, or one marked in_profile_defaults, gives a
// null Json, which is why the row builders pass the fallback again when they convert the result.
Json Settings::get_setting(const Game& game, std::string_view key) {
  if (const Json* v = game.data.find(key)) return *v;
  const GameSettings::Row* row = GameSettings::find(key);
  if (!row || row->in_profile_defaults) return Json();
  return row->kind == GameSettings::Kind::TOGGLE ? toggle_json(row->fallback) : Json(row->fallback);
}

void Settings::set_value(Game& game, std::string_view key, Json value) {
  game.data.set(key, std::move(value));
  // Music volume is pushed to the game here, so the change is heard while the slider moves.
  if (key == "music_vol") game.apply_music_volume();
  game.save();
}

// The overlay's own handle comes first, then the game reached through main; null when neither is
// set. The signal handlers ask again on each press instead of holding on to a pointer.
Game* Settings::_game() const {
  if (game) return game.get();
  return main ? &main->game() : nullptr;
}

void Settings::ready() { _build(); }

void Settings::_build() {
  Game* g = _game();
  if (!g) return;
  if (Control* old = _page.get()) {
    // queue_free is deferred, so the old page is hidden first or it would show together with the
    // new one.
    old->hide();
    old->queue_free();
  }
  auto* page = make_child<Control>("Page");
  page->set_anchors_preset(Preset::FULL_RECT);
  page->mouse_filter = MouseFilter::IGNORE;
  _page = page;

  page->add_child(Style::backdrop(0.6f));
  // The veil also keeps clicks off whatever lies under an overlay.
  auto* veil = page->make_child<Panel>();
  auto veil_look = std::make_shared<StyleBoxFlat>();
  veil_look->bg_color = VEIL;
  veil->set_style(veil_look);
  veil->set_anchors_preset(Preset::FULL_RECT);

  auto* column = DesignFrame::stage(*page)->make_child<VBox>();
  // All four anchors sit at the window's middle, so the offsets are distances from there: x from
  // -360 to 360, and top and bottom both at -300. The column starts with no height and grows
  // downward as rows are added.
  column->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
  float half = COLUMN_WIDTH * 0.5f;
  float top = -COLUMN_RISE;
  column->set_offsets(-half, top, half, top);
  column->set_grow(Grow::BOTH, Grow::END);
  column->set_separation(4.0f);

  column->add_child(Style::title(*g, "SETTINGS"));
  column->make_child<Control>("Gap")->set_custom_minimum_size({0.0f, 10.0f});

  for (const GameSettings::Row& row : GameSettings::ROWS) {
    switch (row.kind) {
      case GameSettings::Kind::SLIDER: _slider_row(*column, row); break;
      case GameSettings::Kind::TOGGLE: _toggle_row(*column, row); break;
      case GameSettings::Kind::CHOICE: _choice_row(*column, row); break;
    }
  }
  column->make_child<Control>("Gap")->set_custom_minimum_size({0.0f, 14.0f});
  _bottom_row(*column);
}

// Starts a row with a label of fixed width, so the controls that callers append line up in one
// column.
HBox* Settings::_row(VBox& column, std::string_view label) {
  auto* row = column.make_child<HBox>();
  row->set_custom_minimum_size({0.0f, ROW_HEIGHT});
  row->set_separation(0.0f);
  auto* l = row->add_child(Style::label(*_game(), std::string(label), 24, Palette::INK, true));
  l->set_custom_minimum_size({LABEL_WIDTH, 0.0f});
  l->set_v_align(Label::VAlign::CENTER);
  return row;
}

void Settings::_slider_row(VBox& column, const GameSettings::Row& row) {
  Game& g = *_game();
  HBox* line = _row(column, row.label);
  auto* slider = line->make_child<HSlider>();
  slider->set_name(std::string(row.key));
  slider->theme = slider_theme();
  slider->set_h_size_flags(SIZE_EXPAND_FILL);
  slider->set_v_size_flags(SIZE_SHRINK_CENTER);
  slider->set_range(0.0, 1.0);
  slider->set_step(VOLUME_STEP);
  // Set after the range and step, so they already apply to the stored value, and before the
  // handler is connected, so filling in the slider does not save the profile.
  slider->set_value(json::to_real(get_setting(g, row.key), row.fallback));

  // The text is taken from the slider and not from the profile, so it shows the value the slider
  // really holds.
  auto* shown = line->add_child(Style::mono(g, percent(slider->get_value()), 22, Palette::INK));
  shown->set_name(std::string(row.key) + "_percent");
  shown->set_custom_minimum_size({88.0f, 0.0f});
  shown->set_h_align(Label::HAlign::RIGHT);
  shown->set_v_align(Label::VAlign::CENTER);

  Handle<Label> text(shown);
  std::string key(row.key);
  const bool is_sound = key == "sfx_vol";
  // The label is captured as a handle and tested before use, and the key as an owned string, so
  // the handler leans on no local of this method.
  slider->value_changed.connect(this, [this, text, key, is_sound](double v) {
    Game* gm = _game();
    if (!gm) return;
    set_value(*gm, key, tidy_volume(v));
    if (text) text->set_text(percent(v));
    // Heard at the volume just chosen, so at 0 it is silent as well.
    if (is_sound) gm->play("click");
  });
}

void Settings::_toggle_row(VBox& column, const GameSettings::Row& row) {
  Game& g = *_game();
  HBox* line = _row(column, row.label);
  // Read through to_bool with the row's fallback, so a null from get_setting still gives the row
  // its default.
  bool on = json::to_bool(get_setting(g, row.key), row.fallback > 0.5);
  auto* b = line->add_child(Style::button(g, on ? "ON" : "OFF", false, 24));
  b->set_name(std::string(row.key));
  b->set_custom_minimum_size({150.0f, 56.0f});
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  show_toggle(*b, on);
  Handle<Button> self(b);
  std::string key(row.key);
  double fallback = row.fallback;
  b->pressed.connect(this, [this, self, key, fallback] {
    Game* gm = _game();
    if (!gm || !self) return;
    // The new state is the opposite of what the profile holds, not of the text on the button. With
    // no "shake" stored, get_setting gives true, so the first press stores false and shows OFF.
    bool now = !json::to_bool(get_setting(*gm, key), fallback > 0.5);
    set_value(*gm, key, now);
    show_toggle(*self.get(), now);
  });
}

// Builds one button per entry of BUTTON_SIZES and keeps each at the same index in _size_buttons,
// the pairing _mark_sizes uses to tell which value a button stands for.
void Settings::_choice_row(VBox& column, const GameSettings::Row& row) {
  Game& g = *_game();
  HBox* line = _row(column, row.label);
  auto* choices = line->make_child<HBox>();
  choices->set_separation(10.0f);
  choices->set_v_size_flags(SIZE_SHRINK_CENTER);
  std::string key(row.key);
  for (std::size_t i = 0; i < BUTTON_SIZES.size(); ++i) {
    auto* b = choices->add_child(Style::button(g, BUTTON_SIZES[i].label, false, 22));
    b->set_name(key + "_" + BUTTON_SIZES[i].label);
    b->set_toggle_mode(true);
    b->set_custom_minimum_size({130.0f, 56.0f});
    double value = BUTTON_SIZES[i].value;
    b->pressed.connect(this, [this, key, value] {
      if (Game* gm = _game()) set_value(*gm, key, value);
      // Marks every button again from the stored value, so one choice shows at a time and pressing
      // the current one leaves it marked.
      _mark_sizes();
    });
    _size_buttons[i] = b;
  }
  _mark_sizes();
}

void Settings::_mark_sizes() {
  Game* g = _game();
  if (!g) return;
  Json stored = get_setting(*g, "button_scale");
  for (std::size_t i = 0; i < BUTTON_SIZES.size(); ++i) {
    Button* b = _size_buttons[i].get();
    if (!b) continue;
    // Compared within a tolerance, because a stored decimal need not equal the constant bit for
    // bit. A value that is not a number, or is near none of the sizes, leaves every button
    // unmarked.
    bool match = stored.is_number() && std::fabs(stored.get<double>() - BUTTON_SIZES[i].value) < SIZE_TOLERANCE;
    b->set_pressed(match);
  }
}

void Settings::_bottom_row(VBox& column) {
  Game& g = *_game();
  auto* row = column.make_child<HBox>();
  row->set_separation(10.0f);
  bool account_shown = false;
  // Training and account need the router, so an overlay without main gets only BACK.
  if (main) {
    auto* again = row->add_child(Style::button(g, "PLAY TRAINING AGAIN", false, 20));
    again->set_name("again");
    again->set_custom_minimum_size({0.0f, 56.0f});
    again->pressed.connect(this, [this] {
      if (main && !_closed) {
        // Shares the flag with close, so a second press, or BACK pressed right after, does nothing
        // once training has been started.
        _closed = true;
        main->start_training();
      }
    });
    std::string account = g.web_account();
    if (!account.empty()) {
      account_shown = true;
      auto* acc = row->add_child(Style::button(g, "ACCOUNT", false, 20));
      acc->set_name("account");
      acc->set_custom_minimum_size({0.0f, 56.0f});
      acc->pressed.connect(this, [this] { _account(); });
      auto* who = row->add_child(Style::mono(g, account, 16, Palette::DIM));
      // The account text can be longer than the space left; it is clipped instead of widening the
      // row, and the expand flag makes it take up the slack.
      who->set_clip_text(true);
      who->set_custom_minimum_size({180.0f, 0.0f});
      who->set_h_size_flags(SIZE_EXPAND_FILL);
      who->set_v_align(Label::VAlign::CENTER);
    }
  }
  // BACK sits at the right end: pushed there by the account's text when it shows.
  if (!account_shown) {
    auto* gap = row->make_child<Control>("Gap");
    gap->mouse_filter = MouseFilter::IGNORE;
    gap->set_h_size_flags(SIZE_EXPAND_FILL);
  }
  auto* back = row->add_child(Style::button(g, "BACK", true, 26));
  back->set_name("back");
  back->set_custom_minimum_size({150.0f, 56.0f});
  back->pressed.connect(this, [this] { close(); });
  // Gives the keyboard or a pad a starting point, which also means that accepting straight away
  // leaves the screen.
  back->grab_focus();
}

void Settings::_account() {
  Game* g = _game();
  if (!g) return;
  // Saved before control passes to the page's own script. The account function is preferred,
  // sign-out is used when that is absent, and with neither the press only saves.
  g->save();
  WebBridge& page = g->page();
  if (page.has_function("zorvatAccount")) {
    page.call("zorvatAccount");
  } else if (page.has_function("zorvatSignOut")) {
    page.call("zorvatSignOut");
  }
}

void Settings::close() {
  if (_closed) return;
  _closed = true;
  if (Game* g = _game()) g->save();
  // With main set, the screen change is left to show_hangar; this method neither runs on_close nor
  // frees the screen itself.
  if (main) {
    main->show_hangar();
    return;
  }
  // The handle and the copied callback are locals, so they outlast this object: the callback can
  // delete the screen while it runs, and the test afterwards touches no member.
  Handle<Settings> self(this);
  auto callback = on_close;  // the callback may free this screen
  if (callback) callback();
  if (self) self->queue_free();
}

}  // namespace zorvat
