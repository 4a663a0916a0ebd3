/*
 * Carries a thrown grenade to its landing point in a fixed time, then applies the effect its kind
 * calls for. The kind's row and radius must be in place before the first physics step, which is
 * why both setup and enter_tree can fill them. Each step either advances the flight or, once
 * landed, runs down the linger time, and the node frees itself at the end. Drawing reads the same
 * timers as the rules, so the picture follows them without state of its own.
 */
#include "actors/ordnance/Grenade.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/Mine.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "data/gear/Kit.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

void Grenade::setup(Pilot& p, const std::string& id, Vec2 to) {
  kind = id;
  def = &Kit::get_gadget(id);
  by = &p;
  world = p.world;
  // The upgrade widens the radius only; damage is read from the row unchanged. A bonus of 0.3
  // turns a radius of 100 into 130.
  radius = static_cast<float>(def->radius) * (1.0f + p.up("bigboom", 0.3f, 0.15f));
  _from = p.position;
  _to = to;
  if (world) {
    // The landing point is pulled back along the throw so the grenade ends on the thrower's side
    // of the wall: a wall 300 away gives a landing at 280.
    if (auto hit = world->space().intersect_ray(_from, to)) _to = hit->point - ShotRules::away(_from, to) * WALL_PULLBACK;
  }
  position = _from;
  z_index = 3;
}

void Grenade::enter_tree() {
  // A co-op copy only knows its kind.
  if (!def) def = &Kit::get_gadget(kind);
  // A radius already set by setup, with its bonus, is kept; only an empty one takes the row's base
  // value.
  if (radius <= 0.0f) radius = static_cast<float>(def->radius);
}

Color Grenade::_color() const { return Color::hex(def ? def->color : "#FFB547"); }

void Grenade::physics_process(double step) {
  if (is_queued_for_deletion()) return;
  const float dt = static_cast<float>(step);
  // Everything below, _land and the effect methods included, uses world without checking it again,
  // so this test must stay first.
  if (!world || world->finished) return queue_free();
  _age += dt;
  queue_redraw();
  if (!_landed) {
    _t += dt;
    // Steps of 1/60 may sum to just under 0.5 after thirty of them. The slack snaps k to exactly
    // 1, so the grenade lands on that step instead of one later.
    const float k = _t >= FLIGHT - TIME_SLACK ? 1.0f : _t / FLIGHT;
    position = _from.lerp(_to, k);
    if (k >= 1.0f) _land();
    return;
  }
  if (kind == "fire") {
    // A hair of slack so float sums of steps keep the ticks on whole steps.
    if (_tick <= TIME_SLACK) {
      // Adding the interval instead of resetting it carries any overshoot into the next tick, so
      // the rhythm doesn't drift. With steps of 1/60 a tick falls on every 18th step, the first
      // right after landing, which gives 17 over the 5 second pool.
      _tick += FIRE_TICK;
      _fire_tick();
    }
    _tick -= dt;
  }
  _left -= dt;
  if (_left <= TIME_SLACK) queue_free();
}

// Runs once, from the step that ends the flight. Except for grav, which hands over to a mine and
// frees itself, each branch must set _left, since the lingering code counts it down from there. A
// kind not matched by name acts as a frag.
void Grenade::_land() {
  _landed = true;
  const Color c = _color();
  if (kind == "grav") {
    if (Node* parent = get_parent()) {
      auto mine = std::make_unique<Mine>();
      // The position must come before setup, because the mine casts its wall ray from where it
      // lies.
      mine->position = position;
      if (by) {
        mine->setup(*by, position);
      } else {
        // With the thrower gone there is no pilot for setup, so the mine gets its world directly.
        // A target equal to its own position lets it arm on its first step.
        mine->world = world;
        mine->target = position;
      }
      parent->add_child(std::move(mine));
    }
    queue_free();
    return;
  }
  if (kind == "fire") {
    world->play("shot_torch");
    world->burst(position, c, 18, 200.0f, 5.0f);
    _tick = 0.0f;
    _left = FIRE_POOL;
  } else if (kind == "shock") {
    _shock();
    _left = 0.45f;
  } else if (kind == "emp") {
    world->emp_pulse(position, radius, static_cast<float>(def->stun));
    world->shake(4.0f);
    world->play("laser_fire");
    _left = 0.5f;
  } else if (kind == "cryo") {
    _cryo();
    _left = 0.5f;
  } else {
    _frag();
    _left = 0.35f;
  }
}

// Damage falls in a straight line from full at the centre to half at the radius: 100 damage with
// radius 120 deals 75 at distance 60. The clamp keeps the half share for a body whose centre is
// outside but whose edge is within reach.
void Grenade::_frag() {
  const float dmg = static_cast<float>(def->damage);
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    const float d = position.distance_to(e->position);
    if (d > radius + e->radius) continue;
    const float share = 1.0f - 0.5f * std::clamp(d / radius, 0.0f, 1.0f);
    ShotRules::hit(*world, by.get(), *e, dmg * share, ShotRules::away(position, e->position) * FRAG_PUSH,
                   EnemyBody::FULL_AP);
  }
  world->friendly_blast(position, radius, dmg, "your own grenade");
  world->anim("explosion", position, radius / 45.0f, Color{1.0f, 0.85f, 0.6f});
  world->burst(position, _color(), 24, 320.0f, 5.0f);
  world->splat(position, Color{0.06f, 0.05f, 0.05f}, 1.6f);
  world->shake(9.0f);
  world->play("boom");
}

// Full damage over the whole radius, with no falloff, and four times as much to electronic
// enemies.
void Grenade::_shock() {
  const float dmg = static_cast<float>(def->damage);
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (position.distance_to(e->position) > radius + e->radius) continue;
    ShotRules::hit(*world, by.get(), *e, dmg * (e->is_electronic() ? SHOCK_ELECTRONIC : 1.0f), {}, EnemyBody::FULL_AP);
    // The hit may have killed it, and a dead body gets neither the stun nor the line.
    if (e->dead) continue;
    e->stun_at_least(e->is_boss() ? SHOCK_STUN_BOSS : SHOCK_STUN);
    world->line_flash(e->position, position, _color(), 2.0f, true);
  }
  world->friendly_blast(position, radius, dmg, "your own shock grenade");
  world->shake(6.0f);
  world->play("laser_fire");
}

// Flat damage as in _shock, then a stun and a slow for survivors. Bosses get the shorter stun but
// the same slow.
void Grenade::_cryo() {
  const float dmg = static_cast<float>(def->damage);
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (position.distance_to(e->position) > radius + e->radius) continue;
    ShotRules::hit(*world, by.get(), *e, dmg, {}, EnemyBody::FULL_AP);
    if (e->dead) continue;
    e->stun_at_least(e->is_boss() ? CRYO_STUN_BOSS : CRYO_STUN);
    e->slow(CRYO_SLOW);
  }
  world->friendly_blast(position, radius, dmg, "your own cryo grenade");
  world->burst(position, _color(), 30, 260.0f, 5.0f);
  world->play("gadget");
}

// Called once per tick, so an enemy that stays in the pool takes the full damage each time and has
// its burn applied again.
void Grenade::_fire_tick() {
  const float dmg = static_cast<float>(def->damage);
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (position.distance_to(e->position) > radius + e->radius) continue;
    e->burn(FIRE_BURN, by.get());
    ShotRules::hit(*world, by.get(), *e, dmg, {}, EnemyBody::FULL_AP);
  }
  world->friendly_blast(position, radius, dmg, "your own fire grenade");
}

void Grenade::draw(Canvas& canvas) {
  const Color c = _color();
  if (!_landed) {
    const float k = std::min(1.0f, _t / FLIGHT);
    // The canvas is relative to the moving node, so the offset shrinks during flight and keeps the
    // ring fixed on the landing point.
    const Vec2 ring = _to - position;
    canvas.draw_arc(ring, radius, 0.0f, geo::TAU, 48, c.with_alpha(0.35f), 2.0f);
    canvas.draw_circle({0, 0}, 6.0f, Color{0, 0, 0, 0.35f});
    // Only the drawn body rises, by up to 90 at half flight; position and the shadow stay on the
    // ground.
    const Vec2 body{0.0f, -std::sin(k * geo::PI) * ARC_HEIGHT};
    canvas.draw_circle(body, 6.0f, Color::hex("#2A3138"));
    const bool lit = std::fmod(_t, 0.2f) < 0.1f;
    if (lit) canvas.draw_circle(body, 2.5f, c);
    return;
  }
  _draw_landed(canvas, c);
}

void Grenade::_draw_landed(Canvas& canvas, Color c) const {
  if (kind == "fire") {
    // Full strength until the last 0.8 seconds, then fading to nothing as the pool ends.
    const float fade = std::clamp(_left / 0.8f, 0.0f, 1.0f);
    canvas.draw_circle({0, 0}, radius, Color{1.0f, 0.45f, 0.15f, 0.12f * fade});
    for (int i = 0; i < 14; ++i) {
      const float a = static_cast<float>(i) * geo::TAU / 14.0f;
      const float flick = 0.5f + 0.5f * std::sin(_age * 11.0f + static_cast<float>(i) * 1.7f);
      // The remainder by 3 spreads the flames over three rings, at 0.25, 0.55 and 0.85 of the
      // radius.
      const Vec2 at = Vec2::from_angle(a) * radius * (0.25f + 0.6f * static_cast<float>(i % 3) / 2.0f);
      canvas.draw_circle(at, 4.0f + 4.0f * flick, Color{1.0f, 0.6f, 0.2f, 0.6f * fade});
    }
    return;
  }
  // These spans must equal the _left values set in _land. If they differ, the ring starts partway
  // out or vanishes before it reaches the radius.
  const float span = kind == "frag" ? 0.35f : kind == "shock" ? 0.45f : 0.5f;
  const float k = std::clamp(1.0f - _left / span, 0.0f, 1.0f);
  const float r = radius * k;
  if (kind == "emp") {
    canvas.draw_arc({0, 0}, r, 0.0f, geo::TAU, 48, c.with_alpha(1.0f - k), 3.0f);
    canvas.draw_arc({0, 0}, r * 0.6f, 0.0f, geo::TAU, 48, c.with_alpha(1.0f - k), 2.0f);
  } else if (kind == "cryo") {
    canvas.draw_circle({0, 0}, r, c.with_alpha(0.25f * (1.0f - k)));
    for (int i = 0; i < 8; ++i)
      canvas.draw_line({0, 0}, Vec2::from_angle(static_cast<float>(i) * geo::TAU / 8.0f) * r,
                       Color{1, 1, 1, 1.0f - k}, 2.0f);
  } else {
    canvas.draw_arc({0, 0}, r, 0.0f, geo::TAU, 48, c.with_alpha(1.0f - k), 4.0f);
  }
}

}  // namespace zorvat
