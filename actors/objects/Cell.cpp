/*
 * Runs an objective that moves from cutting to pick-up to carrying, using one state value plus
 * cut_free. The physics step handles a single phase per tick, and draw reads the same fields to
 * choose its picture. While carried, the link is held on both sides, the cell's carrier and the
 * pilot's carrying, so the two must be set and cleared together.
 */
#include "actors/objects/Cell.hpp"

#include <cmath>
#include <cstdio>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

std::string Cell::label() const {
  return _numbered("CELL");
}

// True at any distance while carried; otherwise the base class's radius test decides.
bool Cell::pilot_near() const { return state == CARRIED || MissionTask::pilot_near(); }

// Leaves cut_free set, so the cell can be picked up again without a second cut. The pilot's side
// is cleared only if it still points at this cell.
void Cell::_drop() {
  state = ACTIVE;
  if (carrier && carrier->carrying.get() == this) carrier->carrying = nullptr;
  carrier = nullptr;
  z_index = 0;
}

void Cell::physics_process(double dt) {
  const float step = static_cast<float>(dt);
  clock += step;
  queue_redraw();
  if (!_live()) return;
  if (state == ACTIVE && !cut_free) {
    if (pilot_near()) _work(step, CUT_TIME);
    if (progress >= 1.0f) {
      cut_free = true;
      world->play("pickup");
    }
    // Leaving here even when the cut has just finished puts pick-up off until the next step.
    return;
  }
  if (state == ACTIVE) {
    if (!world->game) return;
    for (const Handle<EnemyTarget>& h : world->game->pilots) {
      auto* p = dynamic_cast<Pilot*>(h.get());
      // The first match in list order takes the cell, not the nearest pilot, and one already
      // carrying something is passed over.
      if (!p || p->dead || p->carrying || p->position.distance_to(position) > PICK_REACH) continue;
      state = CARRIED;
      carrier = p;
      p->carrying = this;
      z_index = CARRIED_Z;
      world->say("Got it. It's heavy: you'll be slower. Get it to the drop zone.");
      break;
    }
    return;
  }
  if (state != CARRIED) return;
  if (!carrier || carrier->dead) {
    _drop();
    return;
  }
  position = carrier->position + Vec2{0.0f, -CARRY_LIFT};
  const std::optional<Vec2> zone = world->evac_point();
  // Measured from the carrier, because the cell itself floats CARRY_LIFT above. Both links are
  // cleared before _complete() so that its listeners find the pilot free.
  if (zone && carrier->position.distance_to(*zone) <= RADIUS_EVAC) {
    carrier->carrying = nullptr;
    carrier = nullptr;
    progress = 1.0f;
    visible = false;
    world->burst(*zone, Palette::GREEN, 24, 260.0f, 5.0f);
    _complete();
  }
}

void Cell::draw(Canvas& canvas) {
  if (state == DONE) return;
  if (state == ACTIVE && !cut_free) {
    _draw_ring(canvas, RADIUS, Palette::CYAN, 0.4f);
    if (progress > 0.0f) {
      const float top = -geo::PI * 0.5f;
      canvas.draw_arc({}, 56.0f, top, top + geo::TAU * progress, 48, Palette::AMBER, 6.0f);
    }
  } else if (state == ACTIVE) {
    const float r = 43.0f + 3.0f * std::sin(clock * 5.0f);
    canvas.draw_circle({}, r, Palette::CYAN.with_alpha(0.14f));
    canvas.draw_arc({}, r, 0.0f, geo::TAU, 48, Palette::CYAN.with_alpha(0.6f), 2.0f);
  }
  canvas.draw_rect(Rect2{-13.0f, -20.0f, 26.0f, 40.0f}, Palette::WALL);
  // Ranges from 0.55 to 0.90, a fill 18.7 to 30.6 high whose bottom edge stays at y = 17.
  const float level = 0.55f + 0.35f * (0.5f + 0.5f * std::sin(clock * 4.0f));
  canvas.draw_rect(Rect2{-10.0f, 17.0f - 34.0f * level, 20.0f, 34.0f * level}, Palette::CYAN);
  canvas.draw_rect_outline(Rect2{-13.0f, -20.0f, 26.0f, 40.0f}, Palette::CYAN, 2.0f);
  canvas.draw_rect(Rect2{-6.0f, -25.0f, 12.0f, 5.0f}, Palette::CYAN);
  if (state == ACTIVE && !cut_free) {
    const float open = 14.0f * progress;
    canvas.draw_rect(Rect2{-24.0f - open, -8.0f, 8.0f, 16.0f}, Palette::DIM);
    canvas.draw_rect(Rect2{16.0f + open, -8.0f, 8.0f, 16.0f}, Palette::DIM);
    char s[32];
    if (progress > 0.0f) {
      std::snprintf(s, sizeof s, "CUTTING %d%%", static_cast<int>(progress * 100.0f));
      _draw_label(canvas, s, 72.0f - 20.0f, 20, Palette::AMBER);
    } else {
      _draw_label(canvas, label(), 72.0f - 20.0f, 20, Palette::CYAN);
    }
    _draw_boost(canvas, 94.0f);
  } else if (state == ACTIVE) {
    _draw_label(canvas, "PICK UP", 52.0f, 20, Palette::CYAN);
  }
}

}  // namespace zorvat
