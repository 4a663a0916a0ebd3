// The HUD's frame: its setup, timers and key routing, the status bar, the radio line, the
// callout, the mission card and the desktop key hints. The mission readouts are in
// HudReadouts.cpp.
#include "ui/mission/Hud.hpp"

#include <array>
#include <optional>

#include "ui/mission/TrainingPanel.hpp"
#include "world/Tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/text/Font.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "ui/mission/ChipPick.hpp"
#include "ui/mission/ChipsView.hpp"
#include "ui/mission/HudPen.hpp"
#include "ui/mission/HudSurface.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/mission/Revive.hpp"
#include "ui/mission/TouchPad.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr int LEFT_BUTTON = 1;  // SDL_BUTTON_LEFT
// Air between the health labels and their bars, and between neighbouring key lines.
constexpr float LABEL_AIR = 8.0f;
constexpr float KEY_AIR = 8.0f;
const Color DARK = Color::hex("#05090C");
using A = HudPen::Align;

// The pattern must take exactly one int. The buffer holds 63 characters plus the terminator;
// snprintf cuts a longer result short instead of writing past the end.
std::string fmt_int(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// Swings between 0 and 1. `period` is the divisor inside the sine, not the length of a cycle: 150
// gives a full swing every 2π × 150, about 942 ms.
float pulse(std::uint64_t ms, double period) { return 0.5f + 0.5f * static_cast<float>(std::sin(ms / period)); }
}  // namespace

Hud::Hud() : CanvasLayer(LAYER) { set_name("Hud"); }

void Hud::setup(World& w) {
  // A second call must stop here, or the children would be added twice and every signal would be
  // handled twice.
  if (_set_up) return;
  _set_up = true;
  // Has to come before the first game() call below: game() and pilot() both go through this
  // handle, and without it the overlays and the game's signals would be skipped.
  world = &w;
  layer = LAYER;
  // process() has to keep running in a paused tree, because _route() is what hears the pause key
  // that toggles the menu again.
  set_process_mode(ProcessMode::ALWAYS);
  // A touch screen, or a page on a phone or tablet, plays with the touch controls.
  bool mobile = false;
  if (Game* g = game())
    for (const std::string& tag : g->page().tags()) mobile = mobile || tag == "mobile";
  touch_mode = Input::current().has_touchscreen() || mobile;
  auto* surface = make_child<HudSurface>();
  // process() asks for a redraw each frame and the surface answers by calling _paint(). The same
  // surface supplies the size that screen_size() and scale() work from.
  surface->painter = [this](Canvas& c) { _paint(c); };
  draw = surface;
  // The touch controls, under the overlays.
  touch = make_child<TouchPad>();
  touch->setup(*this);
  // With no game the four overlays are not made and their handles stay empty, which is why the
  // code that uses them tests them first. The world's signals further down are connected either
  // way.
  if (Game* g = game()) {
    auto* pick = make_child<ChipPick>();
    pick->setup(w, *g);
    chip_pick = pick;
    auto* view = make_child<ChipsView>();
    view->setup(w, *g);
    chips_view = view;
    auto* revive = make_child<Revive>();
    revive->setup(w, *g);
    revive_ui = revive;
    auto* menu = make_child<PauseMenu>();
    menu->setup(w, *g, touch_mode);
    pause_menu = menu;
    g->say.connect(this, [this](const std::string& text) { show_radio(text); });
    // The objective is kept twice: `_objective` for the HUD's own use and a copy in the pause
    // menu, so both have to be set together here.
    g->objective_changed.connect(this, [this](const std::string& t, const std::string& d) {
      _objective = {t, d};
      if (pause_menu) pause_menu->objective = {t, d};
    });
    // The new alarm level is ignored; the signal just restarts the flash timer, which process()
    // counts down.
    g->alarm_changed.connect(this, [this](int) { alarm_flash = ALARM_FLASH; });
    // The pilot is looked up when the offer arrives, not when the HUD is set up, so the pick opens
    // for whoever is the local pilot by then.
    g->chip_offer.connect(this, [this](const std::vector<std::string>& choices) {
      if (chip_pick) chip_pick->open(pilot(), choices);
    });
  }
  w.card_shown.connect(this, [this](const std::string& t, const std::string& s) { mission_card(t, s); });
  w.shouted.connect(this, [this](const std::string& t, Color c) { callout(t, c); });
  w.revive_offered.connect(this, [this](Pilot& p) { revive_offer(p); });
}

Pilot* Hud::pilot() const { return world ? world->local_pilot() : nullptr; }
Game* Hud::game() const { return world ? world->game.get() : nullptr; }

// Replaces a card that is still showing and restarts its timer. _draw_card() derives both fades
// from that timer alone, so it has to start at the full CARD_TIME.
void Hud::mission_card(const std::string& title, const std::string& sub) {
  card_title = title;
  card_sub = sub;
  card_time = CARD_TIME;
}

void Hud::callout(const std::string& text, Color color) {
  callout_text = text;
  callout_color = color;
  callout_time = CALLOUT_TIME;
}

void Hud::revive_offer(Pilot& p) {
  if (revive_ui) revive_ui->open(p);
}

// There is no queue: a new line replaces the current one at once and gets the full RADIO_TIME.
void Hud::show_radio(const std::string& text) {
  radio_text = text;
  radio_time = RADIO_TIME;
  if (Game* g = game()) g->play("iko");
}

bool Hud::any_overlay_open() const {
  return (chip_pick && chip_pick->is_open()) || (chips_view && chips_view->is_open()) ||
         (revive_ui && revive_ui->is_open()) || (pause_menu && pause_menu->is_open());
}

// Until the surface has a positive size this answers 1280 x 720, and scale() answers 1 under the
// same test. The two conditions must stay alike, or the size and the scale would disagree.
Vec2 Hud::screen_size() const {
  Vec2 real{1280.0f, 720.0f};
  if (draw && draw->get_size().x > 0.0f && draw->get_size().y > 0.0f) real = draw->get_size();
  return real * (1.0f / scale());
}

float Hud::scale() const {
  if (draw && draw->get_size().x > 0.0f && draw->get_size().y > 0.0f) return DesignFrame::scale_for(draw->get_size());
  return 1.0f;
}

// Reads 0 outside a tree, which freezes the blinking and pulsing effects at their first phase.
std::uint64_t Hud::_ms() const { return tree() ? tree()->ticks_msec() : 0; }
Font* Hud::_display() const { return game() ? game()->font_display.get() : nullptr; }
Font* Hud::_body() const { return game() ? game()->font_body.get() : nullptr; }
Font* Hud::_mono() const { return game() ? game()->font_mono.get() : nullptr; }

// --- every frame ---

void Hud::process(double dt) {
  callout_time = std::max(0.0, callout_time - dt);
  card_time = std::max(0.0, card_time - dt);
  alarm_flash = std::max(0.0, alarm_flash - dt);
  // Unlike the timers above, this one runs on below zero; _draw_radio() treats anything at or
  // below zero as finished.
  radio_time -= dt;
  // The tutorial may appear after setup(), so it is looked for every frame until the panel exists.
  // The filled handle then stops a second panel from being made. The panel is a child of the
  // world, not of the HUD.
  if (world && world->tutorial && !training_panel && world->game) {
    auto* panel = world->add_child(std::make_unique<TrainingPanel>());
    panel->setup(*world->tutorial.get(), *world->game, touch_mode);
    training_panel = panel;
  }
  // Runs after the countdown, so a radio line started by a key in this frame keeps its whole
  // RADIO_TIME.
  _route();
  if (draw) draw->queue_redraw();
}

void Hud::_route() {
  // The pause and chips keys need all four overlays to exist, while the auto-aim key works without
  // them. The pause test leaves the menu itself out on purpose of its toggle: the same key that
  // opened the menu must also be able to close it.
  const Input& in = Input::current();
  ChipPick* pick = chip_pick.get();
  ChipsView* view = chips_view.get();
  Revive* revive = revive_ui.get();
  PauseMenu* menu = pause_menu.get();
  if (pick && view && revive && menu) {
    // The chips view closes on the press itself, so the same `pause` press still opens the menu.
    if (in.is_action_just_pressed("pause") && !pick->is_open() && !view->is_open() && !revive->is_open())
      menu->toggle();
    // The view notes the frame in which it closed. Without this check, a chips press that has just
    // closed the view would find no overlay open and open it again in the same frame.
    const bool closed_now = tree() && view->closed_frame == static_cast<std::int64_t>(tree()->process_frames());
    if (in.is_action_just_pressed("chips") && !any_overlay_open() && !closed_now) view->open();
  }
  if (in.is_action_just_pressed("toggle_aim")) _toggle_aim();
}

void Hud::_toggle_aim() {
  Game* g = game();
  if (!g) return;
  // A missing setting counts as on, so the first press turns auto-aim off. _draw_hints() reads it
  // with the same default, and the two must match or the hint would contradict the key.
  const bool on = !g->data.get_bool("auto_aim", true);
  g->data.set("auto_aim", on);  // kept until the next save
  show_radio(on ? "Auto-aim on. I'll pick targets." : "Auto-aim off. You aim, I'll hold steady.");
}

void Hud::input(InputEvent& event) {
  auto* mb = dynamic_cast<InputEventMouseButton*>(&event);
  // Handles just a left press from a real mouse on a desktop layout. Releases, other buttons,
  // presses that come from touch and everything in touch mode pass through unhandled.
  if (!mb || !mb->pressed || mb->button != LEFT_BUTTON || mb->from_touch || touch_mode) return;
  Pilot* p = pilot();
  if (!p || any_overlay_open()) return;
  // The mouse position is in window pixels and the pills are laid out in HUD units, so it is
  // divided by the scale: at scale 0.5 a click at (320, 340) becomes (640, 680). The pills come
  // from the same bar_rects() that _draw_status() draws with, which keeps the click areas on the
  // drawn shapes.
  const Vec2 at = mb->position * (1.0f / scale());
  const HudBarRects r = bar_rects(screen_size(), touch_mode);
  if (r.chips.has_point(at)) {
    if (chips_view) chips_view->open();
    // Marked as handled only when a pill was hit; a click elsewhere stays available as an ordinary
    // click.
    event.handled = true;
  } else if (r.zorvation.has_point(at)) {
    p->_use_zorvation();
    event.handled = true;
  }
}

// --- layout rules ---

HudBarRects Hud::bar_rects(Vec2 screen, bool touch) {
  // The group (pill, panel, pill) should fit between these limits. On a 1280-wide desktop screen
  // they are 24 and 868; the pills and gaps take 248, which leaves room for 596, so the panel gets
  // its full 420 and the group is 668 wide.
  const float left = touch ? 268.0f : 24.0f;
  const float right = screen.x - (touch ? 334.0f : 412.0f);
  const float pills = 2.0f * PILL_W + 2.0f * PILL_GAP;
  const float room = right - left - pills;
  // The minimum is applied last, so it wins over a room that is too small or even negative.
  const float w = std::max(MIN_BAR_W, std::min(BAR_W, room));
  const float group = w + pills;
  // Following the desktop example, the centre of 640 is clamped to 358..534 and lands on 534, so
  // the panel starts at 324 and the right pill ends exactly at 868. The test below also keeps
  // std::clamp from getting a lower limit above its upper one, which is undefined behaviour.
  float cx = screen.x * 0.5f;
  // With no room between the limits the group simply centres on the screen.
  if (right - left >= group) cx = std::clamp(cx, left + group * 0.5f, right - group * 0.5f);
  HudBarRects r;
  r.panel = {cx - w * 0.5f, screen.y - BAR_H - 14.0f, w, BAR_H};
  const float py = r.panel.position.y + (BAR_H - PILL_H) * 0.5f;
  r.chips = {r.panel.position.x - PILL_GAP - PILL_W, py, PILL_W, PILL_H};
  r.zorvation = {r.panel.end().x + PILL_GAP, py, PILL_W, PILL_H};
  return r;
}

// Fills lines greedily, adding words until the next one would pass RADIO_WRAP. Empty text gives no
// lines. A single word wider than the limit is not broken but gets a line of its own.
std::vector<std::string> Hud::wrap_radio(std::string_view text, const std::function<float(std::string_view)>& width) {
  std::vector<std::string> lines;
  std::string cur;
  std::size_t i = 0;
  // `i` may equal the size, where substr() still gives an empty word; after the last word it
  // becomes size + 1 and ends the loop.
  while (i <= text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    const std::string_view word = text.substr(i, j - i);
    const std::string longer = cur.empty() ? std::string(word) : cur + " " + std::string(word);
    // The emptiness test keeps an over-long first word from pushing a blank line ahead of itself.
    // If the joined text measures 560 against the limit of 540, the current line is closed and the
    // word starts the next one.
    if (!cur.empty() && width(longer) > RADIO_WRAP) {
      lines.push_back(cur);
      cur = std::string(word);
    } else {
      cur = longer;
    }
    i = j + 1;
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::vector<float> Hud::spread_row(std::span<const float> centres, std::span<const float> widths, float left,
                                   float right, float gap) {
  // The centres must already run left to right, since each text is compared only with its direct
  // neighbours; _abilities() sorts for this. Surplus entries in the longer span are ignored.
  const std::size_t n = std::min(centres.size(), widths.size());
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = centres[i] - widths[i] * 0.5f;
  // First from the right wall leftward, then from the left wall rightward: when the row is
  // wider than the room, the left wall wins.
  for (std::size_t i = n; i-- > 0;) {
    // Example: centres 100 and 150, widths 80, gap 8, room 0 to 300. The wanted edges are 60 and
    // 110; the right text stays, and the left one moves to 110 - 8 - 80 = 22.
    const float limit = i + 1 == n ? right : x[i + 1] - gap;
    x[i] = std::min(x[i], limit - widths[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // With a left wall at 50 in the same example, the first text is pushed back to 50 and the
    // second to 50 + 80 + 8 = 138.
    const float limit = i == 0 ? left : x[i - 1] + widths[i - 1] + gap;
    x[i] = std::max(x[i], limit);
  }
  return x;
}

std::vector<float> Hud::stack_labels(std::span<const float> baselines, std::span<const Rect2> inks, float top,
                                     float bottom, float gap) {
  const std::size_t n = std::min(baselines.size(), inks.size());
  std::vector<float> out(baselines.begin(), baselines.begin() + static_cast<std::ptrdiff_t>(n));
  bool fits = true;
  // Starts one gap above the top so that the first ink is tested against `top` itself, with the
  // same formula as the rest.
  float above = top - gap;
  for (std::size_t i = 0; i < n; ++i) {
    // An ink box's y is relative to the baseline, so it is negative for text standing above it.
    // The sum is the ink's top edge.
    const float t = out[i] + inks[i].position.y;
    fits = fits && t >= above + gap;
    above = t + inks[i].size.y;
  }
  fits = fits && above <= bottom;
  if (fits || n == 0) return out;
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) total += inks[i].size.y;
  // The spare height is shared over n + 1 spaces, counting those above the first and below the
  // last. Inks of 8, 11 and 7 between 1 and 45 leave 18, so 4.5 each, and their tops land at 5.5,
  // 18 and 33.5. Inks taller than the room get no air and run past the bottom.
  const float air = std::max(0.0f, (bottom - top - total) / static_cast<float>(n + 1));
  float y = top + air;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = y - inks[i].position.y;
    y += inks[i].size.y + air;
  }
  return out;
}

// The row has six or seven places: 3 items give 3 dots and 3 empty places, 7 items fill seven, and
// 9 items give 6 dots and a "+3" in the seventh.
Hud::ChipRow Hud::chip_row(int count) {
  ChipRow r{std::min(count, 7), 0, 0};
  if (count > 7) {
    r.shown = 6;
    r.more = count - 6;
  }
  r.slots = std::max(r.more > 0 ? r.shown + 1 : r.shown, 6);
  return r;
}

std::string Hud::zorvation_state(float charge, float left) {
  const float c = std::clamp(charge / 100.0f, 0.0f, 1.0f);
  // Tested before the charge, so a running ability reads "ON" even at full charge.
  if (left > 0.0f) return "ON";
  if (c >= 1.0f) return "READY!";
  // Rounded down so that 99.5 shows 99% and not a full 100% before it is ready. The small addition
  // keeps float rounding just under a whole number from losing a percent.
  return fmt_int("%d%%", static_cast<int>(std::floor(c * 100.0f + 1e-4f)));
}

// --- drawing ---

void Hud::_paint(Canvas& canvas) {
  // Without a local pilot nothing at all is drawn, radio line and mission card included.
  Pilot* p = pilot();
  if (!p || !world) return;
  HudPen pen(canvas, scale(), marks);
  const Vec2 s = screen_size();
  // _draw_objective() takes this by reference, and _draw_arrow() later uses the resulting colour
  // and the returned panel, so the objective has to be drawn first.
  Color status = Palette::AMBER;
  const Rect2 panel = _draw_objective(pen, status, s);
  _draw_threat(pen, s);
  _draw_minimap(pen, s);
  _draw_status(pen, *p, s);
  _draw_radio(pen, s);
  _draw_callout(pen, s);
  _draw_card(pen, s);
  _draw_arrow(pen, s, panel, status);
  _draw_hurt(pen, s);
  _draw_boss(pen, s);
  if (!touch_mode) _draw_hints(pen, *p, s);
}

void Hud::_draw_status(HudPen& pen, const Pilot& p, Vec2 s) {
  const HudBarRects r = bar_rects(s, touch_mode);
  _draw_health(pen, p, r.panel);
  _draw_chips_pill(pen, p, r.chips);
  _draw_zorvation_pill(pen, p, r.zorvation);
  if (!touch_mode) {
    pen.text(_mono(), {r.chips.position.x, r.chips.end().y + 13.0f}, "TAB", 11, Palette::DIM, A::CENTER, PILL_W);
    pen.text(_mono(), {r.zorvation.position.x, r.zorvation.end().y + 13.0f}, "Q", 11, Palette::DIM, A::CENTER,
             PILL_W);
  }
}

void Hud::_draw_health(HudPen& pen, const Pilot& p, const Rect2& r) {
  pen.panel(r);
  const float f = std::clamp(p.hp / Pilot::MAX_HP, 0.0f, 1.0f);
  Color hc = f > 0.6f ? Palette::GREEN : f > 0.35f ? Palette::AMBER : Palette::RED;
  // At 35% health or less the colour alternates, lighter for the first 300 ms of every 600. The
  // label, the bar and the number share it and so blink together.
  if (f <= 0.35f && _ms() % 600 < 300) hc = hc.lightened(0.35f);
  // The labels' column: 66 px in the design, more where the window is small enough that
  // the pen draws them larger than that.
  struct Label {
    Font* font;
    const char* text;
    int size;
    Color color;
    float baseline;
  };
  const Label labels[] = {{_mono(), "SHIELD", 11, Palette::CYAN, 15.0f},
                          {_display(), "HEALTH", 15, hc, 31.0f},
                          {_mono(), "OVERDRIVE", 9, Palette::PINK, 43.0f}};
  float column = 0.0f;
  for (const Label& l : labels) column = std::max(column, pen.width(l.font, l.text, l.size));
  const float x = r.position.x + std::max(78.0f, 12.0f + column + LABEL_AIR);
  // The 64 units at the right are kept for the health number. A 420-wide panel whose bars start at
  // 78 has bars 278 long; a wider label column shortens them by as much as it moves them.
  const float len = std::max(0.0f, r.end().x - 64.0f - x);
  auto bar = [&](float dy, float h, Color c, float fill) {
    pen.rect({x, r.position.y + dy, len, h}, DARK.with_alpha(0.9f));
    pen.rect({x, r.position.y + dy, len * std::clamp(fill, 0.0f, 1.0f), h}, c);
  };
  const float ms = p.max_shield();
  // A pilot with no shield capacity gets an empty bar instead of a division by zero.
  bar(8.0f, 6.0f, Palette::CYAN, ms > 0.0f ? p.shield / ms : 0.0f);
  bar(18.0f, 13.0f, hc, f);
  // Nine dark notches, drawn over the fill, cut the health bar into tenths.
  for (int i = 1; i < 10; ++i)
    pen.rect({x + len * static_cast<float>(i) / 10.0f - 1.0f, r.position.y + 18.0f, 2.0f, 13.0f}, DARK);
  bar(35.0f, 5.0f, Palette::PINK, p.zorvation_charge / 100.0f);
  // Stacked inside the border with a window pixel of air between them.
  const float one_px = 1.0f / pen.k();
  float wanted[3];
  Rect2 inks[3];
  for (int i = 0; i < 3; ++i) {
    wanted[i] = labels[i].baseline;
    inks[i] = pen.ink(labels[i].font, labels[i].text, labels[i].size);
  }
  const std::vector<float> base = stack_labels(wanted, inks, one_px, r.size.y - one_px, one_px);
  const float lx = r.position.x + 12.0f;
  for (int i = 0; i < 3; ++i)
    pen.text(labels[i].font, {lx, r.position.y + base[static_cast<std::size_t>(i)]}, labels[i].text, labels[i].size,
             labels[i].color, A::LEFT, x - lx);
  // Rounded up, so a pilot with 0.4 health left reads 1; the number shows 0 only when none
  // remains.
  pen.text(_display(), {r.end().x - 58.0f, r.position.y + 34.0f},
           std::to_string(static_cast<int>(std::ceil(std::max(0.0f, p.hp)))), 24, hc, A::RIGHT, 48.0f);
  if (p.shield_blocked && p.shield < ms && _ms() % 1000 < 750)
    pen.text(_mono(), {r.position.x, r.position.y - 6.0f}, "GET CLEAR TO RECHARGE", 13, Palette::AMBER, A::CENTER,
             r.size.x);
}

void Hud::_draw_chips_pill(HudPen& pen, const Pilot& p, const Rect2& r) {
  pen.pill(r, DARK.with_alpha(0.92f));
  pen.pill(r, Palette::CYAN, 2.0f);
  pen.text(_display(), {r.position.x, r.position.y + 20.0f}, "CHIPS", 15, Palette::CYAN, A::CENTER, r.size.x);
  struct Dot {
    Color c;
    bool ringed;
  };
  // The ringed `kchips` go in first. chip_row() cuts from the end, so when there are too many
  // items the plain ones are the first to fold into the "+n".
  std::vector<Dot> dots;
  for (const auto& [id, mark] : p.kchips) dots.push_back({Color::hex(std::string(Chips::color(id))), true});
  for (const std::string& id : p.chips) dots.push_back({Color::hex(std::string(Kit::chip_color(id))), false});
  const ChipRow row = chip_row(static_cast<int>(dots.size()));
  const float y = r.position.y + 30.0f;
  // Places are 12 apart and centred: with six of them the first sits 30 left of the middle.
  const float x0 = r.center().x - 6.0f * static_cast<float>(row.slots - 1);
  for (int i = 0; i < row.slots; ++i) {
    const Vec2 at{x0 + 12.0f * static_cast<float>(i), y};
    if (i < row.shown) {
      const Dot& d = dots[static_cast<std::size_t>(i)];
      pen.disc(at, 4.2f, d.c);
      if (d.ringed) pen.ring(at, 5.6f, d.c.with_alpha(0.8f), 1.2f);
    } else if (i == row.shown && row.more > 0) {
      pen.text(_mono(), at + Vec2{-9.0f, 4.0f}, fmt_int("+%d", row.more), 11, Palette::INK);
    } else {
      pen.ring(at, 3.8f, Palette::DIM.with_alpha(0.6f), 1.5f);
    }
  }
}

void Hud::_draw_zorvation_pill(HudPen& pen, const Pilot& p, const Rect2& r) {
  const float c = std::clamp(p.zorvation_charge / 100.0f, 0.0f, 1.0f);
  const bool running = p.zorvation_left > 0.0f;
  // A full charge does not count as ready while the ability runs, so the state line stays dim then
  // although the pill is lit.
  const bool ready = c >= 1.0f && !running;
  // The glow goes under the pill, so it has to be drawn first; it swells from 3 to 7 units beyond
  // the edge.
  if (ready || running) pen.pill(r.grow(3.0f + 4.0f * pulse(_ms(), 150.0)), Palette::PINK.with_alpha(0.16f));
  pen.pill(r, running ? Palette::PINK.with_alpha(0.3f) : DARK.with_alpha(0.92f));
  pen.pill(r, ready || running ? Palette::PINK : Palette::PINK.with_alpha(0.4f), 2.0f);
  std::string word(Kit::zorvation_button(p.zorvation_id));
  if (word.empty()) word = "OVERDRIVE";
  const Color wc = ready || running ? Palette::PINK : Palette::PINK.with_alpha(0.6f);
  // Names over nine characters get the smaller size; the fallback "OVERDRIVE" has exactly nine and
  // keeps the larger one.
  pen.text(_display(), {r.position.x, r.position.y + 20.0f}, word, word.size() > 9 ? 13 : 15, wc, A::CENTER, r.size.x);
  const std::string state = zorvation_state(p.zorvation_charge, p.zorvation_left);
  pen.text(_mono(), {r.position.x, r.position.y + 34.0f}, state, 11, ready ? Palette::PINK : Palette::DIM, A::CENTER,
           r.size.x);
}

void Hud::_draw_radio(HudPen& pen, Vec2 s) {
  if (radio_time <= 0.0 || radio_text.empty()) return;
  // Full strength until the last half second, then a linear fade: 0.25 s left gives 0.5.
  const float alpha = std::clamp(static_cast<float>(radio_time / 0.5), 0.0f, 1.0f);
  Font* body = _body();
  // Measured as drawn: on a small window the text is a little larger than the design.
  auto width = [&pen, body](std::string_view t) { return pen.width(body, t, RADIO_SIZE); };
  const std::vector<std::string> lines = wrap_radio(radio_text, width);
  float widest = 0.0f;
  for (const std::string& l : lines) widest = std::max(widest, width(l));
  // Never wider than the screen: an over-long word is cut at the panel's edge instead.
  const float w = std::min(widest + 110.0f, s.x - 16.0f);
  const float h = 20.0f + 26.0f * static_cast<float>(lines.size());
  // One line makes the box 46 high and two make it 72. Taking the extra height off the top makes
  // the box grow upward, with its bottom edge fixed 94 units above the screen's lower edge, or 204
  // in touch mode.
  const float top = s.y - (touch_mode ? 250.0f : 140.0f) - (h - 46.0f);
  const Rect2 r{(s.x - w) * 0.5f, top, w, h};
  pen.box(r, Palette::PANEL.with_alpha(Palette::PANEL.a * alpha), Style::PANEL_BORDER.with_alpha(alpha), 1.0f, 23.0f);
  pen.text(_display(), r.position + Vec2{22.0f, 31.0f}, "IKO", 21, Palette::CYAN.with_alpha(alpha));
  for (std::size_t i = 0; i < lines.size(); ++i)
    pen.text(body, r.position + Vec2{74.0f, 31.0f + 26.0f * static_cast<float>(i)}, lines[i], RADIO_SIZE,
             Palette::INK.with_alpha(alpha), A::LEFT, std::max(1.0f, w - 90.0f));
}

void Hud::_draw_callout(HudPen& pen, Vec2 s) {
  if (callout_time <= 0.0 || callout_text.empty()) return;
  // `k` runs from 0 to 1 over the callout's life. The text shrinks from size 86 to 54 in the first
  // sixth of it, about 0.22 s, and fades over the last 0.35 s.
  const float k = 1.0f - static_cast<float>(callout_time / CALLOUT_TIME);
  const float grow = 1.6f - 0.6f * std::min(1.0f, 6.0f * k);
  const float alpha = std::clamp(static_cast<float>(callout_time / 0.35), 0.0f, 1.0f);
  const int size = static_cast<int>(54.0f * grow);
  const float y = s.y * 0.3f;
  pen.text(_display(), {3.0f, y + 4.0f}, callout_text, size, Color{0, 0, 0, 0.6f * alpha}, A::CENTER, s.x);
  pen.text(_display(), {0.0f, y}, callout_text, size, callout_color.with_alpha(callout_color.a * alpha), A::CENTER,
           s.x);
}

void Hud::_draw_card(HudPen& pen, Vec2 s) {
  if (card_time <= 0.0) return;
  const float t = static_cast<float>(card_time);
  // The time counts down, so the second factor is the fade-in over the first 0.4 s and the first
  // factor the fade-out over the last 0.6 s: 3.4 left and 0.3 left both give 0.5. The 3.6 must
  // follow CARD_TIME; with a longer time the card would stay invisible until 3.6 s remained.
  const float alpha = std::clamp(t / 0.6f, 0.0f, 1.0f) * std::clamp((3.6f - t) / 0.4f, 0.0f, 1.0f);
  const float y = s.y * 0.25f;
  pen.rect({0.0f, y - 62.0f, s.x, 100.0f}, Color{0, 0, 0, 0.55f * alpha});
  pen.text(_display(), {0.0f, y}, card_title, 56, Color{1, 1, 1, alpha}, A::CENTER, s.x);
  pen.text(_mono(), {0.0f, y + 30.0f}, card_sub, 18, Palette::CYAN.with_alpha(alpha), A::CENTER, s.x);
  pen.text(_mono(), {0.0f, y + 54.0f}, "TAP TO SKIP", 14, Palette::DIM.with_alpha(0.8f * alpha), A::CENTER, s.x);
}

void Hud::_ability(HudPen& pen, const Ability& a, float keys_x) {
  const float f = std::clamp(a.fill, 0.0f, 1.0f);
  pen.disc(a.at, a.r, DARK.with_alpha(0.85f));
  pen.ring(a.at, a.r, a.color.with_alpha(0.25f), 6.0f);
  // The arc starts at the top of the circle and covers the filled share of a full turn. It takes
  // the full colour once complete or while lit.
  pen.arc(a.at, a.r, -PI * 0.5f, -PI * 0.5f + f * 2.0f * PI, f >= 1.0f || a.lit ? a.color : a.color.with_alpha(0.6f),
          6.0f);
  pen.text(_display(), a.at + Vec2{0.0f, 5.0f}, a.name, a.name.size() > 6 ? 12 : 15, a.color, A::CENTER);
  pen.text(_mono(), {keys_x, a.at.y + a.r + 16.0f}, a.keys, 12, Palette::DIM, A::CENTER);
}

void Hud::_abilities(HudPen& pen, std::vector<Ability>& row, float left, float right) {
  // spread_row() needs left-to-right order, and callers may list the circles otherwise. This
  // reorders the caller's own vector, so positions looked up by index must be read before the
  // call.
  std::sort(row.begin(), row.end(), [](const Ability& a, const Ability& b) { return a.at.x < b.at.x; });
  std::vector<float> centres, widths;
  for (const Ability& a : row) {
    centres.push_back(a.at.x);
    widths.push_back(pen.width(_mono(), a.keys, 12));
  }
  const std::vector<float> x = spread_row(centres, widths, left, right, KEY_AIR);
  // spread_row() returns left edges, while _ability() wants the centre of the key line, hence the
  // half width. The circle itself stays put even when its key line slides.
  for (std::size_t i = 0; i < row.size(); ++i) _ability(pen, row[i], x[i] + widths[i] * 0.5f);
}

void Hud::_draw_hints(HudPen& pen, const Pilot& p, Vec2 s) {
  const float x = s.x - 64.0f;
  const float y = s.y - 64.0f;
  const float scd = p.strike_cooldown();
  // Grenade and call-in circles are lit while the pilot aims them.
  std::vector<Ability> row = {
      {{x, y}, 44.0f, "MISSILES", fmt_int("R · SALVO ×%d", p.missiles), TouchPad::MISSILE_COL,
       TouchPad::missile_fill(p), false},
      {{x - 108.0f, y + 6.0f}, 38.0f, std::string(Kit::gadget_button(p.gadget_id)),
       fmt_int("E · GRENADE ×%d", p.grenades), Palette::AMBER, TouchPad::grenade_fill(p), p.aiming_nade},
      {{x - 200.0f, y + 10.0f}, 36.0f, "DASH", "SPACE", Palette::CYAN, 1.0f, false},
      {{x - 296.0f, y + 6.0f}, 40.0f, "MELEE", "F / R-CLICK", Palette::INK,
       scd > 0.0f ? 1.0f - std::max(0.0f, p.strike_cd) / scd : 1.0f, false},
  };
  // The training lights the control its lesson asks for.
  const std::string lit = world && world->tutorial ? world->tutorial->highlight() : std::string();
  std::optional<Vec2> lit_at;
  // Must list the same order as `row` above, since the index is shared, and be matched before
  // _abilities() sorts that row.
  const std::array<const char*, 4> actions = {"missile", "gadget", "dash", "melee"};
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (lit == actions[i]) lit_at = row[i].at;
  if (lit == "call1" && !p.call_ids.empty()) lit_at = TouchPad::call_spot(s, 0);
  // The key lines keep right of the status bar and inside the window.
  const float edge = 4.0f;
  _abilities(pen, row, bar_rects(s, touch_mode).zorvation.end().x + edge, s.x - edge);
  std::vector<Ability> calls;
  for (std::size_t i = 0; i < p.call_ids.size(); ++i) {
    const CallInDef& def = CallIns::get_call(p.call_ids[i]);
    // A call-in without a cooldown entry counts as ready.
    const float left = i < p.call_cd.size() ? p.call_cd[i] : 0.0f;
    const float full = p.call_recharge(static_cast<int>(i));
    const int slot = static_cast<int>(i) + 1;
    char keys[48];
    if (left <= 0.0f)
      std::snprintf(keys, sizeof keys, "%d · CALL-IN", slot);
    else
      std::snprintf(keys, sizeof keys, "%d · %d s", slot, static_cast<int>(std::ceil(left)));
    // The ring fills as the wait runs out: 5 s left of 20 gives 0.75. The seconds in the key line
    // are rounded up, so a waiting call-in never reads 0 s.
    calls.push_back({TouchPad::call_spot(s, static_cast<int>(i)), 36.0f, std::string(def.word), keys,
                     Color::hex(std::string(def.color)), full > 0.0f ? 1.0f - left / full : 1.0f,
                     p.aiming_call == static_cast<int>(i)});
  }
  _abilities(pen, calls, edge, s.x - edge);
  // Drawn after both rows so that the ring lies over the circles; its radius swings between 52 and
  // 62.
  if (lit_at) {
    const double ms = tree() ? static_cast<double>(tree()->ticks_msec()) : 0.0;
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(ms / 140.0));
    pen.ring(*lit_at, 52.0f + 10.0f * pulse, Palette::AMBER.with_alpha(0.9f), 5.0f);
  }
  const bool aim = game() && game()->data.get_bool("auto_aim", true);
  pen.text(_mono(), {s.x - 420.0f, s.y - 236.0f}, aim ? "AUTO-AIM ON (T)" : "AUTO-AIM OFF (T) · MOUSE AIMS", 15,
           Palette::DIM, A::RIGHT, 400.0f);
}

}  // namespace zorvat
