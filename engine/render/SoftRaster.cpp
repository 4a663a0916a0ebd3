#include "engine/render/SoftRaster.hpp"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvat {

namespace {

// Vertices snap to whole pixels and carry one extra bit, so pixel centres fall on odd values.
constexpr int FP_BITS = 1;

struct Point {
  int x, y;
};

Point snap(const SDL_FPoint& p) { return {static_cast<int>(p.x) << FP_BITS, static_cast<int>(p.y) << FP_BITS}; }

std::int64_t cross(Point a, Point b, int cx, int cy) {
  return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

// Edges on the top or left of the triangle own the pixels they pass through exactly.
bool top_left(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Where red, green and blue sit in the target's pixels; alpha is always the top byte.
struct Layout {
  int r, g, b;
};

std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, Layout at) {
  return r << at.r | g << at.g | b << at.b | a << 24;
}

// Source over destination with the source's alpha, rounded as SDL's blended fill rounds: each
// side's share is cut to a whole value on its own, and the alpha channel blends as if the
// source's were full. `pre` holds the source's share (channel * alpha >> 8) per byte.
inline std::uint32_t over(std::uint32_t pre, std::uint32_t keep, std::uint32_t d) {
  return ((pre & 0xffu) + (((d & 0xffu) * keep) >> 8)) |
         ((pre >> 8 & 0xffu) + (((d >> 8 & 0xffu) * keep) >> 8)) << 8 |
         ((pre >> 16 & 0xffu) + (((d >> 16 & 0xffu) * keep) >> 8)) << 16 |
         ((pre >> 24) + (((d >> 24) * keep) >> 8)) << 24;
}

// Each colour byte of a packed pixel times its alpha, and the alpha byte as if full.
std::uint32_t share(std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  return ((s & 0xffu) * a >> 8) | ((s >> 8 & 0xffu) * a >> 8) << 8 | ((s >> 16 & 0xffu) * a >> 8) << 16 |
         (255u * a >> 8) << 24;
}

inline std::uint32_t blend(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t alpha = s >> 24;
  if (alpha == 0) return d;
  if (alpha == 255) return s;
  return over(share(s), 255u - alpha, d);
}

// One colour over a run of pixels; four at a time where SSE2 is there, the same sums.
void over_span(std::uint32_t* px, int count, std::uint32_t pre, std::uint32_t keep) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i p = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pre)), zero);
  for (; x + 4 <= count; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
    // Each byte times keep fits in 16 bits; shifted down, plus the source's share.
    const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k), 8), p);
    const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k), 8), p);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_packus_epi16(lo, hi));
  }
  if (x + 2 <= count) {  // most spans are short: two more at once before the last one
    const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + x));
    const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k), 8), p);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px + x), _mm_packus_epi16(lo, lo));
    x += 2;
  }
#endif
  for (; x < count; ++x) px[x] = over(pre, keep, px[x]);
}

// The first x >= 0 where `w + step * x >= 0` holds, and the last, as a half-open range
// clamped to [0, width).
void edge_span(std::int64_t w, std::int64_t step, int width, int& lo, int& hi) {
  if (step == 0) {
    if (w < 0) hi = lo;
    return;
  }
  if (step > 0) {
    // x >= ceil(-w / step)
    if (w < 0) {
      const std::int64_t need = (-w + step - 1) / step;
      if (need > lo) lo = static_cast<int>(std::min<std::int64_t>(need, width));
    }
  } else {
    // x <= floor(w / -step)
    if (w < 0) {
      hi = lo;
      return;
    }
    const std::int64_t last = w / -step;
    if (last + 1 < hi) hi = static_cast<int>(last + 1);
  }
}

void triangle(SDL_Surface* target, Layout at, const SDL_Rect& clip, const SDL_Vertex& v0, const SDL_Vertex& v1,
              const SDL_Vertex& v2) {
  const Point d0 = snap(v0.position), d1 = snap(v1.position), d2 = snap(v2.position);
  std::int64_t area = cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  const bool clockwise = area > 0;
  if (!clockwise) area = -area;

  const int min_x = std::min({d0.x, d1.x, d2.x}), max_x = std::max({d0.x, d1.x, d2.x});
  const int min_y = std::min({d0.y, d1.y, d2.y}), max_y = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{min_x >> FP_BITS, min_y >> FP_BITS, (max_x - min_x) >> FP_BITS, (max_y - min_y) >> FP_BITS};
  const SDL_Rect whole{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&box, &whole, &box) || !SDL_IntersectRect(&box, &clip, &box)) return;

  const int sign = clockwise ? 1 : -1;
  const std::int64_t step0 = sign * static_cast<std::int64_t>(d1.y - d2.y) << FP_BITS;
  const std::int64_t step1 = sign * static_cast<std::int64_t>(d2.y - d0.y) << FP_BITS;
  const std::int64_t step2 = sign * static_cast<std::int64_t>(d0.y - d1.y) << FP_BITS;
  const std::int64_t row0 = sign * static_cast<std::int64_t>(d2.x - d1.x) << FP_BITS;
  const std::int64_t row1 = sign * static_cast<std::int64_t>(d0.x - d2.x) << FP_BITS;
  const std::int64_t row2 = sign * static_cast<std::int64_t>(d1.x - d0.x) << FP_BITS;
  const int px = (box.x << FP_BITS) + (1 << FP_BITS) / 2, py = (box.y << FP_BITS) + (1 << FP_BITS) / 2;
  std::int64_t w0 = sign * cross(d1, d2, px, py) + (top_left(d1, d2, clockwise) ? 0 : -1);
  std::int64_t w1 = sign * cross(d2, d0, px, py) + (top_left(d2, d0, clockwise) ? 0 : -1);
  std::int64_t w2 = sign * cross(d0, d1, px, py) + (top_left(d0, d1, clockwise) ? 0 : -1);
  // The biases are folded into the weights above; colours use the unbiased ones.
  const int bias0 = top_left(d1, d2, clockwise) ? 0 : -1;
  const int bias1 = top_left(d2, d0, clockwise) ? 0 : -1;
  const int bias2 = top_left(d0, d1, clockwise) ? 0 : -1;

  const SDL_Color c0 = v0.color, c1 = v1.color, c2 = v2.color;
  const bool uniform = c0.r == c1.r && c0.g == c1.g && c0.b == c1.b && c0.a == c1.a && c1.r == c2.r &&
                       c1.g == c2.g && c1.b == c2.b && c1.a == c2.a;
  const std::uint32_t flat = pack(c0.r, c0.g, c0.b, c0.a, at);
  if (uniform && c0.a == 0) return;
  const std::uint32_t flat_share = share(flat), flat_keep = 255u - c0.a;

  auto* base = static_cast<std::uint8_t*>(target->pixels);
  for (int y = 0; y < box.h; ++y, w0 += row0, w1 += row1, w2 += row2) {
    int lo = 0, hi = box.w;
    edge_span(w0, step0, box.w, lo, hi);
    edge_span(w1, step1, box.w, lo, hi);
    edge_span(w2, step2, box.w, lo, hi);
    if (lo >= hi) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(box.y + y) * target->pitch) + box.x;
    if (uniform) {
      if (c0.a == 255) {
        std::fill(row + lo, row + hi, flat);
      } else {
        over_span(row + lo, hi - lo, flat_share, flat_keep);
      }
      continue;
    }
    for (int x = lo; x < hi; ++x) {
      const std::int64_t a0 = w0 + step0 * x - bias0, a1 = w1 + step1 * x - bias1, a2 = w2 + step2 * x - bias2;
      auto mix = [&](int k0, int k1, int k2) {
        return static_cast<std::uint32_t>((a0 * k0 + a1 * k1 + a2 * k2) / area);
      };
      const std::uint32_t s =
          pack(mix(c0.r, c1.r, c2.r), mix(c0.g, c1.g, c2.g), mix(c0.b, c1.b, c2.b), mix(c0.a, c1.a, c2.a), at);
      row[x] = blend(s, row[x]);
    }
  }
}

bool same_colour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two triangles in a row that make an axis-aligned rectangle in one colour, sharing two
// vertices, where the first one's own vertex is the top-right or bottom-left corner: that is
// when SDL fills the pair as a rectangle (even when they overlap rather than tile it), so
// `rect` gets its corners.
bool as_rectangle(const SDL_Vertex* v, const int* prev, const int* cur, SDL_FRect& rect) {
  int shared = 0, own_prev = -1, own_cur = -1;
  for (int i = 0; i < 3; ++i) {
    const bool in_cur = prev[i] == cur[0] || prev[i] == cur[1] || prev[i] == cur[2];
    shared += in_cur ? 1 : 0;
    if (!in_cur) own_prev = prev[i];
    if (cur[i] != prev[0] && cur[i] != prev[1] && cur[i] != prev[2]) own_cur = cur[i];
  }
  if (shared != 2 || own_prev < 0 || own_cur < 0) return false;
  const int four[4] = {cur[0], cur[1], cur[2], own_prev};
  const SDL_Color c = v[cur[0]].color;
  SDL_FPoint lo = v[cur[0]].position, hi = lo;
  for (int k : four) {
    if (!same_colour(v[k].color, c)) return false;
    lo = {std::min(lo.x, v[k].position.x), std::min(lo.y, v[k].position.y)};
    hi = {std::max(hi.x, v[k].position.x), std::max(hi.y, v[k].position.y)};
  }
  if (!(lo.x < hi.x && lo.y < hi.y)) return false;
  // Each point on its own corner: bit 0 for the right side, bit 1 for the bottom.
  auto corner = [&](SDL_FPoint p) {
    const int cx = p.x == lo.x ? 0 : p.x == hi.x ? 1 : -1, cy = p.y == lo.y ? 0 : p.y == hi.y ? 2 : -1;
    return cx < 0 || cy < 0 ? -1 : cx | cy;
  };
  int seen = 0;
  for (int k : four) {
    const int at = corner(v[k].position);
    if (at < 0 || (seen & 1 << at)) return false;
    seen |= 1 << at;
  }
  const int own = corner(v[own_prev].position);
  if (own != 1 && own != 2) return false;
  rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

inline std::uint32_t div255(std::uint32_t v) { return v / 255u; }

// SDL's blended rectangle: whole-pixel corner and size (at least one), its own rounding.
void rectangle(SDL_Surface* target, Layout at, const SDL_Rect& clip, const SDL_FRect& f, SDL_Color c) {
  SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
             std::max(static_cast<int>(f.h), 1)};
  const SDL_Rect whole{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&r, &whole, &r) || !SDL_IntersectRect(&r, &clip, &r)) return;
  const std::uint32_t a = c.a, keep = 255u - a;
  const std::uint32_t pre = pack(div255(c.r * a), div255(c.g * a), div255(c.b * a), a, at);
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * target->pitch);
    for (int x = r.x; x < r.x + r.w; ++x) {
      const std::uint32_t d = row[x];
      row[x] = (div255(keep * (d & 0xffu)) + (pre & 0xffu)) |
               (div255(keep * (d >> 8 & 0xffu)) + (pre >> 8 & 0xffu)) << 8 |
               (div255(keep * (d >> 16 & 0xffu)) + (pre >> 16 & 0xffu)) << 16 | (div255(keep * (d >> 24)) + a) << 24;
    }
  }
}

}  // namespace

bool SoftRaster::supports(const SDL_Surface* target) {
  if (!target || !target->pixels || SDL_MUSTLOCK(target)) return false;
  const Uint32 f = target->format->format;
  return f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_ARGB8888;
}

void SoftRaster::fill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices, const int* indices,
                      int index_count) {
  const Layout at{target->format->Rshift, target->format->Gshift, target->format->Bshift};
  // A triangle waits for the next one, which may make a rectangle of it.
  const int* pending = nullptr;
  for (int i = 0; i + 2 < index_count; i += 3) {
    const int* cur = indices + i;
    SDL_FRect rect;
    if (pending && as_rectangle(vertices, pending, cur, rect)) {
      rectangle(target, at, clip, rect, vertices[cur[0]].color);
      pending = nullptr;
      continue;
    }
    if (pending) triangle(target, at, clip, vertices[pending[0]], vertices[pending[1]], vertices[pending[2]]);
    pending = cur;
  }
  if (pending) triangle(target, at, clip, vertices[pending[0]], vertices[pending[1]], vertices[pending[2]]);
}

}  // namespace zorvat
