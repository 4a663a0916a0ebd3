/*
 * Checks that SoftRaster gives the same pixels as SDL's software renderer, bit for bit. A Pair
 * starts two surfaces from one seeded background, sends the same triangles through SDL on one and
 * through SoftRaster on the other, and reports the first pixel that differs. Textured rectangles
 * follow the same idea with a Picture whose memory both sides read. The remaining tests settle
 * which surfaces, quads and copies SoftRaster accepts and which it must refuse without touching
 * the surface.
 */
#include "engine/render/SoftRaster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"

namespace zorvat {
namespace {

constexpr int W = 96;
constexpr int H = 64;

// Two surfaces with the same patterned background: one drawn by SDL's software renderer, one
// by SoftRaster, so every case compares the two fills pixel for pixel.
struct Pair {
  SDL_Surface* sdl_side;
  SDL_Surface* ours;
  // Members are initialised in the order they are declared, and the renderer is built on sdl_side,
  // so it has to stay declared after that surface.
  SDL_Renderer* renderer;

  explicit Pair(std::uint32_t seed, Uint32 format = SDL_PIXELFORMAT_RGBA32)
      : sdl_side(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format)),
        ours(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(sdl_side)) {
    // The seed fixes the background, so a failing case looks the same on each run.
    Rng rng(seed);
    auto* a = static_cast<std::uint32_t*>(sdl_side->pixels);
    // The surface is walked as one array without regard to its pitch. That holds because a row of
    // 96 four-byte pixels is 384 bytes and needs no padding.
    for (int i = 0; i < W * H; ++i) {
      // Mostly opaque, as a frame is, with some see-through pixels for the alpha rule.
      std::uint32_t px = static_cast<std::uint32_t>(rng.randi_range(0, 0xffffff));
      std::uint32_t alpha = rng.randf() < 0.8f ? 255u : static_cast<std::uint32_t>(rng.randi_range(0, 255));
      // The colour fills the low 24 bits and alpha the top byte, which is where a little-endian
      // machine keeps alpha in both formats used here.
      a[i] = px | alpha << 24;
    }
    std::memcpy(ours->pixels, sdl_side->pixels, static_cast<std::size_t>(W) * H * 4);
    // SDL uses this mode for geometry without a texture. Without it the see-through shapes would
    // overwrite the background instead of blending with it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~Pair() {
    // The renderer draws into sdl_side, so it goes first, before the surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl_side);
    SDL_FreeSurface(ours);
  }
  // Draws one list of triangles on both sides. A null clip turns SDL's clipping off and becomes
  // the whole surface for SoftRaster. Repeated calls draw over earlier results on both surfaces,
  // so a test can stack shapes.
  void draw(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, const SDL_Rect* clip = nullptr) {
    SDL_RenderSetClipRect(renderer, clip);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    // SDL may hold draws back in a queue. Flushing makes sure the pixels are in the surface before
    // anything compares them.
    SDL_RenderFlush(renderer);
    const SDL_Rect whole{0, 0, W, H};
    SoftRaster::fill(ours, clip ? *clip : whole, v.data(), idx.data(), static_cast<int>(idx.size()));
  }
  // The first differing pixel as "x,y sdl=… ours=…", or empty when they match.
  std::string first_difference() const {
    // Whole 32-bit pixels are compared, so a difference in alpha counts as much as one in colour.
    const auto* a = static_cast<const std::uint32_t*>(sdl_side->pixels);
    const auto* b = static_cast<const std::uint32_t*>(ours->pixels);
    int count = 0;
    std::string first;
    for (int i = 0; i < W * H; ++i)
      if (a[i] != b[i]) {
        if (count++ == 0) {
          char buf[96];
          // The index is turned back into a position: pixel 200 is x 200 % 96 = 8 and y 200 / 96 =
          // 2.
          std::snprintf(buf, sizeof buf, "%d,%d sdl=%08x ours=%08x", i % W, i / W, a[i], b[i]);
          first = buf;
        }
      }
    // Equal surfaces give an empty string, so a test can compare with "" and have the failure
    // message show the pixel and both values.
    return count ? first + " (" + std::to_string(count) + " pixels)" : "";
  }
};

// The texture coordinates are fillers here, since Pair::draw passes no texture to SDL.
SDL_Vertex vert(float x, float y, SDL_Color c) { return {{x, y}, c, {0.5f, 0.5f}}; }

// Both memory layouts the renderer may draw into.
const Uint32 FORMATS[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};

// Indices are read in threes, one triangle after another, and may name a vertex more than once.
struct Shape {
  const char* name;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

TEST(SoftRaster, FillsShapesAsSdlDoes) {
  // The alphas cover a medium blend, a plain overwrite and one so faint (3 of 255) that the way a
  // result is rounded decides whether a pixel changes at all.
  const SDL_Color half{200, 40, 90, 128}, solid{10, 220, 30, 255}, faint{255, 255, 255, 3};
  // Many cases differ only in their indices, because the order of the corners can decide whether a
  // pair is filled as one rectangle or as two triangles, and the two round differently. Others
  // test edges of the input: the degenerate triangle has its three corners on the line y = x, the
  // flat rectangle has no height, and the copied corners have equal positions under different
  // indices.
  const Shape shapes[] = {
      {"clockwise", {vert(10, 5, half), vert(60, 12, half), vert(25, 50, half)}, {0, 1, 2}},
      {"anticlockwise", {vert(10, 5, half), vert(25, 50, half), vert(60, 12, half)}, {0, 1, 2}},
      {"opaque", {vert(3.7f, 2.2f, solid), vert(80.9f, 30.5f, solid), vert(12.1f, 60.8f, solid)}, {0, 1, 2}},
      {"faint", {vert(0, 0, faint), vert(95, 0, faint), vert(0, 63, faint)}, {0, 1, 2}},
      {"flat edges share pixels once",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {0, 1, 2, 0, 2, 3}},
      {"rectangle drawn from its other diagonal",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {3, 0, 1, 1, 2, 3}},
      {"rectangle in any order", {vert(50.5f, 40.5f, half), vert(20.5f, 10.5f, half), vert(20.5f, 40.5f, half),
                                  vert(50.5f, 10.5f, half)},
       {3, 1, 0, 2, 0, 1}},
      {"rectangle at fractions", {vert(3.7f, 2.2f, half), vert(14.3f, 2.2f, half), vert(14.3f, 8.9f, half),
                                  vert(3.7f, 8.9f, half)},
       {0, 1, 2, 0, 2, 3}},
      {"thin rectangle", {vert(10, 10, half), vert(10.4f, 10, half), vert(10.4f, 30, half), vert(10, 30, half)},
       {0, 1, 2, 0, 2, 3}},
      {"flat rectangle", {vert(10, 10, half), vert(30, 10, half), vert(30, 10, half), vert(10, 10, half)},
       {0, 1, 2, 0, 2, 3}},
      {"rectangle off the top left", {vert(-2.5f, -1.5f, half), vert(4.5f, -1.5f, half), vert(4.5f, 3.5f, half),
                                      vert(-2.5f, 3.5f, half)},
       {0, 1, 2, 0, 2, 3}},
      {"opaque rectangle", {vert(5, 5, solid), vert(60, 5, solid), vert(60, 50, solid), vert(5, 50, solid)},
       {0, 1, 2, 0, 2, 3}},
      {"rectangle then a triangle over it",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {0, 1, 2, 0, 2, 3, 0, 1, 2}},
      {"a triangle then a rectangle",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {0, 1, 3, 0, 1, 2, 0, 2, 3}},
      {"two colours are two triangles",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, solid)},
       {0, 1, 2, 0, 2, 3}},
      {"a rectangle from two overlapping halves",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {0, 1, 3, 0, 1, 2}},
      {"overlapping halves the other way stay triangles",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 40, half)},
       {0, 1, 2, 0, 1, 3}},
      {"copied corners are two triangles",
       {vert(20, 10, half), vert(50, 10, half), vert(50, 40, half), vert(20, 10, half), vert(50, 40, half),
        vert(20, 40, half)},
       {0, 1, 2, 3, 4, 5}},
      {"turned quad", {vert(40, 2, half), vert(70, 30, half), vert(42, 60, half), vert(12, 32, half)}, {0, 1, 2, 0, 2, 3}},
      {"sliver", {vert(1, 1, half), vert(94, 3, half), vert(2, 2, half)}, {0, 1, 2}},
      {"past the edges", {vert(-30, -10, half), vert(130, 20, half), vert(20, 90, half)}, {0, 1, 2}},
      {"degenerate", {vert(5, 5, half), vert(50, 50, half), vert(20, 20, half)}, {0, 1, 2}},
      {"vertex colours",
       {vert(5, 5, {255, 0, 0, 255}), vert(90, 20, {0, 255, 0, 100}), vert(30, 60, {0, 0, 255, 10})},
       {0, 1, 2}},
  };
  for (Uint32 format : FORMATS)
    for (const Shape& s : shapes) {
      // Each shape gets a fresh background, so one mismatch does not carry over into the next
      // case.
      Pair p(7, format);
      p.draw(s.vertices, s.indices);
      EXPECT_EQ(p.first_difference(), "") << s.name << " in " << SDL_GetPixelFormatName(format);
    }
}

// Every way two triangles can share two corners of a rectangle, in every vertex order: SDL
// fills some of those pairs as a rectangle, which rounds differently.
TEST(SoftRaster, PairsOverARectangleAsSdlDoes) {
  const SDL_Color c{200, 100, 50, 128};
  const std::vector<SDL_Vertex> corners = {vert(10, 10, c), vert(40, 10, c), vert(40, 30, c), vert(10, 30, c)};
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  // There are 6 choices of the shared corners a and b, 2 ways to give out the other two, and 6 * 6
  // vertex orders, so 432 pairs are drawn. Sharing corners 0 and 2, a diagonal, makes the halves
  // tile the rectangle, while sharing an edge such as 0 and 1 makes them overlap.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      for (int own = 0; own < 4; ++own) {
        if (own == a || own == b) continue;
        // The four corner numbers add up to 6, so the remaining one is found by subtraction: with
        // a = 0, b = 2 and own = 1 it is 3.
        const int other = 6 - a - b - own;
        const int first[3] = {a, b, own}, second[3] = {a, b, other};
        for (const auto& o1 : orders)
          for (const auto& o2 : orders) {
            std::vector<int> idx;
            // An order picks positions in the triple, not corner numbers: {2, 0, 1} applied to the
            // triple {0, 2, 1} gives corners 1, 0, 2.
            for (int k : o1) idx.push_back(first[k]);
            for (int k : o2) idx.push_back(second[k]);
            Pair p(5);
            p.draw(corners, idx);
            // Stopping at the first mismatch keeps the log short, and the printed corner numbers
            // are enough to rebuild the pair.
            ASSERT_EQ(p.first_difference(), "") << idx[0] << idx[1] << idx[2] << " " << idx[3] << idx[4] << idx[5];
          }
      }
}

TEST(SoftRaster, DrawsOnlyIntoMemoryLayoutsItKnows) {
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  // A null surface must get a plain no, as must the 24-bit one, whose pixels are three bytes wide
  // and cannot be written as 32-bit values.
  EXPECT_FALSE(SoftRaster::supports(nullptr));
  EXPECT_FALSE(SoftRaster::supports(rgb));
  EXPECT_TRUE(SoftRaster::supports(argb));
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(argb);
}

TEST(SoftRaster, KeepsInsideTheClip) {
  const SDL_Color c{90, 160, 250, 170};
  const SDL_Rect clip{17, 9, 40, 30};
  for (Uint32 format : FORMATS) {
    Pair p(3, format);
    // A pixel written outside the clip is caught without a special check, because SDL leaves the
    // background there untouched and the two surfaces would differ.
    p.draw({vert(-5, -5, c), vert(100, 10, c), vert(30, 70, c)}, {0, 1, 2}, &clip);
    // The rectangle covers the clip on all four sides and is drawn over the triangle's result, so
    // both ways of filling are tested under the same clip.
    p.draw({vert(5, 5, c), vert(90, 5, c), vert(90, 60, c), vert(5, 60, c)}, {0, 1, 2, 0, 2, 3}, &clip);
    EXPECT_EQ(p.first_difference(), "") << SDL_GetPixelFormatName(format);
  }
}

TEST(SoftRaster, MatchesSdlOnSeededTriangles) {
  // One generator runs on through all rounds, so the triangles of a round depend on the rounds
  // before it; to repeat a failure, start from round 0.
  Rng rng(12345);
  for (int round = 0; round < 200; ++round) {
    Pair p(static_cast<std::uint32_t>(round), FORMATS[round % 3 == 0 ? 1 : 0]);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Even rounds use one colour for all six corners and odd rounds draw a new colour for each, so
    // both flat and blended fills are covered.
    const bool uniform = round % 2 == 0;
    SDL_Color c{static_cast<Uint8>(rng.randi_range(0, 255)), static_cast<Uint8>(rng.randi_range(0, 255)),
                static_cast<Uint8>(rng.randi_range(0, 255)), static_cast<Uint8>(rng.randi_range(0, 255))};
    for (int k = 0; k < 6; ++k) {
      if (!uniform)
        c = {static_cast<Uint8>(rng.randi_range(0, 255)), static_cast<Uint8>(rng.randi_range(0, 255)),
             static_cast<Uint8>(rng.randi_range(0, 255)), static_cast<Uint8>(rng.randi_range(0, 255))};
      // Corners may fall up to 20 pixels outside the surface on each side, so cutting at the edges
      // is tested along with the fill.
      v.push_back(vert(rng.randf_range(-20.0f, W + 20.0f), rng.randf_range(-20.0f, H + 20.0f), c));
      idx.push_back(k);
    }
    p.draw(v, idx);
    ASSERT_EQ(p.first_difference(), "") << "round " << round;
  }
}

// A picture held as the software renderer holds a streaming texture, drawn by SDL on one side
// of a Pair and copied by SoftRaster on the other.
struct Picture {
  SDL_Texture* texture = nullptr;
  // Borrows the memory of the texture above and is valid only while that texture lives.
  SoftRaster::Picture pixels;

  Picture(SDL_Renderer* renderer, int w, int h, bool smooth, std::uint32_t seed) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    void* px = nullptr;
    int pitch = 0;
    // For a streaming texture the software renderer hands out its own pixel memory. The address is
    // kept after the unlock so that SoftRaster reads the very texels SDL draws from.
    SDL_LockTexture(texture, nullptr, &px, &pitch);
    Rng rng(seed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Clear, solid and see-through texels, as sprite edges have.
        // A clear margin at the top and left and a solid block, as a sprite in its cell.
        const float pick = rng.randf();
        // About a fifth of the texels are clear, two fifths solid and the rest in between. The two
        // lines below then force a clear margin and a solid block, giving longer runs of each
        // kind.
        std::uint32_t alpha = pick < 0.2f ? 0u : pick < 0.6f ? 255u : static_cast<std::uint32_t>(rng.randi_range(1, 254));
        if (y < 6 || x < 8) alpha = 0;
        if (x >= 30 && x < 50 && y >= 20 && y < 34) alpha = 255;
        // The pitch is in bytes, so it is divided by 4 to step in 32-bit texels. Clear texels
        // still get a random colour, which makes it visible if smooth filtering mixes neighbours
        // differently from SDL.
        static_cast<std::uint32_t*>(px)[y * (pitch / 4) + x] =
            static_cast<std::uint32_t>(rng.randi_range(0, 0xffffff)) | alpha << 24;
      }
    SDL_UnlockTexture(texture);
    pixels = {px, pitch, w, h, smooth};
  }
  // SDL destroys a renderer's textures together with the renderer, so a Picture has to go before
  // its Pair. The tests ensure this by declaring it after the Pair.
  ~Picture() { SDL_DestroyTexture(texture); }
};

struct Copy {
  const char* name;
  SDL_FRect to;
  SDL_Rect from;  // texels
  SDL_Color tint;
  SDL_BlendMode blend;
  bool smooth;
  // Borrowed; null means the whole surface.
  const SDL_Rect* clip;
};

// The quad a canvas records for a textured rectangle.
std::vector<SDL_Vertex> quad(const Copy& c, int tw, int th) {
  // Multiplying by the reciprocal can round differently from dividing. For a width of 64 the
  // reciprocal is exact, so texel 8 gives 0.125, while 1/384 is not exact and edges may land
  // slightly off a whole texel.
  const float u0 = static_cast<float>(c.from.x) * (1.0f / static_cast<float>(tw)),
              v0 = static_cast<float>(c.from.y) * (1.0f / static_cast<float>(th)),
              u1 = static_cast<float>(c.from.x + c.from.w) * (1.0f / static_cast<float>(tw)),
              v1 = static_cast<float>(c.from.y + c.from.h) * (1.0f / static_cast<float>(th));
  const float x1 = c.to.x + c.to.w, y1 = c.to.y + c.to.h;
  // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
  // left. The indices 0, 1, 2, 0, 2, 3 used with them split the rectangle along its falling
  // diagonal.
  return {{{c.to.x, c.to.y}, c.tint, {u0, v0}},
          {{x1, c.to.y}, c.tint, {u1, v0}},
          {{x1, y1}, c.tint, {u1, v1}},
          {{c.to.x, y1}, c.tint, {u0, v1}}};
}

TEST(SoftRaster, CopiesTexturedRectanglesAsSdlDoes) {
  const SDL_Color white{255, 255, 255, 255}, faded{255, 255, 255, 140}, tinted{250, 120, 30, 255},
      lamp{255, 200, 90, 77};
  // The table below stores the addresses of these rectangles, so they have to outlive its use.
  static const SDL_Rect middle{20, 12, 50, 40}, corner{0, 0, 30, 20};
  const Copy copies[] = {
      {"unscaled", {10, 8, 40, 30}, {8, 4, 40, 30}, white, SDL_BLENDMODE_BLEND, false, nullptr},
      {"texel edges a hair short of whole", {10, 8, 40, 30}, {3, 5, 40, 30}, white, SDL_BLENDMODE_BLEND, true,
       nullptr},
      {"unscaled at fractions", {10.7f, 8.4f, 40, 30}, {8, 4, 40, 30}, white, SDL_BLENDMODE_BLEND, false, nullptr},
      {"unscaled tinted", {10, 8, 40, 30}, {8, 4, 40, 30}, tinted, SDL_BLENDMODE_BLEND, false, nullptr},
      {"unscaled faded", {10, 8, 40, 30}, {8, 4, 40, 30}, faded, SDL_BLENDMODE_BLEND, false, nullptr},
      {"unscaled added", {10, 8, 40, 30}, {8, 4, 40, 30}, white, SDL_BLENDMODE_ADD, false, nullptr},
      {"unscaled off the edges", {-12, -7, 60, 50}, {0, 0, 60, 50}, white, SDL_BLENDMODE_BLEND, false, nullptr},
      {"unscaled under a clip", {10, 8, 60, 40}, {0, 0, 60, 40}, faded, SDL_BLENDMODE_BLEND, false, &middle},
      {"shrunk", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, white, SDL_BLENDMODE_BLEND, true, nullptr},
      {"shrunk a lot", {4, 4, 17.1f, 13.7f}, {2, 1, 60, 48}, white, SDL_BLENDMODE_BLEND, true, nullptr},
      {"grown", {5.5f, 3.2f, 76.2f, 50.8f}, {10, 10, 60, 40}, white, SDL_BLENDMODE_BLEND, true, nullptr},
      {"grown from a few texels", {5, 3, 80, 57}, {7, 9, 4, 3}, lamp, SDL_BLENDMODE_ADD, true, nullptr},
      {"from one texel", {5, 3, 30, 20}, {35, 25, 1, 1}, tinted, SDL_BLENDMODE_BLEND, true, nullptr},
      {"one texel wide", {5, 3, 30, 20}, {35, 20, 1, 12}, white, SDL_BLENDMODE_BLEND, true, nullptr},
      {"scaled tinted", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, tinted, SDL_BLENDMODE_BLEND, true, nullptr},
      {"scaled faded", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, faded, SDL_BLENDMODE_BLEND, true, nullptr},
      {"scaled added", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, white, SDL_BLENDMODE_ADD, true, nullptr},
      {"scaled added and tinted", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, lamp, SDL_BLENDMODE_ADD, true,
       nullptr},
      {"scaled past the top left", {-20.5f, -9.25f, 70.1f, 44.4f}, {0, 0, 64, 50}, faded, SDL_BLENDMODE_BLEND, true,
       nullptr},
      {"scaled past the bottom right", {50.5f, 30.25f, 70.1f, 44.4f}, {0, 0, 64, 50}, white, SDL_BLENDMODE_ADD, true,
       nullptr},
      {"scaled past the edges under a clip", {-20.5f, -9.25f, 70.1f, 44.4f}, {0, 0, 64, 50}, white,
       SDL_BLENDMODE_BLEND, true, &corner},
      {"scaled inside a clip", {25, 15, 40, 30}, {0, 0, 64, 50}, white, SDL_BLENDMODE_BLEND, true, &middle},
      {"wholly off the window", {100, 70, 40, 30}, {0, 0, 64, 50}, white, SDL_BLENDMODE_BLEND, true, nullptr},
      {"a cell of a wide sheet", {10.9f, 5.1f, 31.3f, 31.3f}, {192, 64, 64, 64}, white, SDL_BLENDMODE_BLEND, true,
       nullptr},
  };
  for (const Copy& c : copies) {
    Pair p(11, SDL_PIXELFORMAT_ARGB8888);
    // Texel edges fall exactly on whole texels in a 64 x 64 picture; not so in the sheet.
    const int tw = c.from.x + c.from.w > 64 ? 3072 / 8 : 64, th = c.from.y + c.from.h > 64 ? 192 : 64;
    // The picture is widened to 384 texels or heightened to 192 when a region reaches past 64. The
    // last case needs both, while the grown one, which reads columns 10 to 70, needs only the
    // width.
    Picture pic(p.renderer, tw, th, c.smooth, 21);
    // With a texture SDL takes the blend mode from the texture, not from the renderer. SoftRaster
    // gets the same mode as an argument below.
    SDL_SetTextureBlendMode(pic.texture, c.blend);
    // Keeps the untouched background, so the test can tell a real match from two surfaces on which
    // nothing was drawn.
    const std::vector<std::uint32_t> before(static_cast<const std::uint32_t*>(p.ours->pixels),
                                            static_cast<const std::uint32_t*>(p.ours->pixels) + W * H);
    const std::vector<SDL_Vertex> v = quad(c, tw, th);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // SDL is called directly here because Pair::draw handles untextured shapes only. The flush is
    // needed for the same reason as there.
    SDL_RenderSetClipRect(p.renderer, c.clip);
    SDL_RenderGeometry(p.renderer, pic.texture, v.data(), 4, idx, 6);
    SDL_RenderFlush(p.renderer);
    // This is checked before the copy, which is given just one set of six indices and is meant for
    // quads of this form.
    ASSERT_TRUE(SoftRaster::is_upright_quad(v.data(), idx, idx + 3)) << c.name;
    const SDL_Rect whole{0, 0, W, H};
    // True means the copy was dealt with, even if no pixel was reached, as in the case that lies
    // wholly off the surface.
    ASSERT_TRUE(SoftRaster::copy(p.ours, c.clip ? *c.clip : whole, pic.pixels, c.blend, v.data(), idx)) << c.name;
    EXPECT_EQ(p.first_difference(), "") << c.name;
    const bool drawn = !std::equal(before.begin(), before.end(), static_cast<const std::uint32_t*>(p.ours->pixels));
    // The case off the window starts at x 100, past the width of 96, and must change nothing. The
    // others start inside or to the left and must leave a mark.
    EXPECT_EQ(drawn, c.to.x < W) << c.name;
  }
}

// The copies SDL makes its own way are left to it, and nothing is drawn for them.
TEST(SoftRaster, LeavesOtherCopiesToSdl) {
  const SDL_Color white{255, 255, 255, 255};
  static const SDL_Rect middle{20, 12, 50, 40};
  const Copy copies[] = {
      {"scaled unsmoothly", {10.3f, 6.6f, 48.6f, 38.9f}, {0, 0, 60, 48}, white, SDL_BLENDMODE_BLEND, false, nullptr},
      {"scaled and cut by the clip", {10, 8, 48.6f, 38.9f}, {0, 0, 60, 48}, white, SDL_BLENDMODE_BLEND, true,
       &middle},
      {"multiplied", {10, 8, 40, 30}, {0, 0, 40, 30}, white, SDL_BLENDMODE_MOD, true, nullptr},
  };
  for (const Copy& c : copies) {
    Pair p(11, SDL_PIXELFORMAT_ARGB8888);
    Picture pic(p.renderer, 64, 50, c.smooth, 21);
    const std::vector<SDL_Vertex> v = quad(c, 64, 50);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const SDL_Rect whole{0, 0, W, H};
    // A false result hands the copy back to the caller, so it has to come before any pixel is
    // written; a half-drawn picture would otherwise be blended twice.
    EXPECT_FALSE(SoftRaster::copy(p.ours, c.clip ? *c.clip : whole, pic.pixels, c.blend, v.data(), idx)) << c.name;
    // Neither side is drawn on in this test, so the surfaces match only if the refused copy left
    // the background as it was.
    EXPECT_EQ(p.first_difference(), "") << c.name;
  }
}

// Only a rectangle as a canvas records it counts: turned, mirrored or two-coloured quads are
// drawn by SDL as triangles or as its own mirrored copies.
TEST(SoftRaster, KnowsAnUprightQuad) {
  const SDL_Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
  const Copy c{"", {10, 8, 40, 30}, {0, 0, 40, 30}, white, SDL_BLENDMODE_BLEND, true, nullptr};
  const std::vector<SDL_Vertex> upright = quad(c, 64, 50);
  // Both lists cover the same rectangle, but the second splits it from corner 1 to corner 3. Only
  // the split along 0 to 2 that a canvas records is accepted.
  const int canvas_order[6] = {0, 1, 2, 0, 2, 3}, other_diagonal[6] = {0, 1, 3, 1, 2, 3};
  EXPECT_TRUE(SoftRaster::is_upright_quad(upright.data(), canvas_order, canvas_order + 3));
  EXPECT_FALSE(SoftRaster::is_upright_quad(upright.data(), other_diagonal, other_diagonal + 3));
  std::vector<SDL_Vertex> mirrored = upright;
  // Swapping the texture coordinates of left and right corners mirrors the picture while the
  // outline stays an upright rectangle, so looking at positions alone would not be enough.
  std::swap(mirrored[0].tex_coord, mirrored[1].tex_coord);
  std::swap(mirrored[2].tex_coord, mirrored[3].tex_coord);
  EXPECT_FALSE(SoftRaster::is_upright_quad(mirrored.data(), canvas_order, canvas_order + 3));
  std::vector<SDL_Vertex> turned = upright;
  // Moving one corner down by 3 pixels is enough to make the top edge slope.
  turned[1].position.y += 3.0f;
  EXPECT_FALSE(SoftRaster::is_upright_quad(turned.data(), canvas_order, canvas_order + 3));
  std::vector<SDL_Vertex> shaded = upright;
  // A single corner of another colour means the tint varies across the quad, which one tint for
  // the whole copy cannot express.
  shaded[3].color = red;
  EXPECT_FALSE(SoftRaster::is_upright_quad(shaded.data(), canvas_order, canvas_order + 3));
}

}  // namespace
}  // namespace zorvat
