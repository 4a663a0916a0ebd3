/*
 * Turns shapes and text given in HUD units into canvas calls in window pixels. Positions go
 * through `_p` and lengths are multiplied by `_k`, while stroke widths are held at one pixel or
 * more so thin lines survive a small window. `pill` and `polygon` share the `_points` buffer and
 * clear it first, so its contents last just until the next such call. `text` picks a pixel size,
 * cuts to the box, aligns and rounds; `px`, `width`, `ink` and `fits` follow its size rules, so
 * layout code can ask first. With a marks list, `box` and `text` also record what they drew.
 */
#include "ui/mission/HudPen.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/Utf8.hpp"
#include "engine/ui/StyleBoxFlat.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Takes a radius already in window pixels. A radius of 25 gives 22 + 10 = 32 points; tiny circles
// keep 12 and large ones stop at 64.
int points_for(float radius) { return std::clamp(static_cast<int>(radius * 0.9f) + 10, 12, 64); }
}  // namespace

void HudPen::rect(const Rect2& r, Color c) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  _canvas.draw_rect({_p(r.position), _p(r.size)}, c);
}

void HudPen::panel(const Rect2& r, float radius, float alpha) {
  // `alpha` scales the fill's own alpha, so a translucent panel stays translucent, but it sets the
  // border's alpha directly.
  box(r, Palette::PANEL.with_alpha(Palette::PANEL.a * alpha), Style::PANEL_BORDER.with_alpha(alpha), 1.0f, radius);
}

void HudPen::box(const Rect2& r, Color fill, Color border, float border_w, float radius) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  StyleBoxFlat look;
  look.bg_color = fill;
  look.border_color = border;
  look.set_border_width_all(std::max(1.0f, border_w * _k));
  // The cut stops at half the shorter side, so two corners cannot overlap: a box 52 high gets 26
  // at most.
  const float cut = std::min(radius * Style::CHAMFER_PER_RADIUS, std::min(r.size.x, r.size.y) * 0.5f);
  look.set_chamfer_all(cut * _k);
  look.draw(_canvas, {_p(r.position), _p(r.size)});
  _mark("", {_p(r.position), _p(r.size)});
}

void HudPen::pill(const Rect2& r, Color c, float outline) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  // Expects a pill at least as wide as it is high. At 26 by 20 the radius is 10 and the end
  // centres sit at x = 10 and x = 16.
  const float rad = r.size.y * 0.5f;
  const Vec2 left = r.position + Vec2{rad, rad};
  const Vec2 right = r.position + Vec2{r.size.x - rad, rad};
  _points.clear();
  // Each end gets 15 points; the straight sides come from joining the last point of one end to the
  // first of the other.
  const int n = 14;
  // The right end from the top down, then the left end from the bottom up.
  for (int i = 0; i <= n; ++i) {
    const float a = -PI * 0.5f + PI * static_cast<float>(i) / n;
    _points.push_back(_p(right + Vec2{std::cos(a), std::sin(a)} * rad));
  }
  for (int i = 0; i <= n; ++i) {
    const float a = PI * 0.5f + PI * static_cast<float>(i) / n;
    _points.push_back(_p(left + Vec2{std::cos(a), std::sin(a)} * rad));
  }
  if (outline > 0.0f)
    _canvas.draw_polyline(_points, c, std::max(1.0f, outline * _k), true);
  else
    _canvas.draw_polygon(_points, c);
}

void HudPen::disc(Vec2 at, float radius, Color c) { _canvas.draw_circle(_p(at), radius * _k, c); }

void HudPen::ring(Vec2 at, float radius, Color c, float width) {
  _canvas.draw_arc(_p(at), radius * _k, 0.0f, 2.0f * PI, points_for(radius * _k), c, std::max(1.0f, width * _k));
}

void HudPen::arc(Vec2 at, float radius, float from, float to, Color c, float width) {
  if (to <= from) return;
  _canvas.draw_arc(_p(at), radius * _k, from, to, points_for(radius * _k), c, std::max(1.0f, width * _k));
}

void HudPen::line(Vec2 a, Vec2 b, Color c, float width) {
  _canvas.draw_line(_p(a), _p(b), c, std::max(1.0f, width * _k));
}

void HudPen::polygon(std::span<const Vec2> points, Color c) {
  _points.clear();
  for (Vec2 p : points) _points.push_back(_p(p));
  _canvas.draw_polygon(_points, c);
}

// Size 16 at k = 0.75 gives 12 px; at k = 0.4 it would round to 6 and is raised to 8.
int HudPen::px(int size) const {
  return std::max(MIN_TEXT_PX, static_cast<int>(std::lround(static_cast<float>(size) * _k)));
}

// Measures at the raised pixel size and divides by `_k`, which must not be zero. At k = 0.5 a size
// 10 text is measured at 8 px, not 5.
float HudPen::width(Font* font, std::string_view text, int size) const {
  return font ? font->measure(text, px(size)).x / _k : 0.0f;
}

Rect2 HudPen::ink(Font* font, std::string_view text, int size) const {
  if (!font) return {};
  const int n = px(size);
  std::vector<CanvasFont::Glyph> glyphs;
  font->shape(text, n, glyphs);
  Rect2 box;
  bool any = false;
  for (const CanvasFont::Glyph& g : glyphs) {
    // The first glyph replaces the default rect instead of merging with it, which would drag the
    // origin into the box.
    box = any ? box.merge(g.rect) : g.rect;
    any = true;
  }
  if (!any) return {};
  // Glyph rects count from the top of the line; taking off the ascent makes them relative to the
  // baseline, so ink above it has a negative y.
  box.position.y -= static_cast<float>(font->ascent(n));
  return {box.position / _k, box.size / _k};
}

bool HudPen::fits(Font* font, std::string_view text, int size, float box) const {
  if (!font) return true;
  const int scaled = static_cast<int>(std::lround(static_cast<float>(size) * _k));
  // Must match the shrinking loop in `text`. Size 10 at k = 0.6 scales to 6, is raised to 8 and
  // may shrink to 7; at k = 1 it stays 10.
  const int least = std::min(px(size), std::max(scaled, LEAST_TEXT_PX));
  return font->measure(text, least).x <= box * _k;
}

void HudPen::text(Font* font, Vec2 at, std::string_view text, int size, Color c, Align align, float box) {
  if (!font || text.empty() || c.a <= 0.0f) return;
  const int scaled = static_cast<int>(std::lround(static_cast<float>(size) * _k));
  int n = px(size);
  // Shrinks a boxed text just when `px` raised it above its scaled size; otherwise a wide text
  // goes straight to the cut below.
  if (box > 0.0f && n > scaled)
    while (n > std::max(scaled, LEAST_TEXT_PX) && font->measure(text, n).x > box * _k) --n;
  Vec2 base = _p(at);
  std::string cut;
  std::string_view shown = text;
  if (box > 0.0f) {
    const float room = box * _k;
    if (font->measure(text, n).x > room) {
      cut = fit(font, text, n, room);
      shown = cut;
    }
    // Measured after the cut, so the alignment uses what is really shown.
    const float w = font->measure(shown, n).x;
    if (align == Align::CENTER) base.x += std::floor((room - w) * 0.5f);
    if (align == Align::RIGHT) base.x += room - w;
  } else if (align != Align::LEFT) {
    // Without a box, `at` is the text's centre or right end, so the start moves left by half or
    // all of the width.
    const float w = font->measure(shown, n).x;
    base.x -= align == Align::CENTER ? std::floor(w * 0.5f) : w;
  }
  // Whole pixels, so glyphs land crisp and neighbours keep the air the layout gave them.
  base = {std::round(base.x), std::round(base.y)};
  const Vec2 drawn = font->draw(_canvas, base, shown, n, c);
  if (_marks) _mark_text(font, text, shown, n, {{base.x, base.y - static_cast<float>(font->ascent(n))}, drawn});
}

void HudPen::_mark_text(Font* font, std::string_view asked, std::string_view shown, int size_px, const Rect2& line) {
  std::vector<CanvasFont::Glyph> glyphs;
  font->shape(shown, size_px, glyphs);
  Rect2 ink;
  bool any = false;
  for (const CanvasFont::Glyph& g : glyphs) {
    const Rect2 r{line.position + g.rect.position, g.rect.size};
    ink = any ? ink.merge(r) : r;
    any = true;
  }
  _marks->push_back({std::string(shown), line, std::string(asked), ink});
}

float HudPen::measure(Font* font, std::string_view text, int size) {
  return font ? font->measure(text, size).x : 0.0f;
}

std::string HudPen::fit(Font* font, std::string_view text, int size, float width) {
  std::string out;
  if (!font) return out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    Utf8::next(text, j);
    // Measures the whole front each time instead of adding up single characters. If even the first
    // is too wide, the result is empty.
    std::string longer = out;
    longer.append(text.substr(i, j - i));
    if (font->measure(longer, size).x > width) break;
    out = std::move(longer);
    i = j;
  }
  return out;
}

}  // namespace zorvat
