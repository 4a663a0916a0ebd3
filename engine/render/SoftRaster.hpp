#pragma once
#include <SDL.h>

namespace zorvat {

// Plain blended triangles drawn straight into a 32-bit memory surface, for the software
// renderer. SDL fills each blended triangle through a scratch surface of its bounding box
// (allocated, cleared, filled, then blitted); a busy frame has thousands of them. This fills
// the same pixels with the same colours in one pass over each row's span, and draws an
// axis-aligned single-colour quad as SDL would, as a blended rectangle. Textured rectangles
// are copied here too: SDL scales a smooth-filtered copy through a scratch surface the size of
// the copy, and tints and blends it in a second pass with a divide per channel.
class SoftRaster {
 public:
  // A texture's pixels as the software renderer holds them: 32-bit rows `pitch` bytes apart,
  // in the target's layout.
  struct Picture {
    const void* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    bool smooth = false;  // linear filtering when scaled
  };

  // True when `target` is a surface this can draw into: RGBA32, ARGB8888 or RGB888 (a
  // window's, ARGB without alpha) pixels in memory.
  static bool supports(const SDL_Surface* target);
  // Blends the triangles `indices` (three per triangle) over `target` inside `clip`, in order.
  static void fill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices, const int* indices,
                   int index_count);
  // Whether the triangles `first` and `second` (three indices each) are one upright textured
  // rectangle as a canvas records it: corners clockwise from the top left, the second
  // triangle closing it from the first corner, one colour.
  static bool is_upright_quad(const SDL_Vertex* vertices, const int* first, const int* second);
  // Copies such a rectangle of `picture` over `target` inside `clip`, blended or added and
  // tinted by its colour, with SDL's rounding at every step. False, drawing nothing, for a
  // copy this does not make as SDL does (a source outside the picture, an unsmooth scaling,
  // a scaled copy that the clip cuts): SDL must draw that one.
  static bool copy(SDL_Surface* target, const SDL_Rect& clip, const Picture& picture, SDL_BlendMode blend,
                   const SDL_Vertex* vertices, const int* first);
};

}  // namespace zorvat
