#include "engine/render/SoftRaster.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>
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

// SDL's smooth scaling: source positions in 16.16 fixed point stepping from the first pixel's
// centre, seven-bit weights (0..128), and pixels before the first source centre or past the
// last full pair of source pixels held at the edge.
struct Scaler {
  std::int64_t start = 0;
  int step = 0;
  int before = 0;  // leading destination pixels before the first source centre
  int after = 0;   // trailing ones past the last pair
  int source = 0;
  int count = 0;

  Scaler(int src, int dst) : source(src), count(dst) {
    step = static_cast<int>((static_cast<std::uint32_t>(src) << 16) / static_cast<std::uint32_t>(dst));
    const std::int64_t half = (static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16;
    start = half - 0x8000;
    std::int64_t at = start;
    for (int i = 0; i < dst; ++i, at += step) {
      if (at < 0)
        ++before;
      else if (static_cast<int>(static_cast<std::uint32_t>(at) >> 16) > src - 2)
        ++after;
    }
  }
  // The two source pixels that destination pixel `i` mixes, and the second one's weight.
  void sample(int i, int& first, int& second, int& weight) const {
    if (i < before) {
      first = 0, second = std::min(1, source - 1), weight = 0;
    } else if (i >= count - after) {
      first = std::max(source - 2, 0), second = source - 1, weight = 128;
    } else {
      const std::int64_t at = start + static_cast<std::int64_t>(step) * i;
      first = static_cast<int>(static_cast<std::uint32_t>(at) >> 16);
      second = first + 1;
      weight = static_cast<int>(static_cast<std::uint32_t>(at >> 9) & 127u);
    }
  }
  // Rows: both rows are the edge one, unweighted, outside the middle.
  void sample_row(int i, int& first, int& second, int& weight) const {
    if (i < before || i >= count - after) {
      first = second = i < before ? 0 : source - 1;
      weight = 0;
    } else {
      sample(i, first, second, weight);
    }
  }
};

// One source column weighed down a row pair, per channel in 16 bits, kept whole (SDL cuts
// nothing between the two passes).
using Column = std::uint64_t;

// Weighs columns first..last; false when every pixel read is clear, so the row they make is
// clear and changes nothing where it lands.
bool weigh_down(const std::uint32_t* top, const std::uint32_t* low, int first, int last, int down, Column* out) {
  int c = first;
  std::uint32_t seen = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i up = _mm_set1_epi16(static_cast<short>(128 - down)), dn = _mm_set1_epi16(static_cast<short>(down));
  __m128i any = zero;
  for (; c + 2 <= last + 1; c += 2) {
    const __m128i t8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c));
    const __m128i l8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low + c));
    any = _mm_or_si128(any, _mm_or_si128(t8, l8));
    const __m128i t = _mm_unpacklo_epi8(t8, zero), l = _mm_unpacklo_epi8(l8, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_add_epi16(_mm_mullo_epi16(t, up), _mm_mullo_epi16(l, dn)));
  }
  seen = static_cast<std::uint32_t>(_mm_cvtsi128_si32(any)) | static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(any, 4)));
#endif
  for (; c <= last; ++c) {
    seen |= top[c] | low[c];
    Column v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint64_t sum = (128u - static_cast<unsigned>(down)) * (top[c] >> shift & 0xffu) +
                                static_cast<unsigned>(down) * (low[c] >> shift & 0xffu);
      v |= sum << (shift * 2);
    }
    out[c] = v;
  }
  return (seen >> 24) != 0;
}

// Where destination pixel x of a scaled row reads: two columns and the second's weight.
struct Tap {
  int first, second;
  int weight;
};

inline std::uint32_t weigh_across(const Column* v, const Tap& t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 64; shift += 16) {
    const std::uint64_t sum = (128u - static_cast<unsigned>(t.weight)) * (v[t.first] >> shift & 0xffffu) +
                              static_cast<unsigned>(t.weight) * (v[t.second] >> shift & 0xffffu);
    out |= static_cast<std::uint32_t>(sum >> 14) << (shift / 2);
  }
  return out;
}

void weigh_across(const Column* v, const Tap* taps, int count, std::uint32_t* out) {
  int x = 0;
#if defined(__SSE2__)
  auto one = [&](const Tap& t) {
    const __m128i pairs = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + t.first)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + t.second)));
    const __m128i w = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(t.weight) << 16 |
                                                      static_cast<std::uint32_t>(128 - t.weight)));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, w), 14);
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i a = _mm_packs_epi32(one(taps[x]), one(taps[x + 1]));
    const __m128i b = _mm_packs_epi32(one(taps[x + 2]), one(taps[x + 3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
  }
#endif
  for (; x < count; ++x) out[x] = weigh_across(v, taps[x]);
}

// How a copied pixel lands: SDL's per-pixel alpha blitter when it is blended untinted, else its
// general one, which divides by 255 at every product.
struct Landing {
  bool plain = true;  // blended, no tint: shares cut to whole values with shifts
  bool add = false;
  std::uint32_t tint[4] = {255, 255, 255, 255};  // by the target's bytes, alpha last

  inline std::uint32_t land(std::uint32_t s, std::uint32_t d) const {
    if (plain) return blend(s, d);
    std::uint32_t c[3] = {s & 0xffu, s >> 8 & 0xffu, s >> 16 & 0xffu}, a = s >> 24;
    for (int k = 0; k < 3; ++k) c[k] = c[k] * tint[k] / 255u;
    a = a * tint[3] / 255u;
    for (std::uint32_t& v : c) v = v * a / 255u;
    std::uint32_t o[3] = {d & 0xffu, d >> 8 & 0xffu, d >> 16 & 0xffu}, oa = d >> 24;
    if (add) {
      for (int k = 0; k < 3; ++k) o[k] = std::min(c[k] + o[k], 255u);
    } else {
      for (int k = 0; k < 3; ++k) o[k] = c[k] + (255u - a) * o[k] / 255u;
      oa = a + (255u - a) * oa / 255u;
    }
    return o[0] | o[1] << 8 | o[2] << 16 | oa << 24;
  }

#if defined(__SSE2__)
  // x * y / 255 cut to a whole value, exact for bytes.
  static __m128i div255(__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
  }
  // Each pixel's alpha over its four lanes.
  static __m128i alphas(__m128i s) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff); }

  // Two pixels, one per half, in 16-bit lanes.
  __m128i land2(__m128i s, __m128i d) const {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if (plain) {
      const __m128i a = alphas(s);
      const __m128i take = _mm_or_si128(_mm_andnot_si128(alpha_lane, a), _mm_and_si128(alpha_lane, full));
      const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, take), 8),
                                          _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
      const __m128i solid = _mm_cmpeq_epi16(a, full), clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
      const __m128i kept = _mm_or_si128(_mm_and_si128(solid, s), _mm_and_si128(clear, d));
      return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(solid, clear), mixed));
    }
    const __m128i t = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                    static_cast<short>(tint[1]), static_cast<short>(tint[0]),
                                    static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                    static_cast<short>(tint[1]), static_cast<short>(tint[0]));
    const __m128i c = div255(_mm_mullo_epi16(s, t));
    const __m128i a = alphas(c);
    const __m128i take = _mm_or_si128(_mm_andnot_si128(alpha_lane, a), _mm_and_si128(alpha_lane, full));
    const __m128i pre = div255(_mm_mullo_epi16(c, take));
    if (add) return _mm_adds_epu16(_mm_andnot_si128(alpha_lane, pre), d);  // clamped when packed
    return _mm_add_epi16(pre, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  }
#endif

  void land(const std::uint32_t* from, std::uint32_t* to, int count) const {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= count; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      // Sprites are mostly clear or solid: four clear pixels change nothing, four solid
      // ones blended untinted are copied.
      const __m128i a = _mm_and_si128(s, alpha);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
      if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
      const __m128i lo = land2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = land2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x) to[x] = land(from[x], to[x]);
  }
};

enum class Fit { OURS, NOTHING, SDL };

// Where a copy reads and writes: the source in texels, the destination and the part of it
// inside the clip, in pixels.
struct Placed {
  SDL_Rect src, dst, area;
  bool scaled;
};

// The rectangles as SDL takes them: texels and pixels cut to whole values one by one, a
// scaled copy that leaves the window scaled whole then cut, one inside it scaled to what
// the clip leaves (which this does not do).
Fit place(const SDL_Surface* target, const SDL_Rect& clip, const SoftRaster::Picture& picture, const SDL_Vertex& a,
          const SDL_Vertex& c, Placed& at) {
  const float tw = static_cast<float>(picture.width), th = static_cast<float>(picture.height);
  SDL_Rect& src = at.src;
  src = {static_cast<int>(a.tex_coord.x * tw), static_cast<int>(a.tex_coord.y * th), 0, 0};
  src.w = static_cast<int>(c.tex_coord.x * tw - static_cast<float>(src.x));
  src.h = static_cast<int>(c.tex_coord.y * th - static_cast<float>(src.y));
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > picture.width ||
      src.y + src.h > picture.height)
    return Fit::SDL;
  const SDL_FRect to{a.position.x, a.position.y, c.position.x - a.position.x, c.position.y - a.position.y};
  const SDL_FRect view{0.0f, 0.0f, static_cast<float>(target->w), static_cast<float>(target->h)};
  if (!SDL_HasIntersectionF(&to, &view)) return Fit::NOTHING;
  const SDL_Rect& dst = at.dst = {static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                                  static_cast<int>(to.h)};
  if (dst.w <= 0 || dst.h <= 0) return Fit::NOTHING;
  at.scaled = src.w != dst.w || src.h != dst.h;
  if (at.scaled && !picture.smooth) return Fit::SDL;
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&clip, &whole, &cut) || !SDL_IntersectRect(&dst, &cut, &at.area)) return Fit::NOTHING;
  const bool in_window = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= target->w && dst.y + dst.h <= target->h;
  if (at.scaled && in_window && (at.area.w != dst.w || at.area.h != dst.h)) return Fit::SDL;
  return Fit::OURS;
}

Landing landing(SDL_Color tint, SDL_BlendMode blend, const SDL_PixelFormat* format) {
  Landing how;
  const bool tinted = (tint.r & tint.g & tint.b) != 255, faded = tint.a != 255;
  how.add = blend == SDL_BLENDMODE_ADD;
  how.plain = !tinted && !faded && !how.add;
  how.tint[format->Rshift / 8] = tinted ? tint.r : 255;
  how.tint[format->Gshift / 8] = tinted ? tint.g : 255;
  how.tint[format->Bshift / 8] = tinted ? tint.b : 255;
  how.tint[3] = tint.a;
  return how;
}

// Rows of the copy's source (from its top left) and of the target (from the area's left).
struct Rows {
  SDL_Surface* target_surface;
  const SoftRaster::Picture& picture;
  const Placed& at;

  const std::uint32_t* source(int y) const {
    const auto* in = static_cast<const std::uint8_t*>(picture.pixels);
    return reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(at.src.y + y) * picture.pitch) +
           at.src.x;
  }
  std::uint32_t* target(int y) const {
    auto* out = static_cast<std::uint8_t*>(target_surface->pixels);
    return reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * target_surface->pitch) + at.area.x;
  }
};

// A smooth scaled copy, a row at a time: down each column needed, across, then landed.
void scale(const Rows& rows, const Landing& how) {
  const Placed& at = rows.at;
  const Scaler across(at.src.w, at.dst.w), down(at.src.h, at.dst.h);
  std::vector<Tap> taps(static_cast<std::size_t>(at.area.w));
  int leftmost = at.src.w, rightmost = 0;
  for (int x = 0; x < at.area.w; ++x) {
    Tap& t = taps[static_cast<std::size_t>(x)];
    across.sample(at.area.x + x - at.dst.x, t.first, t.second, t.weight);
    leftmost = std::min(leftmost, t.first);
    rightmost = std::max(rightmost, t.second);
  }
  std::vector<Column> columns(static_cast<std::size_t>(at.src.w) + 1);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(at.area.w));
  for (int y = at.area.y; y < at.area.y + at.area.h; ++y) {
    int r0 = 0, r1 = 0, wy = 0;
    down.sample_row(y - at.dst.y, r0, r1, wy);
#if defined(__SSE2__)
    // Sheets are large: ask for the rows after these while these are mixed.
    for (int ahead = r1 + 1; ahead <= std::min(r1 + 2, at.src.h - 1); ++ahead) {
      const std::uint32_t* next = rows.source(ahead);
      for (int x = leftmost; x <= rightmost; x += 16) _mm_prefetch(reinterpret_cast<const char*>(next + x), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(next + rightmost), _MM_HINT_T0);
    }
#endif
    if (!weigh_down(rows.source(r0), rows.source(r1), leftmost, rightmost, wy, columns.data())) continue;
    weigh_across(columns.data(), taps.data(), at.area.w, line.data());
    how.land(line.data(), rows.target(y), at.area.w);
  }
}

}  // namespace

bool SoftRaster::is_upright_quad(const SDL_Vertex* v, const int* first, const int* second) {
  if (second[0] != first[0] || second[1] != first[2]) return false;
  const SDL_Vertex &a = v[first[0]], &b = v[first[1]], &c = v[first[2]], &d = v[second[2]];
  if (!same_colour(a.color, b.color) || !same_colour(a.color, c.color) || !same_colour(a.color, d.color))
    return false;
  const bool corners = a.position.y == b.position.y && b.position.x == c.position.x &&
                       c.position.y == d.position.y && d.position.x == a.position.x &&
                       a.position.x < c.position.x && a.position.y < c.position.y;
  const bool texels = a.tex_coord.y == b.tex_coord.y && b.tex_coord.x == c.tex_coord.x &&
                      c.tex_coord.y == d.tex_coord.y && d.tex_coord.x == a.tex_coord.x &&
                      a.tex_coord.x < c.tex_coord.x && a.tex_coord.y < c.tex_coord.y;
  return corners && texels;
}

bool SoftRaster::copy(SDL_Surface* target, const SDL_Rect& clip, const Picture& picture, SDL_BlendMode blend,
                      const SDL_Vertex* vertices, const int* first) {
  const Uint32 f = target->format->format;
  if ((f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) || !picture.pixels) return false;
  if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
  const SDL_Vertex& a = vertices[first[0]];
  Placed at;
  switch (place(target, clip, picture, a, vertices[first[2]], at)) {
    case Fit::OURS: break;
    case Fit::NOTHING: return true;
    case Fit::SDL: return false;
  }
  const Landing how = landing(a.color, blend, target->format);
  const Rows rows{target, picture, at};
  if (!at.scaled) {
    for (int y = at.area.y; y < at.area.y + at.area.h; ++y)
      how.land(rows.source(y - at.dst.y) + (at.area.x - at.dst.x), rows.target(y), at.area.w);
  } else {
    scale(rows, how);
  }
  return true;
}

bool SoftRaster::supports(const SDL_Surface* target) {
  if (!target || !target->pixels || SDL_MUSTLOCK(target)) return false;
  const Uint32 f = target->format->format;
  return f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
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
