/*
 * Throws out the debris of a destroyed body. setup makes all the random draws and fills the lists,
 * step moves their entries, and draw only reads them. A chunk keeps its ground position apart from
 * its height, so it can fall and bounce while its shadow stays on the ground. Sparks, drops and
 * puffs are hidden by age rather than erased, so the counts stay as setup left them.
 */
#include "world/fx/Gibs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
}

void Gibs::setup(Color color, bool machine, float size, Rng& rng) {
  _color = color;
  _machine = machine;
  // A negative size counts as zero and gives no debris. Size 1 gives 6 chunks, plus 14 sparks and
  // 4 puffs for a machine or 12 drops otherwise.
  const float s = std::max(0.0f, size);
  const int chunks = static_cast<int>(std::lround(6.0f * s));
  for (int i = 0; i < chunks; ++i) {
    Chunk c;
    // Drawn in its own statement because C++ does not fix which operand of * is evaluated first;
    // inside the product below, the two draws could swap and a seeded run would change.
    const float dir = rng.randf_range(0.0f, TURN);
    c.vel = Vec2::from_angle(dir) * (rng.randf_range(60.0f, 200.0f) * std::sqrt(s));
    c.up = rng.randf_range(120.0f, 260.0f);
    c.angle = rng.randf_range(0.0f, TURN);
    c.spin = rng.randf_range(-12.0f, 12.0f);
    c.half = rng.randf_range(3.0f, 6.5f) * s;
    c.shade = rng.randf_range(0.55f, 1.0f);
    _chunks.push_back(c);
  }
  if (machine) {
    const int sparks = static_cast<int>(std::floor(14.0f * s));
    for (int i = 0; i < sparks; ++i) {
      Speck k;
      const float dir = rng.randf_range(0.0f, TURN);
      k.vel = Vec2::from_angle(dir) * rng.randf_range(180.0f, 420.0f);
      k.life = rng.randf_range(0.2f, 0.5f);
      _sparks.push_back(k);
    }
    const int puffs = static_cast<int>(std::floor(4.0f * s));
    for (int i = 0; i < puffs; ++i) {
      Puff p;
      const float ox = rng.randf_range(-8.0f, 8.0f);
      const float oy = rng.randf_range(-8.0f, 8.0f);
      p.pos = Vec2{ox, oy} * s;
      const float vx = rng.randf_range(-12.0f, 12.0f);
      const float vy = rng.randf_range(-40.0f, -20.0f);
      p.vel = {vx, vy};
      p.radius = rng.randf_range(8.0f, 14.0f) * s;
      p.delay = rng.randf_range(0.0f, 0.25f);
      _puffs.push_back(p);
    }
  } else {
    const int drops = static_cast<int>(std::floor(12.0f * s));
    for (int i = 0; i < drops; ++i) {
      Speck d;
      const float dir = rng.randf_range(0.0f, TURN);
      d.vel = Vec2::from_angle(dir) * rng.randf_range(80.0f, 300.0f);
      d.radius = rng.randf_range(1.5f, 3.5f);
      d.life = rng.randf_range(0.3f, 0.6f);
      _drops.push_back(d);
    }
  }
}

void Gibs::step(double dt_) {
  const float dt = static_cast<float>(dt_);
  for (Chunk& c : _chunks) {
    // A chunk on the ground with no upward speed has come to rest and only slides, in the else
    // branch.
    if (c.height > 0.0f || c.up > 0.0f) {
      c.up -= GRAVITY * dt;
      c.height += c.up * dt;
      if (c.height <= 0.0f) {
        c.height = 0.0f;
        // up is negative here. Landing at 200 beats BOUNCE_MIN and rebounds at -0.35 * -200 = 70;
        // landing at 80 sets up to zero, and the chunk slides from the next step on.
        c.up = -c.up > BOUNCE_MIN ? BOUNCE * c.up : 0.0f;
        c.vel *= 0.5f;
        c.spin *= 0.5f;
      } else {
        c.pos += c.vel * dt;
        c.angle += c.spin * dt;
      }
    } else {
      c.pos += c.vel * dt;
      c.vel *= 0.85f;
    }
  }
  for (Speck& d : _drops) {
    d.pos += d.vel * dt;
    d.vel *= 0.9f;
  }
  for (Speck& k : _sparks) {
    k.pos += k.vel * dt;
    k.vel *= 0.88f;
  }
  const float t = static_cast<float>(age());
  for (Puff& p : _puffs) {
    // draw makes the same test, so a delayed puff first appears at its starting place and size.
    if (t < p.delay) continue;
    p.pos += p.vel * dt;
    p.radius += 14.0f * dt;
  }
}

void Gibs::draw(Canvas& canvas) {
  const float t = static_cast<float>(age());
  // Chunks stay opaque until 1.1 s and fade over the last half second: an age of 1.35 gives 0.5.
  const float fade = std::clamp((static_cast<float>(LIFE) - t) / 0.5f, 0.0f, 1.0f);
  for (const Puff& p : _puffs) {
    if (t < p.delay) continue;
    const float since = t - p.delay;
    canvas.draw_circle(p.pos, p.radius, Color{0.18f, 0.18f, 0.2f, std::clamp(0.45f - 0.3f * since, 0.0f, 0.45f)});
  }
  for (const Speck& d : _drops)
    if (t < d.life) canvas.draw_circle(d.pos, d.radius, Color{0.55f, 1.0f, 0.25f, 1.0f - t / d.life});
  const Color grey{0.45f, 0.47f, 0.5f};
  for (const Chunk& c : _chunks) {
    canvas.draw_circle(c.pos, 0.55f * c.half, Color{0, 0, 0, 0.3f * fade});
    const Vec2 at = c.pos - Vec2{0.0f, c.height};
    const Color base = (_machine ? grey.lerp(_color, 0.35f) : _color).darkened(1.0f - c.shade).with_alpha(fade);
    std::array<Vec2, 4> pts;
    if (_machine) {
      pts = {Vec2{-c.half, -c.half * 0.5f}, Vec2{c.half, -c.half * 0.5f}, Vec2{c.half, c.half * 0.5f},
             Vec2{-c.half, c.half * 0.5f}};
    } else {
      pts = {Vec2{c.half, 0.0f}, Vec2{0.0f, 0.7f * c.half}, Vec2{-c.half, 0.0f}, Vec2{0.0f, -0.7f * c.half}};
    }
    // The corners turn about the chunk's own centre before they move to its raised position; the
    // other order would swing the chunk round the node's origin.
    for (Vec2& p : pts) p = at + p.rotated(c.angle);
    canvas.draw_polygon(pts, base);
  }
  for (const Speck& k : _sparks)
    if (t < k.life)
      canvas.draw_line(k.pos, k.pos - k.vel * 0.04f, Color{1.0f, 0.85f, 0.4f, 1.0f - t / k.life}, 2.0f);
}

}  // namespace zorvat
