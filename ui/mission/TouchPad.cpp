/*
 * Turns touches and a real left mouse button into held input actions and stick values for the
 * local pilot, and draws the controls. Events are converted from window to HUD units and handed to
 * the finger methods, which remember what each finger holds: an action in the held map or one of
 * the two sticks. Hit tests and drawing both rebuild their buttons through the same function, so
 * the two agree on place and size. Setup has to run first, since without a HUD the pad ignores
 * input events and draws nothing.
 */
#include "ui/mission/TouchPad.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "engine/text/Font.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/HudPen.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr int LEFT_BUTTON = 1;  // SDL_BUTTON_LEFT
const Color DARK = Color::hex("#05090C");

// Whole charges plus the recharged part of the next one, as a share of the cap. With 1 of 4 held,
// a wait of 3 and a reload of 12, the part is 0.75 and the result 1.75 / 4 = 0.4375. A full stock
// adds no part, and a cap of 0 gives 0 instead of a division by zero.
float fill(int held, int cap, float wait, float reload) {
  if (cap <= 0) return 0.0f;
  float part = 0.0f;
  if (held < cap && reload > 0.0f) part = 1.0f - std::clamp(wait / reload, 0.0f, 1.0f);
  return (static_cast<float>(held) + part) / static_cast<float>(cap);
}

std::string fmt_int(const char* pattern, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// rfind from position 0 can only match at the start, so this is a prefix test that takes "call1"
// to "call3".
bool drags(const std::string& action) { return action == "gadget" || action.rfind("call", 0) == 0; }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10: "×2" is three
// bytes but counts as 2.
std::size_t characters(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

TouchPad::TouchPad() : Control("TouchPad") {}

// On a screen 1280 units wide the three centres lie at x = 1048, 1136 and 1224.
Vec2 TouchPad::call_spot(Vec2 screen, int i) { return {screen.x - 232.0f + 88.0f * static_cast<float>(i), 226.0f}; }

float TouchPad::missile_fill(const Pilot& p) {
  // The qualified name is needed: a plain fill would find the member function of that name and
  // hide the helper above.
  return ::zorvat::fill(p.missiles, p.max_missiles(), p.missile_cd, p.missile_cooldown());
}

float TouchPad::grenade_fill(const Pilot& p) {
  return ::zorvat::fill(p.grenades, p.max_grenades(), p.gadget_cd, p.gadget_cooldown());
}

void TouchPad::setup(Hud& h) {
  if (_set_up) return;
  _set_up = true;
  hud = &h;
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::IGNORE;
  visible = h.touch_mode;
  // The running lesson names the control it teaches; outside the training nothing is lit.
  if (!highlight)
    highlight = [this]() -> std::string {
      // Looked up again on each call, so the light follows the lesson as it changes.
      World* w = hud ? hud->world.get() : nullptr;
      return w && w->tutorial ? w->tutorial->highlight() : std::string();
    };
}

// --- the button list ---

float TouchPad::button_scale(const Game* game) {
  const double k = game ? game->data.get_real("button_scale", 1.0) : 1.0;
  // Clamping does not remove a NaN, so values that are not finite are caught first.
  if (!std::isfinite(k)) return 1.0f;
  return std::clamp(static_cast<float>(k), MIN_BUTTON_SCALE, MAX_BUTTON_SCALE);
}

std::vector<TouchButton> TouchPad::buttons(Vec2 s, float k, const Pilot* p) {
  k = std::isfinite(k) ? std::clamp(k, MIN_BUTTON_SCALE, MAX_BUTTON_SCALE) : 1.0f;
  std::string nade = "GADGET";
  if (p)
    if (const GadgetDef* g = Kit::find_gadget(p->gadget_id)) nade = std::string(g->button);
  // The order matters twice: the loop below scales the first four entries only, and finger_down
  // takes the first button within reach of the touch.
  std::vector<TouchButton> out = {
      {"melee", {s.x - 104.0f, s.y - 104.0f}, 70.0f, "MELEE", "STRIKE", Palette::INK},
      {"dash", {s.x - 268.0f, s.y - 78.0f}, 52.0f, "DASH", "DODGE", Palette::CYAN},
      {"missile", {s.x - 92.0f, s.y - 282.0f}, 50.0f, "MISSILES", "MISSILES", MISSILE_COL},
      {"gadget", {s.x - 238.0f, s.y - 230.0f}, 50.0f, nade, "GRENADE", Palette::AMBER},
      {"pause", {s.x * 0.5f + 205.0f, 44.0f}, 26.0f, "II", "", Palette::INK},
      {"toggle_aim", {s.x * 0.5f - 205.0f, 44.0f}, 26.0f, "AIM", "", Palette::CYAN},
  };
  // The thumb buttons grow and shrink about the bottom right corner; the rest stay put.
  for (std::size_t i = 0; i < 4; ++i) {
    // Scaling the offset from the corner along with the radius keeps the group's layout. At 1.4,
    // MELEE moves from 104 to 145.6 units in from both edges and its radius grows from 70 to 98.
    out[i].c = s + (out[i].c - s) * k;
    out[i].r *= k;
  }
  if (p) {
    // A fourth call-in or later gets no button. Actions count from 1 but slots from 0, so slot 0
    // presses "call1".
    const std::size_t n = std::min<std::size_t>(p->call_ids.size(), 3);
    for (std::size_t i = 0; i < n; ++i) {
      const CallInDef& def = CallIns::get_call(p->call_ids[i]);
      const int slot = static_cast<int>(i);
      out.push_back({"call" + std::to_string(slot + 1), call_spot(s, slot), 38.0f, std::string(def.word), "CALL-IN",
                     Color::hex(std::string(def.color)), slot});
    }
  }
  return out;
}

// An action without a branch here, such as dash or pause, stays at 1 and is drawn as ready.
float TouchPad::fill(const TouchButton& b, const Pilot& p) {
  float f = 1.0f;
  if (b.action == "melee") {
    const float full = p.strike_cooldown();
    // With 0.5 left of a cooldown of 2 the button is 0.75 full; a cooldown of 0 counts as ready
    // without dividing.
    f = full > 0.0f ? 1.0f - std::max(0.0f, p.strike_cd) / full : 1.0f;
  } else if (b.action == "gadget") {
    f = grenade_fill(p);
  } else if (b.action == "missile") {
    f = missile_fill(p);
  } else if (b.slot >= 0) {
    const std::size_t i = static_cast<std::size_t>(b.slot);
    const float left = i < p.call_cd.size() ? p.call_cd[i] : 0.0f;
    const float full = p.call_recharge(b.slot);
    f = full > 0.0f ? 1.0f - left / full : 1.0f;
  }
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

std::string TouchPad::hint_text(const TouchButton& b, const Pilot& p) {
  if (b.action == "gadget") return fmt_int("GRENADE ×%d", p.grenades);
  if (b.action == "missile") return fmt_int("SALVO ×%d", p.missiles);
  if (b.slot >= 0) {
    const std::size_t i = static_cast<std::size_t>(b.slot);
    const float left = i < p.call_cd.size() ? p.call_cd[i] : 0.0f;
    // Rounding up makes 0.2 left read "1 s", so the count does not show 0 while the call-in is
    // still recharging.
    return left > 0.0f ? fmt_int("%d s", static_cast<int>(std::ceil(left))) : "CALL-IN";
  }
  return b.hint;
}

int TouchPad::label_size(float r, const std::string& label) {
  const int size = r > 60.0f ? 22 : r > 45.0f ? 17 : 14;
  // GRENADE has 7 characters and keeps its size, while MISSILES has 8 and drops from 17 to 14 at
  // radius 50.
  return characters(label) > 7 ? size - 3 : size;
}

// --- fingers ---

Pilot* TouchPad::_pilot() const { return hud ? hud->pilot() : nullptr; }
bool TouchPad::_paused() const { return tree() && tree()->is_paused(); }

void TouchPad::_hold(int finger, const std::string& action) {
  // A finger that lands where another already holds something lets that go first.
  _let_go(finger);
  held[finger] = action;
  Input::current().action_press(action);
}

void TouchPad::_let_go(int finger) {
  auto it = held.find(finger);
  if (it == held.end()) return;
  // Copied because the erase below destroys the string that the iterator points to.
  const std::string action = it->second;
  held.erase(it);
  // Two fingers may hold one button: it lets go only with the last of them.
  for (const auto& [other, name] : held)
    if (name == action) return;
  Input::current().action_release(action);
}

// Tests the two pills, then the buttons, and gives any other spot to a stick, so a visible,
// unpaused pad with a HUD takes every touch.
bool TouchPad::finger_down(int finger, Vec2 at) {
  if (!is_visible_in_tree() || !hud || _paused()) return false;
  Pilot* p = _pilot();
  const Vec2 s = hud->screen_size();
  const HudBarRects bar = Hud::bar_rects(s, hud->touch_mode);
  if (bar.chips.grow(PILL_SLACK).has_point(at)) {
    _hold(finger, "chips");
    return true;
  }
  if (bar.zorvation.grow(PILL_SLACK).has_point(at)) {
    _hold(finger, "zorvation");
    return true;
  }
  for (const TouchButton& b : buttons(s, button_scale(hud->game()), p)) {
    // A hair of slack so a touch right on the edge of the reach counts whatever the rounding.
    if (b.c.distance_to(at) > b.r + HIT_SLACK + 1e-3f) continue;
    if (drags(b.action)) {
      // Drags are measured from the button's centre, not from where the finger landed. The slot
      // and a zero drag are written before _hold presses the action, so no value from an earlier
      // drag is left when it starts.
      drag_origin = b.c;
      if (p) {
        p->touch_call_slot = b.slot >= 0 ? b.slot : Pilot::GRENADE_SLOT;
        p->touch_call = {};
      }
    }
    _hold(finger, b.action);
    return true;
  }
  _let_go(finger);
  // A second finger on the same side takes the stick over, and later drags of the first no longer
  // match it. Origin and point start equal, so the stick reads zero until the thumb moves.
  Stick& stick = at.x < s.x * MOVE_SIDE ? move : aim;
  stick.finger = finger;
  stick.origin = at;
  stick.point = at;
  _write_sticks();
  return true;
}

// There is no pause check here, unlike in the other two finger methods: a finger lifted during a
// pause must still release its action and stick, or they would stay held after resuming.
bool TouchPad::finger_up(int finger) {
  if (!is_visible_in_tree()) return false;
  const bool ours = held.count(finger) > 0 || move.finger == finger || aim.finger == finger;
  _let_go(finger);
  if (move.finger == finger) move.finger = -1;
  if (aim.finger == finger) aim.finger = -1;
  _write_sticks();
  return ours;
}

bool TouchPad::finger_drag(int finger, Vec2 at) {
  if (!is_visible_in_tree() || _paused()) return false;
  auto it = held.find(finger);
  if (it != held.end()) {
    // A finger that holds a button never moves a stick; on a button without a drag its movement is
    // taken but changes nothing.
    if (drags(it->second))
      if (Pilot* p = _pilot()) p->touch_call = at - drag_origin;
    return true;
  }
  bool ours = false;
  for (Stick* s : {&move, &aim}) {
    if (s->finger != finger) continue;
    ours = true;
    s->point = at;
    // With the origin at x = 0 and the thumb at x = 120, the origin moves to x = 30. The offset
    // stays at 90, a full push, and turning back takes effect at once.
    const Vec2 d = s->point - s->origin;
    // A floating stick: the ring trails the thumb instead of capping it.
    if (d.length() > STICK) s->origin = s->point - d.normalized() * STICK;
  }
  _write_sticks();
  return ours;
}

void TouchPad::_write_sticks() {
  Pilot* p = _pilot();
  if (!p) return;
  // finger_drag keeps the offset within STICK, so the pilot gets a vector of length 0 to 1, give
  // or take rounding. A free stick writes zero, which stops the last push from lingering.
  p->touch_move = move.finger != -1 ? (move.point - move.origin) / STICK : Vec2{};
  p->touch_aim = aim.finger != -1 ? (aim.point - aim.origin) / STICK : Vec2{};
}

void TouchPad::input(InputEvent& event) {
  if (!hud || !is_visible_in_tree()) return;
  const float k = hud->scale();
  const auto units = [k](Vec2 window) { return window * (1.0f / k); };
  bool took = false;
  if (auto* t = dynamic_cast<InputEventTouch*>(&event)) {
    took = t->pressed ? finger_down(t->index, units(t->position)) : finger_up(t->index);
  } else if (auto* d = dynamic_cast<InputEventDrag*>(&event)) {
    took = finger_drag(d->index, units(d->position));
  } else if (auto* m = dynamic_cast<InputEventMouseButton*>(&event)) {
    // SDL makes mouse events from fingers as well; those came in as touches already.
    if (m->from_touch || m->button != LEFT_BUTTON) return;
    // Only presses are left to an open overlay. A lift still goes through, so a button held when
    // the overlay opened is let go.
    if (m->pressed && hud->any_overlay_open()) return;
    took = m->pressed ? finger_down(MOUSE_FINGER, units(m->position)) : finger_up(MOUSE_FINGER);
  } else if (auto* mm = dynamic_cast<InputEventMouseMotion*>(&event)) {
    if (mm->from_touch) return;
    // The mouse also moves with no button down, so its motion counts as a drag only while its
    // finger holds an action or a stick.
    const bool down = held.count(MOUSE_FINGER) > 0 || move.finger == MOUSE_FINGER || aim.finger == MOUSE_FINGER;
    if (down) took = finger_drag(MOUSE_FINGER, units(mm->position));
  }
  // While paused only lifts count, and they leave the overlay's widgets their events.
  if (took && !_paused()) event.handled = true;
}

// --- drawing ---

void TouchPad::process(double) { queue_redraw(); }

void TouchPad::draw(Canvas& canvas) {
  Pilot* p = _pilot();
  if (!hud || !p) return;
  HudPen pen(canvas, hud->scale(), hud->marks);
  const Vec2 s = hud->screen_size();
  // The move stick is drawn at a resting place when free, while the aim stick appears only under a
  // finger.
  _draw_stick(pen, move, {170.0f, s.y - 150.0f}, 38.0f, Palette::INK, 0.22f, 0.18f);
  if (aim.finger != -1) _draw_stick(pen, aim, aim.origin, 34.0f, Palette::CYAN, 0.30f, 0.22f);
  const std::string lit = highlight ? highlight() : std::string();
  for (const TouchButton& b : buttons(s, button_scale(hud->game()), p)) _draw_button(pen, b, *p, lit);
}

void TouchPad::_draw_stick(HudPen& pen, const Stick& st, Vec2 home, float knob, Color c, float ring_alpha,
                           float knob_alpha) {
  const bool on = st.finger != -1;
  const Vec2 origin = on ? st.origin : home;
  const Vec2 point = on ? st.point : home;
  pen.disc(origin, STICK, c.with_alpha(0.05f));
  pen.ring(origin, STICK, c.with_alpha(ring_alpha), 2.0f);
  pen.disc(point, knob, c.with_alpha(knob_alpha));
}

void TouchPad::_draw_button(HudPen& pen, const TouchButton& b, const Pilot& p, const std::string& lit) {
  Color col = b.col;
  if (b.action == "toggle_aim") {
    const Game* g = hud->game();
    // A missing setting, or no game at all, shows auto-aim as on.
    col = !g || g->data.get_bool("auto_aim", true) ? Palette::CYAN : Palette::DIM;
  }
  if (!lit.empty() && lit == b.action) {
    const std::uint64_t ms = tree() ? tree()->ticks_msec() : 0;
    // The pulse runs from 0 to 1, so the ring sits 10 to 20 units outside the edge, and one cycle
    // takes about 880 ms (140 × 2π).
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(static_cast<double>(ms) / 140.0));
    pen.ring(b.c, b.r + 10.0f + 10.0f * pulse, Palette::AMBER.with_alpha(0.9f), 5.0f);
  }
  const float f = fill(b, p);
  pen.disc(b.c, b.r, DARK.with_alpha(0.8f));
  pen.ring(b.c, b.r, col.with_alpha(0.25f), 5.0f);
  // The arc starts a quarter turn before angle zero: a fill of 0.5 runs from -π/2 to π/2. Only a
  // full button gets the undimmed colour.
  if (f > 0.0f) pen.arc(b.c, b.r, -PI * 0.5f, -PI * 0.5f + f * 2.0f * PI, f >= 1.0f ? col : col.with_alpha(0.55f), 5.0f);
  const Game* g = hud->game();
  Font* display = g ? g->font_display.get() : nullptr;
  Font* mono = g ? g->font_mono.get() : nullptr;
  const int size = label_size(b.r, b.label);
  // The text box starts 10 units left of the circle and is 20 wider than it, which keeps the label
  // centred on the button.
  pen.text(display, {b.c.x - b.r - 10.0f, b.c.y + 0.35f * static_cast<float>(size)}, b.label, size, col,
           HudPen::Align::CENTER, 2.0f * b.r + 20.0f);
  const std::string hint = hint_text(b, p);
  if (!hint.empty())
    pen.text(mono, {b.c.x - b.r - 20.0f, b.c.y + b.r + 16.0f}, hint, 12, Palette::DIM.with_alpha(0.9f),
             HudPen::Align::CENTER, 2.0f * b.r + 40.0f);
}

}  // namespace zorvat
