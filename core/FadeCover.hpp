#pragma once
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// The near-black sheet over the whole window that every screen swap fades away. It draws
// only; the mouse passes through it.
class FadeCover : public CanvasItem {
 public:
  static constexpr Color COLOR{0.02f, 0.035f, 0.05f, 1.0f};
  FadeCover() : CanvasItem("FadeCover") {}

 protected:
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
