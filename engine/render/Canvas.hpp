#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/render/CanvasFont.hpp"
#include "engine/render/CanvasIndex.hpp"

namespace zorvat {

class Texture;

// The drawing commands of one CanvasItem, kept as triangles in the item's own space until the
// item asks for a redraw. Every command records a run of vertices and indices; a null texture
// means a plain shape (the renderer draws added shapes through a white pixel).
// Textures and fonts must outlive the recording that uses them.
class Canvas {
 public:
  enum class Kind { RECT, RECT_OUTLINE, CIRCLE, ARC, LINE, POLYLINE, POLYGON, TEXTURE, TEXT };
  struct Command {
    Kind kind;
    const Texture* texture;
    int first_vertex;
    int vertex_count;
    int first_index;
    int index_count;
  };

  void clear();
  bool empty() const { return _commands.empty(); }

  void draw_rect(const Rect2& rect, Color color);
  void draw_rect_outline(const Rect2& rect, Color color, float width = 1.0f);
  void draw_circle(Vec2 center, float radius, Color color);
  // An open arc from start to end angle (radians, clockwise on screen as y points down).
  void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int point_count, Color color,
                float width = 1.0f);
  void draw_line(Vec2 from, Vec2 to, Color color, float width = 1.0f);
  void draw_polyline(std::span<const Vec2> points, Color color, float width = 1.0f, bool closed = false);
  // A simple polygon (convex or not) in either winding. `colors` holds one colour per point,
  // or a single colour for all.
  void draw_polygon(std::span<const Vec2> points, std::span<const Color> colors);
  void draw_polygon(std::span<const Vec2> points, Color color) { draw_polygon(points, std::span(&color, 1)); }
  // `source` in texture pixels; a zero-size source means the whole texture.
  void draw_texture_rect_region(const Texture& texture, const Rect2& rect, const Rect2& source,
                                Color modulate = {});
  void draw_texture(const Texture& texture, Vec2 position, Color modulate = {});
  // One line of text with its top-left at `position`; returns its size.
  Vec2 draw_string(CanvasFont& font, Vec2 position, std::string_view text, int size, Color color = {});

  const std::vector<Command>& commands() const { return _commands; }
  const std::vector<SDL_Vertex>& vertices() const { return _vertices; }
  const std::vector<int>& indices() const { return _indices; }
  // Bounds of everything recorded, in the item's space; kept until the next recording.
  Rect2 bounds() const;
  // Changes whenever the recording does, and is never the same for two recordings.
  std::uint64_t version() const { return _version; }
  // Where the commands lie and the order that batches them; built on first use per recording.
  const CanvasIndex& index() const;

 private:
  void _begin(Kind kind, const Texture* texture);
  int _vertex(Vec2 p, SDL_Color c, Vec2 uv = {0.5f, 0.5f});
  void _triangle(int a, int b, int c);
  void _quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color color);
  void _strip(std::span<const Vec2> points, SDL_Color color, float width, bool closed);

  std::vector<Command> _commands;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Vec2> _scratch_points;
  std::vector<Vec2> _scratch_arc;
  std::vector<int> _scratch_indices;
  std::vector<CanvasFont::Glyph> _scratch_glyphs;
  mutable Rect2 _bounds;
  mutable bool _bounds_valid = false;
  std::uint64_t _version = 0;
  mutable CanvasIndex _index;
  mutable bool _index_valid = false;
};

}  // namespace zorvat
