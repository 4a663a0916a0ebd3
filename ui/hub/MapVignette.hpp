#pragma once
#include "engine/ui/Control.hpp"

namespace zorvat {

// A radial darkening towards the edges of its rectangle, clear in the middle. It lets the
// pointer through.
class MapVignette : public Control {
 public:
  static constexpr float CLEAR_RADIUS = 0.3f;  // of the size, from the centre
  static constexpr float EDGE_ALPHA = 0.8f;

  MapVignette();

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace zorvat
