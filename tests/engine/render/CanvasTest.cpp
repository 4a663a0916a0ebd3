/*
 * Checks the geometry a canvas records for polygons, strokes, circles, textures and text. Each
 * test draws into a canvas and reads back its commands, which point into index and vertex arrays
 * shared by the whole canvas. No window or device is involved: areas, bounds, colours and texture
 * coordinates are compared with values worked out by hand. Tests that reuse one canvas clear it
 * between shapes, so that command 0 and the bounds belong to the latest shape alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Canvas.hpp"
#include "engine/render/CanvasFont.hpp"
#include "engine/render/Texture.hpp"

using namespace zorvat;

namespace {

// Adds up half the absolute cross product of each index triple, so winding does not matter.
// Overlapping triangles count twice, which lets a comparison with the true area catch overlaps as
// well as gaps. Indices are looked up directly in the canvas's whole vertex array, with no offset
// for the command's first vertex.
float triangles_area(const Canvas& c, const Canvas::Command& cmd) {
  float area = 0.0f;
  for (int i = 0; i < cmd.index_count; i += 3) {
    const auto& v = c.vertices();
    const auto& a = v[c.indices()[cmd.first_index + i]].position;
    const auto& b = v[c.indices()[cmd.first_index + i + 1]].position;
    const auto& d = v[c.indices()[cmd.first_index + i + 2]].position;
    area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
  }
  return area;
}

// A monospaced font of 8x10 cells laid out in one atlas row: enough to check quads and UVs.
class GridFont : public CanvasFont {
 public:
  // The font only borrows the atlas, so the texture must outlive it.
  explicit GridFont(const Texture* atlas) : _atlas(atlas) {}
  Vec2 measure(std::string_view text, int) override { return {8.0f * text.size(), 10.0f}; }
  void shape(std::string_view text, int, std::vector<Glyph>& out) override {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A space yields no glyph but still takes up a cell, because the target x comes from the
      // index i and not from the number of glyphs so far.
      if (text[i] == ' ') continue;
      float col = static_cast<float>(text[i] - 'a');
      // The first rectangle is the source in the atlas, the second the target relative to the
      // text's start. For 'c' at index 3 they begin at x = 16 and x = 24. Only 'a' to 'z' and
      // spaces fit this atlas layout.
      out.push_back({_atlas, {col * 8.0f, 0.0f, 8.0f, 10.0f}, {8.0f * i, 0.0f, 8.0f, 10.0f}});
    }
  }

 private:
  const Texture* _atlas;
};

}  // namespace

TEST(Canvas, PolygonsTriangulateToTheirAreaInEitherWinding) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    float area;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0f},
      {"square reversed", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 100.0f},
      // An L: a fan from the first point would spill over the notch.
      {"concave L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300.0f},
      {"arrow with a notch", {{22, 0}, {4, 12}, {-14, 14}, {-8, 0}, {-14, -14}, {4, -12}}, 0.0f},
  };
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.draw_polygon(c.points, Color{});
    ASSERT_EQ(canvas.commands().size(), 1u) << c.name;
    const auto& cmd = canvas.commands()[0];
    // Cutting n points into triangles without adding any gives n - 2 of them: the six-point L
    // makes 4 triangles, or 12 indices.
    EXPECT_EQ(cmd.index_count, 3 * (static_cast<int>(c.points.size()) - 2)) << c.name;
    float expected = c.area;
    // An area of 0 in the table means "work it out here". For the arrow the cross products sum to
    // 1200, so the expected area is 600.
    if (expected == 0.0f) {  // shoelace for the odd shape
      for (std::size_t i = 0; i < c.points.size(); ++i) expected += c.points[i].cross(c.points[(i + 1) % c.points.size()]);
      expected = std::fabs(expected) * 0.5f;
    }
    EXPECT_NEAR(triangles_area(canvas, cmd), expected, 0.01f) << c.name;
  }
}

TEST(Canvas, PolygonKeepsOneColourPerVertexOrSpreadsASingleOne) {
  Vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  Color three[3] = {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}};
  Canvas c;
  c.draw_polygon(tri, three);
  ASSERT_EQ(c.vertices().size(), 3u);
  EXPECT_EQ(c.vertices()[0].color.r, 255);
  EXPECT_EQ(c.vertices()[1].color.g, 255);
  EXPECT_EQ(c.vertices()[2].color.b, 255);
  c.clear();
  c.draw_polygon(tri, Color{0, 1, 0, 0.5f});
  for (const auto& v : c.vertices()) {
    EXPECT_EQ(v.color.g, 255);
    // Half alpha is 0.5 * 255 = 127.5, and 128 shows that the conversion rounds instead of cutting
    // off.
    EXPECT_EQ(v.color.a, 128);
  }
  c.clear();
  Vec2 two[2] = {{0, 0}, {1, 1}};
  c.draw_polygon(two, Color{});
  EXPECT_TRUE(c.empty()) << "fewer than three points draw nothing";
}

TEST(Canvas, StrokesHaveTheirWidthAndCoverThickCorners) {
  Canvas c;
  c.draw_line({0, 0}, {100, 0}, Color{}, 6.0f);
  EXPECT_NEAR(triangles_area(c, c.commands()[0]), 600.0f, 0.1f);
  Rect2 b = c.bounds();
  // The width is split evenly over both sides of the line, so 6 reaches from y = -3 to y = 3.
  EXPECT_FLOAT_EQ(b.position.y, -3.0f);
  EXPECT_FLOAT_EQ(b.size.y, 6.0f);

  // A 4-wide outline of a 20x20 square: the band from 18x18 to 22x22 with square corners.
  c.clear();
  c.draw_rect_outline({0, 0, 20, 20}, Color{}, 4.0f);
  // 576 - 256 = 320. Sides that overlapped at the corners would give more, and missing corners
  // less.
  EXPECT_NEAR(triangles_area(c, c.commands()[0]), 24.0f * 24.0f - 16.0f * 16.0f, 0.1f);
  Rect2 ob = c.bounds();
  EXPECT_NEAR(ob.position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(ob.size.x, 24.0f, 1e-4f);
}

TEST(Canvas, CirclesAndArcsStayOnTheirRadius) {
  Canvas c;
  c.draw_circle({50, 50}, 20.0f, Color{});
  EXPECT_EQ(c.commands()[0].kind, Canvas::Kind::CIRCLE);
  // The circle is made of straight-edged triangles, so its area only comes near the true 1256.6;
  // 3% allows for that.
  EXPECT_NEAR(triangles_area(c, c.commands()[0]), 3.14159f * 400.0f, 3.14159f * 400.0f * 0.03f);
  c.clear();
  c.draw_arc({0, 0}, 10.0f, 0.0f, 3.14159265f, 9, Color{}, 2.0f);
  // A stroke 2 wide on radius 10 spans 9 to 11, with 0.1 to spare on either side.
  for (const auto& v : c.vertices()) {
    float r = std::hypot(v.position.x, v.position.y);
    EXPECT_GT(r, 8.9f);
    EXPECT_LT(r, 11.1f);
  }
  // From angle 0 to PI runs through +y, below the centre on screen.
  EXPECT_NEAR(c.bounds().end().y, 11.0f, 0.05f);
  // An arc swept the other way would reach about y = -11 and fail here.
  EXPECT_GT(c.bounds().position.y, -1.05f);
}

TEST(Canvas, TextureRegionMapsSourcePixelsToUvs) {
  auto tex = Texture::from_pixels(nullptr, 64, 32);  // no device: size only
  ASSERT_TRUE(tex);
  Canvas c;
  c.draw_texture_rect_region(*tex, {10, 10, 32, 16}, {16, 8, 16, 8}, Color{1, 1, 1, 0.5f});
  ASSERT_EQ(c.commands().size(), 1u);
  EXPECT_EQ(c.commands()[0].texture, tex.get());
  const auto& v = c.vertices();
  // Source pixels are divided by the texture size: the corner (16, 8) of 64 x 32 gives (0.25,
  // 0.25), and the opposite corner (32, 16) gives (0.5, 0.5). Vertices 0 and 2 are therefore
  // opposite corners of the quad.
  EXPECT_FLOAT_EQ(v[0].tex_coord.x, 0.25f);
  EXPECT_FLOAT_EQ(v[0].tex_coord.y, 0.25f);
  EXPECT_FLOAT_EQ(v[2].tex_coord.x, 0.5f);
  EXPECT_FLOAT_EQ(v[2].tex_coord.y, 0.5f);
  EXPECT_FLOAT_EQ(v[2].position.x, 42.0f);
  EXPECT_EQ(v[0].color.a, 128);
  c.clear();
  c.draw_texture(*tex, {1, 2});
  EXPECT_EQ(c.bounds(), Rect2(1, 2, 64, 32)) << "whole texture at its own size";
}

TEST(Canvas, TextBecomesGlyphQuadsFromTheFont) {
  auto atlas = Texture::from_pixels(nullptr, 208, 10);
  GridFont font(atlas.get());
  Canvas c;
  Vec2 size = c.draw_string(font, {100, 50}, "ab c", 16, Color{1, 0, 0});
  // The size comes from the font's measure: four cells of 8, the space included.
  EXPECT_EQ(size, Vec2(32, 10));
  ASSERT_EQ(c.commands().size(), 1u) << "glyphs of one atlas page stay in one run";
  EXPECT_EQ(c.commands()[0].kind, Canvas::Kind::TEXT);
  // Three visible glyphs with four vertices each; the space adds none.
  EXPECT_EQ(c.commands()[0].vertex_count, 12);
  // 'c' is the third glyph, at cell 3 of the line and column 2 of the atlas.
  const SDL_Vertex& c0 = c.vertices()[8];
  EXPECT_FLOAT_EQ(c0.position.x, 124.0f);
  EXPECT_FLOAT_EQ(c0.position.y, 50.0f);
  EXPECT_FLOAT_EQ(c0.tex_coord.x, 16.0f / 208.0f);
  EXPECT_EQ(c0.color.r, 255);
  EXPECT_EQ(c0.color.g, 0);
}
