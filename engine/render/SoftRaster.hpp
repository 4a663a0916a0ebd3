#pragma once
#include <SDL.h>

namespace zorvat {

// Plain blended triangles drawn straight into a 32-bit memory surface, for the software
// renderer. SDL fills each blended triangle through a scratch surface of its bounding box
// (allocated, cleared, filled, then blitted); a busy frame has thousands of them. This fills
// the same pixels with the same colours in one pass over each row's span, and draws an
// axis-aligned single-colour quad as SDL would, as a blended rectangle.
class SoftRaster {
 public:
  // True when `target` is a surface this can draw into: RGBA32 or ARGB8888 pixels in memory.
  static bool supports(const SDL_Surface* target);
  // Blends the triangles `indices` (three per triangle) over `target` inside `clip`, in order.
  static void fill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices, const int* indices,
                   int index_count);
};

}  // namespace zorvat
