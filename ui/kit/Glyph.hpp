#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;

// A vector pictogram (coin, star, lock, the hub tiles, the mission types), drawn at any size
// from the smaller side of its box. Unknown kinds show a plain disc. It lets the pointer
// through. After changing a field, queue_redraw().
class Glyph : public Control {
 public:
  Glyph();

  std::string kind = "star";
  Color color;
  bool filled = true;

  // A glyph of at least px x px.
  static std::unique_ptr<Glyph> make(std::string kind, float px, Color colour, bool filled = true);
  // Draws the pictogram into a box of `size` whose top-left is the canvas origin.
  static void paint(Canvas& canvas, std::string_view kind, Vec2 size, Color colour, bool filled = true);
  // The ten corners of a five-pointed star, the first straight up, then clockwise.
  static std::array<Vec2, 10> _star(Vec2 centre, float outer, float inner);

 protected:
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
