/*
 * Carries one support call from its marker to its end. enter_tree looks up the definition for
 * kind, step counts _t up to the delay, _land applies the landing effect once and sets _left, and
 * a tick for the kind then runs until _finish. kind, world, dir and the position must be set
 * before the node enters the tree, because the flyby uses them there. A network client skips all
 * of this in step and only draws. by, the calling pilot, may disappear midway, so each use checks
 * it.
 */
#include "actors/ordnance/CallIn.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/gear/CallIns.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

namespace {
// Needed where an earlier effect in the same loop may have killed the enemy or marked it for
// deletion.
bool alive(const EnemyBody* e) { return e && !e->dead && !e->is_queued_for_deletion(); }
}  // namespace

// Falls back to a fixed colour so it can be asked before def has been looked up.
Color CallIn::color() const { return Color::hex(def ? def->color : std::string_view("#FFB547")); }

void CallIn::enter_tree() {
  def = CallIns::find(kind);
  // An unknown kind borrows the orbital definition but keeps its own name, so _land and
  // _draw_landed catch it by their last branches.
  if (!def) def = &CallIns::get_call("orbital");
  z_index = 1;
  if (world) world->play("iko");
  // Only a fresh call gets a flyby; one that enters with its clock already running doesn't replay
  // it. The plane crosses at right angles to dir: (0, -1) gives (-1, 0).
  if (world && _t < 0.1f)
    world->add_flyby(kind, position, def->delay, Vec2{dir.y, -dir.x}, color());
}

void CallIn::hurt(float amount, Vec2, const std::string&) {
  // Only a decoy on the ground can be damaged. Running out of hp isn't acted on here; the next
  // step sees it and calls _finish, so the closing blast happens in the call's own update.
  if (kind != "decoy" || !_landed || dead) return;
  _hp -= amount;
  _flash = HIT_FLASH;
}

void CallIn::step(float dt) {
  // Deletion is deferred, so a step can still arrive after _finish.
  if (is_queued_for_deletion()) return;
  if (!world || world->finished) {
    queue_free();
    return;
  }
  if (!def) def = &CallIns::get_call(kind);
  // A client's copy only draws what the host sends.
  if (world->net_mode == ActorWorld::NET_CLIENT) return;
  _t += dt;
  _flash = std::max(0.0f, _flash - dt);
  if (!_landed) {
    // The landing step returns without ticking; the tick and the _left countdown begin on the next
    // one.
    if (_t >= static_cast<float>(def->delay)) _land();
    queue_redraw();
    return;
  }
  _left -= dt;
  if (kind == "drone") _drone_tick(dt);
  else if (kind == "napalm") _fire_tick(dt);
  else if (kind == "decoy") _decoy_tick(dt);
  else if (kind == "turret") _turret_tick(dt);
  else if (kind == "shield") _shield_tick(dt);
  // Kinds without a tick (swarm, emp and the strike) just wait out _left here, which leaves time
  // to draw their fading rings.
  if (_left <= 0.0f || (kind == "decoy" && _hp <= 0.0f)) _finish();
}

void CallIn::_blast(Vec2 at, float r, float damage, bool pilots_hurt) {
  Pilot* caller = by.get();
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // Counts an enemy as hit when its edge is inside the radius, not only its centre.
    if (e->position.distance_to(at) > r + e->radius) continue;
    const Vec2 push = ShotRules::away(at, e->position) * BLAST_PUSH;
    // Damage goes through the caller when there is one; otherwise the enemy is hurt directly, with
    // nobody credited. Both use FULL_AP.
    if (caller) caller->deal(e, damage, push, EnemyBody::FULL_AP);
    else e->hurt(damage, push, nullptr, EnemyBody::FULL_AP);
  }
  // Only the orbital strike asks for this; drone missiles and the decoy's blast spare pilots.
  if (pilots_hurt) world->friendly_blast(at, r, damage, "your own " + std::string(def->name));
}

// Every branch has to set _left, since step finishes the call as soon as it reaches zero. A new
// kind also needs its tick added to the chain in step if it acts after landing.
void CallIn::_land() {
  _landed = true;
  const Color c = color();
  const auto r = static_cast<float>(def->radius);
  const auto time = static_cast<float>(def->time);
  if (kind == "drone") {
    _missiles = DRONE_MISSILES;
    // Zero lets the first missile fall on the first tick after arrival.
    _missile_t = 0.0f;
    _left = DRONE_TIME;
  } else if (kind == "napalm") {
    world->play("shot_torch");
    world->shake(5.0f);
    _left = time;
  } else if (kind == "decoy") {
    add_to_group("decoys");
    radius = DECOY_RADIUS;
    world->burst(position, c, 16, 200.0f, 4.0f);
    world->play("deploy");
    _left = time;
  } else if (kind == "swarm") {
    _release_swarm();
    world->burst(position, c, 20, 240.0f, 5.0f);
    world->play("zorvation");
    // This is only how long the call itself lingers; the drones get their own time from the
    // definition in _release_swarm.
    _left = SWARM_TIME;
  } else if (kind == "turret") {
    world->burst(position, c, 20, 240.0f, 5.0f);
    world->shake(6.0f);
    world->play("deploy");
    _left = time;
  } else if (kind == "shield") {
    // Enemy bolts search the "domes" group and stop inside this radius, so it is set before
    // joining. _shield_tick and the drawing use the same value.
    radius = r;
    add_to_group("domes");
    world->play("deploy");
    _left = time;
  } else if (kind == "emp") {
    const int n = world->emp_pulse(position, r, static_cast<float>(def->stun));
    world->shake(7.0f);
    world->play("laser_fire");
    // A pulse that catches nothing shows its ring but no count.
    if (n > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%d ROBOTS OFFLINE", n);
      world->float_text(position + Vec2{0.0f, -40.0f}, text, c);
    }
    _left = EMP_RING;
  } else {
    // The orbital strike, and any kind the catalogue lacks.
    _blast(position, r, static_cast<float>(def->damage), true);
    world->anim("explosion", position, 6.0f, Color{1.0f, 0.8f, 0.6f});
    world->burst(position, c, 40, 420.0f, 7.0f);
    world->shake(18.0f);
    world->play("boom");
    _left = ORBITAL_RING;
  }
}

void CallIn::_drone_tick(float dt) {
  _missile_t -= dt;
  // Once the missiles are gone the drone does nothing more until _left runs out.
  if (_missiles <= 0 || _missile_t > 0.0f) return;
  --_missiles;
  _missile_t = DRONE_GAP;
  const float angle = world->rng.randf_range(0.0f, geo::TAU);
  // An even draw of the distance, not of the area, so the impacts gather toward the centre.
  const float dist = world->rng.randf_range(0.0f, DRONE_SCATTER);
  const Vec2 at = position + Vec2::from_angle(angle) * dist;
  _blast(at, static_cast<float>(def->radius), static_cast<float>(def->damage), false);
  world->anim("explosion", at, 2.2f, Color{1.0f, 0.85f, 0.6f});
  world->shake(6.0f);
  world->play("boom_small");
}

// Works on a strip centred on the call and lying across dir, tested as a segment with half the
// width on each side. With dir (0, -1) and a length of 300, it runs from 150 px right of the
// centre to 150 px left.
void CallIn::_fire_tick(float dt) {
  _tick -= dt;
  // The small tolerance keeps float rounding from pushing a due tick to the next step.
  if (_tick > 1e-4f) return;
  // Added rather than assigned, so a tick that comes 0.01 s late makes the next wait 0.01 s
  // shorter and the average rhythm holds.
  _tick += FIRE_TICK;
  const Vec2 across{dir.y, -dir.x};
  const float half_len = static_cast<float>(def->length) * 0.5f;
  const Vec2 a = position - across * half_len, b = position + across * half_len;
  const float half_w = static_cast<float>(def->width) * 0.5f;
  Pilot* caller = by.get();
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (geo::distance_to_segment(e->position, a, b) > half_w + e->radius) continue;
    e->burn(FIRE_BURN, caller);
    // The burn may already have ended the enemy, so it is checked again before the direct damage.
    if (caller && alive(e)) caller->deal(e, FIRE_DAMAGE, {});
  }
  for (EnemyTarget* t : ShotRules::living_pilots(*world)) {
    auto* p = dynamic_cast<Pilot*>(t);
    // Pilots are judged by their centre alone, with no radius added as for enemies, so brushing
    // the edge of the fire doesn't hurt them.
    if (!p || geo::distance_to_segment(p->position, a, b) > half_w) continue;
    p->friendly_hit(FIRE_DAMAGE * ActorWorld::FRIENDLY_SHARE, p->position + dir * FIRE_FROM, "your own napalm");
  }
}

void CallIn::_decoy_tick(float dt) {
  _tick -= dt;
  if (_tick > 1e-4f) return;
  _tick += DECOY_TICK;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // Enemies already alerted need no waking, and beacons and sentries are never woken by a decoy.
    if (e->alerted || e->kind == "beacon" || e->kind == "sentry") continue;
    if (e->position.distance_to(position) >= DECOY_WAKE) continue;
    e->alert(false);
  }
}

void CallIn::_turret_tick(float dt) {
  _tick -= dt;
  if (_tick > 1e-4f) return;
  const auto range = static_cast<float>(def->range);
  EnemyBody* best = nullptr;
  float best_d = 0.0f;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // The turret joins a fight but doesn't start one: enemies that aren't alerted are ignored.
    if (!e->alerted) continue;
    const float d = e->position.distance_to(position);
    // Distance is tested first, so the sight check runs only for enemies within range.
    if (d > range || !world->has_los(position, e->position)) continue;
    if (!best || d < best_d) {
      best = e;
      best_d = d;
    }
  }
  if (!best) {
    // With nothing to shoot, it looks again after TURRET_IDLE instead of searching on every step.
    _tick = TURRET_IDLE;
    return;
  }
  // Assigned rather than added, unlike the fire and decoy ticks, so a full wait follows each shot.
  _tick = static_cast<float>(def->rate);
  _aim = ShotRules::away(position, best->position);
  // In a turret the flash marks its own shot; in a decoy the same field marks a hit taken.
  _flash = TURRET_FLASH;
  world->line_flash(position + _aim * TURRET_MUZZLE, best->position, color(), 3.0f);
  if (Pilot* caller = by.get()) caller->deal(best, static_cast<float>(def->damage), _aim * TURRET_PUSH, 1);
  world->play("shot_pulse");
}

// Runs on every step without a timer, so enemies can't settle inside between ticks. Bosses are let
// through.
void CallIn::_shield_tick(float dt) {
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (e->is_boss()) continue;
    const float d = e->position.distance_to(position);
    if (d >= radius + e->radius) continue;
    const Vec2 out = ShotRules::away(position, e->position);
    // Puts the enemy 1 px clear of the edge: a 120 px dome and a 20 px enemy leave 141 px between
    // centres. The push then carries it further out.
    e->position = position + out * (radius + e->radius + 1.0f);
    e->push(out * DOME_PUSH);
  }
  for (EnemyTarget* t : ShotRules::living_pilots(*world)) {
    auto* p = dynamic_cast<Pilot*>(t);
    if (p && p->position.distance_to(position) < radius)
      p->hp = std::min(Pilot::MAX_HP, p->hp + static_cast<float>(def->heal) * dt);
  }
}

void CallIn::_release_swarm() {
  Pilot* caller = by.get();
  // The drones are set up from the caller, so without one, or without a parent to hold them, none
  // are released.
  if (!caller || !get_parent()) return;
  for (int i = 0; i < SWARM_COUNT; ++i) {
    auto d = std::make_unique<SwarmDrone>();
    d->home = position;
    d->home_set = true;
    d->left = static_cast<float>(def->time);
    // Spreads the starting angles evenly over a full turn, drone i taking i / SWARM_COUNT of it.
    d->setup(*caller, static_cast<float>(i) * geo::TAU / static_cast<float>(SWARM_COUNT));
    // The drones become siblings of this node, owned by the parent, so they outlive the call.
    // Their home and time are set before they are handed over.
    get_parent()->add_child(std::move(d));
  }
}

void CallIn::_finish() {
  // A decoy explodes whether its time or its hp ran out, since hurt leaves dead false.
  if (kind == "decoy" && !dead) {
    _blast(position, static_cast<float>(def->radius), static_cast<float>(def->damage), false);
    world->anim("explosion", position, 2.2f, Color{0.7f, 0.95f, 1.0f});
    world->play("boom_small");
  }
  dead = true;
  // Leaving the groups at once matters because the node exists until its deferred deletion; enemy
  // bolts would otherwise still find a finished dome.
  remove_from_group("decoys");
  remove_from_group("domes");
  queue_free();
}

// --- the look ---

void CallIn::_timer_arc(Canvas& canvas, float r, Color c) const {
  // Without a time in the definition the total is 1, which avoids dividing by zero.
  const float total = def && def->time > 0.0 ? static_cast<float>(def->time) : 1.0f;
  const float share = std::clamp(_left / total, 0.0f, 1.0f);
  if (share <= 0.0f) return;
  const float start = -geo::PI / 2.0f;
  // The arc starts at the top and shrinks back to it; with 6 of 8 seconds left it covers three
  // quarters of the circle.
  canvas.draw_arc({}, r, start, start + geo::TAU * share, 48, c.with_alpha(0.6f), 3.0f);
}

void CallIn::draw(Canvas& canvas) {
  if (!def) return;
  const Color c = color();
  // Taken from the tree rather than _t, because a client's step returns before _t advances.
  const float clock = tree() ? static_cast<float>(tree()->ticks_msec()) / 1000.0f : 0.0f;
  if (!_landed) _draw_incoming(canvas, c, clock);
  else _draw_landed(canvas, c, clock);
}

void CallIn::_draw_incoming(Canvas& canvas, Color c, float clock) {
  // The lower limit keeps the division below valid for a call without a delay. Half a second into
  // a 2 second delay, k is 0.25.
  const float delay = std::max(0.01f, static_cast<float>(def->delay));
  const float k = std::clamp(_t / delay, 0.0f, 1.0f);
  float r = 60.0f;
  // For these kinds the marker shows the real area of effect. The drone gets 60 px extra around
  // its blast radius, as its missiles scatter, and the rest keep a plain 60 px marker.
  if (kind == "orbital" || kind == "emp" || kind == "shield") r = static_cast<float>(def->radius);
  else if (kind == "drone") r = static_cast<float>(def->radius) + 60.0f;
  if (kind == "napalm") {
    const Vec2 across{dir.y, -dir.x};
    const float half = static_cast<float>(def->length) * 0.5f;
    canvas.draw_line(-across * half, across * half, c.with_alpha(0.15f + 0.25f * k), static_cast<float>(def->width));
    canvas.draw_line(-across * half, across * half, c.with_alpha(0.8f), 2.0f);
  } else {
    canvas.draw_circle({}, r, c.with_alpha(0.08f + 0.12f * k));
    canvas.draw_arc({}, r, 0.0f, geo::TAU, 64, c.with_alpha(0.7f), 2.0f);
    // The inner ring closes on the centre exactly when the call lands; at k = 1 it would have no
    // radius, so it is left out.
    if (k < 1.0f) canvas.draw_arc({}, r * (1.0f - k), 0.0f, geo::TAU, 48, c, 2.0f);
  }
  if (std::fmod(clock, 0.3f) < 0.15f) canvas.draw_circle({}, 8.0f, c);
  canvas.draw_line({-14.0f, 0.0f}, {14.0f, 0.0f}, c, 2.0f);
  canvas.draw_line({0.0f, -14.0f}, {0.0f, 14.0f}, c, 2.0f);
  if (kind == "orbital" || kind == "emp") {
    canvas.draw_line({0.0f, -900.0f}, {}, c.with_alpha(0.08f + 0.25f * k), 2.0f + 3.0f * k);
  } else if (kind == "drone") {
    // The plane starts 900 px left and 300 px up and reaches the marker at landing; halfway
    // through the delay it is at (-450, -150).
    const Vec2 plane = Vec2{-900.0f, -300.0f} * (1.0f - k);
    const Vec2 fwd = Vec2{900.0f, 300.0f}.normalized();
    const Vec2 side{-fwd.y, fwd.x};
    // An arrowhead in order: nose, one wing tip, the notch at the tail, the other wing tip.
    const std::array<Vec2, 4> pts = {plane + fwd * 26.0f, plane - fwd * 18.0f + side * 20.0f, plane - fwd * 8.0f,
                                     plane - fwd * 18.0f - side * 20.0f};
    canvas.draw_polygon(pts, Color::hex("#1A2430"));
    canvas.draw_polyline(pts, c.with_alpha(0.7f), 1.5f, true);
  } else if (kind != "napalm") {
    // The shadow grows from 8 to 22 px while the pod falls from 700 px above, so both meet at the
    // moment of landing.
    canvas.draw_circle({0.0f, 6.0f}, 8.0f + 14.0f * k, Color{0.0f, 0.0f, 0.0f, 0.35f});
    const Vec2 pod{0.0f, -700.0f * (1.0f - k)};
    canvas.draw_rect({pod.x - 12.0f, pod.y - 18.0f, 24.0f, 30.0f}, Color::hex("#2A3540"));
    canvas.draw_rect_outline({pod.x - 12.0f, pod.y - 18.0f, 24.0f, 30.0f}, c, 2.0f);
  }
  if (world && world->game && world->game->font_display) {
    auto& f = *world->game->font_display;
    char text[64];
    // The word is copied into a std::string because %s needs a terminating zero, which a
    // string_view doesn't promise. snprintf cuts a long text to fit the buffer.
    std::snprintf(text, sizeof text, "%s  %.1f", std::string(def->word).c_str(),
                  static_cast<double>(std::max(0.0f, delay - _t)));
    const Vec2 m = f.measure(text, 18);
    canvas.draw_string(f, {-m.x * 0.5f, -r - 10.0f - m.y}, text, 18, c);
  }
}

void CallIn::_draw_landed(Canvas& canvas, Color c, float clock) {
  const auto r = static_cast<float>(def->radius);
  if (kind == "emp") {
    // Turns the time left into progress from 0 to 1, so the ring spreads to the full radius while
    // it fades out.
    const float k = std::clamp(1.0f - _left / EMP_RING, 0.0f, 1.0f);
    canvas.draw_circle({}, r * k, c.with_alpha(0.25f * (1.0f - k)));
    canvas.draw_arc({}, std::max(1.0f, r * k), 0.0f, geo::TAU, 64, c.with_alpha(1.0f - k), 7.0f);
  } else if (kind == "napalm") {
    const Vec2 across{dir.y, -dir.x};
    const float half = static_cast<float>(def->length) * 0.5f;
    // Full strength until the last second, then down to nothing.
    const float fade = std::clamp(_left, 0.0f, 1.0f);
    canvas.draw_line(-across * half, across * half, c.with_alpha(0.25f * fade), static_cast<float>(def->width));
    for (int i = 0; i < 22; ++i) {
      // Dividing by 21 puts the first and last of the 22 flames exactly on the ends of the strip.
      const Vec2 at = -across * half + across * (2.0f * half * static_cast<float>(i) / 21.0f);
      // Each flame is 1.7 rad ahead of its neighbour so they don't flicker together; sizes run
      // from 0.2 to 1.0 of the full radius.
      const float s = 0.6f + 0.4f * std::sin(18.0f * clock + 1.7f * static_cast<float>(i));
      canvas.draw_circle(at, 20.0f * s, Color::hex("#FF7A2A").with_alpha(0.75f * fade));
      canvas.draw_circle(at, 11.0f * s, Color::hex("#FFD447").with_alpha(0.9f * fade));
    }
  } else if (kind == "decoy") {
    const float pulse = 0.7f + 0.3f * std::sin(6.0f * clock);
    const Color body = _flash > 0.0f ? Color{1, 1, 1} : c.with_alpha(0.35f * pulse);
    canvas.draw_arc({}, 70.0f, 0.0f, geo::TAU, 48, c.with_alpha(0.2f), 2.0f);
    canvas.draw_rect({-22.0f, -58.0f, 44.0f, 40.0f}, body);
    canvas.draw_rect_outline({-22.0f, -58.0f, 44.0f, 40.0f}, c, 2.0f);
    canvas.draw_line({-22.0f, -48.0f}, {-36.0f, -30.0f}, c, 4.0f);
    canvas.draw_line({22.0f, -48.0f}, {36.0f, -30.0f}, c, 4.0f);
    canvas.draw_line({-10.0f, -18.0f}, {-14.0f, 0.0f}, c, 4.0f);
    canvas.draw_line({10.0f, -18.0f}, {14.0f, 0.0f}, c, 4.0f);
    for (int i = 0; i < 4; ++i) {
      const float y = -58.0f + std::fmod(clock * 30.0f + 10.0f * static_cast<float>(i), 40.0f);
      canvas.draw_line({-20.0f, y}, {20.0f, y}, c.with_alpha(0.6f), 1.0f);
    }
    _timer_arc(canvas, 84.0f, c);
  } else if (kind == "turret") {
    canvas.draw_circle({0.0f, 8.0f}, 30.0f, Color{0.0f, 0.0f, 0.0f, 0.35f});
    canvas.draw_arc({}, static_cast<float>(def->range), 0.0f, geo::TAU, 96, c.with_alpha(0.12f), 2.0f);
    std::array<Vec2, 6> hex;
    for (int i = 0; i < 6; ++i) hex[static_cast<std::size_t>(i)] = Vec2::from_angle(geo::TAU * static_cast<float>(i) / 6.0f) * 26.0f;
    canvas.draw_polygon(hex, Color::hex("#16302A"));
    canvas.draw_polyline(hex, c, 2.0f, true);
    // At right angles to the aim, which places the two barrels 5 px to either side as the turret
    // turns.
    const Vec2 side{-_aim.y, _aim.x};
    for (float s : {-5.0f, 5.0f}) canvas.draw_line(side * s, side * s + _aim * 40.0f, Color::hex("#2E4A44"), 5.0f);
    if (_flash > 0.0f) canvas.draw_circle(_aim * 42.0f, 8.0f, Color{1, 1, 1});
    _timer_arc(canvas, 40.0f, c);
  } else if (kind == "shield") {
    // The dome fades over its last 0.8 seconds but keeps its full effect until _finish.
    const float fade = std::clamp(_left / 0.8f, 0.0f, 1.0f);
    canvas.draw_circle({}, radius, c.with_alpha(0.12f * fade));
    canvas.draw_arc({}, radius, 0.0f, geo::TAU, 96, c.with_alpha(0.7f * fade), 5.0f);
    for (int i = 0; i < 6; ++i) {
      const float a = 0.6f * clock + geo::TAU * static_cast<float>(i) / 6.0f;
      canvas.draw_arc({}, radius - 6.0f, a, a + 0.25f, 8, Color{1, 1, 1, 0.7f * fade}, 2.0f);
    }
    canvas.draw_circle({}, 10.0f, c.with_alpha(fade));
    _timer_arc(canvas, std::max(4.0f, radius - 22.0f), c.with_alpha(fade));
  } else if (kind == "orbital" || !CallIns::find(kind)) {
    // A kind missing from the catalogue also gets this ring, matching the strike it was given on
    // landing. The ring widens from 0.6 to 1.2 times the radius while it fades.
    const float k = std::clamp(1.0f - _left / ORBITAL_RING, 0.0f, 1.0f);
    canvas.draw_circle({}, r * (0.6f + 0.5f * k), Color{1.0f, 0.75f, 0.45f, 0.5f * (1.0f - k)});
    canvas.draw_arc({}, r * (0.6f + 0.6f * k), 0.0f, geo::TAU, 72, Color{1, 1, 1, 1.0f - k}, 8.0f);
  }
}

}  // namespace zorvat
