#pragma once
#include <string>

#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;

// The dashed turning ring over the second objective's place; green once it is done.
class SideMark : public CanvasItem {
 public:
  static constexpr int ARCS = 28;
  static constexpr float TURN = 0.3f;

  SideMark() : CanvasItem("SideMark") { z_index = -2; }

  std::string label = "STRONGHOLD";
  float size = 150.0f;
  bool done = false;
  float clock = 0.0f;

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
