/*
 * Paints the effect pictures in code. Each strip is one wide canvas: frame i gets its own square
 * clip, so soft edges cannot spill into the neighbouring frame, and shapes grow, shrink or fade by
 * factors worked out from i. The explosion and the spark take their jitter from a generator with a
 * constant seed that runs on through all frames, so adding, removing or reordering a random draw
 * shifts the values later draws get. The glow sets its pixels directly.
 */
#include "tools/assetgen/FxArt.hpp"

#include <cmath>

#include "engine/math/Rng.hpp"
#include "tools/assetgen/Palette.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
Paint ball(Vec2 c, float r, Color inner, Color outer) { return Paint::radial(c, r, {{0, inner}, {1, outer}}); }
}  // namespace

Canvas FxArt::explosion() {
  const int F = 96;
  Canvas cv(F * 5, F);
  Rng rng(0xE5);
  for (int i = 0; i < 5; ++i) {
    float t = static_cast<float>(i) / 4.0f;
    Vec2 c{F * (i + 0.5f), F * 0.5f};
    cv.set_clip(i * F, 0, F, F);
    // The square root makes the blast grow fast at first: the radius is about 16, 29, 34, 39 and
    // 42 over the five frames.
    float r = 16.0f + 26.0f * std::sqrt(t);
    // Smoke puffs around the fireball, darker and thinner as it burns out.
    for (int k = 0; k < 9; ++k) {
      float a = 2.0f * PI * static_cast<float>(k) / 9.0f + rng.randf_range(-0.3f, 0.3f);
      float d = r * rng.randf_range(0.45f, 0.8f);
      float pr = r * rng.randf_range(0.35f, 0.55f);
      Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
      Color smoke = Color{0.16f, 0.13f, 0.12f, 0.75f * (0.4f + 0.6f * t) * (1.0f - 0.55f * t)};
      cv.circle(p, pr, ball(p, pr, smoke, smoke.with_alpha(0)));
    }
    // Falls to 0 in the last frame: the core colour and the ring are then fully clear, while mid
    // keeps alpha 0.38 and the flecks 0.1.
    float heat = 1.0f - t;
    Color core{1.0f, 0.97f, 0.85f, heat};
    Color mid{1.0f, 0.62f, 0.18f, 0.95f * (1.0f - 0.6f * t)};
    Color edge{0.85f, 0.2f, 0.08f, 0.0f};
    cv.circle(c, r, Paint::radial(c, r, {{0, core}, {0.35f, mid}, {1, edge}}));
    // Hot flecks flung out.
    for (int k = 0; k < 7; ++k) {
      float a = rng.randf_range(0, 2 * PI);
      float d = r * rng.randf_range(0.6f, 1.05f);
      Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
      cv.circle(p, 1.6f + 1.2f * heat, pal::AMBER.lightened(0.3f).with_alpha(0.9f * heat + 0.1f));
    }
    if (i == 0) cv.circle(c, 12, Paint::radial(c, 12, {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 0.8f, 0}}}));
    if (i >= 2) cv.ring(c, r * 1.05f, 2.5f * heat + 0.5f, Color{1, 0.7f, 0.35f, 0.35f * heat});
  }
  cv.reset_clip();
  return cv;
}

Canvas FxArt::spark() {
  const int F = 32;
  Canvas cv(F * 3, F);
  Rng rng(0x5A);
  for (int i = 0; i < 3; ++i) {
    Vec2 c{F * (i + 0.5f), F * 0.5f};
    cv.set_clip(i * F, 0, F, F);
    float len = 13.0f - 3.0f * static_cast<float>(i), fade = 1.0f - 0.3f * static_cast<float>(i);
    for (int k = 0; k < 6; ++k) {
      // Six rays 60 degrees apart; the jitter of at most 0.35 rad, about 20 degrees, cannot make
      // two of them cross.
      float a = 2.0f * PI * static_cast<float>(k) / 6.0f + rng.randf_range(-0.35f, 0.35f);
      Vec2 d{std::cos(a), std::sin(a)};
      float l = len * rng.randf_range(0.6f, 1.0f);
      cv.line(c + d * (2.0f + 2.0f * i), c + d * l, 2.2f - 0.4f * i, Color{1, 0.92f, 0.6f, fade});
    }
    float r = 6.0f - 1.5f * i;
    cv.circle(c, r, ball(c, r, Color{1, 1, 1, fade}, Color{1, 0.8f, 0.4f, 0}));
  }
  cv.reset_clip();
  return cv;
}

Canvas FxArt::muzzle() {
  const int F = 32;
  Canvas cv(F * 3, F);
  for (int i = 0; i < 3; ++i) {
    float x0 = static_cast<float>(F * i);
    cv.set_clip(i * F, 0, F, F);
    float k = 1.0f - 0.28f * static_cast<float>(i);
    Vec2 c{x0 + 16, 16};
    // The first frame's tip lies at x0 + 33, one pixel beyond the frame, where the gradient has
    // faded out and the clip cuts it.
    float len = 15.0f * k + 2.0f, w = 6.0f * k + 1.0f;
    // A forward cone with two side prongs and a round bloom at the barrel.
    cv.fill(Contour{{c.x - 3, c.y - w * 0.5f}, {c.x + len, c.y}, {c.x - 3, c.y + w * 0.5f}},
            Paint::linear({c.x - 3, c.y}, {c.x + len, c.y}, {{0, Color{1, 1, 1, 0.95f}}, {1, Color{1, 1, 1, 0}}}));
    for (float s : {-1.0f, 1.0f})
      cv.fill(Contour{{c.x, c.y}, {c.x + len * 0.45f, c.y + s * w * 0.95f}, {c.x + 2, c.y + s * 1.0f}},
              Color{0.95f, 0.95f, 0.95f, 0.7f * k});
    float r = 7.0f * k + 1.0f;
    cv.circle(c, r, ball(c, r, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
  }
  cv.reset_clip();
  return cv;
}

Canvas FxArt::glow() {
  Canvas cv(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = (x + 0.5f - 16) / 16, dy = (y + 0.5f - 16) / 16;
      float d2 = dx * dx + dy * dy;
      // The factor 1 - d2 brings the glow to exactly 0 at the rim; the exponential alone would
      // stop at exp(-4), about 0.018, and leave a faint edge.
      float a = d2 >= 1.0f ? 0.0f : std::exp(-4.0f * d2) * (1.0f - d2);
      float* p = cv.pixel(x, y);
      // Canvas pixels are premultiplied, so white at alpha a is a in all four channels.
      p[0] = p[1] = p[2] = p[3] = a;
    }
  return cv;
}

}  // namespace zorvat::assetgen
