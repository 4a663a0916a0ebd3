#pragma once
#include "engine/core/Node.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

// A node that draws. Its transform, visibility, modulate and z carry over to CanvasItem
// children (a plain Node in between starts a new chain). draw() records into a retained Canvas
// and runs again only after queue_redraw(), so moving, hiding or tinting an item costs no redraw.
// The fields are plain so tweens can drive them.
class CanvasItem : public Node {
 public:
  enum class BlendMode { MIX, ADD };

  using Node::Node;

  Vec2 position;
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};
  int z_index = 0;
  bool z_as_relative = true;  // z adds to the parent item's
  bool visible = true;
  Color modulate;       // this item and its children
  Color self_modulate;  // this item only
  BlendMode blend = BlendMode::MIX;
  // Crops this item's drawing and its descendants' to clip_rect, in the item's own space.
  // Nested clips intersect. The renderer clips to the window-axis box around the transformed
  // rectangle, so under a rotation it is the bounding box that cuts, not the turned rectangle.
  bool clip_children = false;
  Rect2 clip_rect;
  // Static drawing (a map, a backdrop): the renderer draws this item and its descendants once
  // into textures, in squares of the window at the current zoom, and then only copies the
  // squares in view, until one of them redraws, moves or changes tint. Made for opaque
  // drawing; descendants marked drawn_live stay out of the texture and draw over it.
  bool cache_as_texture = false;
  bool drawn_live = false;

  void queue_redraw() { _dirty = true; }
  bool is_redraw_queued() const { return _dirty; }
  // Records draw() now if a redraw is queued; the renderer calls it before drawing.
  void update_canvas();
  const Canvas& canvas() const { return _canvas; }

  Transform2D get_transform() const { return Transform2D::make(position, rotation, scale); }
  Transform2D get_global_transform() const;
  Vec2 get_global_position() const { return get_global_transform().origin; }
  bool is_visible_in_tree() const;
  // The nearest ancestor that is a CanvasItem, or null where the chain starts.
  CanvasItem* parent_item() const;
  // The rectangle this item clips to in its own space, or false when it does not clip.
  virtual bool get_clip(Rect2& out) const;

 protected:
  virtual void draw(Canvas&) {}

 private:
  Canvas _canvas;
  bool _dirty = true;
};

}  // namespace zorvat
