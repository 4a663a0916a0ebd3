/*
 * Slides a mine to its target, then pulls enemies toward it until the fuse runs out and it blows.
 * One timer serves both states, and the change to ARMED happens once and is never undone. The pull
 * reaches farther than the blast, so enemies are gathered from outside the area that will hurt
 * them.
 */
#include "actors/ordnance/Mine.hpp"

#include <cmath>

#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

void Mine::setup(Pilot& p, Vec2 to) {
  owner = &p;
  world = p.world;
  target = to;
  if (world) {
    // From where the mine lies, not from the thrower, who may have walked behind a wall since.
    if (auto hit = world->space().intersect_ray(position, to)) target = hit->point;
  }
  z_index = 2;
}

void Mine::physics_process(double step) {
  if (is_queued_for_deletion()) return;
  const float dt = static_cast<float>(step);
  if (!world || world->finished) return queue_free();
  _t += dt;
  queue_redraw();
  if (_state == SLIDING) {
    // At steps of 1/60 the mine covers 15 units a step, and move_toward stops at the target
    // instead of passing it.
    position = position.move_toward(target, SLIDE_SPEED * dt);
    if (position.distance_to(target) <= ARM_DISTANCE) {
      _state = ARMED;
      // Restarted so the fuse counts from arming, however long the slide took. The pulsing ring in
      // draw starts from here too.
      _t = 0.0f;
    }
    return;
  }
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // Sentries are spared the pull only; _blow still damages them.
    if (e->kind == "sentry" || position.distance_to(e->position) > PULL_RADIUS) continue;
    e->push(ShotRules::away(e->position, position) * PULL * dt);
  }
  // A hair of slack so a float sum of steps blows on its whole step.
  if (_t >= FUSE - 1e-4f) _blow();
}

// Reach is measured to the enemy's centre, without adding its radius, and damage is the same at
// any distance inside.
void Mine::_blow() {
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (position.distance_to(e->position) > BLAST_RADIUS) continue;
    ShotRules::hit(*world, owner.get(), *e, DAMAGE, ShotRules::away(position, e->position) * BLAST_PUSH,
                   EnemyBody::FULL_AP);
  }
  world->friendly_blast(position, BLAST_RADIUS, DAMAGE, "your own grav mine");
  world->burst(position, Palette::AMBER, 26, 300.0f, 6.0f);
  world->anim("explosion", position, 4.0f, Color{1.0f, 0.9f, 0.6f});
  world->shake(6.0f);
  queue_free();
}

void Mine::draw(Canvas& canvas) {
  if (_state == ARMED) {
    canvas.draw_circle({0, 0}, BLAST_RADIUS, Palette::AMBER.with_alpha(0.08f));
    // Wraps twice a second, so the ring closes in from the pull radius again and again: 0.25
    // seconds after arming it is at 130.
    const float k = std::fmod(_t * 2.0f, 1.0f);
    canvas.draw_arc({0, 0}, PULL_RADIUS * (1.0f - k), 0.0f, geo::TAU, 64, Palette::AMBER.with_alpha(0.5f), 2.0f);
  }
  canvas.draw_circle({0, 0}, 8.0f, Color::hex("#1D1A12"));
  canvas.draw_arc({0, 0}, 11.0f, 0.0f, geo::TAU, 24, Palette::AMBER, 2.0f);
}

}  // namespace zorvat
