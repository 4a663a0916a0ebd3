/*
 * Stores splats as ready-made circles, so the random shape is rolled once in add_splat and looks
 * the same on every redraw. The deque runs from oldest to newest, and a splat's place in it sets
 * its alpha.
 */
#include "world/fx/Decals.hpp"

#include <numbers>

#include "engine/render/Canvas.hpp"

namespace zorvat {

void Decals::add_splat(Vec2 at, Color color, float size, Rng& rng) {
  constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
  Splat s{at, color, size, {}};
  const int blobs = rng.randi_range(5, 9);
  for (int i = 0; i < blobs; ++i) {
    const float angle = rng.randf_range(0.0f, TURN);
    const float dist = rng.randf_range(0.0f, 22.0f) * size;
    const float radius = rng.randf_range(4.0f, 10.0f) * size;
    s.blobs.push_back({Vec2::from_angle(angle) * dist, radius});
  }
  // Four droplets land beyond the main blobs, which reach at most 22 times the size.
  for (int i = 0; i < 4; ++i) {
    const float angle = rng.randf_range(0.0f, TURN);
    const float dist = rng.randf_range(28.0f, 46.0f) * size;
    const float radius = rng.randf_range(2.0f, 4.0f);
    s.blobs.push_back({Vec2::from_angle(angle) * dist, radius});
  }
  _splats.push_back(std::move(s));
  while (static_cast<int>(_splats.size()) > MAX) _splats.pop_front();
  queue_redraw();
}

// Measured against MAX, not n, so a few splats stay near full strength. With n at 140, the oldest
// gets 0.12 and the newest about 0.398.
float Decals::alpha_of(int i, int n) {
  const float t = static_cast<float>(n - i) / static_cast<float>(MAX);
  return NEWEST_ALPHA + (OLDEST_ALPHA - NEWEST_ALPHA) * t;
}

void Decals::draw(Canvas& canvas) {
  const int n = static_cast<int>(_splats.size());
  for (int i = 0; i < n; ++i) {
    const Splat& s = _splats[static_cast<std::size_t>(i)];
    const float a = alpha_of(i, n);
    const Color c = s.color.with_alpha(a);
    for (const Blob& b : s.blobs) canvas.draw_circle(s.at + b.at, b.radius, c);
    canvas.draw_circle(s.at, 7.0f * s.size, s.color.darkened(0.4f).with_alpha(a));
  }
}

}  // namespace zorvat
