// The HUD's mission readouts: objective panel, threat readout, minimap, objective arrow,
// boss bar and hurt flash.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/objects/Cache.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/MissionTask.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/Json.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/text/Font.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/HudPen.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "world/map/MapGrid.hpp"

namespace zorvat {

namespace {
const Color DARK = Color::hex("#05090C");
using A = HudPen::Align;

// The pattern must take exactly one int. A result longer than 95 bytes is cut by the buffer.
std::string fmt(const char* pattern, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

Color json_color(const Json& status) {
  const Json* c = json::find(status, "color");
  // A missing colour, or one that is not an array of exactly four entries, falls back to amber.
  if (!c || !c->is_array() || c->size() != 4) return Palette::AMBER;
  auto at = [&](std::size_t i) { return static_cast<float>(json::to_real((*c)[i], 1.0)); };
  return {at(0), at(1), at(2), at(3)};
}

// The largest mono size from `top` down to `bottom` at which the text fits `width`.
// Measured as the pen draws, so a scaled window picks the size that fits it.
int fitting_size(const HudPen& pen, Font* font, const std::string& text, int top, int bottom, float width) {
  // `bottom` itself is not tested: with 17 and 11 the loop tries 17 down to 12, then returns 11
  // even if that is too wide, leaving the pen to shrink or cut the text.
  for (int size = top; size > bottom; --size)
    if (pen.width(font, text, size) <= width) return size;
  return bottom;
}

// Swings between 0 and 1, one full cycle taking about a second (2π times 160 ms).
float pulse(std::uint64_t ms) { return 0.5f + 0.5f * static_cast<float>(std::sin(ms / 160.0)); }
}  // namespace

// --- rules ---

Hud::Line Hud::threat_line(int alarm, std::string_view why, float why_t, bool extracting, bool in_wave, float calming,
                           float timer) {
  // The tests run in order of precedence: no alarm beats everything, then a reason still on show,
  // the extraction, a landing wave, hiding, and last the countdown.
  if (alarm == 0) return {"QUIET · THEY DON'T KNOW YOU'RE HERE", Palette::DIM};
  if (why_t > 0.0f && !why.empty()) return {"THREAT UP · " + std::string(why), Palette::RED};
  if (extracting) return {"GET TO THE SHIP", Palette::RED};
  if (in_wave) return {"WAVE LANDING", Palette::RED};
  if (calming >= 0.0f) {
    // `calming` is the share of the quiet time already served, negative when none is running. With
    // a quiet time of 10 s, 0.75 leaves 2.5 and shows 3. The small subtraction keeps a rounding
    // error from lifting a whole second to the next, and the line stops at 1s.
    const int left = std::max(1, static_cast<int>(std::ceil(Director::QUIET_TO_DROP * (1.0f - calming) - 1e-4f)));
    return {fmt("HIDING · THREAT DROPS IN %ds", left), Palette::GREEN};
  }
  // Rounds up and stops at zero: a timer of 4.2 shows 5s, a negative one 0s.
  return {fmt("NEXT WAVE %ds · HIDE TO LOWER IT", std::max(0, static_cast<int>(std::ceil(timer)))), Palette::DIM};
}

std::string Hud::distance_text(float map_px) {
  // Ten map pixels make a metre, rounded down, so 257 shows 25m.
  return fmt("%dm", static_cast<int>(std::floor(std::max(0.0f, map_px) / 10.0f)));
}

bool Hud::arrow_spot(Vec2 s, Vec2 goal, const Rect2& panel, Vec2& at, Vec2& dir) {
  const float m = ARROW_MARGIN;
  // A goal inside the margins needs no arrow; `at` and `dir` are then left unwritten, so the
  // caller must check the result before using them.
  if (goal.x >= m && goal.x <= s.x - m && goal.y >= m && goal.y <= s.y - m) return false;
  const Vec2 c = s * 0.5f;
  dir = (goal - c).normalized();
  // A goal right on the centre gives no direction, so the arrow points right.
  if (dir.length() < 0.5f) dir = {1.0f, 0.0f};
  // Follows `dir` from the centre to whichever margin it meets first. On a 1000 by 600 screen with
  // a margin of 50, direction (0.6, 0.8) gives 450 / 0.6 = 750 and 250 / 0.8 = 312.5, so the arrow
  // lands on the bottom margin. The 0.001 avoids dividing by zero.
  const float t = std::min((s.x * 0.5f - m) / std::max(std::abs(dir.x), 0.001f),
                           (s.y * 0.5f - m) / std::max(std::abs(dir.y), 0.001f));
  at = c + dir * t;
  // Keeps the arrow off the objective panel. For a panel at (20, 18) sized 400 by 104 the kept
  // area ends at (446, 148), so an arrow inside it drops to y = 170, and one left of x = 386 also
  // moves to the left margin.
  const Rect2 keep = panel.grow(26.0f);
  if (keep.has_point(at)) {
    at.y = keep.end().y + 22.0f;
    if (at.x < keep.end().x - 60.0f) at.x = m;
  }
  return true;
}

float Hud::boss_bar_width(float screen_w, bool roller) {
  // A 1920 wide screen gives 620, 1280 gives 380 and 1100 gives the minimum of 360; the roller's
  // bar is widened to at least 540.
  const float w = std::max(360.0f, std::min(620.0f, screen_w - 900.0f));
  return roller ? std::max(540.0f, w) : w;
}

float Hud::hurt_alpha(float hurt_glow, float hp, std::uint64_t ms) {
  // The glow reaches its full strength of 0.5 at 0.45; half that glow gives 0.25.
  float a = std::clamp(hurt_glow / 0.45f, 0.0f, 1.0f) * 0.5f;
  // Below 35 hp the flash keeps pulsing between 0.10 and 0.26. Taking the maximum lets a fresh hit
  // still stand out above the pulse.
  if (hp < 35.0f) a = std::max(a, 0.18f + 0.08f * static_cast<float>(std::sin(ms / 160.0)));
  return a;
}

// Relays whose handle is empty are skipped, so an index into the result counts living relays and
// may differ from the index in `w.relays`.
std::vector<int> Hud::relay_states(const World& w) {
  std::vector<int> out;
  for (const Handle<Relay>& r : w.relays)
    if (r) out.push_back(r->state);
  return out;
}

// The relay to work is the first one not done: states done, done, idle give 2. With no relays, or
// all done, the result is -1, which matches no relay.
int Hud::active_relay(std::span<const int> states) {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i] != MissionTask::DONE) return static_cast<int>(i);
  return -1;
}

Color Hud::task_color(int state, bool uplink, bool active) {
  if (state == MissionTask::DONE) return Palette::GREEN;
  // In an uplink mission a relay can be in the active state without being the one to work; it then
  // stays dim so that a single relay stands out.
  if (state == MissionTask::ACTIVE) return uplink && !active ? Palette::DIM : Palette::AMBER;
  if (state == MissionTask::CARRIED) return Palette::AMBER;
  return Palette::DIM;
}

std::vector<Color> Hud::task_colors(const World& w) {
  const bool uplink = w.mission_type == "uplink";
  // The relay to work comes from the relays' states, not from the objective flow, which a
  // co-op client does not run.
  const std::vector<int> relays = relay_states(w);
  const int active = active_relay(relays);
  std::vector<Color> out;
  int relay_i = 0;
  for (const Handle<MissionTask>& h : w.tasks) {
    // Yields one colour per living task. `_draw_minimap` skips empty handles in the same way, and
    // its colour index relies on that.
    if (!h) continue;
    bool is_active = true;
    // `relay_i` counts relays in task order while `active` counts them in `w.relays`, so both
    // lists must hold the relays in the same order.
    if (dynamic_cast<const Relay*>(h.get())) is_active = relay_i++ == active;
    out.push_back(task_color(h->state, uplink, is_active));
  }
  return out;
}

// --- objective panel ---

Rect2 Hud::_draw_objective(HudPen& pen, Color& status_color, Vec2 s) {
  const Json st = world->objective_status();
  const std::string title = json::get_text(st, "title", "");
  const std::string detail = json::get_text(st, "detail", "");
  const std::string line = json::get_text(st, "line", "");
  const double progress = std::clamp(json::get_real(st, "progress", 0.0), 0.0, 1.0);
  status_color = json_color(st);
  std::string extras = world->extras_line();
  // A wide boss bar reaches under the panel's right end; the line keeps left of it.
  float extras_w = 364.0f;
  if (const Enemy* boss = _boss_shown()) {
    const float bar_left = (s.x - boss_bar_width(s.x, boss->kind == "roller")) * 0.5f;
    // Text starts at x = 38 and stops 6 units before the boss bar. On a 1280 wide screen the
    // roller's 540 bar starts at 370 and leaves 326; a 380 bar starts at 450, and the full 364 is
    // kept.
    extras_w = std::clamp(bar_left - 38.0f - 6.0f, 120.0f, 364.0f);
  }
  // Too long for a narrow window even at the least size: the short form reads whole.
  if (!extras.empty() && !pen.fits(_mono(), extras, 10, extras_w)) extras = SideStatus::extras_brief(world->stats);
  // The panel grows by 24 units to hold the extras line, whose baseline is at y = 128.
  const Rect2 r{20.0f, 18.0f, 400.0f, extras.empty() ? 104.0f : 128.0f};
  pen.panel(r);
  pen.text(_display(), {38.0f, 52.0f}, title, 24, status_color);
  const float tw = pen.width(_display(), title, 24);
  // The detail follows the title on the same baseline, 12 units on: a title 150 wide leaves 202.
  // With 8 or less left, the detail is dropped.
  const float room = 364.0f - tw - 12.0f;
  if (room > 8.0f) pen.text(_body(), {38.0f + tw + 12.0f, 52.0f}, detail, 22, Palette::INK, A::LEFT, room);
  pen.rect({38.0f, 66.0f, 364.0f, 9.0f}, DARK.with_alpha(0.9f));
  pen.rect({38.0f, 66.0f, 364.0f * static_cast<float>(progress), 9.0f}, status_color);
  // Held to 296 of the 364 units, because the clock is right-aligned on the same baseline and
  // needs the remaining 68.
  pen.text(_mono(), {38.0f, 104.0f}, line, fitting_size(pen, _mono(), line, 17, 11, 296.0f), Palette::DIM, A::LEFT,
           296.0f);
  const int secs = static_cast<int>(std::max(0.0, world->elapsed));
  char clock[16];
  // Minutes run on past an hour: 3725 seconds show as 62:05.
  std::snprintf(clock, sizeof clock, "%02d:%02d", secs / 60, secs % 60);
  pen.text(_mono(), {38.0f, 104.0f}, clock, 17, Palette::INK, A::RIGHT, 364.0f);
  if (!extras.empty())
    pen.text(_mono(), {38.0f, 128.0f}, extras, fitting_size(pen, _mono(), extras, 15, 10, extras_w), Palette::AMBER,
             A::LEFT, extras_w);
  return r;
}

// --- threat readout ---

void Hud::_draw_threat(HudPen& pen, Vec2 s) {
  Director* d = world->get_director();
  if (!d) return;
  const Rect2 r{(s.x - 330.0f) * 0.5f, 18.0f, 330.0f, 52.0f};
  // Blinks by the remainder within each 0.3 span: 0.4 leaves about 0.1 and shows red, 0.5 leaves
  // about 0.2 and shows the plain panel.
  const bool alert = alarm_flash > 0.0 && std::fmod(alarm_flash, 0.3) < 0.15;
  if (alert)
    pen.box(r, Palette::RED.with_alpha(0.25f), Palette::RED, 2.0f, 26.0f);
  else
    pen.panel(r, 26.0f);
  pen.text(_display(), r.position + Vec2{24.0f, 34.0f}, "THREAT", 22, d->alarm > 0 ? Palette::RED : Palette::DIM);
  for (int i = 0; i < 3; ++i) {
    const Rect2 pill{r.position.x + 108.0f + 34.0f * static_cast<float>(i), r.position.y + 16.0f, 26.0f, 20.0f};
    pen.pill(pill, i < d->alarm ? Palette::RED : DARK.with_alpha(0.9f));
    // The outline goes over the fill, so unlit pills stay visible as empty slots.
    pen.pill(pill, Palette::RED, 1.0f);
  }
  pen.text(_display(), {r.position.x, r.position.y + 34.0f}, fmt("LV %d", world->threat), 22, Palette::INK, A::RIGHT,
           r.size.x - 22.0f);
  const float calming = d->calming();
  const Line sub = threat_line(d->alarm, d->why, d->why_t, world->extracting, d->in_wave, calming, d->timer);
  pen.text(_mono(), {(s.x - 440.0f) * 0.5f, 94.0f}, sub.text, 17, sub.color, A::CENTER, 440.0f);
  // Shrinks as the quiet time runs: 282 units at the start, 141 halfway. It uses the same
  // `calming` value as the text, so both agree.
  if (calming >= 0.0f)
    pen.rect({r.position.x + 24.0f, r.end().y - 7.0f, (330.0f - 48.0f) * (1.0f - calming), 3.0f}, Palette::GREEN);
}

// --- minimap ---

void Hud::_build_wall_runs() {
  // Joins neighbouring wall cells of a row into one rect in cell units, to save drawing each cell:
  // a row "##.#" gives a run of 2 at x = 0 and a run of 1 at x = 3.
  for (int y = 0; y < world->lines; ++y) {
    int start = -1;
    // Runs one step past the last column. That step counts as open and closes a run touching the
    // right edge.
    for (int x = 0; x <= world->cols; ++x) {
      const bool wall = x < world->cols && world->cell_char({x, y}) == '#';
      if (wall && start < 0) start = x;
      if (!wall && start >= 0) {
        wall_runs.push_back({static_cast<float>(start), static_cast<float>(y), static_cast<float>(x - start), 1.0f});
        start = -1;
      }
    }
  }
}

void Hud::_draw_minimap(HudPen& pen, Vec2 s) {
  const Vec2 size = world->world_size();
  // Guards the divisions by the map's width below.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Built on the first draw and reused while it has entries, so the runs show the walls as they
  // were at that moment.
  if (wall_runs.empty()) _build_wall_runs();
  // The map is fitted to 220 units of width and its height follows: a world 2200 wide gives k =
  // 0.1.
  const float k = 220.0f / size.x;
  const float area_h = 220.0f * size.y / size.x;
  const Rect2 r{s.x - 254.0f, 18.0f, 236.0f, area_h + 16.0f};
  pen.panel(r);
  const Vec2 o = r.position + Vec2{8.0f, 8.0f};
  pen.rect({o, {220.0f, area_h}}, DARK.with_alpha(0.75f));
  const float cell = static_cast<float>(MapGrid::CELL) * k;
  // Each run is grown by half a unit on every side, so neighbouring rows overlap and show no
  // seams.
  for (const Rect2& run : wall_runs)
    pen.rect({o + run.position * cell - Vec2{0.5f, 0.5f}, run.size * cell + Vec2{1.0f, 1.0f}},
             Palette::EDGE.with_alpha(0.9f));
  auto at = [&](Vec2 p) { return o + p * k; };
  for (const auto& c : world->actor_layer().children())
    if (const auto* cache = dynamic_cast<const Cache*>(c.get()); cache && !cache->opened)
      pen.ring(at(cache->position), 4.0f, Palette::CYAN, 1.5f);
  const bool rescue = world->mission_type == "rescue";
  const std::vector<Color> colors = task_colors(*world);
  std::size_t task_i = 0;
  for (const Handle<MissionTask>& h : world->tasks) {
    if (!h) continue;
    const MissionTask& t = *h;
    // Advances for living tasks alone, in step with `task_colors`.
    const Color c = colors[task_i++];
    const Vec2 p = at(t.position);
    if (rescue && t.state == MissionTask::LOST) {
      pen.line(p + Vec2{-4, -4}, p + Vec2{4, 4}, Palette::DIM, 2.0f);
      pen.line(p + Vec2{-4, 4}, p + Vec2{4, -4}, Palette::DIM, 2.0f);
    } else if (rescue) {
      pen.disc(p + Vec2{0.0f, -4.0f}, 2.6f, c);
      const std::array<Vec2, 3> body = {p + Vec2{-4, 5}, p + Vec2{0, -1}, p + Vec2{4, 5}};
      pen.polygon(body, c);
    } else {
      pen.disc(p, 4.5f, c);
    }
  }
  if (const auto diamond = side_diamond(world->side_status(), o, k)) pen.polygon(*diamond, Palette::AMBER);
  const std::vector<Node*> foes = world->enemies();
  // Foes go below the exit, the alert dots and the pilots, which are painted after them and stay
  // readable where they overlap.
  _draw_minimap_foes(pen, foes, o, k);
  if (const Evac* ev = world->evac.get()) {
    if (ev->open)
      pen.disc(at(ev->position), 5.0f, Palette::GREEN);
    else if (ev->drop_zone)
      pen.ring(at(ev->position), 6.0f, Palette::CYAN, 2.0f);
  }
  for (Node* n : foes)
    if (auto* e = dynamic_cast<Enemy*>(n); e && !e->dead && e->alerted) pen.disc(at(e->position), 2.2f, Palette::RED);
  const std::vector<Pilot*> crew = world->pilots();
  Pilot* me = pilot();
  for (Pilot* p : crew) {
    if (p->dead) continue;
    pen.disc(at(p->position), 4.5f, world->team_color(p));
    // The white ring picks out the local pilot and is left off when there is just one.
    if (crew.size() > 1 && p == me) pen.ring(at(p->position), 6.5f, Color{1, 1, 1, 1}, 1.5f);
  }
}

// Searchlight towers with their cones, and the bosses and the Iron Roller with a halo.
void Hud::_draw_minimap_foes(HudPen& pen, const std::vector<Node*>& foes, Vec2 o, float k) {
  auto at = [&](Vec2 p) { return o + p * k; };
  // Without stats for the beacon the sight is zero and its cone shrinks to a point, while the
  // tower's mark is still drawn.
  const float sight = EnemyKindStats::of("beacon") ? EnemyKindStats::of("beacon")->sight : 0.0f;
  for (Node* n : foes) {
    auto* e = dynamic_cast<Enemy*>(n);
    if (!e || e->dead) continue;
    const Vec2 p = at(e->position);
    if (e->kind == "beacon") {
      const bool resting = e->_call_cd > 0.0f;
      const float a = std::atan2(e->face.y, e->face.x);
      // Opens 0.4 radians to either side of the facing, about 46 degrees in all, and reaches as
      // far as the sight does at the map's scale.
      const std::array<Vec2, 3> cone = {p, p + Vec2::from_angle(a - 0.4f) * (sight * k),
                                        p + Vec2::from_angle(a + 0.4f) * (sight * k)};
      pen.polygon(cone, resting ? Palette::RED.with_alpha(0.25f) : Palette::AMBER.with_alpha(0.35f));
      const std::array<Vec2, 3> mark = {p + Vec2{0, -5}, p + Vec2{4.5f, 3.5f}, p + Vec2{-4.5f, 3.5f}};
      pen.polygon(mark, resting ? Palette::RED : Palette::AMBER);
    } else if (e->is_boss() || e->kind == "roller") {
      pen.disc(p, 9.0f + 3.0f * pulse(_ms()), Palette::RED.with_alpha(0.25f));
      pen.disc(p, 6.0f, Palette::RED);
      pen.disc(p, 2.5f, Color{1, 1, 1, 1});
    }
  }
}

std::optional<std::array<Vec2, 4>> Hud::side_diamond(const SideStatus& side, Vec2 o, float k) {
  // No marker once the side objective is done, or when it has no place on the map.
  if (side.empty() || side.done || !side.at) return std::nullopt;
  const Vec2 p = o + *side.at * k;
  return std::array<Vec2, 4>{p + Vec2{0, -6}, p + Vec2{6, 0}, p + Vec2{0, 6}, p + Vec2{-6, 0}};
}

// --- objective arrow ---

void Hud::_draw_arrow(HudPen& pen, Vec2 s, const Rect2& panel, Color c) {
  Camera2D* cam = world->camera.get();
  Pilot* me = pilot();
  if (!cam || !me) return;
  const Vec2 goal = world->objective_point();
  // The camera answers in window pixels; dividing by the HUD scale brings the goal into the same
  // units as `s` and `panel`.
  const Vec2 on_screen = cam->world_to_screen(goal) * (1.0f / scale());
  Vec2 at, dir;
  if (!arrow_spot(s, on_screen, panel, at, dir)) return;
  // At right angles to `dir`, so the triangle turns with it: its tip lies 18 units ahead and its
  // base corners 8 back and 12 out.
  const Vec2 side{-dir.y, dir.x};
  const std::array<Vec2, 3> tri = {at + dir * 18.0f, at - dir * 8.0f + side * 12.0f, at - dir * 8.0f - side * 12.0f};
  pen.polygon(tri, c);
  // The distance sits behind the arrow, towards the screen's centre, so it does not run off the
  // edge.
  const Vec2 label = at - dir * 34.0f;
  pen.text(_mono(), {label.x - 40.0f, label.y + 6.0f}, distance_text(me->position.distance_to(goal)), 16, c,
           A::CENTER, 80.0f);
}

// --- boss bar ---

Enemy* Hud::_boss_shown() const {
  // A boss appears once it is alerted and until it is dead; the main boss goes before the
  // miniboss. The objective panel uses this too, to make room for the bar.
  auto shown = [](const Handle<Enemy>& h) { return h && !h->dead && h->alerted; };
  return shown(world->boss) ? world->boss.get() : shown(world->miniboss) ? world->miniboss.get() : nullptr;
}

void Hud::_draw_boss(HudPen& pen, Vec2 s) {
  Enemy* e = _boss_shown();
  if (!e) return;
  const bool roller = e->kind == "roller";
  const float w = boss_bar_width(s.x, roller);
  const Rect2 r{(s.x - w) * 0.5f, 112.0f, w, 44.0f};
  pen.panel(r);
  std::string name = e->boss_name();
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const float bar_x = roller ? 150.0f : 140.0f;
  // The name starts 14 units in and its box ends 6 units before the health bar.
  pen.text(_display(), r.position + Vec2{14.0f, 28.0f}, name, 20, Palette::RED, A::LEFT, bar_x - 20.0f);
  std::string state;
  Color sc = Palette::DIM;
  if (roller) {
    state = e->_stun > 0.0f ? "HATCH OPEN!" : "HEAVY ARMOR";
    if (e->_stun > 0.0f) sc = Palette::AMBER;
  } else {
    state = fmt("PHASE %d", e->boss_phase);
  }
  pen.text(_mono(), {r.position.x, r.position.y + 28.0f}, state, 16, sc, A::RIGHT, w - 14.0f);
  // Leaves room on the right for the state text: 150 units for the roller, 100 for the others. The
  // roller's least width of 540 still gives a bar of 240.
  const float len = roller ? w - 300.0f : w - 240.0f;
  const Rect2 bar{r.position.x + bar_x, r.position.y + 16.0f, len, 14.0f};
  pen.rect(bar, DARK.with_alpha(0.9f));
  // Zero maximum health shows an empty bar instead of dividing by zero.
  const float f = e->max_hp > 0.0f ? std::clamp(e->hp / e->max_hp, 0.0f, 1.0f) : 0.0f;
  pen.rect({bar.position, {len * f, 14.0f}}, Palette::RED);
  auto tick = [&](float share) {
    pen.rect({bar.position.x + len * share - 1.0f, bar.position.y - 3.0f, 2.0f, 20.0f}, Palette::INK);
  };
  // The roller has one mark at half health, other bosses one near each third.
  if (roller) {
    tick(0.5f);
  } else {
    tick(0.33f);
    tick(0.66f);
  }
}

// --- hurt flash ---

void Hud::_draw_hurt(HudPen& pen, Vec2 s) {
  Pilot* me = pilot();
  if (!me) return;
  const float a = hurt_alpha(me->hurt_glow, me->hp, _ms());
  if (a <= 0.01f) return;
  // Six frames of 10 to 60 units lie over each other, each fainter than the last, so the red is
  // strongest at the screen's edge.
  for (int i = 0; i < 6; ++i) {
    const float t = 10.0f + 10.0f * static_cast<float>(i);
    const Color c = Palette::RED.with_alpha(a * (1.0f - static_cast<float>(i) / 6.0f) * 0.35f);
    pen.rect({0.0f, 0.0f, s.x, t}, c);
    pen.rect({0.0f, s.y - t, s.x, t}, c);
    // The side strips start below the top strip and end above the bottom one, so the corners are
    // not painted twice by the same frame.
    pen.rect({0.0f, t, t, s.y - 2.0f * t}, c);
    pen.rect({s.x - t, t, t, s.y - 2.0f * t}, c);
  }
}

}  // namespace zorvat
