/*
 * Drops a mortar shell on a fixed point after a delay that grows with distance, hurting pilots and
 * following survivors there. The node sits at the impact point from the start, so the warning
 * circle needs no offset and the flying shell is only drawn.
 */
#include "actors/ordnance/Shell.hpp"

#include <algorithm>
#include <cmath>

#include "actors/ordnance/ShotRules.hpp"
#include "core/EnemyTarget.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

void Shell::setup(ActorWorld& w, Vec2 from, Vec2 to) {
  world = &w;
  _from = from;
  _to = to;
  position = to;
  // Distance 450 gives 1.8 seconds; the clamp holds shots under 90 at 1.4 and those over 720 at
  // 2.1.
  _dur = std::clamp(1.3f + from.distance_to(to) / 900.0f, 1.4f, 2.1f);
  z_index = 8;
}

void Shell::process(double dt) {
  if (_landed) return;
  _t += static_cast<float>(dt);
  queue_redraw();
  if (_t >= _dur) _land();
}

void Shell::_land() {
  _landed = true;
  if (world && world->net_mode == ActorWorld::NET_CLIENT) {
    // A co-op copy waits to be removed with the host's, so the next snapshot does not bring it back.
    visible = false;
    return;
  }
  // Queued before the world check so that a shell without a world still goes away.
  queue_free();
  if (!world) return;
  for (EnemyTarget* p : ShotRules::living_pilots(*world))
    if (_to.distance_to(p->position) <= RADIUS + p->radius) p->hurt(DAMAGE, _to, "mortar");
  for (EnemyTarget* s : world->following_survivors())
    if (_to.distance_to(s->position) <= RADIUS) s->hurt(DAMAGE, _to, "mortar");
  world->anim("explosion", _to, 1.3f, Color{1.0f, 0.75f, 0.5f});
  world->shake(5.0f);
  world->splat(_to, Color{0.05f, 0.05f, 0.06f}, 2.0f);
  world->play("boom_small");
}

void Shell::draw(Canvas& canvas) {
  const float k = std::clamp(_t / std::max(_dur, 1e-3f), 0.0f, 1.0f);
  canvas.draw_circle({0, 0}, RADIUS, Palette::RED.with_alpha(geo::lerp(0.07f, 0.23f, k)));
  canvas.draw_arc({0, 0}, RADIUS, 0.0f, geo::TAU, 48, Palette::RED, 2.0f);
  // The inner ring grows with flight time and meets the outer one at impact.
  canvas.draw_arc({0, 0}, std::max(1.0f, RADIUS * k), 0.0f, geo::TAU, 48, Palette::RED.with_alpha(0.6f), 1.5f);
  const float d = _from.distance_to(_to);
  const Vec2 ground = _from.lerp(_to, k) - position;
  canvas.draw_circle(ground, 6.0f, Color{0, 0, 0, 0.35f});
  // The arc is higher for longer shots: at distance 400 it peaks 280 above the ground point.
  const Vec2 shell = ground - Vec2{0.0f, std::sin(k * geo::PI) * (180.0f + 0.25f * d)};
  canvas.draw_circle(shell, 6.0f, Color::hex("#2A3138"));
  canvas.draw_circle(shell, 3.0f, Palette::RED);
}

}  // namespace zorvat
