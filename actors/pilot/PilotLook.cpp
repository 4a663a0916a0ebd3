// The pilot's look: its mech sheets, poses, tints, steam, after-images and what it draws itself.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/MechPart.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "core/Sprite.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

namespace {
// Turns the pilot's state into a picture. build_look creates the legs, torso and layer parts once;
// after that physics_process moves the pilot with _step and calls pose, which runs down the
// timers, picks sheet rows, tints the parts and asks the world for steam and after-images.
// play_act just records an act and its time, and torso_row turns that into a row at the next pose.
// draw reads the same state to add the shadow, health ring, aim marks and co-op signs. Until the
// legs and torso exist, pose does nothing.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float TURN = 2.0f * PI;
constexpr float LIGHT_SIZE = 11.0f;
const Color LIGHT_TINT{1.0f, 0.96f, 0.88f, 0.2f};
const Color HIT_TINT{2.2f, 0.9f, 0.9f};
const Color SPECIAL_TINT{1.35f, 1.0f, 1.35f};
const Color CLOAK_TINT{0.6f, 0.9f, 1.2f};
const Color DOWN_TINT{0.75f, 0.75f, 0.8f};
const Color GHOST_TINT{0.4f, 0.95f, 1.0f};
const Color STEAM{0.85f, 0.85f, 0.9f, 0.7f};

// Moves a share t of the way from one angle to the other by the shorter side. From 3.0 to -3.0 the
// raw gap of -6.0 becomes about +0.28, so the turn crosses pi instead of swinging back through
// zero. The result isn't wrapped; fmod copes with that on the next call.
float angle_toward(float from, float to, float t) {
  float d = std::fmod(to - from, TURN);
  if (d > PI) d -= TURN;
  if (d < -PI) d += TURN;
  return from + d * t;
}

// Splits the dash into three equal frames as dash_t runs down: with half the time left, 0.5 * 3
// truncates to frame 1. The clamp keeps dash_t = 0 on frame 2.
int dash_frame(float dash_t) {
  return std::clamp(static_cast<int>(std::trunc((1.0f - dash_t / Pilot::DASH_TIME) * 3.0f)), 0, 2);
}

// Outside a tree there is no clock, so the pulses see time 0.
std::uint64_t msec(const Node& n) { return n.tree() ? n.tree()->ticks_msec() : 0; }
}  // namespace

// Unknown names are ignored. A running act gives way to one of equal or higher priority, which
// starts from its beginning; once anim_t has run out, priority no longer matters.
void Pilot::play_act(std::string_view act) {
  const MechLook::Act* next = MechLook::act(act);
  if (!next) return;
  if (anim_t > 0.0f) {
    const MechLook::Act* running = MechLook::act(anim_act);
    if (running && running->priority > next->priority) return;
  }
  anim_act = std::string(next->name);
  anim_t = next->duration;
}

// The order of the tests is the precedence: down, getting up, a played act, a fast dash, then the
// resting row 0.
int Pilot::torso_row() const {
  // Steps one row per DOWN_STEP and holds the eighth for as long as the pilot stays down.
  if (dead) return MechLook::DEATH_FIRST + std::min(static_cast<int>(std::trunc(down_t / DOWN_STEP)), 7);
  if (revive_t > 0.0f) {
    // k grows from 0 to 1 as revive_t runs out, so the death rows play backwards, from the last to
    // the first.
    const float k = 1.0f - revive_t / REVIVE_ANIM;
    return std::clamp(MechLook::DEATH_LAST - static_cast<int>(std::trunc(8.0f * k)), MechLook::DEATH_FIRST,
                      MechLook::DEATH_LAST);
  }
  if (anim_t > 0.0f) {
    if (const MechLook::Act* a = MechLook::act(anim_act)) {
      const int n = a->last - a->first + 1;
      // Spreads the act's rows evenly over its duration: with 4 rows and three quarters of the
      // time gone, 0.75 * 4 gives the fourth row.
      return a->first + std::clamp(static_cast<int>(std::trunc((1.0f - anim_t / a->duration) * n)), 0, n - 1);
    }
  }
  if (_dash_t > 0.0f && _dash_t <= DASH_TIME && velocity.length() > FAST_DASH) return 19 + dash_frame(_dash_t);
  return 0;
}

MechPart* Pilot::legs_part() const { return _legs.get(); }
MechPart* Pilot::torso_part() const { return _torso.get(); }

// Empty handles are dropped, so an index into this list need not match _layer_names.
std::vector<MechPart*> Pilot::layer_parts() const {
  std::vector<MechPart*> out;
  for (const Handle<MechPart>& h : _layers)
    if (h) out.push_back(h.get());
  return out;
}

void Pilot::build_look() {
  // A second call would add every part again, so the first one sets _lit and later ones leave.
  if (_lit) return;
  _lit = true;
  const MechLayerList names = MechLook::layers_for(melee_id, parts, missile_id);
  // Both sheets of every part now, the second ones too (overclock, death and call-in rows),
  // not in the frame of the mech's first overclock.
  std::vector<std::string> wanted = {"legs", "torso"};
  wanted.insert(wanted.end(), names.begin(), names.end());
  MechLook::warm(wanted);
  auto legs = MechLook::make("legs", MechLook::SCALE, true);
  legs->position = {0.0f, MechLook::LIFT};
  _legs = add_child(std::move(legs));
  auto torso = MechLook::make("torso", MechLook::SCALE, true);
  torso->position = {0.0f, MechLook::LIFT};
  _torso = add_child(std::move(torso));
  for (const std::string& name : names) {
    // A layer without its picture is left out rather than drawn as a placeholder.
    if (!MechLook::sheet(MechLook::sheet_name(name, false))) continue;
    const bool plates = name.starts_with("p_sh");
    auto layer = MechLook::make(name, MechLook::SCALE, plates, plates);
    layer->position = {0.0f, MechLook::LIFT};
    // _layers and _layer_names must grow together: pose uses one index for both.
    _layers.emplace_back(add_child(std::move(layer)));
    _layer_names.push_back(name);
  }
  if (std::shared_ptr<Texture> glow = Art::tex("glow")) {
    auto light = std::make_unique<Sprite>(glow);
    light->set_name("Light");
    light->scale = {LIGHT_SIZE, LIGHT_SIZE};
    light->modulate = LIGHT_TINT;
    light->blend = BlendMode::ADD;
    light->z_index = -1;
    Sprite* raw = add_child(std::move(light));
    move_child(raw, 0);
  }
  // Starting from the current position keeps the first pose from counting the way here as walking.
  _look_last = position;
  _look_noted = true;
  // A zero step sets rows, tints and heights without using up any timer.
  pose(0.0f);
}

void Pilot::physics_process(double step) {
  const float dt = static_cast<float>(step);
  // The state moves first, so that the pose shows this step's position and speed.
  _step(dt);
  pose(dt);
}

void Pilot::pose(float dt) {
  if (!_legs || !_torso) return;
  anim_t = std::max(0.0f, anim_t - dt);
  revive_t = std::max(0.0f, revive_t - dt);
  if (dead) down_t += dt;

  if (velocity.length() > TURN_MIN_SPEED && !rooted) {
    // At 60 steps a second this closes a fifth of the gap each step; the cap at 1 stops a long
    // step from overshooting.
    walk_angle = angle_toward(walk_angle, velocity.angle(), std::min(1.0f, 12.0f * dt));
    bob += 12.0f * dt;
  }
  const float moved = _look_noted ? position.distance_to(_look_last) : 0.0f;
  _look_last = position;
  _look_noted = true;
  // Measured from the position, not the velocity, so a pilot pushing without getting anywhere
  // doesn't walk on the spot. Jumps of 80 or more, such as a change of place, add no steps.
  if (moved > 0.2f && moved < 80.0f) leg_dist += moved;

  const bool dashing_fast = _dash_t > 0.0f && _dash_t <= DASH_TIME && velocity.length() > FAST_DASH;
  // Caps the cycle at the rows the sheet has, so a short sheet is not read past its end.
  const int leg_rows = std::min(WALK_ROWS, _legs->rows);
  legs_row = 0;
  // A legs sheet with no rows has nothing to cycle through.
  if (moved > 0.2f && moved < 80.0f && _dash_t <= 0.0f && !rooted && leg_rows > 0)
    legs_row = static_cast<int>(std::trunc(leg_dist / WALK_STEP)) % leg_rows;
  // Replaces the walking row, and uses the same test and frame as torso_row so legs and torso dash
  // together.
  if (dashing_fast) legs_row = 8 + dash_frame(_dash_t);

  facing = Art::facing(aim_dir.angle());
  const int row = torso_row();
  // In these poses the legs take the torso's row and facing, and the bob is off, so the body moves
  // as one piece. Otherwise the legs face the way the pilot walks while the torso faces the aim.
  const bool whole = dead || revive_t > 0.0f || (anim_t > 0.0f && anim_act == "overclock");
  if (whole) {
    MechLook::show_row(*_legs, facing, row);
  } else {
    MechLook::show_row(*_legs, Art::facing(walk_angle), legs_row);
  }
  const float lift = MechLook::LIFT - (whole ? 0.0f : std::fabs(std::sin(bob)) * 2.0f);
  MechLook::show_row(*_torso, facing, row);
  _torso->position.y = lift;
  const bool striking = _lunge_t > 0.0f || _punch_t > 0.0f;
  for (std::size_t i = 0; i < _layers.size(); ++i) {
    // Read by index with its own null check, because the name at i decides below whether the layer
    // is hidden during a strike.
    MechPart* layer = _layers[i].get();
    if (!layer) continue;
    MechLook::show_row(*layer, facing, row);
    layer->position.y = lift;
    layer->visible = !(_layer_names[i].starts_with("w_") && striking && melee_id != "fist");
  }

  // Swings between 0.3 and 1.0 while overclocked and is 0 otherwise, so the glow > 0 test further
  // down also means overclocked.
  const float glow = overclocked() ? 0.65f + 0.35f * std::sin(2.0f * bob + static_cast<float>(msec(*this)) / 90.0f)
                                   : 0.0f;
  // Gold shows only in place of the factory paint; a paint the player chose stays.
  const std::string_view shown_paint = gold && paint_id == "factory" ? std::string_view("gold") : std::string_view(paint_id);
  std::vector<MechPart*> all = {_legs.get(), _torso.get()};
  for (MechPart* l : layer_parts()) all.push_back(l);
  MechLook::set_look(all, shown_paint, parts.visor.empty() ? "vi_cyan" : parts.visor, glow);

  Color tint{1, 1, 1};
  if (_flash > 0.0f) {
    tint = HIT_TINT;
  } else if (zorvation_left > 0.0f && zorvation_id != "overclock") {
    tint = SPECIAL_TINT;
  }
  // Later tests win: the cloak hides the hit and special tints, and being down overrides the
  // cloak. The alpha moves between 0.20 and 0.36 as bob advances.
  if (cloaked()) tint = CLOAK_TINT.with_alpha(0.28f + 0.08f * std::sin(3.0f * bob));
  if (dead) tint = DOWN_TINT;
  for (MechPart* p : all) p->modulate = tint;

  // The parts are fully posed by now; only the effects below need a world.
  if (!world) return;
  if (glow > 0.0f) {
    _steam_t -= dt;
    if (_steam_t <= 0.0f) {
      _steam_t = STEAM_EVERY;
      world->burst(position - aim_dir * 22.0f + Vec2{0.0f, -70.0f}, STEAM, 2, 60.0f, 5.0f);
    }
  }
  if (_dash_t > 0.0f && !cloaked() && !dead) {
    _after_t -= dt;
    if (_after_t <= 0.0f) {
      _after_t = GHOST_EVERY;
      const Color own = Paint::tint(shown_paint);
      world->add_ghost({_legs.get(), _torso.get()}, own == Color{1, 1, 1} ? GHOST_TINT : own);
    }
  } else {
    // Clearing the timer makes the next dash leave its first after-image at once instead of
    // waiting out GHOST_EVERY.
    _after_t = 0.0f;
  }
}

// Where a held grenade or call-in will land, drawn in map space from the mech's centre.
void Pilot::_draw_aim(Canvas& canvas) const {
  if (aiming_nade) {
    const GadgetDef& g = Kit::get_gadget(gadget_id);
    const Color c = Color::hex(g.color);
    const Vec2 to = nade_target - position;
    for (int i = 0; i < 12; ++i) {
      const float f = (static_cast<float>(i) + 0.5f) / 12.0f;
      // The sine lifts the dots into a throwing arc, up to nearly 60 above the straight line at
      // its middle.
      canvas.draw_circle(to * f - Vec2{0.0f, std::sin(f * PI) * 60.0f}, 3.0f, c.with_alpha(0.8f));
    }
    const float r = static_cast<float>(g.radius) * (1.0f + up("bigboom", 0.3f, 0.15f));
    canvas.draw_circle(to, r, c.with_alpha(0.12f));
    canvas.draw_arc(to, r, 0.0f, TURN, 48, c, 3.0f);
  }
  if (aiming_call < 0 || aiming_call >= static_cast<int>(call_ids.size())) return;
  const CallInDef& def = CallIns::get_call(call_ids[static_cast<std::size_t>(aiming_call)]);
  const Color c = Color::hex(def.color);
  const Vec2 to = call_target - position;
  // One dot per full 28 units: a distance of 100 gives 3, at 1/6, 1/2 and 5/6 of the way. Below 28
  // the loop doesn't run, so nothing is divided by zero.
  const int dots = static_cast<int>(to.length() / 28.0f);
  for (int i = 0; i < dots; ++i)
    canvas.draw_circle(to * ((static_cast<float>(i) + 0.5f) / static_cast<float>(dots)), 3.0f, c.with_alpha(0.7f));
  if (def.length > 0.0) {
    // The fire run lies across the line it was called along.
    const Vec2 dir = to.length() > 1.0f ? to.normalized() : aim_dir;
    const Vec2 across{dir.y, -dir.x};
    const float half = static_cast<float>(def.length) * 0.5f;
    canvas.draw_line(to - across * half, to + across * half, c.with_alpha(0.3f), static_cast<float>(def.width));
  } else {
    const float r = def.radius > 0.0 ? static_cast<float>(def.radius) : 60.0f;
    canvas.draw_circle(to, r, c.with_alpha(0.12f));
    canvas.draw_arc(to, r, 0.0f, TURN, 48, c, 3.0f);
  }
  // Dividing by the root of two makes each arm of the cross reach 16 from the centre along its
  // diagonal.
  const float arm = 16.0f / std::numbers::sqrt2_v<float>;
  canvas.draw_line(to - Vec2{arm, arm}, to + Vec2{arm, arm}, c, 3.0f);
  canvas.draw_line(to - Vec2{arm, -arm}, to + Vec2{arm, -arm}, c, 3.0f);
}

void Pilot::draw(Canvas& canvas) {
  const std::uint64_t ms = msec(*this);
  if (world && world->player_count() > 1) {
    Font* font = world->game ? world->game->font_display.get() : nullptr;
    if (font && net_role != ROLE_LOCAL && net_role != ROLE_OWN) {
      const std::string name = world->player_name(this);
      const Vec2 m = font->measure(name, 18);
      canvas.draw_string(*font, {-m.x * 0.5f, -78.0f - m.y}, name, 18, world->team_color(this).with_alpha(0.95f));
    }
    // With several players, a downed pilot gets this ring in place of the shadow, aim marks and
    // health. Alone, a dead pilot falls through to the normal drawing.
    if (dead) {
      const float pulse = 0.06f + 0.06f * (0.5f + 0.5f * std::sin(static_cast<float>(ms) / 180.0f));
      canvas.draw_circle({}, 110.0f, Palette::RED.with_alpha(pulse));
      canvas.draw_arc({}, 110.0f, 0.0f, TURN, 64, Palette::RED.with_alpha(0.6f), 3.0f);
      // Fills from the top, clockwise on screen: revive at 0.25 draws a quarter, and anything over
      // 1 stays one full turn.
      if (revive > 0.0f)
        canvas.draw_arc({}, 96.0f, -PI * 0.5f, -PI * 0.5f + TURN * std::min(1.0f, revive), 48, Palette::GREEN, 8.0f);
      if (font) {
        const bool mine = net_role == ROLE_LOCAL || net_role == ROLE_OWN;
        const char* text = mine ? "YOU'RE DOWN · A TEAMMATE CAN HELP" : "DOWN · STAND CLOSE TO HELP";
        const Vec2 m = font->measure(text, 16);
        canvas.draw_string(*font, {-m.x * 0.5f, -124.0f - m.y * 0.5f}, text, 16, Palette::RED);
      }
      return;
    }
  }
  // The shadow, squashed flat under the mech.
  std::array<Vec2, 24> ellipse;
  for (std::size_t i = 0; i < ellipse.size(); ++i) {
    const float a = TURN * static_cast<float>(i) / static_cast<float>(ellipse.size());
    ellipse[i] = Vec2{std::cos(a) * 34.0f, 14.0f + std::sin(a) * 34.0f * 0.45f};
  }
  canvas.draw_polygon(ellipse, Color{0, 0, 0, 0.45f});
  if (zorvation_left > 0.0f) canvas.draw_arc({0.0f, 6.0f}, 44.0f, 0.0f, TURN, 48, Palette::PINK.with_alpha(0.8f), 3.0f);
  _draw_aim(canvas);
  // The ring is left out at practically full health.
  if (hp < 0.999f * MAX_HP) {
    const float f = std::clamp(hp / MAX_HP, 0.0f, 1.0f);
    const Color c = f > 0.6f ? Palette::GREEN : f > 0.35f ? Palette::AMBER : Palette::RED;
    auto arc = [&](float from, float to, Color color) {
      std::array<Vec2, 33> pts;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        // Dividing by one less than the point count puts a point on both ends, so the full ring
        // closes.
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        pts[i] = Vec2{std::cos(a) * 50.0f, 10.0f + std::sin(a) * 50.0f * 0.55f};
      }
      canvas.draw_polyline(pts, color, 6.0f);
    };
    // The dark full ring goes down first as a backing. At half health the coloured arc then runs
    // from 0 to pi, the lower half, and shrinks evenly from both ends as health falls.
    arc(0.0f, TURN, Color{0, 0, 0, 0.35f});
    // Centred on the bottom point (angle pi/2 as y points down).
    if (f > 0.0f) arc(PI * 0.5f - PI * f, PI * 0.5f + PI * f, c);
  }
}

}  // namespace zorvat
