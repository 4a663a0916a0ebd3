/*
 * Flattens the node tree into a sorted list of entries to draw. _walk() goes depth first, passing
 * State by value so that siblings cannot affect each other, while entries and clips gather in
 * shared vectors that build() empties first. Sorting comes after the walk and leaves _clips alone,
 * so the clip indices in the entries stay valid.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>

#include "engine/render/CanvasItem.hpp"
#include "engine/render/CanvasLayer.hpp"

namespace zorvat {

namespace {
bool before(const DrawList::Entry& a, const DrawList::Entry& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.world != b.world) return a.world;
  return a.z < b.z;
}
}  // namespace

Rect2 DrawList::transform_rect(const Transform2D& t, const Rect2& r) {
  Vec2 e = r.end();
  Vec2 a = t.xform(r.position), b = t.xform({e.x, r.position.y}), c = t.xform(e), d = t.xform({r.position.x, e.y});
  Vec2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
  Vec2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
  return {lo, hi - lo};
}

void DrawList::build(Node* root) {
  _entries.clear();
  _clips.clear();
  if (!root) return;
  _walk(root, State{});
  // Most frames are already in order (one layer, few z values): skip the sort then.
  if (!std::is_sorted(_entries.begin(), _entries.end(), before)) {
    // The sort must be stable: entries equal in layer, world and z keep the order of the walk.
    std::stable_sort(_entries.begin(), _entries.end(), before);
  }
}

void DrawList::_walk(Node* node, State state) {
  State child = state;
  if (auto* item = dynamic_cast<CanvasItem*>(node)) {
    if (!item->visible) return;
    if (!state.chained) {
      state.transform = state.base;
      state.modulate = Color{};
      state.z = 0;
      state.clip = NO_CLIP;  // a clip, like the transform, carries down the chain only
      state.group = nullptr;
    }
    // A live item leaves its ancestor's group and takes its descendants along, though a cached
    // item below it can start a new group. Otherwise the outermost cached item owns the group.
    if (item->drawn_live) {
      state.group = nullptr;
    } else if (!state.group && item->cache_as_texture) {
      state.group = item;
    }
    child.group = state.group;
    child.transform = state.transform * item->get_transform();
    child.modulate = state.modulate * item->modulate;
    // Under a parent at z 5, an item with z_index 2 lands at 7 when relative and at 2 when not.
    child.z = item->z_as_relative ? state.z + item->z_index : item->z_index;
    child.chained = true;
    child.clip = state.clip;
    Rect2 local;
    if (item->get_clip(local)) {
      Rect2 r = transform_rect(child.transform, local);
      if (state.clip != NO_CLIP) r = r.intersection(_clips[state.clip].rect);
      if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;  // nothing below can show
      child.clip = static_cast<int>(_clips.size());
      _clips.push_back({r, state.world});
    }
    // Recording has to come before empty() and bounds() are read, or they would describe the
    // previous drawing.
    item->update_canvas();
    const Canvas& canvas = item->canvas();
    bool shown = !canvas.empty();
    if (shown && child.clip != NO_CLIP) {
      shown = transform_rect(child.transform, canvas.bounds()).intersects(_clips[child.clip].rect);
    }
    // Only this item's entry is dropped; the walk still visits its children, which may lie inside
    // the clip.
    if (shown) {
      _entries.push_back({item, child.transform, child.modulate * item->self_modulate, state.layer, state.world,
                          child.z, child.clip, state.group});
    }
  } else if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
    if (!layer->visible) return;
    child = State{};
    child.base = child.transform = Transform2D::translation(layer->offset);
    child.layer = layer->layer;
    child.world = false;
  } else {
    // The inherited values stay in the state, but the next CanvasItem below sees chained unset and
    // starts again from the layer's base.
    child.chained = false;
    child.group = nullptr;
  }
  for (const auto& c : node->children()) _walk(c.get(), child);
}

}  // namespace zorvat

