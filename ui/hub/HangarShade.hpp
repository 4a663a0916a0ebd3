#pragma once
#include "engine/ui/Control.hpp"

namespace zorvat {

// The shades over the hub's backdrop: soft at the top and bottom edges and strongest from the
// right, where the panel column stands (solid over the right 30 % of the width, gone at 62 %).
// It lets the pointer through.
class HangarShade : public Control {
 public:
  static constexpr float SOLID_FROM_RIGHT = 0.30f;
  static constexpr float GONE_FROM_RIGHT = 0.62f;

  HangarShade();

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace zorvat
