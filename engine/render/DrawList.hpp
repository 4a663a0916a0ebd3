#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Transform2D.hpp"

namespace zorvat {

class CanvasItem;
class Node;

// The frame's drawing order, worked out without a device: layers by number (the world, layer
// 0, before a CanvasLayer numbered 0), then z, then tree order within equal z. Building it also
// records the canvases of visible items that queued a redraw, and drops items that fall wholly
// outside their clip.
class DrawList {
 public:
  // A clip rectangle in layer space: nested clips already intersected.
  struct Clip {
    Rect2 rect;
    bool world;  // the renderer adds the camera
  };
  struct Entry {
    CanvasItem* item;
    Transform2D transform;  // item space to layer space (the world layer adds the camera)
    Color modulate;         // inherited modulate times self_modulate
    int layer;
    bool world;
    int z;
    int clip = NO_CLIP;  // index into clips()
    CanvasItem* group = nullptr;  // the cache_as_texture ancestor (or self) it is drawn with
  };
  static constexpr int NO_CLIP = -1;

  void build(Node* root);
  const std::vector<Entry>& entries() const { return _entries; }
  const std::vector<Clip>& clips() const { return _clips; }

  // The axis-aligned box around `r` carried through `t`.
  static Rect2 transform_rect(const Transform2D& t, const Rect2& r);

 private:
  struct State {
    Transform2D base;  // the layer's own offset
    Transform2D transform;
    Color modulate;
    int z = 0;
    int layer = 0;
    bool world = true;
    bool chained = false;  // the parent is a CanvasItem
    int clip = NO_CLIP;
    CanvasItem* group = nullptr;
  };
  void _walk(Node* node, State state);

  std::vector<Entry> _entries;
  std::vector<Clip> _clips;
};

}  // namespace zorvat
