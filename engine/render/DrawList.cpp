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

void DrawList::build(Node* root) {
  _entries.clear();
  if (!root) return;
  _walk(root, State{});
  // Most frames are already in order (one layer, few z values): skip the sort then.
  if (!std::is_sorted(_entries.begin(), _entries.end(), before)) {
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
    }
    child.transform = state.transform * item->get_transform();
    child.modulate = state.modulate * item->modulate;
    child.z = item->z_as_relative ? state.z + item->z_index : item->z_index;
    child.chained = true;
    item->update_canvas();
    if (!item->canvas().empty()) {
      _entries.push_back({item, child.transform, child.modulate * item->self_modulate, state.layer, state.world,
                          child.z});
    }
  } else if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
    if (!layer->visible) return;
    child = State{};
    child.base = child.transform = Transform2D::translation(layer->offset);
    child.layer = layer->layer;
    child.world = false;
  } else {
    child.chained = false;
  }
  for (const auto& c : node->children()) _walk(c.get(), child);
}

}  // namespace zorvat

