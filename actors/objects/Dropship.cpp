/*
 * Flies a timed sequence driven by elapsed alone: approach until 1.9 s, hover until 2.9, lift
 * until 4.6, departure until 6.0. One of the two setup calls must come first, since it supplies
 * the world, the anchor pilot and the ground positions. A delivery plays the pilots' lift
 * backwards and frees them on landing, while an extraction raises them and then signals the end.
 * Pilots are placed afresh each step from their recorded positions, so no error builds up.
 */
#include "actors/objects/Dropship.hpp"

#include <algorithm>
#include <cmath>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
const Color THRUST = Color::hex("#F4704F");
}  // namespace

// Normalized so that ENTRY_DISTANCE times this vector is a true distance.
Vec2 Dropship::heading() { return Vec2{0.82f, 0.57f}.normalized(); }

// Rises fast and then slows: x = 0.5 already gives about 0.685. Input outside 0 to 1 is clamped,
// which also keeps the power's base from going negative.
float Dropship::ease(float x) { return 1.0f - std::pow(1.0f - std::clamp(x, 0.0f, 1.0f), 1.0f / 0.6f); }

void Dropship::enter_tree() { z_index = 20; }

// Hides and locks every pilot in the game, downed ones included, until _land() releases them. The
// anchor is flagged in the loop too but left out of others, because anchor and anchor_at already
// hold it. others and other_at are parallel lists and must grow together.
void Dropship::setup_deliver(ActorWorld& w, Pilot& pilot) {
  world = &w;
  deliver = true;
  anchor = &pilot;
  anchor_at = pilot.position;
  w.play("deploy");
  if (!w.game) return;
  for (const Handle<EnemyTarget>& h : w.game->pilots) {
    auto* p = dynamic_cast<Pilot*>(h.get());
    if (!p) continue;
    p->rooted = p->immune = p->arriving = true;
    p->modulate.a = 0.0f;
    if (p == &pilot) continue;
    others.emplace_back(p);
    other_at.push_back(p->position);
  }
}

// Roots the pilots where they stand; immunity comes only once the lift begins. A visual_only
// flight stops after the anchor and leaves the other pilots alone. Downed pilots are not taken
// along.
void Dropship::setup(ActorWorld& w, Pilot& pilot) {
  world = &w;
  anchor = &pilot;
  anchor_at = pilot.position;
  pilot.rooted = true;
  w.play("deploy");
  if (visual_only) return;
  w.say("Extraction inbound. Hold still, Captain. I have you.");
  if (!w.game) return;
  for (const Handle<EnemyTarget>& h : w.game->pilots) {
    auto* p = dynamic_cast<Pilot*>(h.get());
    if (!p || p == &pilot || p->dead) continue;
    p->rooted = true;
    others.emplace_back(p);
    other_at.push_back(p->position);
  }
}

// Jumps to the moment of departure and lands everyone at once; the ship still flies its way out.
// It does nothing for an extraction or after landing.
void Dropship::skip() {
  if (!deliver || _delivered || done) return;
  elapsed = DEPART_FROM;
  _land();
}

// Stays 0 through approach and hover, then grows linearly: at 3.75 s it is (3.75 - 2.9) / 1.7 =
// 0.5.
float Dropship::lift() const { return elapsed < LIFT_FROM ? 0.0f : std::min(1.0f, (elapsed - LIFT_FROM) / LIFT_TIME); }

void Dropship::_place(Pilot& p, Vec2 at, float rise, float scale_to, float alpha) {
  p.position = at + Vec2{0.0f, -rise};
  p.scale = {scale_to, scale_to};
  p.modulate.a = alpha;
}

// Reached from a skip, an abort, the end of the lift or the end of the flight, so _delivered makes
// repeats harmless. It undoes all that setup_deliver() and _place() changed.
void Dropship::_land() {
  if (_delivered) return;
  _delivered = true;
  auto settle = [](Pilot* p, Vec2 at) {
    // A pilot may have gone away during the flight, leaving an empty handle.
    if (!p) return;
    p->position = at;
    p->scale = {1.0f, 1.0f};
    p->modulate.a = 1.0f;
    p->rooted = p->immune = p->arriving = false;
  };
  settle(anchor.get(), anchor_at);
  for (std::size_t i = 0; i < others.size(); ++i) settle(others[i].get(), other_at[i]);
  if (world) {
    world->shake(4.0f);
    world->play("drop");
  }
}

// The done flag stops further steps and skips on a flight that is over.
void Dropship::_end() {
  done = true;
  queue_free();
}

void Dropship::physics_process(double dt) {
  if (done || !world) return;
  // Only the anchor can cut the flight short; losing one of the others does not.
  if (!anchor || anchor->dead) {
    // A delivery cut short still puts everyone on the ground.
    if (deliver) _land();
    _end();
    aborted.emit();
    return;
  }
  elapsed += static_cast<float>(dt);
  queue_redraw();
  // The cue counter fires the sound and the shake once each. Testing them in this order lets one
  // long step trigger both.
  if (cue == 0 && elapsed >= CUE_AT) {
    cue = 1;
    world->play("tractor");
  }
  if (cue == 1 && elapsed >= LIFT_FROM) {
    cue = 2;
    world->shake(5.0f);
  }
  if (elapsed >= TOTAL) {
    // Covers a step long enough to jump past the end of the lift; otherwise the pilots have
    // already landed.
    if (deliver) _land();
    const bool emits = !deliver && !visual_only;
    _end();
    if (emits) finished.emit();
    return;
  }
  const float L = lift();
  if (deliver && !_delivered) {
    if (L >= 1.0f) {
      _land();
      return;
    }
    // Height runs from 1 down to 0 as the lift progresses. At L = 0.5, e is about 0.685, so a
    // pilot hangs about 98 units up at scale 0.62. Alpha is 0 until the lift starts, then climbs
    // from 0.15 to full once d falls to 0.55.
    const float d = 1.0f - L;
    const float e = ease(d);
    const float alpha = L <= 0.0f ? 0.0f : 1.0f - 0.85f * std::clamp((d - 0.55f) / 0.45f, 0.0f, 1.0f);
    _place(*anchor, anchor_at, LIFT_HEIGHT * e, 1.0f - 0.55f * e, alpha);
    for (std::size_t i = 0; i < others.size(); ++i)
      if (others[i]) _place(*others[i], other_at[i], LIFT_HEIGHT * e, 1.0f - 0.55f * e, alpha);
  } else if (!deliver && L > 0.0f) {
    const float e = ease(L);
    const float alpha = 1.0f - 0.85f * std::clamp((L - 0.55f) / 0.45f, 0.0f, 1.0f);
    anchor->immune = true;
    _place(*anchor, anchor_at, LIFT_HEIGHT * e, 1.0f - 0.55f * e, alpha);
    for (std::size_t i = 0; i < others.size(); ++i)
      if (others[i]) {
        others[i]->immune = true;
        _place(*others[i], other_at[i], LIFT_HEIGHT * e, 1.0f - 0.55f * e, alpha);
      }
  }
}

// Built on anchor_at, not the pilot's current position, so the ship does not rise with its
// passengers. The approach brakes: halfway through its time only about 180 of 1300 units remain.
// The hover's sine starts at zero, so the ship does not jump on arrival. The departure speeds up,
// with about 283 units covered at half time.
Vec2 Dropship::ship_point() const {
  const Vec2 h = anchor_at + Vec2{0.0f, -HOVER_HEIGHT};
  if (elapsed < APPROACH_TIME) {
    const float t = 1.0f - std::pow(1.0f - elapsed / APPROACH_TIME, 1.0f / 0.35f);
    return h - heading() * ENTRY_DISTANCE * (1.0f - t);
  }
  if (elapsed < DEPART_FROM) return h + Vec2{0.0f, 5.0f * std::sin((elapsed - APPROACH_TIME) * 2.4f)};
  const float t = std::pow((elapsed - DEPART_FROM) / DEPART_TIME, 2.2f);
  return h + heading() * ENTRY_DISTANCE * t;
}

void Dropship::draw(Canvas& canvas) {
  const Vec2 ship = ship_point();
  if (elapsed >= CUE_AT) {
    const float fade = std::clamp((elapsed - CUE_AT) / 0.5f, 0.0f, 1.0f);
    // Holds at 1 until 85% of the lift, about 4.35 s, then falls to 0 by about 5.09 s, narrowing
    // the beam's foot and fading it together.
    const float closing =
        1.0f - std::clamp((elapsed - (LIFT_FROM + 0.85f * LIFT_TIME)) / (0.15f * LIFT_TIME + 0.35f * DEPART_TIME),
                          0.0f, 1.0f);
    const float a = 0.34f * fade * closing;
    if (a > 0.01f) {
      const float top = 13.0f * S;
      const float bottom = 34.0f * S * closing;
      const Vec2 st = ship + Vec2{0.0f, 13.2f};
      const Vec2 gr = anchor_at + Vec2{0.0f, 4.0f};
      const std::array<Vec2, 4> quad = {st + Vec2{-top, 0}, st + Vec2{top, 0}, gr + Vec2{bottom, 0},
                                        gr + Vec2{-bottom, 0}};
      canvas.draw_polygon(quad, BEAM.with_alpha(a));
      canvas.draw_arc(gr, std::max(1.0f, bottom), 0.0f, geo::TAU, 40, BEAM.with_alpha(2.0f * a), 2.0f);
      const Vec2 up = ship + Vec2{0.0f, 6.0f};
      for (int i = 0; i < 7; ++i) {
        const float p = std::fmod(elapsed * 0.55f + static_cast<float>(i) / 7.0f, 1.0f);
        // The sway is scaled to the beam's half-width at this height, which keeps the motes inside
        // it.
        const float sway = std::sin(2.3f * static_cast<float>(i) + elapsed) * 0.7f * (bottom + (top - bottom) * p);
        const Vec2 at = anchor_at + (up - anchor_at) * p + Vec2{sway, 0.0f};
        canvas.draw_circle(at, 3.5f, BEAM.with_alpha(std::min(1.0f, 2.6f * a * (1.0f - p))));
      }
    }
  }
  std::array<Vec2, 24> ellipse;
  for (std::size_t i = 0; i < ellipse.size(); ++i) {
    const float ang = geo::TAU * static_cast<float>(i) / static_cast<float>(ellipse.size());
    ellipse[i] = ship + Vec2{0.0f, 460.0f} + Vec2{std::cos(ang) * 90.0f, std::sin(ang) * 40.5f};
  }
  canvas.draw_polygon(ellipse, Color{0, 0, 0, 0.3f});
  if (std::shared_ptr<Texture> tex = Art::tex("dropship")) {
    const Vec2 size = tex->size() * SHIP_SCALE;
    canvas.draw_texture_rect_region(*tex, Rect2{ship - size * 0.5f, size}, Rect2{});
  }
  const Vec2 back = -heading();
  for (std::size_t i = 0; i < ENGINES.size(); ++i) {
    const bool big = i < 2;
    // The index shifts the phase so the flames do not flicker in step. Large ones vary from 19 to
    // 49 units, small ones from 7 to 37.
    const float f = (big ? 34.0f : 22.0f) + 15.0f * std::sin(17.0f * elapsed + 2.0f * static_cast<float>(i));
    const Vec2 at = ship + ENGINES[i] * SHIP_SCALE;
    canvas.draw_line(at, at + back * f, THRUST.with_alpha(0.8f), big ? 12.0f : 8.0f);
    canvas.draw_line(at, at + back * (0.55f * f), Color{1.0f, 0.92f, 0.75f, 0.9f}, big ? 5.0f : 3.0f);
  }
  const float blink = std::fmod(elapsed, 1.0f) < 0.12f ? 1.0f : 0.15f;
  canvas.draw_circle(ship + NAV_RED * SHIP_SCALE, 5.0f, Color{1.0f, 0.35f, 0.3f, blink});
  canvas.draw_circle(ship + NAV_GREEN * SHIP_SCALE, 5.0f, Color{0.45f, 1.0f, 0.5f, blink});
  canvas.draw_circle(ship + NAV_TAIL * SHIP_SCALE, 4.0f, Color{1.0f, 1.0f, 1.0f, 0.35f + 0.45f * blink});
}

}  // namespace zorvat
