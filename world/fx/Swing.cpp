/*
 * Draws one melee strike in one of four styles from the node's origin. The constructor seeds the
 * generator and gives a provisional life; enter_tree then sets the life for the chosen style and,
 * for a slam, builds the cracks. draw turns age over life into a progress k from 0 to 1 and passes
 * it to that style's method. Style and reach are read again at each draw but life and cracks are
 * not, so changing those fields after the node has entered the tree puts them out of step.
 */
#include "world/fx/Swing.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
// STYLES and LIVES share their indices, and the switch in draw uses the same numbers, so adding or
// moving a style means changing all three.
constexpr std::array<std::string_view, 4> STYLES = {"punch", "slash", "jab", "slam"};
constexpr std::array<double, 4> LIVES = {0.22, 0.26, 0.32, 0.5};

int style_index(std::string_view s) {
  for (std::size_t i = 0; i < STYLES.size(); ++i)
    if (STYLES[i] == s) return static_cast<int>(i);
  // An unknown name becomes index 0, the punch, for the life, the reported style and the drawing
  // alike.
  return 0;
}

void block(Canvas& canvas, Vec2 c, float w, float h, Color fill, Color outline, float line) {
  const Rect2 r{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  canvas.draw_rect(r, fill);
  canvas.draw_rect_outline(r, outline, line);
}
}  // namespace

Swing::Swing() : FxNode("Swing", LIVES[0]) {
  static std::uint64_t count = 0;
  // The running count gives different seeds to swings created within the same clock tick.
  _rng.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) + (++count) * 7919u);
}

double Swing::life_of(std::string_view s) { return LIVES[static_cast<std::size_t>(style_index(s))]; }

std::string_view Swing::drawn_style() const { return STYLES[static_cast<std::size_t>(style_index(style))]; }

void Swing::enter_tree() {
  life = life_of(style);
  _cracks.clear();
  if (drawn_style() != "slam") return;
  for (int i = 0; i < 7; ++i) {
    const float base = static_cast<float>(i) * 2.0f * PI / 7.0f + _rng.randf_range(-0.3f, 0.3f);
    // The inner braces are one default point, so the crack starts with an entry before the loop
    // adds more.
    std::vector<Vec2> crack{{}};
    float r = 0.0f;
    // Each round adds at least 18, so the loop ends. With a reach of 110 it stops at the first
    // radius of 104.5 or more.
    while (r < 0.95f * reach) {
      r += _rng.randf_range(18.0f, 34.0f);
      crack.push_back(Vec2::from_angle(base + _rng.randf_range(-0.18f, 0.18f)) * r);
    }
    _cracks.push_back(std::move(crack));
  }
  queue_redraw();
}

void Swing::draw(Canvas& canvas) {
  const float k = std::clamp(static_cast<float>(age() / life), 0.0f, 1.0f);
  switch (style_index(style)) {
    case 1: _slash(canvas, k); break;
    case 2: _jab(canvas, k); break;
    case 3: _slam(canvas, k); break;
    default: _punch(canvas, k); break;
  }
}

void Swing::_punch(Canvas& canvas, float k) {
  const float a = 1.0f - k;
  // The trail sweeps from -1.05 to 1.05 radians and is complete at k of about 0.45. At k = 0 it
  // has no extent and is skipped.
  const float end = -1.05f + 2.1f * std::min(1.0f, k * 2.2f);
  if (end > -1.05f) {
    canvas.draw_arc({}, 0.72f * reach, -1.05f, end, 24, color.with_alpha(0.3f * a), 40.0f);
    canvas.draw_arc({}, 0.85f * reach, -1.05f, end, 24, Color{1, 1, 1, 0.9f * a}, 7.0f);
  }
  // Half a sine wave sends the fist out and back: full stretch at k = 0.3125, home at 0.625, where
  // it stays while the rest fades.
  const float out = std::sin(std::min(1.0f, 1.6f * k) * PI);
  const Vec2 fist{30.0f + (0.8f * reach - 30.0f) * out, 0.0f};
  canvas.draw_line({20.0f, 0.0f}, fist, Color::hex("#2C4650").with_alpha(a), 12.0f);
  canvas.draw_circle(fist, 15.0f, color.with_alpha(0.35f * a));
  block(canvas, fist, 20.0f, 22.0f, Color::hex("#D8F6FA").with_alpha(a), color.with_alpha(a), 2.0f);
}

void Swing::_slash(Canvas& canvas, float k) {
  const float t = std::min(1.0f, k / 0.55f);
  // Cubic ease-out: halfway through the cut, ease is already 0.875 and the blade stands at 1.05 of
  // its final 1.4 radians.
  const float ease = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  const float blade = -1.4f + 2.8f * ease;
  // The fade begins only when the cut is finished, at k = 0.55.
  const float fade = k <= 0.55f ? 1.0f : std::max(0.0f, 1.0f - (k - 0.55f) / 0.45f);
  constexpr int BANDS = 14;
  const float inner = 36.0f;
  if (blade > -1.4f) {
    // The swept sector is cut into bands whose alpha grows towards the blade, which makes the
    // trail. cols follows the corner order of pts, so the inner edge is clear and the outer one
    // coloured.
    for (int i = 0; i < BANDS; ++i) {
      const float a0 = -1.4f + (blade + 1.4f) * static_cast<float>(i) / BANDS;
      const float a1 = -1.4f + (blade + 1.4f) * static_cast<float>(i + 1) / BANDS;
      const Color outer = color.with_alpha(0.45f * fade * static_cast<float>(i + 1) / BANDS);
      const Color clear = color.with_alpha(0.0f);
      const std::array<Vec2, 4> pts = {Vec2::from_angle(a0) * inner, Vec2::from_angle(a0) * reach,
                                       Vec2::from_angle(a1) * reach, Vec2::from_angle(a1) * inner};
      const std::array<Color, 4> cols = {clear, outer, outer, clear};
      canvas.draw_polygon(pts, cols);
    }
    canvas.draw_arc({}, reach, -1.4f, blade, 24, Color{1, 1, 1, 0.8f * fade}, 3.0f);
  }
  const Vec2 d = Vec2::from_angle(blade);
  canvas.draw_line(d * 30.0f, d * reach, color.with_alpha(0.4f * fade), 16.0f);
  canvas.draw_line(d * 30.0f, d * reach, Color{1, 1, 1, fade}, 4.0f);
  canvas.draw_line(d * 14.0f, d * 30.0f, Color::hex("#3A4A55").with_alpha(fade), 8.0f);
  const Vec2 across = d.orthogonal() * 10.0f;
  canvas.draw_line(d * 30.0f - across, d * 30.0f + across, color.with_alpha(fade), 4.0f);
}

void Swing::_jab(Canvas& canvas, float k) {
  // The arm is fully out at k = 0.3, holds until 0.65, then shrinks to 40% of its length as it
  // fades. With a reach of 110 that is 104.5 down to 41.8.
  float len = 30.0f + (0.95f * reach - 30.0f) * std::min(1.0f, k / 0.3f);
  float a = 1.0f;
  if (k > 0.65f) {
    const float back = (k - 0.65f) / 0.35f;
    len *= 1.0f - 0.6f * back;
    a = 1.0f - back;
  }
  const Vec2 tip{len, 0.0f};
  canvas.draw_line({12.0f, 0.0f}, tip, Color::hex("#2A2438").with_alpha(a), 12.0f);
  canvas.draw_line({12.0f, 0.0f}, tip, color.with_alpha(0.6f * a), 3.0f);
  canvas.draw_circle(tip, 22.0f + 10.0f * std::sin(40.0f * k), color.with_alpha(0.25f * a));
  canvas.draw_circle(tip, 9.0f, Color{1, 1, 1, a});
  if (k < 0.3f) return;
  const Color spark = color.lightened(0.4f).with_alpha(a);
  // The sparks are rolled afresh at each draw, so they flicker, and drawing moves the generator
  // on.
  for (int s = 0; s < 4; ++s) {
    std::array<Vec2, 5> pts;
    pts[0] = tip;
    float dir = _rng.randf_range(-PI, PI);
    for (int i = 1; i < 5; ++i) {
      pts[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(i - 1)] +
                                         Vec2::from_angle(dir) * _rng.randf_range(10.0f, 22.0f);
      dir += _rng.randf_range(-0.9f, 0.9f);
    }
    canvas.draw_polyline(pts, spark, 2.0f);
  }
}

void Swing::_slam(Canvas& canvas, float k) {
  const Vec2 land{0.5f * reach, 0.0f};
  if (k < 0.28f) {
    const float s = k / 0.28f;
    // The head shrinks from double size to normal as it comes down, faster towards the end: 1.75
    // at s = 0.5.
    const float grow = 2.0f - s * s;
    const Vec2 head = land + Vec2{-30.0f, -60.0f} * (1.0f - s);
    canvas.draw_circle(land, 34.0f * (1.0f - 0.5f * s), Color{0, 0, 0, 0.3f * s});
    canvas.draw_line({}, head, Color::hex("#5A4632"), 8.0f * grow);
    block(canvas, head, 26.0f * grow, 40.0f * grow, Color::hex("#3A3F46"), color, 3.0f);
    canvas.draw_circle(head, 6.0f * grow, color.with_alpha(0.8f));
    return;
  }
  // Progress restarts at zero on impact, and the cracks, ring and fade run on it.
  const float s2 = (k - 0.28f) / 0.72f;
  const float fade = 1.0f - s2;
  for (const std::vector<Vec2>& crack : _cracks) {
    // Cracks open outward during the first third of this phase. A crack of 6 points at s2 = 0.1
    // shows ceil(1.8) = 2 of them, the fewest that make a line.
    const auto n = static_cast<std::size_t>(
        std::ceil(static_cast<float>(crack.size()) * std::min(1.0f, 3.0f * s2)));
    if (n >= 2) canvas.draw_polyline(std::span(crack.data(), std::min(n, crack.size())), color.with_alpha(0.8f * fade), 3.0f);
  }
  // The ring eases out from 0.3 to 1.2 times reach, passing 0.975 at s2 = 0.5.
  const float r = reach * (0.3f + 0.9f * (1.0f - (1.0f - s2) * (1.0f - s2)));
  canvas.draw_circle({}, r, color.with_alpha(0.12f * fade));
  canvas.draw_arc({}, r, 0.0f, 2.0f * PI, 48, Color{1, 1, 1, 0.9f * fade}, 6.0f * fade + 1.0f);
  canvas.draw_arc({}, 0.8f * r, 0.0f, 2.0f * PI, 48, color.with_alpha(0.6f * fade), 10.0f * fade + 1.0f);
  canvas.draw_line({}, land, Color::hex("#5A4632").with_alpha(fade), 8.0f);
  block(canvas, land, 26.0f, 40.0f, Color::hex("#3A3F46").with_alpha(fade), color.with_alpha(fade), 3.0f);
  canvas.draw_circle(land, 6.0f, color.with_alpha(0.8f * fade));
}

}  // namespace zorvat
