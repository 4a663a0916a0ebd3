/*
 * Flies one drone round its target, or round home when it has none, and fires a Bolt when the
 * target is close and the shot timer has run out. setup() has to bind pilot and world first,
 * because step() frees a drone that lacks either. Drones find each other through the group
 * "swarm_drones", which lets pick_target() spread them over the enemies. On a network client
 * step() returns at once.
 */
#include "actors/ordnance/SwarmDrone.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

void SwarmDrone::setup(Pilot& p, float start_angle) {
  pilot = &p;
  world = p.world;
  _angle = start_angle;
  // A home set beforehand is kept, so a caller can post the drone away from its pilot.
  if (!home_set) {
    home = p.position;
    home_set = true;
  }
  position = home;
}

void SwarmDrone::enter_tree() { add_to_group("swarm_drones"); }

EnemyBody* SwarmDrone::pick_target() const {
  if (!world) return nullptr;
  std::vector<const EnemyBody*> taken;
  if (tree()) {
    for (Node* n : tree()->get_nodes_in_group("swarm_drones")) {
      auto* d = dynamic_cast<SwarmDrone*>(n);
      if (d && d != this && d->target) taken.push_back(d->target.get());
    }
  }
  EnemyBody* best = nullptr;
  float best_d = 0.0f;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // The hunting range is measured from home, which keeps the drone on a leash, while the cost
    // below is measured from the drone itself.
    if (e->position.distance_to(home) > HUNT_RANGE) continue;
    // A wingman never wakes a sleeping machine.
    if (follow && !e->alerted) continue;
    float d = e->position.distance_to(position);
    // A taken enemy 100 away costs 400 and loses to a free one at 350, but still wins when nothing
    // else is in range.
    if (std::find(taken.begin(), taken.end(), e) != taken.end()) d += TAKEN_COST;
    if (!best || d < best_d) {
      best = e;
      best_d = d;
    }
  }
  return best;
}

void SwarmDrone::step(float dt) {
  if (is_queued_for_deletion() || (world && world->net_mode == ActorWorld::NET_CLIENT)) return;
  Pilot* p = pilot.get();
  if (follow && p) {
    home = p->position;
    // Topped up each step, so a follower's time cannot run out while its pilot exists.
    left = WINGMAN_LEFT;
  }
  left -= dt;
  if (!p || left <= 0.0f || !world || world->finished) {
    if (p && world) world->burst(position, Palette::PINK, 6, 120.0f, 3.0f);
    queue_free();
    return;
  }
  _angle += TURN * dt;
  _retarget -= dt;
  EnemyBody* t = target.get();
  if (!t || t->dead || t->is_queued_for_deletion() || _retarget <= 0.0f) {
    _retarget = RETARGET;
    target = pick_target();
    t = target.get();
  }
  const Vec2 centre = t ? t->position : home;
  const float r = t ? ORBIT : HOME_ORBIT;
  // The orbit point moves at TURN * ORBIT = 225 px/s, well under SPEED, so the drone can keep up
  // with it.
  const Vec2 want = centre + Vec2::from_angle(_angle) * r;
  position = position.move_toward(want, SPEED * dt);
  trail.push_back(position);
  while (static_cast<int>(trail.size()) > TRAIL) trail.pop_front();
  _shot_cd -= dt;
  if (t && t->position.distance_to(position) < SHOT_RANGE && _shot_cd <= 0.0f) {
    _shot_cd = SHOT_GAP;
    _shoot();
  }
}

void SwarmDrone::_shoot() {
  EnemyBody* t = target.get();
  Pilot* p = pilot.get();
  if (!t || !p || !get_parent()) return;
  auto b = std::make_unique<Bolt>();
  b->world = world;
  b->position = position;
  b->velocity = ShotRules::away(position, t->position) * SHOT_SPEED;
  b->damage = DAMAGE;
  b->life = SHOT_LIFE;
  b->radius = 4.0f;
  b->color = Palette::PINK;
  b->from_pilot = true;
  b->shooter = p;
  b->knockback = 0.0f;
  b->ap = 0;
  b->rotation = b->velocity.angle();
  // The bolt hangs on the drone's parent, so it flies on after the drone is freed.
  get_parent()->add_child(std::move(b));
}

void SwarmDrone::draw(Canvas& canvas) {
  const Vec2 here = position;
  int i = 0;
  for (const Vec2& at : trail) {
    // The oldest point comes first: in a full trail k runs from 1/8 up to 1, so the tail is small
    // and faint.
    const float k = static_cast<float>(++i) / static_cast<float>(TRAIL);
    canvas.draw_circle(at - here, 1.5f + 2.0f * k, Palette::PINK.with_alpha(0.5f * k));
  }
  canvas.draw_circle({}, 16.0f, Palette::PINK.with_alpha(0.15f));
  const std::array<Vec2, 4> diamond = {Vec2{0.0f, -10.0f}, Vec2{10.0f, 0.0f}, Vec2{0.0f, 10.0f}, Vec2{-10.0f, 0.0f}};
  canvas.draw_polygon(diamond, Color::hex("#2A1020"));
  canvas.draw_polyline(diamond, Palette::PINK, 2.5f, true);
  canvas.draw_circle({}, 3.0f, Color{1, 1, 1});
}

}  // namespace zorvat
