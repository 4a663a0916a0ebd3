#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Transform2D.hpp"

namespace zorvat {

class CanvasItem;
class Node;

// The frame's drawing order, worked out without a device: layers by number (the world, layer
// 0, before a CanvasLayer numbered 0), then z, then tree order within equal z. Building it also
// records the canvases of visible items that queued a redraw.
class DrawList {
 public:
  struct Entry {
    CanvasItem* item;
    Transform2D transform;  // item space to layer space (the world layer adds the camera)
    Color modulate;         // inherited modulate times self_modulate
    int layer;
    bool world;
    int z;
  };

  void build(Node* root);
  const std::vector<Entry>& entries() const { return _entries; }

 private:
  struct State {
    Transform2D base;  // the layer's own offset
    Transform2D transform;
    Color modulate;
    int z = 0;
    int layer = 0;
    bool world = true;
    bool chained = false;  // the parent is a CanvasItem
  };
  void _walk(Node* node, State state);

  std::vector<Entry> _entries;
};

}  // namespace zorvat
