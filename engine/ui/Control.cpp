/*
 * Works out a control's rectangle from anchors, offsets and minimum size, and reaches focus, hover
 * and the viewport through the Gui. Setters mark the top-level control with queue_layout();
 * layout_now() clears the mark and sets rectangles parent first, because children are measured
 * against the parent's finished size. Minimum sizes flow the other way, from children to parents,
 * and stay cached until _invalidate_minimum() clears them up the chain.
 */
#include "engine/ui/Control.hpp"

#include <algorithm>

#include "engine/core/SceneTree.hpp"
#include "engine/ui/Gui.hpp"

namespace zorvat {

namespace {
struct PresetAnchors {
  float l, t, r, b;
};

PresetAnchors preset_anchors(Control::Preset p) {
  using P = Control::Preset;
  switch (p) {
    case P::TOP_LEFT: return {0, 0, 0, 0};
    case P::TOP_RIGHT: return {1, 0, 1, 0};
    case P::BOTTOM_LEFT: return {0, 1, 0, 1};
    case P::BOTTOM_RIGHT: return {1, 1, 1, 1};
    case P::CENTER_LEFT: return {0, 0.5f, 0, 0.5f};
    case P::CENTER_TOP: return {0.5f, 0, 0.5f, 0};
    case P::CENTER_RIGHT: return {1, 0.5f, 1, 0.5f};
    case P::CENTER_BOTTOM: return {0.5f, 1, 0.5f, 1};
    case P::CENTER: return {0.5f, 0.5f, 0.5f, 0.5f};
    case P::LEFT_WIDE: return {0, 0, 0, 1};
    case P::TOP_WIDE: return {0, 0, 1, 0};
    case P::RIGHT_WIDE: return {1, 0, 1, 1};
    case P::BOTTOM_WIDE: return {0, 1, 1, 1};
    case P::VCENTER_WIDE: return {0, 0.5f, 1, 0.5f};
    case P::HCENTER_WIDE: return {0.5f, 0, 0.5f, 1};
    case P::FULL_RECT: return {0, 0, 1, 1};
  }
  return {0, 0, 0, 0};
}

// One axis of an anchored rectangle: the span between the anchor points, grown to `min`.
void place_axis(float area, float a0, float a1, float o0, float o1, float min, Control::Grow grow, float& pos,
                float& size) {
  // With area 200, both anchors 0.5 and offsets -10 and 10, the span is 90 to 110. A minimum of 50
  // lacks 30, so pos becomes 60 for BEGIN, 75 for BOTH and stays 90 for END. A negative span is
  // raised to the minimum in the same way.
  float begin = area * a0 + o0, end = area * a1 + o1;
  size = end - begin;
  pos = begin;
  if (size < min) {
    float extra = min - size;
    if (grow == Control::Grow::BEGIN)
      pos -= extra;
    else if (grow == Control::Grow::BOTH)
      pos -= extra * 0.5f;
    size = min;
  }
}
}  // namespace

Control::Control() = default;
Control::Control(std::string name) : CanvasItem(std::move(name)) {}
Control::~Control() = default;

void Control::set_anchor(Side side, float value) {
  _anchor[side] = value;
  queue_layout();
}

void Control::set_offset(Side side, float value) {
  _offset[side] = value;
  queue_layout();
}

void Control::set_anchors(float left, float top, float right, float bottom) {
  _anchor = {left, top, right, bottom};
  queue_layout();
}

void Control::set_offsets(float left, float top, float right, float bottom) {
  _offset = {left, top, right, bottom};
  queue_layout();
}

// Changes the anchors only. The old offsets stay and are now measured from the new anchor points.
void Control::set_anchors_preset(Preset preset) {
  auto a = preset_anchors(preset);
  set_anchors(a.l, a.t, a.r, a.b);
}

void Control::set_anchors_and_offsets_preset(Preset preset, float margin) {
  auto a = preset_anchors(preset);
  // Read once and written into the offsets; if the minimum grows later, place_axis() makes up the
  // difference at layout.
  Vec2 min = get_combined_minimum_size();
  // Per axis: stretched when both anchors differ, else the minimum size placed at the anchor.
  auto axis = [&](float a0, float a1, float extent, float& o0, float& o1) {
    if (a0 != a1) {
      o0 = margin;
      o1 = -margin;
    } else if (a0 == 0.0f) {
      o0 = margin;
      o1 = margin + extent;
    } else if (a0 == 1.0f) {
      o0 = -margin - extent;
      o1 = -margin;
    } else {
      o0 = -extent * 0.5f;
      o1 = extent * 0.5f;
    }
  };
  // For a minimum of 80 and a margin of 10, anchor 0 gives offsets 10 and 90, anchor 1 gives -90
  // and -10, and a middle anchor gives -40 and 40 without the margin.
  axis(a.l, a.r, min.x, _offset[SIDE_LEFT], _offset[SIDE_RIGHT]);
  axis(a.t, a.b, min.y, _offset[SIDE_TOP], _offset[SIDE_BOTTOM]);
  // A control anchored inside the area grows both ways, so it stays centred when its minimum
  // increases.
  if (a.l == a.r && a.l > 0.0f && a.l < 1.0f) _grow_h = Grow::BOTH;
  if (a.t == a.b && a.t > 0.0f && a.t < 1.0f) _grow_v = Grow::BOTH;
  set_anchors(a.l, a.t, a.r, a.b);
}

void Control::set_grow(Grow horizontal, Grow vertical) {
  _grow_h = horizontal;
  _grow_v = vertical;
  queue_layout();
}

// The rectangle as anchors and offsets alone give it, before any growth to the minimum, so it can
// be smaller than get_rect().
Rect2 Control::_anchored_rect() const {
  Vec2 area = parent_area_size();
  Vec2 a{area.x * _anchor[SIDE_LEFT] + _offset[SIDE_LEFT], area.y * _anchor[SIDE_TOP] + _offset[SIDE_TOP]};
  Vec2 b{area.x * _anchor[SIDE_RIGHT] + _offset[SIDE_RIGHT], area.y * _anchor[SIDE_BOTTOM] + _offset[SIDE_BOTTOM]};
  return {a, b - a};
}

// The inverse of _anchored_rect(): each offset is the wanted edge minus anchor times area. In a
// 400 px wide parent with both anchors at 0.5, edges 150 and 250 give offsets -50 and 50. The
// anchors are kept, so the control still follows later changes of the parent's size.
void Control::_set_anchored_rect(const Rect2& r) {
  Vec2 area = parent_area_size();
  _offset[SIDE_LEFT] = r.position.x - _anchor[SIDE_LEFT] * area.x;
  _offset[SIDE_TOP] = r.position.y - _anchor[SIDE_TOP] * area.y;
  _offset[SIDE_RIGHT] = r.end().x - _anchor[SIDE_RIGHT] * area.x;
  _offset[SIDE_BOTTOM] = r.end().y - _anchor[SIDE_BOTTOM] * area.y;
  queue_layout();
}

// Both work from the offsets, not the last layout, so they may be called before any layout.
void Control::set_position(Vec2 p) { _set_anchored_rect({p, _anchored_rect().size}); }

void Control::set_size(Vec2 s) { _set_anchored_rect({_anchored_rect().position, s}); }

bool Control::get_clip(Rect2& out) const {
  if (!clip_contents) return CanvasItem::get_clip(out);
  out = Rect2{{}, _size};
  if (clip_children) out = out.intersection(clip_rect);
  return true;
}

Rect2 Control::get_global_rect() const {
  Transform2D t = get_global_transform();
  return {t.origin, t.basis_xform(_size)};
}

Vec2 Control::get_combined_minimum_size() const {
  // A container's get_minimum_size() calls this on its children, so one call can fill the caches
  // of a whole branch.
  if (!_min_valid) {
    Vec2 m = get_minimum_size();
    _min_cache = {std::max(m.x, _custom_min.x), std::max(m.y, _custom_min.y)};
    _min_valid = true;
  }
  return _min_cache;
}

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == _custom_min) return;
  _custom_min = s;
  update_minimum_size();
}

void Control::_invalidate_minimum() {
  // Containers read their children's minimum, so the whole chain up goes stale.
  for (Control* c = this; c; c = c->parent_control()) c->_min_valid = false;
}

void Control::update_minimum_size() {
  _invalidate_minimum();
  queue_layout();
}

void Control::set_h_size_flags(int flags) {
  _h_flags = flags;
  queue_layout();
}

void Control::set_v_size_flags(int flags) {
  _v_flags = flags;
  queue_layout();
}

void Control::set_stretch_ratio(float r) {
  _stretch_ratio = r;
  queue_layout();
}

void Control::set_visible(bool on) {
  // Compared with the field itself: if visible was already written directly, this returns without
  // telling the layout or the Gui.
  if (visible == on) return;
  visible = on;
  // Containers leave hidden children out of their minimum, so the parent's cached one is stale
  // now.
  if (Control* p = parent_control()) p->update_minimum_size();
  queue_layout();
  if (!on) {
    if (Gui* g = gui()) g->_control_hidden(this);
  }
}

void Control::set_visual_scale(Vec2 s) {
  _visual_scale = s;
  scale = s;
  // Keeps the pivot in place: at 100 with pivot 50 and scale 2, position becomes 50, and the pivot
  // still lands on 50 + 50 * 2 = 150. _rect_position is untouched, so layout does not notice the
  // scale.
  position = _rect_position + pivot_offset - pivot_offset * s;
}

bool Control::has_focus() const {
  Gui* g = gui();
  return g && g->focus_owner() == this;
}

void Control::grab_focus() {
  if (Gui* g = gui()) {
    g->set_focus(this);
  } else {
    _wants_focus = true;
  }
}

void Control::release_focus() {
  // Drops a pending request too, or a control still outside the tree would take the focus when it
  // enters.
  _wants_focus = false;
  if (Gui* g = gui(); g && g->focus_owner() == this) g->set_focus(nullptr);
}

bool Control::can_take_focus() const {
  return focus_mode == FocusMode::ALL && is_inside_tree() && is_visible_in_tree() && !is_focus_blocked();
}

bool Control::is_hovered() const {
  Gui* g = gui();
  return g && g->hovered() == this;
}

const Theme& Control::get_theme() const {
  // Walks through all nodes, so a theme also reaches controls below a parent that is not a
  // Control. The Gui's theme comes next, then the built-in default.
  for (const Node* n = this; n; n = n->get_parent()) {
    if (auto* c = dynamic_cast<const Control*>(n); c && c->theme) return *c->theme;
  }
  if (Gui* g = gui(); g && g->theme) return *g->theme;
  return *Theme::get_default();
}

Gui* Control::gui() const {
  if (!tree()) return nullptr;
  // The cast is unchecked, so only Gui nodes may join this group.
  return static_cast<Gui*>(tree()->get_first_node_in_group(Gui::GROUP));
}

// Looks at the direct parent only. A plain Node between two Controls ends the chain: the lower one
// is then its own top level and is measured against the viewport.
Control* Control::parent_control() const { return dynamic_cast<Control*>(get_parent()); }

Control* Control::top_level_control() {
  Control* c = this;
  while (Control* p = c->parent_control()) c = p;
  return c;
}

void Control::queue_layout() {
  Control* top = top_level_control();
  // One flag on the top-level control covers the whole chain, so many setter calls in a row queue
  // a single layout.
  if (top->_layout_dirty) return;
  top->_layout_dirty = true;
  if (Gui* g = top->gui()) g->_queue_layout(top);
}

bool Control::is_layout_queued() const { return const_cast<Control*>(this)->top_level_control()->_layout_dirty; }

Vec2 Control::parent_area_size() const {
  if (Control* p = parent_control()) return p->_size;
  if (Gui* g = gui()) return g->viewport_size();
  return {};
}

void Control::layout_now() {
  Control* top = top_level_control();
  // Cleared before the work, so a change made by a resized handler during the pass can queue
  // another one.
  top->_layout_dirty = false;
  // A nested control keeps the rectangle it has and only places its children again.
  if (top != this) {
    _layout_children();
    return;
  }
  _apply_anchors(parent_area_size());
  _layout_children();
}

void Control::_apply_anchors(Vec2 area) {
  Vec2 min = get_combined_minimum_size();
  float x, y, w, h;
  place_axis(area.x, _anchor[SIDE_LEFT], _anchor[SIDE_RIGHT], _offset[SIDE_LEFT], _offset[SIDE_RIGHT], min.x, _grow_h,
             x, w);
  place_axis(area.y, _anchor[SIDE_TOP], _anchor[SIDE_BOTTOM], _offset[SIDE_TOP], _offset[SIDE_BOTTOM], min.y, _grow_v,
             y, h);
  _set_rect({x, y}, {w, h});
}

void Control::_set_rect(Vec2 p, Vec2 s) {
  _rect_position = p;
  position = p + pivot_offset - pivot_offset * _visual_scale;
  // A plain move ends here. _size is stored before the hook and the signal, so both read the new
  // size.
  if (s == _size) return;
  _size = s;
  queue_redraw();
  on_resized();
  resized.emit();
}

void Control::_layout_children() { sort_children(); }

void Control::sort_children() {
  // Unlike layout_children(), this places hidden children as well.
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    c->_apply_anchors(_size);
    c->_layout_children();
  }
}

void Control::fit_child_in_rect(Control* child, const Rect2& rect) {
  Vec2 min = child->get_combined_minimum_size();
  Vec2 pos = rect.position, size = rect.size;
  // SIZE_FILL wins over the shrink bits and takes the whole slot. Otherwise a child with minimum
  // 40 in a 100 px slot starts at 30 for SHRINK_CENTER, 60 for SHRINK_END and 0 with no bit. A
  // slot smaller than the minimum still limits the size.
  auto axis = [](int flags, float& p, float& s, float m) {
    if (flags & SIZE_FILL) return;
    float full = s;
    s = std::min(m, full);
    if (flags & SIZE_SHRINK_CENTER)
      p += std::floor((full - s) * 0.5f);
    else if (flags & SIZE_SHRINK_END)
      p += full - s;
  };
  axis(child->_h_flags, pos.x, size.x, min.x);
  axis(child->_v_flags, pos.y, size.y, min.y);
  child->_set_rect(pos, size);
  child->_layout_children();
}

void Control::enter_tree() {
  CanvasItem::enter_tree();
  // A new control starts with the flag set, and queue_layout() returns early on a set flag, so
  // without this reset the control would never be handed to the Gui.
  _layout_dirty = false;
  queue_layout();
  if (_wants_focus) {
    if (Gui* g = gui()) {
      // Cleared only once a Gui is found, so the request survives entering a tree that has none.
      _wants_focus = false;
      g->set_focus(this);
    }
  }
}

void Control::exit_tree() {
  // Must come before the base call, while gui() can still reach the Gui through the tree.
  if (Gui* g = gui()) g->_control_leaving(this);
  CanvasItem::exit_tree();
}

void Control::_gui_event(InputEvent& event) {
  // Listeners go first and can set event.handled to keep the control's own reaction, such as a
  // button's click, from running.
  gui_input.emit(event);
  if (!event.handled) on_gui_input(event);
}

void Control::_gui_focus_changed(bool focused) {
  // The control's own hook runs before the signals, so listeners find its state up to date; hover
  // changes follow the same order.
  on_focus_changed(focused);
  if (focused)
    focus_entered.emit();
  else
    focus_exited.emit();
}

void Control::_gui_hover_changed(bool hovered) {
  on_hover_changed(hovered);
  if (hovered)
    mouse_entered.emit();
  else
    mouse_exited.emit();
}

}  // namespace zorvat
