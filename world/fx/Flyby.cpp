/*
 * Draws a dropship crossing a target and, depending on the kind string, a falling bomb, a falling
 * pod or a beam. setup turns the delay before the effect into either a wait or a head start on the
 * clock. advance uses up the wait, runs the clock and places the ship sprite, while draw derives
 * its shapes from that same clock. The clock reads PASS / 2 when the ship is over the target, and
 * falls are timed from that moment.
 */
#include "world/fx/Flyby.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "actors/ActorWorld.hpp"
#include "core/Art.hpp"
#include "engine/render/Canvas.hpp"
#include "core/Sprite.hpp"

namespace zorvat {

namespace {
const Color FLAME{1.0f, 0.55f, 0.3f, 0.85f};
const Color BOMB = Color::hex("#2A2E36");

std::array<Vec2, 24> ellipse(Vec2 c, float r, float squash, float turn) {
  std::array<Vec2, 24> pts;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(pts.size());
    pts[i] = c + Vec2{std::cos(a) * r, std::sin(a) * r * squash}.rotated(turn);
  }
  return pts;
}
}  // namespace

bool Flyby::drops_pod(std::string_view k) { return k == "turret" || k == "shield" || k == "decoy" || k == "swarm"; }
bool Flyby::drops_bomb(std::string_view k) { return k == "orbital" || k == "emp"; }

void Flyby::setup(std::string kind, Vec2 target, double delay, Vec2 fire_dir, Color color) {
  _kind = std::move(kind);
  _target = target;
  // A direction this short has no usable heading, so it becomes +x.
  _line = fire_dir.length() < 0.01f ? Vec2{1.0f, 0.0f} : fire_dir.normalized();
  _color = color;
  const double fall = drops_pod(_kind) ? POD_FALL : drops_bomb(_kind) ? BOMB_FALL : STRAFE_LEAD;
  // Time from setup until the ship is over the target. A pod with a delay of 1.0 gives 1.0 - 0.35
  // = 0.65. A delay of 0.4 gives 0.05, which is raised to 0.25, so that pod lands at 0.6, later
  // than the delay.
  _cross = std::max(MIN_CROSS, delay - fall);
  if (_kind == "napalm") {
    _dir = _line;
  } else if (_kind == "drone") {
    _dir = HEADING.rotated(-0.5f);
  } else {
    _dir = HEADING;
  }
  // From the start of its path the ship needs 0.45 s to reach the target. A crossing of 0.65
  // therefore waits 0.2 first, while one of 0.25 starts the clock at 0.2 with the ship already on
  // its way.
  if (_cross >= PASS / 2) {
    _wait = _cross - PASS / 2;
    _clock = 0.0;
  } else {
    _wait = 0.0;
    _clock = PASS / 2 - _cross;
  }
  if (!_ship) {
    auto ship = Art::sheet_sprite("dropship", 1, FLY_SCALE);
    ship->visible = false;
    _ship = add_child(std::move(ship));
  }
}

bool Flyby::advance(double dt) {
  if (is_queued_for_deletion()) return false;
  if (_wait > 0.0) {
    _wait -= dt;
    if (_wait > 0.0) return true;
    // The overshoot of the wait goes to the clock, so timing does not slip by part of a frame:
    // with 0.01 left and a dt of 0.016, the clock gets 0.006.
    dt = -_wait;
    _wait = 0.0;
  }
  _clock += dt;
  if (!_heard && _clock > 0.2 * PASS) {
    // Set before the search, so the climb through the parents happens once even if it finds no
    // ActorWorld.
    _heard = true;
    for (Node* n = get_parent(); n; n = n->get_parent())
      if (auto* w = dynamic_cast<ActorWorld*>(n)) {
        w->play("deploy");
        break;
      }
  }
  if (_ship) {
    const float k = static_cast<float>(_clock / PASS);
    _ship->visible = k <= 1.0f;
    _ship->position = _target + _dir * (SPAN * (k - 0.5f)) - Vec2{0.0f, HEIGHT};
    _ship->rotation = _dir.angle() - HEADING.angle();
  }
  // DONE is 1.65, well past the ship's exit at 0.9, because a bomb released at 0.45 lands only at
  // 1.0.
  if (_clock >= DONE) {
    queue_free();
    return false;
  }
  queue_redraw();
  return true;
}

void Flyby::draw(Canvas& canvas) {
  if (_wait > 0.0) return;
  const float clock = static_cast<float>(_clock);
  const float k = clock / static_cast<float>(PASS);
  if (k <= 1.0f) {
    const Vec2 g = _target + _dir * (SPAN * (k - 0.5f));
    const float turn = _dir.angle() - HEADING.angle();
    canvas.draw_polygon(ellipse(g + Vec2{0.0f, 10.0f}, 70.0f, 0.45f, _dir.angle()), Color{0, 0, 0, 0.28f});
    const Vec2 ship = g - Vec2{0.0f, HEIGHT};
    const Vec2 side = _dir.orthogonal();
    for (int i = 0; i < 5; ++i) {
      const Vec2 start = ship - _dir * (60.0f + 38.0f * static_cast<float>(i)) +
                         side * (static_cast<float>(i - 2) * 14.0f);
      canvas.draw_line(start, start - _dir * 90.0f, Color{1, 1, 1, 0.12f + 0.05f * static_cast<float>(4 - i)}, 2.0f);
    }
    for (std::size_t e = 0; e < ENGINES.size(); ++e) {
      // Relies on ENGINES listing the big pair first.
      const bool big = e < 2;
      const Vec2 from = ship + (ENGINES[e] * FLY_SCALE).rotated(HEADING.angle() + turn);
      const float len = (30.0f + 10.0f * std::sin(40.0f * clock)) * (big ? 1.0f : 0.7f);
      canvas.draw_line(from, from - _dir * len, FLAME, big ? 9.0f : 6.0f);
    }
    // A kind that drops nothing counts as strafing, unknown names included; its beam shows for
    // clock values from about 0.25 to 0.65.
    const bool strafing = !drops_pod(_kind) && !drops_bomb(_kind);
    if (strafing && std::fabs(k - 0.5f) <= 0.22f) {
      canvas.draw_line(ship + _dir * 40.0f, g, _color.with_alpha(0.6f), 4.0f);
      canvas.draw_circle(g, 10.0f, _color.with_alpha(0.5f));
    }
  }
  if (drops_bomb(_kind)) {
    const float f = (clock - static_cast<float>(PASS / 2)) / static_cast<float>(BOMB_FALL);
    if (f > 0.0f && f < 1.0f) {
      // Squaring f makes the bomb start slowly and speed up: at f = 0.5 it has fallen a quarter of
      // HEIGHT and is still 127.5 up.
      const Vec2 bomb = _target - Vec2{0.0f, HEIGHT * (1.0f - f * f)};
      canvas.draw_circle(_target, 26.0f * f, Color{0, 0, 0, 0.3f * f});
      canvas.draw_line(bomb, bomb - Vec2{0.0f, 50.0f + 60.0f * f}, _color.with_alpha(0.45f), 6.0f);
      canvas.draw_circle(bomb, 13.0f, BOMB);
      canvas.draw_arc(bomb, 13.0f, 0.0f, 2.0f * std::numbers::pi_v<float>, 24, _color, 3.0f);
      const bool white = static_cast<int>(std::floor(clock / 0.06f)) % 2 == 0;
      canvas.draw_circle(bomb, 5.0f, white ? Color{1, 1, 1} : _color);
    }
  }
  if (drops_pod(_kind)) {
    const float f = (clock - static_cast<float>(PASS / 2)) / static_cast<float>(POD_FALL);
    if (f > 0.0f && f < 1.0f) {
      const Vec2 pod = _target - Vec2{0.0f, HEIGHT * (1.0f - f * f)};
      canvas.draw_circle(_target, 30.0f * f, Color{0, 0, 0, 0.3f * f});
      canvas.draw_line(pod - Vec2{0.0f, 16.0f}, pod - Vec2{0.0f, 60.0f}, _color.with_alpha(0.5f), 3.0f);
      canvas.draw_rect({pod.x - 10.0f, pod.y - 16.0f, 20.0f, 32.0f}, Color{0.82f, 0.86f, 0.9f});
      canvas.draw_rect({pod.x - 10.0f, pod.y - 16.0f, 20.0f, 8.0f}, _color);
    }
  }
}

}  // namespace zorvat
