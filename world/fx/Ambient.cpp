/*
 * Keeps a fixed set of motes drifting across the view in screen coordinates. setup scatters them,
 * advance moves them against the camera's motion, and a mote that leaves the view is reborn on the
 * opposite side, so the field neither thins nor grows. Each mote's depth sets its speed, size and
 * parallax together.
 */
#include "world/fx/Ambient.hpp"

#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/render/Camera2D.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
const Color EMBER{1.0f, 0.55f, 0.2f, 0.7f};
const Color DUST{0.75f, 0.82f, 0.9f, 0.22f};

// fmod keeps the sign of v, so negatives are lifted by one size: -12 in 1280 gives 1268.
float wrap(float v, float size) {
  if (size <= 0.0f) return 0.0f;
  float r = std::fmod(v, size);
  return r < 0.0f ? r + size : r;
}
}  // namespace

Ambient::Ambient(std::uint64_t seed) : CanvasItem("Ambient") {
  _rng.seed(seed != 0 ? seed
                      : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Ambient::setup(Handle<Camera2D> camera, Vec2 view) {
  _camera = camera;
  _view = view;
  _has_center = false;
  _motes.assign(COUNT, Mote{});
  for (Mote& m : _motes) {
    const float x = _rng.randf_range(0.0f, _view.x);
    const float y = _rng.randf_range(0.0f, _view.y);
    _birth(m, {x, y});
  }
  queue_redraw();
}

void Ambient::_birth(Mote& m, Vec2 at) {
  m.pos = at;
  m.ember = _rng.chance(EMBER_ODDS);
  m.depth = _rng.randf_range(0.3f, 1.0f);
  const float vx = _rng.randf_range(8.0f, 30.0f);
  const float vy = _rng.randf_range(-24.0f, -6.0f);
  m.vel = Vec2{vx, vy} * m.depth;
  m.radius = _rng.randf_range(1.0f, 2.6f) * m.depth * (m.ember ? 1.3f : 1.0f);
  m.phase = _rng.randf_range(0.0f, TURN);
}

void Ambient::advance(double dt_) {
  const float dt = static_cast<float>(dt_);
  Vec2 moved;
  if (_camera) {
    const Vec2 c = _camera->get_screen_center();
    if (_has_center) moved = c - _last_center;
    // A longer move is taken as a cut, not a pan; without this the whole field would leap.
    if (moved.length() > JUMP) moved = {};
    _last_center = c;
    _has_center = true;
  }
  for (Mote& m : _motes) {
    m.phase += 2.0f * dt;
    // At depth 1, a camera move of 10 to the right shifts the mote 5 to the left.
    m.pos += m.vel * dt + Vec2{std::sin(m.phase) * SWAY * dt, 0.0f} - moved * (0.5f * m.depth);
    if (m.pos.x < -MARGIN || m.pos.y < -MARGIN || m.pos.x > _view.x + MARGIN || m.pos.y > _view.y + MARGIN)
      _birth(m, {wrap(m.pos.x, _view.x), wrap(m.pos.y, _view.y)});
  }
  queue_redraw();
}

void Ambient::draw(Canvas& canvas) {
  for (const Mote& m : _motes) {
    // Swings between 0.4 and 1.0.
    const float flicker = 0.7f + 0.3f * std::sin(3.0f * m.phase);
    const Color c = m.ember ? EMBER : DUST;
    canvas.draw_circle(m.pos, m.radius, c.with_alpha(c.a * flicker));
    if (m.ember) canvas.draw_circle(m.pos, 3.0f * m.radius, c.with_alpha(0.08f * flicker));
  }
}

}  // namespace zorvat
