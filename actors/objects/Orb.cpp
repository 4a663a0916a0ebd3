/*
 * Moves a healing pickup through drift, homing and expiry, one step at a time. Each step brakes it
 * first, then lets the nearest living pilot either take it or draw it in. A healthy nearest pilot
 * blocks both, even if a hurt one stands a little farther off.
 */
#include "actors/objects/Orb.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "data/ThreatTables.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

// Needs the world beforehand for its random direction; without one the velocity stays as it was.
void Orb::enter_tree() {
  if (!world) return;
  velocity = Vec2::from_angle(world->rng.randf_range(0.0f, 2.0f * std::numbers::pi_v<float>)) * DRIFT;
}

void Orb::step(float dt) {
  if (!world || world->finished || is_queued_for_deletion()) return;
  age += dt;
  if (age >= LIFE) {
    queue_free();
    return;
  }
  // From 120 units a second this stops the drift in 0.4 s, after about 24 units.
  velocity = velocity.move_toward({}, BRAKE * dt);
  if (Pilot* p = world->nearest_living_pilot(position)) {
    const float d = p->position.distance_to(position);
    const bool hurt = p->hp < Pilot::MAX_HP;
    if (d <= TOUCH && hurt) {
      // Threat is clamped to keep the index in range; a medic value of 50 multiplies the heal by
      // 1.5.
      const float heal = static_cast<float>(ThreatTables::ORB_HEAL[static_cast<std::size_t>(std::clamp(world->threat, 1, 10))]) *
                         (1.0f + p->kv("medic") / 100.0f);
      p->hp = std::min(Pilot::MAX_HP, p->hp + heal);
      char text[16];
      std::snprintf(text, sizeof text, "+%d", static_cast<int>(heal));
      world->float_text(p->position + Vec2{0.0f, -60.0f}, text, Palette::GREEN);
      world->burst(position, Palette::GREEN, 10, 160.0f, 4.0f);
      world->play("pickup");
      queue_free();
      return;
    }
    if (d <= PULL && hurt && d > 0.0f) {
      // Pull strengthens as the gap closes: 220 at the edge, 370 at 75 units.
      const float speed = HOME_NEAR + (HOME_FAR - HOME_NEAR) * (d / PULL);
      velocity = (p->position - position) / d * speed;
    }
  }
  position += velocity * dt;
}

void Orb::draw(Canvas& canvas) {
  // Hidden for 0.12 s of each quarter second during the last 3 s.
  if (age > LIFE - BLINK_FROM && std::fmod(age, 0.25) < 0.12) return;
  const float bob = 3.0f * std::sin(4.0f * static_cast<float>(age));
  canvas.draw_circle({0.0f, 12.0f}, 8.0f, Color{0, 0, 0, 0.3f});
  const Vec2 c{0.0f, -bob};
  canvas.draw_circle(c, 16.0f, Palette::GREEN.with_alpha(0.25f));
  canvas.draw_circle(c, 9.0f, Palette::GREEN);
  canvas.draw_line(c - Vec2{5.0f, 0.0f}, c + Vec2{5.0f, 0.0f}, Color{1, 1, 1}, 2.5f);
  canvas.draw_line(c - Vec2{0.0f, 5.0f}, c + Vec2{0.0f, 5.0f}, Color{1, 1, 1}, 2.5f);
}

}  // namespace zorvat
