/*
 * Scrolls by moving the content child to a negative y, with the offset held in one field. Layout
 * measures the content first, then clamps the offset and places the child; wheel, drag and focus
 * changes go through the same clamped setter. A focus change that comes while layout is queued is
 * kept until that layout has run.
 */
#include "engine/ui/Scroll.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventMouseWheel.hpp"
#include "engine/ui/Gui.hpp"

namespace zorvat {

Scroll::Scroll() { clip_contents = true; }

Control* Scroll::get_content() const {
  auto kids = layout_children();
  return kids.empty() ? nullptr : kids.front();
}

Vec2 Scroll::get_minimum_size() const {
  Control* c = get_content();
  return {c ? c->get_combined_minimum_size().x : 0.0f, 0.0f};
}

float Scroll::get_max_scroll() const { return std::max(0.0f, _content_height - get_size().y); }

void Scroll::set_scroll(float y) {
  float v = std::clamp(y, 0.0f, get_max_scroll());
  if (v == _scroll) return;
  _scroll = v;
  _apply();
}

void Scroll::_apply() {
  if (Control* c = get_content()) {
    // Moving the content is all a scroll costs: no layout, no redraw.
    c->position = {c->position.x, -std::round(_scroll)};
  }
}

void Scroll::sort_children() {
  Control* c = get_content();
  if (!c) return;
  Vec2 s = get_size(), m = c->get_combined_minimum_size();
  _content_height = std::max(s.y, m.y);
  fit_child_in_rect(c, {0.0f, 0.0f, std::max(s.x, m.x), _content_height});
  // The child may end up taller than the rectangle it was given; counting its real height keeps
  // its bottom reachable.
  _content_height = std::max(_content_height, c->get_size().y);
  // The content may have shrunk or the area grown since the offset was set.
  _scroll = std::clamp(_scroll, 0.0f, get_max_scroll());
  if (Control* f = _pending_follow.get()) {
    _pending_follow.reset();
    ensure_control_visible(f);
  }
  // The fit above put the content at y 0, and set_scroll returns early on an unchanged offset, so
  // the offset is applied here in any case.
  _apply();
}

void Scroll::ensure_control_visible(Control* target) {
  Control* content = get_content();
  if (!target || !content || !content->is_ancestor_of(target)) return;
  // The target's place in the content, whatever the current offset.
  float top = target->get_global_rect().position.y - content->get_global_rect().position.y;
  float bottom = top + target->get_size().y;
  float view = get_size().y;
  float y = _scroll;
  // With a view of 100, offset 0 and a target from 150 to 180, y becomes 80. The top is tested
  // last, so it wins when the target is taller than the view.
  if (bottom > y + view) y = bottom - view;
  if (top < y) y = top;
  set_scroll(y);
}

void Scroll::_gui_descendant_focused(Control* c) {
  if (!follow_focus) return;
  // Positions are stale until the queued layout runs, so sort_children does the scrolling.
  if (is_layout_queued())
    _pending_follow = Handle<Control>(c);
  else
    ensure_control_visible(c);
}

bool Scroll::_gui_wants_drag(Vec2 travel) {
  return get_max_scroll() > 0.0f && std::fabs(travel.y) > Gui::DRAG_THRESHOLD;
}

void Scroll::on_gui_input(InputEvent& event) {
  if (auto* w = dynamic_cast<InputEventMouseWheel*>(&event)) {
    if (get_max_scroll() <= 0.0f) return;  // an outer scroll area may want it
    set_scroll(_scroll - w->delta.y * wheel_step);
    event.handled = true;
    return;
  }
  if (auto* m = dynamic_cast<InputEventMouseMotion*>(&event)) {
    if (m->button_mask & SDL_BUTTON_LMASK) {
      set_scroll(_scroll - m->relative.y);
      event.handled = true;
    }
  }
}

}  // namespace zorvat
