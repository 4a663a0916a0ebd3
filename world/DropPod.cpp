/*
 * Runs a pod's countdown, draws its closing ring and finally swaps the pod for an enemy. While it
 * belongs to the "drop_pods" group, the director can count it as an enemy on the way.
 */
#include "world/DropPod.hpp"

#include <algorithm>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/Enemy.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

void DropPod::enter_tree() {
  add_to_group("drop_pods");
  z_index = -1;
}

void DropPod::physics_process(double dt) {
  if (is_queued_for_deletion()) return;
  if (!world || world->finished) {
    queue_free();
    return;
  }
  _t += static_cast<float>(dt);
  queue_redraw();
  if (_t < TIME) return;
  Enemy* e = world->spawn_enemy(kind, position, !search_at.has_value());
  if (e && search_at) e->start_search(*search_at);
  world->play("drop");
  world->burst(position, Palette::RED, 10, 160.0f, 4.0f);
  // queue_free deletes later, so the pod leaves the group now; otherwise it and its enemy could
  // both be counted.
  remove_from_group("drop_pods");
  queue_free();
}

void DropPod::draw(Canvas& canvas) {
  const float k = std::clamp(_t / TIME, 0.0f, 1.0f);
  const float r = geo::lerp(RING_FROM, RING_TO, k);
  canvas.draw_arc({}, r, 0.0f, geo::TAU, 40, Palette::RED.with_alpha(geo::lerp(0.3f, 0.8f, k)), 3.0f);
  canvas.draw_circle({}, 8.0f, Palette::RED.with_alpha(0.5f * k));
}

}  // namespace zorvat
