/*
 * A software painter that holds its image as floating-point RGBA with colour premultiplied by
 * alpha. Shape helpers turn rectangles, rings, arcs and strokes into contours, and all of them end
 * in one scanline fill. It counts covered subsamples per pixel and hands each row to the
 * compositor, which applies the current blend mode. The transform and clip act in that fill;
 * whole-image operations such as blur, outline and image drawing work on the pixels directly and
 * ignore both. Export to bytes divides the alpha back out, while JPEG output flattens onto a
 * backdrop.
 */
#include "tools/assetgen/Canvas.hpp"

#include "engine/io/PngWriter.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr int SS = 4;  // samples per pixel along each axis

// A non-horizontal contour side stored top to bottom: xtop is x at ytop, and slope is the change
// in x per unit of y. `dir` keeps the direction the side had before it was flipped, which the
// winding count needs.
struct Edge {
  float ytop, ybot, xtop, slope;
  int dir;
};

struct Crossing {
  float x;
  int dir;
};

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Every contour turned the same way, so that overlapping pieces of one stroke add up
// under the nonzero rule instead of cancelling.
Contour oriented(const Contour& c) {
  // Sums twice the signed area. The square (0,0), (1,0), (1,1), (0,1) gives 2 and the same points
  // reversed give -2, so a negative sum means the contour must be turned round.
  float area = 0.0f;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Vec2& a = c[i];
    const Vec2& b = c[(i + 1) % c.size()];
    area += a.cross(b);
  }
  if (area >= 0.0f) return c;
  return Contour(c.rbegin(), c.rend());
}
}  // namespace

// Needs at least one stop, even for a solid paint, and stops in ascending order of `at`. Positions
// before the first stop or past the last take that stop's colour. Two stops at the same position
// make a hard step.
Color Paint::at(Vec2 p) const {
  if (kind == SOLID || stops.size() == 1) return stops.front().color;
  float t = 0.0f;
  if (kind == LINEAR) {
    Vec2 d = to - from;
    float l2 = d.length_squared();
    // Projects the point onto the gradient line. From x = 0 to x = 10, a point at x = 4 gives t =
    // 0.4. If both ends coincide, t stays 0 instead of dividing by zero.
    t = l2 > 0.0f ? (p - from).dot(d) / l2 : 0.0f;
  } else {
    t = radius > 0.0f ? (p - from).length() / radius : 0.0f;
  }
  if (t <= stops.front().at) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const Stop& a = stops[i - 1];
      const Stop& b = stops[i];
      float span = b.at - a.at;
      return a.color.lerp(b.color, span > 0.0f ? (t - a.at) / span : 1.0f);
    }
  }
  return stops.back().color;
}

Contour Canvas::circle_contour(Vec2 c, float rx, float ry, int segments) {
  // Without a given count, the number of sides grows with the radius: 50 gives 80 sides, while 5
  // would give 8 and is raised to 16. The first point is not repeated, because fill and closed
  // strokes join the last point to the first.
  if (segments <= 0) segments = std::clamp(static_cast<int>(std::max(rx, ry) * 1.6f), 16, 160);
  Contour out;
  out.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
  }
  return out;
}

Contour Canvas::rect_contour(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// Scanline fill with the nonzero rule and 4 by 4 samples per pixel. All contours count towards one
// coverage value, so overlapping pieces of a translucent shape are not painted twice, and a
// contour wound the other way cuts a hole.
void Canvas::fill(const std::vector<Contour>& contours, const Paint& paint) {
  std::vector<Edge> edges;
  float minx = 1e30f, maxx = -1e30f, miny = 1e30f, maxy = -1e30f;
  for (const Contour& c : contours) {
    if (c.size() < 3) continue;
    for (std::size_t i = 0; i < c.size(); ++i) {
      Vec2 a = xf.xform(c[i]);
      Vec2 b = xf.xform(c[(i + 1) % c.size()]);
      minx = std::min({minx, a.x, b.x});
      maxx = std::max({maxx, a.x, b.x});
      miny = std::min({miny, a.y, b.y});
      maxy = std::max({maxy, a.y, b.y});
      // A horizontal side can't cross a sample row, and its slope would divide by zero. It has
      // already widened the bounds, which does no harm.
      if (a.y == b.y) continue;
      // The direction must be taken before the swap, which destroys it.
      int dir = b.y > a.y ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  if (edges.empty()) return;
  // The clip array holds left, top, right and bottom, the last two exclusive. Limiting the box
  // here keeps the later writes inside both the canvas and the clip.
  int px0 = std::max({0, _clip[0], static_cast<int>(std::floor(minx))});
  int px1 = std::min({_w, _clip[2], static_cast<int>(std::ceil(maxx)) + 1});
  int py0 = std::max({0, _clip[1], static_cast<int>(std::floor(miny))});
  int py1 = std::min({_h, _clip[3], static_cast<int>(std::ceil(maxy)) + 1});
  if (px0 >= px1 || py0 >= py1) return;
  // Sorting by top lets next_edge move forward through the list just once over the whole fill.
  // Edges that start above the first row join at its first sample.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ytop < b.ytop; });

  std::vector<int> counts(static_cast<std::size_t>(px1 - px0), 0);
  std::vector<Crossing> xs;
  std::vector<const Edge*> active;
  std::size_t next_edge = 0;
  const int sub_lo = px0 * SS, sub_hi = px1 * SS;
  for (int py = py0; py < py1; ++py) {
    int touched_lo = px1, touched_hi = px0;
    for (int s = 0; s < SS; ++s) {
      // Samples sit at the middle of each quarter row: for py = 10 they are 10.125, 10.375, 10.625
      // and 10.875.
      float sy = static_cast<float>(py) + (static_cast<float>(s) + 0.5f) / SS;
      while (next_edge < edges.size() && edges[next_edge].ytop <= sy) active.push_back(&edges[next_edge++]);
      xs.clear();
      for (std::size_t i = 0; i < active.size();) {
        const Edge* e = active[i];
        // An edge is live from ytop up to but not including ybot, so a vertex shared by two
        // stacked edges counts once. The dead edge is replaced by the last one and i stays put,
        // since the replacement still has to be tested. Order in `active` is free because the
        // crossings are sorted below.
        if (e->ybot <= sy) {
          active[i] = active.back();
          active.pop_back();
          continue;
        }
        // Computed from the edge's top each time instead of stepped, so rounding errors don't
        // build up and edges entering from above the clip still get the right x.
        xs.push_back({e->xtop + (sy - e->ytop) * e->slope, e->dir});
        ++i;
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int wind = 0;
      float start = 0.0f;
      for (const Crossing& c : xs) {
        int before = wind;
        wind += c.dir;
        // A span opens when the winding count leaves zero and closes when it returns to zero.
        // Crossings in between, from overlapping pieces, change nothing.
        if (before == 0 && wind != 0) {
          start = c.x;
        } else if (before != 0 && wind == 0) {
          // Finds the first subsample whose centre is at or past the crossing; the end is
          // exclusive by the same formula. A span from 1.0 to 2.3 gives k0 = 4 and k1 = 9, so
          // pixel 1 gains 4 samples and pixel 2 gains 1. Spans that meet at an edge share no
          // sample.
          int k0 = static_cast<int>(std::ceil(start * SS - 0.5f));
          int k1 = static_cast<int>(std::ceil(c.x * SS - 0.5f));
          k0 = std::max(k0, sub_lo);
          k1 = std::min(k1, sub_hi);
          if (k0 >= k1) continue;
          int p0 = k0 / SS, p1 = (k1 - 1) / SS;
          touched_lo = std::min(touched_lo, p0);
          touched_hi = std::max(touched_hi, p1 + 1);
          int* row = counts.data() - px0;
          if (p0 == p1) {
            row[p0] += k1 - k0;
          } else {
            row[p0] += SS - (k0 - p0 * SS);
            for (int p = p0 + 1; p < p1; ++p) row[p] += SS;
            row[p1] += k1 - p1 * SS;
          }
        }
      }
    }
    if (touched_lo < touched_hi) {
      composite_row(py, touched_lo, touched_hi, counts.data() - px0, paint);
      // The counts must be zero again before the next pixel row. Clearing just the touched stretch
      // keeps small shapes in wide bounds cheap.
      std::fill(counts.begin() + (touched_lo - px0), counts.begin() + (touched_hi - px0), 0);
    }
  }
}

// `counts` is indexed by canvas x, not from the start of the span. The paint needs at least one
// stop, as its first colour is read up front.
void Canvas::composite_row(int y, int x0, int x1, const int* counts, const Paint& paint) {
  const bool flat = paint.kind == Paint::SOLID || paint.stops.size() == 1;
  Color col = paint.stops.front().color;
  for (int x = x0; x < x1; ++x) {
    int n = counts[x];
    if (n <= 0) continue;
    // Gradients are sampled at the pixel centre in canvas coordinates. The transform moves the
    // contours but not the gradient's end points, so callers must give those in canvas space.
    if (!flat) col = paint.at({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    // Sixteen samples are full cover: 8 hits with a colour alpha of 0.5 give a = 0.25.
    float cov = static_cast<float>(std::min(n, SS * SS)) / (SS * SS);
    float a = clamp01(col.a) * cov;
    float* d = pixel(x, y);
    float sr = col.r * a, sg = col.g * a, sb = col.b * a;
    switch (blend) {
      case OVER:
        d[0] = sr + d[0] * (1.0f - a);
        d[1] = sg + d[1] * (1.0f - a);
        d[2] = sb + d[2] * (1.0f - a);
        d[3] = a + d[3] * (1.0f - a);
        break;
      // Colour may grow past 1 here, and past alpha as well; the byte exports clamp it. Alpha is
      // capped at once, because other modes rely on 1 - alpha not going negative.
      case ADD:
        d[0] += sr;
        d[1] += sg;
        d[2] += sb;
        d[3] = std::min(1.0f, d[3] + a);
        break;
      // Scales all four channels, since premultiplied colour must shrink along with alpha. The
      // paint's own colour has no effect, just its alpha.
      case ERASE:
        for (int i = 0; i < 4; ++i) d[i] *= 1.0f - a;
        break;
      // Fills what transparency is left: over an existing alpha of 0.75 the new paint counts for a
      // quarter, and over opaque pixels for nothing.
      case UNDER: {
        float k = 1.0f - d[3];
        d[0] += sr * k;
        d[1] += sg * k;
        d[2] += sb * k;
        d[3] += a * k;
        break;
      }
    }
  }
}

void Canvas::rect(float x, float y, float w, float h, Color c) { fill(rect_contour(x, y, w, h), Paint::solid(c)); }
void Canvas::rect(float x, float y, float w, float h, const Paint& p) { fill(rect_contour(x, y, w, h), p); }

void Canvas::ring(Vec2 c, float r, float width, Color col) {
  Contour outer = circle_contour(c, r + width * 0.5f, r + width * 0.5f);
  // Using the outer side count lines up the corners of both circles, so the band keeps an even
  // width. If the width reaches twice the radius, the inner circle shrinks to a point and a full
  // disc remains.
  Contour inner = circle_contour(c, std::max(0.0f, r - width * 0.5f), std::max(0.0f, r - width * 0.5f),
                                 static_cast<int>(outer.size()));
  // Reversed so that its winding cancels the outer circle's and leaves the hole.
  std::reverse(inner.begin(), inner.end());
  fill(std::vector<Contour>{outer, inner}, Paint::solid(col));
}

void Canvas::arc(Vec2 c, float r, float a0, float a1, float width, Color col) {
  // Aims at chords of about 3 px, with at least 4. Half a circle of radius 30 is about 94 px long
  // and gets 31 chords.
  int n = std::max(4, static_cast<int>(std::fabs(a1 - a0) * r / 3.0f));
  Contour pts;
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  stroke(pts, width, col);
}

// Builds one quad per segment plus a disc at each point and fills them together, so a translucent
// stroke doesn't darken where the pieces overlap. A single open point gives a dot, or nothing if
// the width is 1.2 or less.
void Canvas::stroke(const Contour& pts, float width, Color col, bool closed) {
  if (pts.empty()) return;
  float hw = width * 0.5f;
  std::vector<Contour> parts;
  std::size_t n = pts.size();
  std::size_t segs = closed ? n : n - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    Vec2 d = (b - a).normalized();
    // Repeated points give no direction to build a quad from; the discs still cover the spot.
    if (d.is_zero_approx()) continue;
    Vec2 nrm{-d.y * hw, d.x * hw};
    parts.push_back(oriented({a + nrm, b + nrm, b - nrm, a - nrm}));
  }
  // Round joins and caps; tiny widths need none.
  if (width > 1.2f) {
    int seg = std::clamp(static_cast<int>(hw * 3.0f), 8, 32);
    for (std::size_t i = 0; i < n; ++i) parts.push_back(oriented(circle_contour(pts[i], hw, hw, seg)));
  }
  fill(parts, Paint::solid(col));
}

void Canvas::clear(Color c) {
  for (std::size_t i = 0; i < _px.size(); i += 4) {
    _px[i] = c.r * c.a;
    _px[i + 1] = c.g * c.a;
    _px[i + 2] = c.b * c.a;
    _px[i + 3] = c.a;
  }
}

// Box blur, run across and then down in each pass; repeating it brings the result closer to a
// Gaussian. As colours are premultiplied, transparent pixels don't bleed dark fringes into their
// neighbours.
void Canvas::blur(int radius, int passes) {
  if (radius <= 0 || _w == 0 || _h == 0) return;
  std::vector<float> tmp(_px.size());
  auto pass = [&](bool horizontal) {
    int len = horizontal ? _w : _h, lines = horizontal ? _h : _w;
    float inv = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) {
        // Indexes outside the line repeat its end pixel, so the window stays 2 * radius + 1 wide
        // and the divisor holds at the borders.
        i = std::clamp(i, 0, len - 1);
        return horizontal ? (static_cast<std::size_t>(l) * _w + i) * 4 : (static_cast<std::size_t>(i) * _w + l) * 4;
      };
      float acc[4] = {0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c) acc[c] += _px[idx(i) + c];
      for (int i = 0; i < len; ++i) {
        std::size_t o = idx(i);
        for (int c = 0; c < 4; ++c) tmp[o + c] = acc[c] * inv;
        // Slides the window one pixel on: with radius 2 at i = 5 it covers 3 to 7, so 8 enters and
        // 3 leaves. The cost per pixel doesn't depend on the radius.
        std::size_t add = idx(i + radius + 1), sub = idx(i - radius);
        for (int c = 0; c < 4; ++c) acc[c] += _px[add + c] - _px[sub + c];
      }
    }
    _px.swap(tmp);
  };
  for (int p = 0; p < passes; ++p) {
    pass(true);
    pass(false);
  }
}

// First takes the highest alpha within reach of each pixel into a separate buffer, then paints the
// rim beneath the image. Doing both in one loop would let fresh rim pixels feed the search and
// spread the outline.
void Canvas::outline_under(Color rim, int grow) {
  std::vector<float> alpha(static_cast<std::size_t>(_w) * _h, 0.0f);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      float m = 0.0f;
      for (int dy = -grow; dy <= grow; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= _h) continue;
        for (int dx = -grow; dx <= grow; ++dx) {
          int xx = x + dx;
          // The added `grow` rounds the disc generously. For 1 the limit is 2, so diagonal
          // neighbours count; for 2 it is 6, which keeps (2,1) and drops the corner (2,2).
          if (xx < 0 || xx >= _w || dx * dx + dy * dy > grow * grow + grow) continue;
          m = std::max(m, pixel(xx, yy)[3]);
        }
      }
      alpha[static_cast<std::size_t>(y) * _w + x] = m;
    }
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      float* d = pixel(x, y);
      float a = alpha[static_cast<std::size_t>(y) * _w + x] * rim.a;
      float k = 1.0f - d[3];
      d[0] += rim.r * a * k;
      d[1] += rim.g * a * k;
      d[2] += rim.b * a * k;
      d[3] += a * k;
    }
}

void Canvas::tint_all(Color mul) {
  for (std::size_t i = 0; i < _px.size(); i += 4) {
    _px[i] *= mul.r;
    _px[i + 1] *= mul.g;
    _px[i + 2] *= mul.b;
    _px[i + 3] *= mul.a;
    // Colour is scaled by the tint's alpha as well, to keep it premultiplied after alpha was
    // reduced.
    _px[i] *= mul.a;
    _px[i + 1] *= mul.a;
    _px[i + 2] *= mul.a;
  }
}

// Snaps to whole pixels and blends source over destination, whatever blend mode is set. Parts
// beyond the canvas are skipped.
void Canvas::draw_image(const Canvas& src, float fx, float fy, float alpha) {
  int ox = static_cast<int>(std::lround(fx)), oy = static_cast<int>(std::lround(fy));
  for (int y = 0; y < src._h; ++y) {
    int dy = y + oy;
    if (dy < 0 || dy >= _h) continue;
    for (int x = 0; x < src._w; ++x) {
      int dx = x + ox;
      if (dx < 0 || dx >= _w) continue;
      const float* s = src.pixel(x, y);
      float* d = pixel(dx, dy);
      float a = s[3] * alpha;
      for (int c = 0; c < 3; ++c) d[c] = s[c] * alpha + d[c] * (1.0f - a);
      d[3] = a + d[3] * (1.0f - a);
    }
  }
}

void Canvas::draw_image_scaled(const Canvas& src, float fx, float fy, float w, float h, float alpha) {
  if (w <= 0 || h <= 0 || src._w == 0 || src._h == 0) return;
  int x0 = std::max(0, static_cast<int>(std::floor(fx))), x1 = std::min(_w, static_cast<int>(std::ceil(fx + w)));
  int y0 = std::max(0, static_cast<int>(std::floor(fy))), y1 = std::min(_h, static_cast<int>(std::ceil(fy + h)));
  float sx = static_cast<float>(src._w) / w, sy = static_cast<float>(src._h) / h;
  for (int y = y0; y < y1; ++y) {
    // The stretch of source rows under this pixel. Halving a 64 px image gives sy = 2, so the
    // pixel at offset 3 covers 6 to 8, which becomes rows 6 and 7. The clamps keep at least one
    // row, so n below can't be zero.
    float v0 = (static_cast<float>(y) - fy) * sy, v1 = v0 + sy;
    int iy0 = std::clamp(static_cast<int>(std::floor(v0)), 0, src._h - 1);
    int iy1 = std::clamp(static_cast<int>(std::ceil(v1)) - 1, iy0, src._h - 1);
    for (int x = x0; x < x1; ++x) {
      float u0 = (static_cast<float>(x) - fx) * sx, u1 = u0 + sx;
      int ix0 = std::clamp(static_cast<int>(std::floor(u0)), 0, src._w - 1);
      int ix1 = std::clamp(static_cast<int>(std::ceil(u1)) - 1, ix0, src._w - 1);
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      // Box average of the source pixels under this pixel (a few samples when enlarging).
      int stepx = std::max(1, (ix1 - ix0 + 1) / 8), stepy = std::max(1, (iy1 - iy0 + 1) / 8);
      // The step skips samples when shrinking strongly: 40 source columns give a step of 5 and 8
      // samples. Dividing by the true count n keeps the average right.
      for (int yy = iy0; yy <= iy1; yy += stepy)
        for (int xx = ix0; xx <= ix1; xx += stepx) {
          const float* s = src.pixel(xx, yy);
          for (int c = 0; c < 4; ++c) acc[c] += s[c];
          ++n;
        }
      float* d = pixel(x, y);
      float k = alpha / static_cast<float>(n);
      float a = acc[3] * k;
      for (int c = 0; c < 3; ++c) d[c] = acc[c] * k + d[c] * (1.0f - a);
      d[3] = a + d[3] * (1.0f - a);
    }
  }
}

// The rectangle may reach past the canvas; those pixels keep the new canvas's starting value.
Canvas Canvas::region(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      int sx = x + xx, sy = y + yy;
      if (sx < 0 || sy < 0 || sx >= _w || sy >= _h) continue;
      const float* s = pixel(sx, sy);
      float* d = out.pixel(xx, yy);
      for (int c = 0; c < 4; ++c) d[c] = s[c];
    }
  return out;
}

// Opaque white times alpha is alpha in all channels, so this is a white silhouette with the same
// soft edges.
Canvas Canvas::flash_twin() const {
  Canvas out(_w, _h);
  for (std::size_t i = 0; i < _px.size(); i += 4) {
    float a = _px[i + 3];
    out._px[i] = out._px[i + 1] = out._px[i + 2] = a;
    out._px[i + 3] = a;
  }
  return out;
}

std::vector<unsigned char> Canvas::rgba8() const {
  std::vector<unsigned char> out(_px.size());
  for (std::size_t i = 0; i < _px.size(); i += 4) {
    float a = clamp01(_px[i + 3]);
    // Divides alpha out, as the bytes hold straight colour. Near-zero alpha yields black instead
    // of a huge factor.
    float inv = a > 1e-6f ? 1.0f / a : 0.0f;
    for (int c = 0; c < 3; ++c)
      out[i + c] = static_cast<unsigned char>(std::lround(clamp01(_px[i + c] * inv) * 255.0f));
    out[i + 3] = static_cast<unsigned char>(std::lround(a * 255.0f));
    // An alpha that rounds to 0 also clears the colour, so invisible pixels all have the same
    // bytes.
    if (out[i + 3] == 0) out[i] = out[i + 1] = out[i + 2] = 0;
  }
  return out;
}

// Expects w * h tightly packed pixels. Four channels supply alpha; other counts are taken as
// opaque. With fewer than three, the first byte is used as grey for all of red, green and blue.
Canvas Canvas::from_rgba8(int w, int h, const unsigned char* data, int channels) {
  Canvas out(w, h);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    const unsigned char* s = data + i * static_cast<std::size_t>(channels);
    float a = channels == 4 ? s[3] / 255.0f : 1.0f;
    float* d = &out._px[i * 4];
    for (int c = 0; c < 3; ++c) d[c] = s[channels >= 3 ? c : 0] / 255.0f * a;
    d[3] = a;
  }
  return out;
}

// Succeeds for a bare file name and for a folder that already exists. The error_code overload
// reports failure as a return value instead of throwing.
bool ensure_parent_dir(const std::string& path) {
  std::filesystem::path p(path);
  if (!p.has_parent_path()) return true;
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot make the folder of %s: %s\n", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool Canvas::write_png(const std::string& path) const {
  if (!ensure_parent_dir(path)) return false;
  std::vector<unsigned char> bytes = rgba8();
  if (!PngWriter::write(path, bytes.data(), _w, _h)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Canvas::write_jpg(const std::string& path, int quality, Color backdrop) const {
  if (!ensure_parent_dir(path)) return false;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(_w) * _h * 3);
  for (std::size_t i = 0, j = 0; i < _px.size(); i += 4, j += 3) {
    // JPEG has no alpha, so the backdrop fills what the image leaves open: at alpha 0.25 it adds
    // 0.75 of its colour. The pixel's own colour is already premultiplied and is added as it is.
    // The backdrop's alpha is not used.
    float k = 1.0f - clamp01(_px[i + 3]);
    bytes[j] = static_cast<unsigned char>(std::lround(clamp01(_px[i] + backdrop.r * k) * 255.0f));
    bytes[j + 1] = static_cast<unsigned char>(std::lround(clamp01(_px[i + 1] + backdrop.g * k) * 255.0f));
    bytes[j + 2] = static_cast<unsigned char>(std::lround(clamp01(_px[i + 2] + backdrop.b * k) * 255.0f));
  }
  if (stbi_write_jpg(path.c_str(), _w, _h, 3, bytes.data(), quality) == 0) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace zorvat::assetgen
