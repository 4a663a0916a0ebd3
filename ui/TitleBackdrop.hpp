#pragma once
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// The title's moving backdrop: a night city grid with a patrolling mech under a following
// camera, breathing street lamps and a beacon.
class TitleBackdrop : public CanvasItem {
 public:
  TitleBackdrop() : CanvasItem("TitleBackdrop") {}

 protected:
  void ready() override;
};

}  // namespace zorvat
