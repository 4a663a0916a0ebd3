/*
 * Paints the ground tile sheet and the decal strips with vector shapes on a Canvas. tiles walks
 * the grid row by row, clips to a cell, lets city_tile or metal_tile pick a surface from the
 * cell's column and row, and paints feature_blocks last in the gap left for them. One seeded Rng
 * runs from cell to cell, and another from frame to frame of a decal strip, so an added or removed
 * random draw shifts the random values of whatever is drawn after it. The helpers rely on the
 * caller's clip to cut what spills over a tile's edge.
 */
#include "tools/assetgen/TerrainArt.hpp"

#include <cmath>

#include "engine/math/Rng.hpp"
#include "tools/assetgen/Palette.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr int T = TerrainArt::TILE;

// Blue is raised by the full offset and green by half of it, so grey(0.1, 0.02) gives 0.1, 0.11,
// 0.12. The result is opaque; callers that want it to blend add with_alpha.
Color grey(float v, float blue = 0.012f) { return {v, v + blue * 0.5f, v + blue, 1}; }

// Fine grit over a tile, a few hundred specks either side of the base shade.
void grit(Canvas& cv, float x0, float y0, Rng& rng, float base, int count) {
  for (int i = 0; i < count; ++i) {
    // A speck can start at T - 2 and be 2.5 wide, so it may pass the edge by half a pixel before
    // the clip cuts it.
    float x = x0 + rng.randf_range(2, T - 2), y = y0 + rng.randf_range(2, T - 2);
    float v = base + rng.randf_range(-0.025f, 0.03f);
    cv.rect(x, y, rng.randf_range(1, 2.5f), rng.randf_range(1, 2.5f), grey(v).with_alpha(0.7f));
  }
}

// Dark lines at the top and left, with fainter, lighter ones at the bottom and right, give each
// joint a shaded and a lit side where tiles meet. The tile painters call this last so that no slab
// or grit covers the edges.
void seams(Canvas& cv, float x0, float y0, float dark) {
  Color c = grey(dark).with_alpha(0.9f);
  cv.rect(x0, y0, T, 1.5f, c);
  cv.rect(x0, y0, 1.5f, T, c);
  cv.rect(x0, y0 + T - 1, T, 1, grey(dark + 0.05f).with_alpha(0.5f));
  cv.rect(x0 + T - 1, y0, 1, T, grey(dark + 0.05f).with_alpha(0.5f));
}

// A random walk of five steps. The heading carries over and turns by at most 0.7 radians a step,
// so the line wanders instead of zigzagging. Points are held 6 pixels inside the tile, which keeps
// the crack off the seams.
void crack(Canvas& cv, float x0, float y0, Rng& rng, float v) {
  Vec2 p{x0 + rng.randf_range(20, 76), y0 + rng.randf_range(20, 76)};
  Contour pts{p};
  float a = rng.randf_range(0, 2 * PI);
  for (int i = 0; i < 5; ++i) {
    a += rng.randf_range(-0.7f, 0.7f);
    p = p + Vec2{std::cos(a), std::sin(a)} * rng.randf_range(6, 12);
    p.x = std::fmin(std::fmax(p.x, x0 + 6), x0 + T - 6);
    p.y = std::fmin(std::fmax(p.y, y0 + 6), y0 + T - 6);
    pts.push_back(p);
  }
  cv.stroke(pts, 1.3f, grey(v).with_alpha(0.85f));
}

void city_tile(Canvas& cv, int col, int row, Rng& rng) {
  float x0 = static_cast<float>(col * T), y0 = static_cast<float>(row * T);
  // Shade and style come from the position, not the Rng, so adjacent tiles differ in a fixed
  // pattern. Column 3 of row 1 gives 24 % 5 = 4 and a base of 0.117, then 8 % 6 = 2, poured
  // concrete.
  float base = 0.105f + 0.012f * static_cast<float>((col * 7 + row * 3) % 5) / 4.0f;
  cv.rect(x0, y0, T, T, grey(base, 0.02f));
  int style = (col + row * 5) % 6;
  if (style == 0 || style == 3) {  // four paving slabs
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        float v = base + rng.randf_range(-0.012f, 0.012f);
        // Slabs cover 2 to 47 and 49 to 94, leaving a two pixel gap for the joint lines drawn
        // below.
        cv.rect(x0 + 2 + i * 47, y0 + 2 + j * 47, 45, 45, grey(v, 0.02f));
      }
    cv.rect(x0 + 47.5f, y0, 1.5f, T, grey(base - 0.04f));
    cv.rect(x0, y0 + 47.5f, T, 1.5f, grey(base - 0.04f));
  } else if (style == 1) {  // small brick pavers
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 4; ++i) {
        // Odd rows shift by half the 24 pixel pitch. Their last brick spans 85 to 107 and is cut
        // at 96 by the clip.
        float off = (j % 2) * 12.0f;
        float v = base + rng.randf_range(-0.015f, 0.012f);
        cv.rect(x0 + std::fmod(off + i * 24.0f, 96.0f) + 1, y0 + j * 16 + 1, 22, 14, grey(v, 0.02f));
      }
  } else if (style == 2) {  // poured concrete with expansion lines
    cv.rect(x0, y0 + 31, T, 1.2f, grey(base - 0.035f));
    cv.rect(x0, y0 + 63, T, 1.2f, grey(base - 0.035f));
  } else if (style == 4) {  // worn concrete with a stain
    Vec2 c{x0 + rng.randf_range(30, 66), y0 + rng.randf_range(30, 66)};
    // The outer stop has zero alpha, so the stain fades out without a rim.
    cv.circle(c, 24, Paint::radial(c, 24, {{0, grey(base - 0.04f).with_alpha(0.6f)}, {1, grey(base).with_alpha(0)}}));
  } else {  // large plates
    cv.rect(x0 + 3, y0 + 3, 90, 90, grey(base + 0.008f, 0.02f));
    for (Vec2 b : {Vec2{10, 10}, Vec2{86, 10}, Vec2{10, 86}, Vec2{86, 86}}) cv.circle({x0 + b.x, y0 + b.y}, 1.6f, grey(base + 0.05f));
  }
  grit(cv, x0, y0, rng, base, 120);
  if (rng.chance(0.5f)) crack(cv, x0, y0, rng, base - 0.05f);
  seams(cv, x0, y0, base - 0.045f);
}

void metal_tile(Canvas& cv, int col, int row, Rng& rng) {
  float x0 = static_cast<float>(col * T), y0 = static_cast<float>(row * T);
  float base = 0.095f + 0.01f * static_cast<float>((col * 5 + row) % 4) / 3.0f;
  Color b = Color{base * 0.95f, base, base * 1.08f, 1};
  cv.rect(x0, y0, T, T, b);
  int style = (col * 3 + row) % 5;
  if (style == 0 || style == 2) {  // diamond tread plate
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i) {
        Vec2 c{x0 + 6 + i * 12.0f + (j % 2) * 6.0f, y0 + 6 + j * 12.0f};
        cv.push();
        // Moving the origin to the bar's centre before rotating turns it in place, which is why
        // the rect is given around zero. Without the push and pop the moves and turns would add up
        // from bar to bar.
        cv.translate(c);
        cv.rotate((j % 2) ? 0.7f : -0.7f);
        cv.rect(-3.5f, -1.0f, 7, 2, Color{base + 0.04f, base + 0.045f, base + 0.055f, 0.8f});
        cv.pop();
      }
  } else if (style == 1) {  // deck panels with rivets
    cv.rect(x0 + 3, y0 + 3, 90, 42, b.lightened(0.03f));
    cv.rect(x0 + 3, y0 + 51, 90, 42, b.lightened(0.02f));
    for (int i = 0; i < 6; ++i) {
      cv.circle({x0 + 8 + i * 16.0f, y0 + 8}, 1.5f, grey(base + 0.06f));
      cv.circle({x0 + 8 + i * 16.0f, y0 + 88}, 1.5f, grey(base + 0.06f));
    }
  } else if (style == 3) {  // asphalt with an oil sheen
    // This layer lies under the sheen. The shared grit call after the branches puts 60 more specks
    // on top, 280 in all.
    grit(cv, x0, y0, rng, base, 220);
    Vec2 c{x0 + rng.randf_range(30, 66), y0 + rng.randf_range(30, 66)};
    cv.ellipse(c, 20, 12, Color{0.05f, 0.06f, 0.09f, 0.5f});
  } else {  // brushed plate
    for (int j = 0; j < 24; ++j) cv.rect(x0, y0 + j * 4.0f, T, 1, Color{base + 0.015f, base + 0.018f, base + 0.024f, 0.5f});
  }
  grit(cv, x0, y0, rng, base, 60);
  seams(cv, x0, y0, base - 0.05f);
}

// The two 2 x 2 floor features at tile columns 8 and 10 of row 2.
void feature_blocks(Canvas& cv, bool metal) {
  float s = 2.0f * T;
  // A vent grille at column 10.
  float x0 = 10.0f * T, y0 = 2.0f * T;
  Color base = metal ? Color{0.09f, 0.1f, 0.11f, 1} : grey(0.1f, 0.02f);
  cv.rect(x0, y0, s, s, base);
  cv.rect(x0 + 14, y0 + 14, s - 28, s - 28, Color{0.16f, 0.18f, 0.2f, 1});
  cv.rect(x0 + 20, y0 + 20, s - 40, s - 40, Color{0.03f, 0.04f, 0.05f, 1});
  // The last slat ends at 24 + 132 + 5 = 161, short of the dark opening's lower edge at 172.
  for (int i = 0; i < 12; ++i) cv.rect(x0 + 24, y0 + 24 + i * 12.0f, s - 48, 5, Color{0.14f, 0.16f, 0.18f, 1});
  for (Vec2 b : {Vec2{20, 20}, Vec2{s - 20, 20}, Vec2{20, s - 20}, Vec2{s - 20, s - 20}}) cv.circle({x0 + b.x, y0 + b.y}, 3, grey(0.22f));
  cv.rect(x0 + 14, y0 + s - 20, s - 28, 3, pal::AMBER.darkened(0.6f));
  // A hatch or plaza seal at column 8.
  x0 = 8.0f * T;
  cv.rect(x0, y0, s, s, base);
  Vec2 c{x0 + s * 0.5f, y0 + s * 0.5f};
  cv.circle(c, 80, grey(0.14f, 0.02f));
  cv.ring(c, 80, 4, grey(0.2f));
  cv.circle(c, 64, metal ? Color{0.08f, 0.09f, 0.1f, 1} : grey(0.11f, 0.02f));
  for (int k = 0; k < 8; ++k) {
    float a = 2 * PI * static_cast<float>(k) / 8.0f;
    Vec2 d{std::cos(a), std::sin(a)};
    cv.line(c + d * 30, c + d * 62, 3, grey(0.06f));
  }
  cv.ring(c, 30, 3, metal ? pal::AMBER.darkened(0.65f) : pal::CYAN.darkened(0.7f));
  for (int k = 0; k < 4; ++k) {  // hazard corners
    float a = PI * 0.25f + PI * 0.5f * static_cast<float>(k);
    // Each arc spans half a radian around a diagonal. Radius 72 is the middle of the band between
    // the inner disc at 64 and the rim at 80.
    cv.arc(c, 72, a - 0.25f, a + 0.25f, 5, pal::AMBER.darkened(0.55f));
  }
}
}  // namespace

Canvas TerrainArt::tiles(bool metal) {
  Canvas cv(T * 16, T * 4);
  Rng rng(metal ? 0x3E7A1u : 0xC17Eu);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 16; ++col) {
      // These eight cells are kept for feature_blocks, and skipping them here means they use up no
      // random draws.
      if (row >= 2 && col >= 8 && col <= 11) continue;
      cv.set_clip(col * T, row * T, T, T);
      if (metal) metal_tile(cv, col, row, rng);
      else city_tile(cv, col, row, rng);
      // Tiles outside the calm lists carry louder marks: hazard paint, drains, manholes.
      if (row >= 2) {
        float x0 = static_cast<float>(col * T), y0 = static_cast<float>(row * T);
        // Column 5 of row 2 gives 7 % 4 = 3, the full height stripe, and the cell below it gives
        // 0, the slanted bars. Marks are painted after the tile, so they lie over its grit and
        // seams.
        int m = (col + row) % 4;
        if (m == 0) {
          for (int i = 0; i < 6; ++i)
            cv.fill(Contour{{x0 + i * 20.0f, y0 + 40}, {x0 + i * 20.0f + 10, y0 + 40}, {x0 + i * 20.0f + 2, y0 + 56}, {x0 + i * 20.0f - 8, y0 + 56}},
                    pal::AMBER.darkened(0.6f));
        } else if (m == 1) {
          cv.circle({x0 + 48, y0 + 48}, 22, grey(0.07f));
          cv.ring({x0 + 48, y0 + 48}, 22, 3, grey(0.17f));
          for (int i = -2; i <= 2; ++i) cv.rect(x0 + 38, y0 + 47 + i * 6.0f, 20, 2, grey(0.15f));
        } else if (m == 2) {
          cv.rect(x0 + 10, y0 + 60, 76, 16, grey(0.05f));
          for (int i = 0; i < 9; ++i) cv.rect(x0 + 13 + i * 8.0f, y0 + 62, 3, 12, grey(0.13f));
        } else {
          cv.rect(x0 + 40, y0, 16, T, metal ? pal::AMBER.darkened(0.72f) : Color{0.18f, 0.19f, 0.2f, 1});
        }
      }
    }
  // The clip still sits on the last cell, column 15 of row 3, and must move to the 4 x 2 cells of
  // the features or they would be cut away.
  cv.set_clip(8 * T, 2 * T, 4 * T, 2 * T);
  feature_blocks(cv, metal);
  cv.reset_clip();
  return cv;
}

Canvas TerrainArt::decal(const std::string& kind) {
  const int F = 128;
  Canvas cv(F * 4, F);
  // Any kind other than rubble or scorch takes the third seed and ends in the growth branch below;
  // no name is rejected.
  Rng rng(kind == "rubble" ? 11u : kind == "scorch" ? 23u : 37u);
  for (int i = 0; i < 4; ++i) {
    Vec2 c{F * (i + 0.5f), F * 0.5f};
    cv.set_clip(i * F, 0, F, F);
    if (kind == "rubble") {
      cv.circle(c, 46, Paint::radial(c, 46, {{0, Color{0, 0, 0, 0.35f}}, {1, Color{0, 0, 0, 0}}}));
      int n = 16 + 3 * i;
      for (int k = 0; k < n; ++k) {
        // The square root spreads chunks evenly over the disc, where a plain random distance would
        // crowd them at the centre: a draw of 0.25 lands at 20, not 10.
        float a = rng.randf_range(0, 2 * PI), d = 40.0f * std::sqrt(rng.randf());
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
        // Chunks shrink outward, to about 0.43 of their size at distance 40, so the pile thins
        // towards its edge.
        float r = rng.randf_range(2.5f, 8.0f) * (1.0f - d / 70.0f);
        Contour chunk;
        int sides = rng.randi_range(4, 6);
        float rot = rng.randf_range(0, 2 * PI);
        for (int s = 0; s < sides; ++s) {
          float aa = rot + 2 * PI * s / sides;
          float rr = r * rng.randf_range(0.7f, 1.2f);
          chunk.push_back(p + Vec2{std::cos(aa), std::sin(aa)} * rr);
        }
        float v = rng.randf_range(0.14f, 0.26f);
        Contour shadow;
        for (Vec2 q : chunk) shadow.push_back(q + Vec2{2, 2.5f});
        cv.fill(shadow, Color{0, 0, 0, 0.5f});
        cv.fill(chunk, grey(v, 0.02f));
        cv.line(chunk[0], chunk[1], 1, grey(v + 0.08f).with_alpha(0.8f));
      }
    } else if (kind == "scorch") {
      for (int k = 0; k < 10; ++k) {
        float a = rng.randf_range(0, 2 * PI), d = rng.randf_range(0, 26);
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
        // The farthest blot reaches 26 + 34 = 60 pixels from the centre, inside the frame's half
        // width of 64.
        float r = rng.randf_range(18, 34);
        cv.circle(p, r, Paint::radial(p, r, {{0, Color{0.02f, 0.015f, 0.01f, 0.55f}}, {1, Color{0, 0, 0, 0}}}));
      }
      for (int k = 0; k < 8; ++k) {  // soot streaks flung outward
        float a = rng.randf_range(0, 2 * PI);
        Vec2 d{std::cos(a), std::sin(a)};
        cv.line(c + d * 20, c + d * rng.randf_range(40, 58), rng.randf_range(2, 5), Color{0.02f, 0.02f, 0.02f, 0.35f});
      }
      cv.circle(c, 12, Color{0.01f, 0.01f, 0.01f, 0.6f});
      if (i % 2 == 0) cv.circle(c + Vec2{3, -2}, 4, Color{0.5f, 0.18f, 0.05f, 0.4f});
    } else {  // hive growth: acid roots and pods
      Color acid = pal::ACID;
      cv.circle(c, 40, Paint::radial(c, 40, {{0, acid.darkened(0.6f).with_alpha(0.55f)}, {1, acid.darkened(0.8f).with_alpha(0)}}));
      for (int k = 0; k < 7; ++k) {
        // Roots start about 0.9 radians apart. Adding the frame index turns each frame's set by a
        // further radian, so the frames do not share one layout.
        float a = 2 * PI * k / 7.0f + rng.randf_range(-0.3f, 0.3f) + i;
        Contour root{c};
        Vec2 p = c;
        for (int s = 0; s < 6; ++s) {
          a += rng.randf_range(-0.5f, 0.5f);
          p = p + Vec2{std::cos(a), std::sin(a)} * rng.randf_range(6, 10);
          root.push_back(p);
        }
        // The wide dark stroke must come first; the narrow bright one then reads as a lit core
        // along the same path.
        cv.stroke(root, 3.0f, acid.darkened(0.45f).with_alpha(0.9f));
        cv.stroke(root, 1.2f, acid.darkened(0.1f).with_alpha(0.8f));
      }
      for (int k = 0; k < 5 + i; ++k) {
        float a = rng.randf_range(0, 2 * PI), d = rng.randf_range(6, 34);
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
        float r = rng.randf_range(3, 6.5f);
        cv.circle(p, r, Paint::radial(p - Vec2{r * 0.3f, r * 0.3f}, r * 1.3f, {{0, acid.lightened(0.3f)}, {1, acid.darkened(0.55f)}}));
      }
    }
  }
  cv.reset_clip();
  return cv;
}

}  // namespace zorvat::assetgen
