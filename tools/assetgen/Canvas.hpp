#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat::assetgen {

using Contour = std::vector<Vec2>;

// What a shape is filled with: a flat colour or a gradient of colour stops.
struct Paint {
  enum Kind { SOLID, LINEAR, RADIAL };
  struct Stop {
    float at;
    Color color;
  };
  Kind kind = SOLID;
  std::vector<Stop> stops{{0.0f, Color{1, 1, 1, 1}}};
  Vec2 from{};  // linear: start point; radial: centre (canvas pixels, after the transform)
  Vec2 to{};    // linear: end point
  float radius = 1.0f;

  static Paint solid(Color c) { return Paint{SOLID, {{0.0f, c}}, {}, {}, 1.0f}; }
  static Paint linear(Vec2 a, Vec2 b, std::vector<Stop> s) { return Paint{LINEAR, std::move(s), a, b, 1.0f}; }
  static Paint radial(Vec2 c, float r, std::vector<Stop> s) { return Paint{RADIAL, std::move(s), c, {}, r}; }
  Color at(Vec2 p) const;
};

// A small CPU vector rasterizer. Every shape is sampled on a 4 x 4 grid per pixel, the samples
// are boxed down to a coverage value, and the colour is composited over the image with
// premultiplied alpha. Pixels are kept premultiplied in floats until the image is written.
class Canvas {
 public:
  enum Blend { OVER, ADD, ERASE, UNDER };

  Canvas() = default;
  Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

  int width() const { return _w; }
  int height() const { return _h; }
  float* pixel(int x, int y) { return &_px[(static_cast<std::size_t>(y) * _w + x) * 4]; }
  const float* pixel(int x, int y) const { return &_px[(static_cast<std::size_t>(y) * _w + x) * 4]; }

  // The transform maps drawing coordinates to canvas pixels; gradients use canvas pixels.
  Transform2D xf{};
  Blend blend = OVER;
  void push() { _stack.push_back(xf); }
  void pop() {
    xf = _stack.back();
    _stack.pop_back();
  }
  void translate(Vec2 d) { xf = xf * Transform2D::translation(d); }
  void rotate(float rad) { xf = xf * Transform2D::make({}, rad, {1, 1}); }
  void scale(Vec2 s) { xf = xf * Transform2D::make({}, 0.0f, s); }
  // Shapes only touch pixels inside the clip rectangle (one sheet cell, say).
  void set_clip(int x, int y, int w, int h) { _clip[0] = x; _clip[1] = y; _clip[2] = x + w; _clip[3] = y + h; }
  void reset_clip() { _clip[0] = 0; _clip[1] = 0; _clip[2] = 1 << 30; _clip[3] = 1 << 30; }

  // Nonzero fill of any number of contours.
  void fill(const std::vector<Contour>& contours, const Paint& paint);
  void fill(const Contour& c, const Paint& p) { fill(std::vector<Contour>{c}, p); }
  void fill(const Contour& c, Color col) { fill(std::vector<Contour>{c}, Paint::solid(col)); }
  void rect(float x, float y, float w, float h, Color c);
  void rect(float x, float y, float w, float h, const Paint& p);
  void circle(Vec2 c, float r, Color col) { fill(circle_contour(c, r, r), Paint::solid(col)); }
  void circle(Vec2 c, float r, const Paint& p) { fill(circle_contour(c, r, r), p); }
  void ellipse(Vec2 c, float rx, float ry, Color col) { fill(circle_contour(c, rx, ry), Paint::solid(col)); }
  void ring(Vec2 c, float r, float width, Color col);
  void arc(Vec2 c, float r, float a0, float a1, float width, Color col);
  // A polyline of the given width with round joins and caps.
  void stroke(const Contour& pts, float width, Color col, bool closed = false);
  void line(Vec2 a, Vec2 b, float width, Color col) { stroke({a, b}, width, col); }

  // Whole-image operations.
  void clear(Color c);
  void blur(int radius, int passes = 3);
  // A dark rim `grow` pixels wide drawn under everything that is already there.
  void outline_under(Color rim, int grow);
  void tint_all(Color mul);
  void draw_image(const Canvas& src, float x, float y, float alpha = 1.0f);  // integer-aligned copy
  void draw_image_scaled(const Canvas& src, float x, float y, float w, float h, float alpha = 1.0f);
  Canvas region(int x, int y, int w, int h) const;
  // White silhouette with the same alpha (the hit-flash twin).
  Canvas flash_twin() const;

  std::vector<unsigned char> rgba8() const;
  static Canvas from_rgba8(int w, int h, const unsigned char* data, int channels);
  bool write_png(const std::string& path) const;
  bool write_jpg(const std::string& path, int quality, Color backdrop) const;

  static Contour circle_contour(Vec2 c, float rx, float ry, int segments = 0);
  static Contour rect_contour(float x, float y, float w, float h);

 private:
  void composite_row(int y, int x0, int x1, const int* counts, const Paint& paint);
  int _w = 0, _h = 0;
  std::vector<float> _px;
  std::vector<Transform2D> _stack;
  int _clip[4] = {0, 0, 1 << 30, 1 << 30};
};

// Makes the folders of a path and reports a failure on standard error.
bool ensure_parent_dir(const std::string& path);

}  // namespace zorvat::assetgen
