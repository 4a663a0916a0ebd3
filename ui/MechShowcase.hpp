#pragma once
#include <string>

#include "data/FittedParts.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;

// The mech turntable: the mech painted and fitted, turning on its own unless it is a thumbnail.
// For now it draws a flat silhouette from the paint and part colours; the sprite sheets replace
// the drawing later, the fields stay.
class MechShowcase : public Control {
 public:
  static constexpr int FRAMES = 16;
  static constexpr double SPIN_STEP = 0.32;
  static constexpr int DEFAULT_FACING = 3;

  MechShowcase();

  std::string paint_id;
  FittedParts parts;
  int facing = DEFAULT_FACING;
  bool spin = true;
  float zoom = 1.0f;
  float focus = 0.5f;
  bool thumb = false;

  // Shows that paint and a copy of those parts.
  void preview(std::string paint, const FittedParts& fitted);

 protected:
  void enter_tree() override;
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  double _spin_t = 0.0;
};

}  // namespace zorvat
