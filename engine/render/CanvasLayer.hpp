#pragma once
#include "engine/core/Node.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// A numbered drawing layer in screen space: the CanvasItems below it ignore the camera and
// draw in layer order. The world (items under no layer) is layer 0; a CanvasLayer numbered 0
// draws just above it, negative numbers below it.
class CanvasLayer : public Node {
 public:
  using Node::Node;
  explicit CanvasLayer(int number) { layer = number; }

  int layer = 1;
  bool visible = true;
  Vec2 offset;  // in screen pixels
};

}  // namespace zorvat
