/*
 * Takes a survivor from pod to safety: ACTIVE while the pod is cut, CARRIED while walking after
 * the nearest living pilot, then DONE at the evacuation point or LOST when hp runs out.
 * physics_process drives those changes. While CARRIED, _follow works out a velocity and _slide
 * applies it against the walls, with _open_step judging each move. hurt acts only in the CARRIED
 * state, and draw picks the figure from the state.
 */
#include "actors/objects/Survivor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

// The body's size; RADIUS is the much wider reach within which a pilot can cut the pod.
Survivor::Survivor() : MissionTask("Survivor") { radius = 16.0f; }

std::string Survivor::label() const {
  return _numbered("SURVIVOR");
}

void Survivor::enter_tree() {
  MissionTask::enter_tree();
  add_to_group("survivors");
  // Both values change together so the health bar starts full; without a world they stay at
  // MAX_HP.
  if (world) hp = max_hp = static_cast<float>(Threat::SURVIVOR_HP[Threat::lv(world->threat)]);
}

void Survivor::physics_process(double dt) {
  const float step = static_cast<float>(dt);
  // Counted down before the returns below, so a hit flash still fades when the mission is no
  // longer live.
  flash = std::max(0.0f, flash - step);
  queue_redraw();
  if (!_live()) return;
  if (state == ACTIVE) {
    if (!pilot_near()) return;
    if (!started) world->say("Cutting the pod open. Keep them off us.");
    _work(step, CUT_TIME);
    if (progress >= 1.0f) {
      // The new state takes effect on the next step, as this branch returns before _follow.
      state = CARRIED;
      world->play("pickup");
      world->say("They're out. Stay close and they'll follow you.");
    }
    return;
  }
  if (state != CARRIED) return;
  _follow(step);
  const std::optional<Vec2> zone = world->evac_point();
  // Without an evacuation point the survivor just keeps following. Arrival is measured at the
  // survivor, not at the pilot leading them.
  if (zone && position.distance_to(*zone) <= EVAC_RADIUS) {
    progress = 1.0f;
    velocity = _vel = {};
    world->burst(position, Palette::GREEN, 24, 240.0f, 5.0f);
    world->play("objective");
    _complete();
  }
}

void Survivor::_follow(float dt) {
  const Pilot* lead = world->nearest_living_pilot(position);
  // With no living pilot to follow, the survivor stays where they are.
  if (!lead) return;
  Vec2 want;
  const float gap = position.distance_to(lead->position);
  // Inside 75 px want stays zero, so the easing below brings the survivor to a halt instead of
  // crowding the pilot.
  if (gap > FOLLOW_GAP) {
    Vec2 aim = lead->position;
    if (!world->has_los(position, lead->position)) {
      path_t -= dt;
      // Out of sight, a route is searched every PATH_TIME, or at once when there is none. Points
      // closer than PATH_NEAR are dropped as reached, but the last one is kept so there is still
      // something to aim at. If the search finds nothing, the aim stays on the pilot.
      if (path_t <= 0.0f || path.empty()) {
        path = world->find_path(position, lead->position);
        path_t = PATH_TIME;
      }
      while (path.size() > 1 && path.front().distance_to(position) < PATH_NEAR) path.erase(path.begin());
      if (!path.empty()) aim = path.front();
    } else {
      path.clear();
    }
    const Vec2 d = aim - position;
    // The length test avoids normalising a zero vector. Speed is 245 px/s, rising to 306.25 when
    // the gap exceeds 260 px.
    if (d.length() > 0.001f) want = d.normalized() * SPEED * (gap > HURRY_FROM ? HURRY : 1.0f);
  }
  if (tree())
    for (Node* n : tree()->get_nodes_in_group("survivors")) {
      auto* o = dynamic_cast<Survivor*>(n);
      if (!o || o == this || o->state != CARRIED) continue;
      // Each other walking survivor within 40 px adds a push of 120 px/s away from it. Two at
      // exactly the same spot have no direction between them and are skipped.
      const Vec2 away = position - o->position;
      if (away.length() < PUSH_REACH && away.length() > 0.001f) want += away.normalized() * PUSH;
    }
  // Covers a share of the difference each step, 10% at 60 steps per second. The cap at 1 keeps a
  // long step from overshooting the wanted velocity.
  _vel = _vel + (want - _vel) * std::min(1.0f, 6.0f * dt);
  velocity = _vel;
  _slide(_vel * dt);
}

// Going from cell (2, 3) to (3, 4) needs (3, 4), (3, 3) and (2, 4) open. Cells between the two
// ends aren't looked at, so steps must stay shorter than a cell.
bool Survivor::_open_step(Vec2 from, Vec2 to) const {
  const GridCell a = world->cell_of(from);
  const GridCell b = world->cell_of(to);
  if (world->is_wall(b)) return false;
  // A diagonal step between cells needs both side cells open, or it would clip the corner.
  if (a.x != b.x && a.y != b.y) return !world->is_wall({b.x, a.y}) && !world->is_wall({a.x, b.y});
  return true;
}

void Survivor::_slide(Vec2 delta) {
  if (!world) return;
  // The order matters: with a wall to the right, a delta of (4, 3) fails, (4, 0) fails too, and
  // (0, 3) then slides along the wall.
  for (const Vec2 d : {delta, Vec2{delta.x, 0.0f}, Vec2{0.0f, delta.y}}) {
    if (d.length() <= 0.0f) continue;
    if (_open_step(position, position + d)) {
      position += d;
      return;
    }
  }
}

void Survivor::hurt(float amount, Vec2 from, const std::string& by) {
  (void)from, (void)by;
  if (state != CARRIED || dead || !world) return;
  hp -= amount;
  flash = FLASH;
  if (hp > 0.0f) return;
  hp = 0.0f;
  dead = true;
  // State and dead are set before the signal goes out, so its listeners already see the survivor
  // as lost.
  state = LOST;
  velocity = _vel = {};
  world->burst(position, Palette::RED, 20, 200.0f, 5.0f);
  world->say("We lost one, Captain.");
  lost.emit(*this);
}

void Survivor::draw(Canvas& canvas) {
  if (state == LOST) {
    canvas.draw_circle({}, 12.0f, Palette::RED.with_alpha(0.4f));
    return;
  }
  if (state == ACTIVE) {
    _draw_ring(canvas, RADIUS, Palette::AMBER, 0.4f);
    canvas.draw_rect(Rect2{-18.0f, -28.0f, 36.0f, 56.0f}, Palette::EDGE);
    canvas.draw_circle({0.0f, -28.0f}, 18.0f, Palette::EDGE);
    canvas.draw_circle({0.0f, 28.0f}, 18.0f, Palette::EDGE);
    canvas.draw_circle({0.0f, -16.0f}, 10.0f, Color::hex("#1C3440"));
    canvas.draw_circle({0.0f, -16.0f}, 5.0f, Color::hex("#FF9A3D").with_alpha(0.8f));
    // On for 30 physics steps, then off for 30.
    const bool blink = tree() && (tree()->physics_frames() / 30) % 2 == 0;
    canvas.draw_circle({0.0f, 20.0f}, 4.0f, Palette::AMBER.with_alpha(blink ? 1.0f : 0.3f));
    if (progress > 0.0f) {
      const float top = -geo::PI * 0.5f;
      canvas.draw_arc({}, 46.0f, top, top + geo::TAU * progress, 48, Palette::AMBER, 6.0f);
    }
    char s[32];
    std::snprintf(s, sizeof s, "CUTTING %d%%", static_cast<int>(progress * 100.0f));
    _draw_label(canvas, progress > 0.0f ? std::string(s) : label(), 74.0f - 20.0f, 20, Palette::AMBER);
    _draw_boost(canvas, 96.0f);
    return;
  }
  const bool safe = state == DONE;
  Color suit = safe ? Palette::GREEN.with_alpha(0.7f) : (flash > 0.0f ? Palette::INK : Color::hex("#FF9A3D"));
  // Below 5 px/s the direction is too unsteady to use, so the figure faces right.
  const float heading = _vel.length() > 5.0f ? std::atan2(_vel.y, _vel.x) : 0.0f;
  const Vec2 f{std::cos(heading), std::sin(heading)};
  const Vec2 side{-f.y, f.x};
  canvas.draw_circle({0.0f, 4.0f}, 14.0f, Color{0, 0, 0, 0.3f});
  canvas.draw_circle(side * 8.0f, 7.0f, suit);
  canvas.draw_circle(-side * 8.0f, 7.0f, suit);
  canvas.draw_circle({}, 10.0f, suit);
  canvas.draw_circle(f * 4.0f, 6.0f, Color::hex("#F2D2B0").with_alpha(safe ? 0.7f : 1.0f));
  if (safe) return;
  // The bar is 36 px at full health and turns red at 35% or less; 40 of 100 hp gives 14.4 px,
  // still green.
  const float share = max_hp > 0.0f ? std::clamp(hp / max_hp, 0.0f, 1.0f) : 0.0f;
  canvas.draw_rect(Rect2{-18.0f, -30.0f, 36.0f, 5.0f}, Color{0, 0, 0, 0.6f});
  canvas.draw_rect(Rect2{-18.0f, -30.0f, 36.0f * share, 5.0f}, share > 0.35f ? Palette::GREEN : Palette::RED);
}

}  // namespace zorvat
