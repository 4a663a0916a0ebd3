/*
 * Supplies the shared rules of mission objectives: finding the world, sensing pilots, building up
 * progress and announcing completion. Subclasses call _live() first in their step, then _work()
 * while pilots are near, and _complete() once at the end.
 */
#include "actors/objects/MissionTask.hpp"

#include <algorithm>

#include "actors/ActorDirector.hpp"
#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

void MissionTask::enter_tree() {
  if (!world && get_parent() && get_parent()->get_parent())
    world = dynamic_cast<ActorWorld*>(get_parent()->get_parent());
}

bool MissionTask::pilot_near() const {
  if (!world || !world->game) return false;
  const Vec2 at = get_global_position();
  for (const Handle<EnemyTarget>& h : world->game->pilots)
    if (h && !h->dead && h->get_global_position().distance_to(at) <= work_radius()) return true;
  return false;
}

// A true result also guarantees a world, which _work() uses without checking.
bool MissionTask::_live() const { return world && !world->finished && state != DONE && state != LOST; }

// Progress is kept when nobody works. For example, a 0.1 s step with a 12 s work time and factor
// 1.5 adds 0.0125.
bool MissionTask::_work(float dt, float work_time) {
  const double factor = world->team_work(get_global_position(), work_radius());
  if (factor <= 0.0) return false;
  // The director hears of the task only on the first step with real work.
  if (!started) {
    started = true;
    if (world->director) world->director->on_task_started(number);
  }
  progress = std::min(1.0f, progress + static_cast<float>(dt / work_time * factor));
  return true;
}

// State changes before the signal, so listeners already see DONE.
void MissionTask::_complete() {
  state = DONE;
  completed.emit(*this);
}

void MissionTask::_draw_label(Canvas& canvas, const std::string& text, float y, int size, Color color) const {
  if (!world || !world->game || !world->game->font_display) return;
  auto& f = *world->game->font_display;
  const Vec2 m = f.measure(text, size);
  canvas.draw_string(f, {-m.x * 0.5f + 1.0f, y + 2.0f}, text, size, Color{0, 0, 0, 0.7f});
  canvas.draw_string(f, {-m.x * 0.5f, y}, text, size, color);
}

void MissionTask::_draw_ring(Canvas& canvas, float radius, Color color, float alpha) const {
  canvas.draw_arc({}, radius, 0.0f, geo::TAU, 64, color.with_alpha(alpha), 2.0f);
}

void MissionTask::_draw_boost(Canvas& canvas, float y) const {
  if (world) world->draw_team_boost(canvas, get_global_position(), work_radius(), y);
}

}  // namespace zorvat
