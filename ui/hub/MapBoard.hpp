#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Texture;

// The clipped area of the city map: the picture scaled so that its KEEP part just fits, the
// routes between neighbouring missions, and the mission nodes as children, each placed on its
// spot of the picture whenever the area changes size.
class MapBoard : public Control {
 public:
  // The part of the picture that must stay inside the area, as fractions of the picture.
  static constexpr Rect2 KEEP{{0.06f, 0.14f}, {0.88f, 0.72f}};
  static constexpr int SAMPLES = 33;
  static constexpr float TRIM = 0.55f * 70.0f;
  static constexpr float BOW = 0.12f;
  static constexpr float DASH_PERIOD = 22.0f;
  static constexpr float DASH_ON = 12.0f;
  static constexpr float DASH_SPEED = 30.0f;
  static inline const Color LOCKED = Color::hex("#5D6B74");

  // The route from one node to the next in campaign order, with the spots as fractions.
  struct Route {
    Vec2 from, to;
    // done: the later node is open and the earlier cleared; next: the later is open, not cleared.
    bool done = false;
    bool next = false;
  };

  MapBoard();

  std::shared_ptr<Texture> texture;
  std::vector<Route> routes;
  double clock = 0.0;

  // Where the picture lands in the area; the area itself while it has no width or no picture.
  Rect2 art_rect() const;
  static Rect2 art_rect_for(Vec2 area, Vec2 art);
  // A fraction of the picture in the area's coordinates.
  Vec2 spot(Vec2 fraction) const;

  static Color route_color(const Route& r);
  // Solid routes are done ones; the rest are dashed.
  static bool route_solid(const Route& r) { return r.done; }
  // How far the dashes have moved: they run along the next route only.
  static float dash_offset(const Route& r, double clock);
  // The curve's samples that lie farther than TRIM from both ends.
  static std::vector<Vec2> route_points(Vec2 a, Vec2 b);

 protected:
  void draw(Canvas& canvas) override;
  void sort_children() override;
};

}  // namespace zorvat
