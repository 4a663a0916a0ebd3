/*
 * Records an item's drawing when a redraw is queued, and finds its global transform and visibility
 * by walking up parent_item() until a parent is no CanvasItem.
 */
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

void CanvasItem::update_canvas() {
  if (!_dirty) return;
  _dirty = false;  // before draw(), so a draw that queues another redraw gets it next frame
  _canvas.clear();
  draw(_canvas);
}

CanvasItem* CanvasItem::parent_item() const { return dynamic_cast<CanvasItem*>(get_parent()); }

Transform2D CanvasItem::get_global_transform() const {
  Transform2D t = get_transform();
  // Parents multiply from the left, so the item's own transform applies first and the outermost
  // ancestor's last.
  for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) t = p->get_transform() * t;
  return t;
}

bool CanvasItem::get_clip(Rect2& out) const {
  if (!clip_children) return false;
  out = clip_rect;
  return true;
}

bool CanvasItem::is_visible_in_tree() const {
  for (const CanvasItem* p = this; p; p = p->parent_item()) {
    if (!p->visible) return false;
  }
  return true;
}

}  // namespace zorvat
