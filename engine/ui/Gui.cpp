/*
 * Routes input events to controls and runs queued layouts once per frame. The hook set in
 * enter_tree leads to handle_event, which sends events with a position to _mouse_event and the
 * others to _key_event. Pointer events go to the control holding the press, or else to the one
 * found by control_at, and may climb its parents in _bubble. Key events start at the focus owner
 * and, if nobody takes them, move the focus. Focus, hover and press are held as handles and tested
 * for null on use. Layout requests collect in _layout_queue until flush_layout empties it.
 */
#include "engine/ui/Gui.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventMouseWheel.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/ui/Control.hpp"
#include "engine/input/InputEventText.hpp"

namespace zorvat {

namespace {
// Mouse events carry window positions; controls get them in their own space for the call.
Vec2* event_position(InputEvent& e) {
  // A pointer into the event, not a copy, lets callers rewrite the position in place. Null means
  // the event has no position, which is how handle_event tells key events apart.
  if (auto* b = dynamic_cast<InputEventMouseButton*>(&e)) return &b->position;
  if (auto* m = dynamic_cast<InputEventMouseMotion*>(&e)) return &m->position;
  if (auto* w = dynamic_cast<InputEventMouseWheel*>(&e)) return &w->position;
  return nullptr;
}

// The search starts at the parent and stops at the nearest layer, so with nested layers the
// innermost one counts.
const CanvasLayer* layer_of(const Node* n) {
  for (const Node* p = n->get_parent(); p; p = p->get_parent())
    if (auto* l = dynamic_cast<const CanvasLayer*>(p)) return l;
  return nullptr;
}

bool is_ancestor_or_self(const Control* a, const Node* n) { return a == n || a->is_ancestor_of(n); }
}  // namespace

Gui::Gui() : Node("Gui") {}
Gui::~Gui() = default;

void Gui::enter_tree() {
  add_to_group(GROUP);
  set_process_mode(ProcessMode::ALWAYS);
  // After every other node, so this frame's changes are laid out before drawing.
  set_process_priority(std::numeric_limits<int>::max());
  // The hook captures this, so exit_tree has to clear it before the node can go away.
  tree()->gui_input_hook = [this](InputEvent& e) { handle_event(e); };
  std::vector<Root> roots;
  _collect_roots(roots);
  for (auto& r : roots) r.control->queue_layout();
  // Controls that entered before the Gui queued nothing; take them now.
  for (auto& r : roots) _queue_layout(r.control);
}

void Gui::exit_tree() {
  if (tree()) tree()->gui_input_hook = nullptr;
  remove_from_group(GROUP);
}

void Gui::process(double) { flush_layout(); }

void Gui::set_viewport_size(Vec2 size) {
  // The size is stored even outside the tree; nothing is queued then, because enter_tree queues
  // the roots itself.
  if (size == _viewport) return;
  _viewport = size;
  if (!is_inside_tree()) return;
  std::vector<Root> roots;
  _collect_roots(roots);
  for (auto& r : roots) {
    // flush_layout skips controls that are not dirty, so queueing alone would not lay the root out
    // again.
    r.control->_layout_dirty = true;
    _queue_layout(r.control);
  }
}

Control* Gui::focus_owner() const { return _focus.get(); }
Control* Gui::hovered() const { return _hover.get(); }

// A refused control leaves the present focus as it was. Setting the current owner again does
// nothing and emits no signal.
void Gui::set_focus(Control* c) {
  if (c && (c->focus_mode == Control::FocusMode::NONE || !c->is_visible_in_tree() || c->is_focus_blocked())) return;
  Control* old = _focus.get();
  if (old == c) return;
  // The handle changes before the callbacks run, so code called from them already sees the new
  // owner in focus_owner().
  _focus = Handle<Control>(c);
  if (old) old->_gui_focus_changed(false);
  if (c) {
    c->_gui_focus_changed(true);
    for (Control* a = c->parent_control(); a; a = a->parent_control()) a->_gui_descendant_focused(c);
  }
  focus_changed.emit(c);
}

std::string Gui::tooltip() const {
  for (Control* c = _hover.get(); c; c = c->parent_control())
    if (!c->tooltip_text.empty()) return c->tooltip_text;
  return {};
}

void Gui::_queue_layout(Control* top) {
  // A control already waiting is not added twice, so several changes in one frame cost one entry.
  for (const auto& h : _layout_queue)
    if (h.get() == top) return;
  _layout_queue.emplace_back(top);
}

void Gui::flush_layout() {
  // A pass can change minimum sizes (wrapped text gets its width), which queues another.
  for (int pass = 0; pass < 4 && !_layout_queue.empty(); ++pass) {
    // The queue is moved out first because layout_now may queue more controls, which would
    // otherwise grow the vector during the loop. Those entries wait for the next pass, and
    // whatever is left after four passes stays queued for the next flush.
    auto queue = std::move(_layout_queue);
    _layout_queue.clear();
    for (auto& h : queue) {
      Control* c = h.get();
      // Things may have changed since queueing: the control may be gone, already laid out, out of
      // the tree or placed under another control, whose top-level control then does the layout.
      if (c && c->_layout_dirty && c->is_inside_tree() && c->top_level_control() == c) c->layout_now();
    }
  }
}

// Hiding a control hides its descendants too, so focus, hover and press are dropped when they sit
// anywhere in its subtree.
void Gui::_control_hidden(Control* c) {
  if (Control* f = _focus.get(); f && is_ancestor_or_self(c, f)) set_focus(nullptr);
  if (Control* h = _hover.get(); h && is_ancestor_or_self(c, h)) _set_hover(nullptr);
  if (Control* p = _pressed.get(); p && is_ancestor_or_self(c, p)) _pressed.reset();
}

void Gui::_control_leaving(Control* c) {
  if (_focus.get() == c) {
    _focus.reset();
    c->_gui_focus_changed(false);
    focus_changed.emit(nullptr);
  }
  if (_hover.get() == c) _hover.reset();
  if (_pressed.get() == c) _pressed.reset();
}

void Gui::request_text_input(const TextInputRequest& request) {
  // Stored before the SDL check, so text_input() reports the request even when SDL video is not
  // running.
  _text_input = request;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (request.active) {
    SDL_Rect r{static_cast<int>(request.rect.position.x), static_cast<int>(request.rect.position.y),
               static_cast<int>(request.rect.size.x), static_cast<int>(request.rect.size.y)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Undoes the layer offset first, then the control's transform. With an offset of (0, 100) and a
// control moved to (50, 20), the window point (60, 130) becomes (60, 30) and then (10, 10).
Vec2 Gui::_to_local(const Control* c, Vec2 point) const {
  const CanvasLayer* layer = layer_of(c);
  Vec2 offset = layer ? layer->offset : Vec2{};
  return c->get_global_transform().affine_inverse().xform(point - offset);
}

// Walks the tree depth first and stops at the first control on each branch, since nested controls
// are reached through their root. A hidden layer drops its whole branch, and a nested layer's
// number replaces the outer one.
void Gui::_collect_roots(std::vector<Root>& out) const {
  out.clear();
  if (!tree()) return;
  int order = 0;
  auto walk = [&](auto&& self, Node* n, int layer) -> void {
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
      if (!cl->visible) return;
      layer = cl->layer;
    }
    if (auto* c = dynamic_cast<Control*>(n)) {
      out.push_back({c, layer, c->z_index, order++});
      return;
    }
    for (const auto& child : n->children()) self(self, child.get(), layer);
  };
  walk(walk, tree()->root(), 0);
  // Sorts bottom to top: layer first, then z, so layer 1 with z 0 lies above layer 0 with z 5. The
  // stable sort keeps tree order for ties. Callers walk the result backwards to start at the top.
  std::stable_sort(out.begin(), out.end(),
                   [](const Root& a, const Root& b) { return a.layer != b.layer ? a.layer < b.layer : a.z < b.z; });
}

// Tries the children last to first, since later ones lie on top, and the control itself only after
// them. A child may be hit outside its parent's area unless the parent clips. IGNORE rules out the
// control but not its children.
Control* Gui::_pick(Control* c, Vec2 point) const {
  if (!c->visible) return nullptr;
  Vec2 local = _to_local(c, point);
  bool inside = c->has_point(local);
  if (c->clip_contents && !inside) return nullptr;
  const auto& kids = c->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (auto* child = dynamic_cast<Control*>(it->get())) {
      if (Control* hit = _pick(child, point)) return hit;
    }
  }
  return inside && c->mouse_filter != Control::MouseFilter::IGNORE ? c : nullptr;
}

Control* Gui::control_at(Vec2 point) const {
  std::vector<Root> roots;
  _collect_roots(roots);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (!it->control->is_visible_in_tree()) continue;
    if (Control* hit = _pick(it->control, point)) return hit;
  }
  return nullptr;
}

// Parents come before their children, which gives find_focus_next its order; a hidden control
// leaves out its whole subtree.
void Gui::_collect_focusable(Control* c, std::vector<Control*>& out) const {
  if (!c->visible) return;
  if (c->can_take_focus()) out.push_back(c);
  for (const auto& child : c->children())
    if (auto* cc = dynamic_cast<Control*>(child.get())) _collect_focusable(cc, out);
}

std::vector<Control*> Gui::_focus_candidates(Control* from) const {
  std::vector<Control*> out;
  if (from) {
    // The focus stays inside the owner's own screen or overlay.
    Control* top = from->top_level_control();
    if (top->is_visible_in_tree()) _collect_focusable(top, out);
    return out;
  }
  std::vector<Root> roots;
  _collect_roots(roots);
  // Without an owner, the top-most visible root that has something focusable supplies the list,
  // and roots below it are not mixed in.
  for (auto it = roots.rbegin(); it != roots.rend() && out.empty(); ++it)
    if (it->control->is_visible_in_tree()) _collect_focusable(it->control, out);
  return out;
}

Control* Gui::find_focus_neighbor(Control* from, Vec2 dir) const {
  if (!from) return nullptr;
  Rect2 fr = from->get_global_rect();
  Vec2 fc = fr.center();
  Control* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (Control* c : _focus_candidates(from)) {
    if (c == from) continue;
    Vec2 d = c->get_global_rect().center() - fc;
    float along = d.dot(dir);
    // Drops controls behind or level with the start, so a move makes at least one pixel of headway
    // in the asked direction.
    if (along < 1.0f) continue;
    // Straight ahead beats a nearer control off to the side.
    float score = along + 2.0f * std::fabs(d.cross(dir));
    if (score < best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

Control* Gui::find_focus_next(Control* from, bool forward) const {
  auto list = _focus_candidates(from);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), from);
  // A null start, or one that cannot take the focus itself, enters the list at its first or last
  // control.
  if (it == list.end()) return forward ? list.front() : list.back();
  auto i = static_cast<std::ptrdiff_t>(it - list.begin());
  auto n = static_cast<std::ptrdiff_t>(list.size());
  // The remainder of a negative number is negative in C++, hence the added n. Going back from
  // index 0 of 3 gives -1, then 2, the last control.
  return list[static_cast<std::size_t>(((forward ? i + 1 : i - 1) % n + n) % n)];
}

Input& Gui::actions() const { return _input ? *_input : Input::current(); }

void Gui::_set_hover(Control* c) {
  Control* old = _hover.get();
  if (old == c) return;
  _hover = Handle<Control>(c);
  if (old) old->_gui_hover_changed(false);
  if (c) c->_gui_hover_changed(true);
}

// Offers the event to the target and then its parents until one handles it. With only_pass, a STOP
// control also ends the climb and counts as having consumed the event; without it, STOP is passed
// by.
bool Gui::_bubble(Control* target, InputEvent& event, bool only_pass) {
  Vec2* pos = event_position(event);
  Vec2 window = pos ? *pos : Vec2{};
  bool consumed = false;
  for (Control* c = target; c; c = c->parent_control()) {
    if (c->mouse_filter == Control::MouseFilter::IGNORE) continue;
    // Converted from the saved window point at each level, because the previous control's local
    // position would be wrong for its parent. The window position is put back after the loop.
    if (pos) *pos = _to_local(c, window);
    c->_gui_event(event);
    if (event.handled || (only_pass && c->mouse_filter == Control::MouseFilter::STOP)) {
      consumed = true;
      break;
    }
  }
  if (pos) *pos = window;
  if (consumed) event.handled = true;
  return consumed;
}

bool Gui::handle_event(InputEvent& event) {
  if (event.handled) return true;
  if (event_position(event)) return _mouse_event(event);
  return _key_event(event);
}

bool Gui::_mouse_event(InputEvent& event) {
  if (auto* b = dynamic_cast<InputEventMouseButton*>(&event)) {
    Control* captured = _pressed.get();
    if (b->pressed) {
      // While the left button holds a control, presses of other buttons go to it as well, wherever
      // the pointer is.
      Control* target = captured ? captured : control_at(b->position);
      if (!target) return false;
      if (!captured && b->button == SDL_BUTTON_LEFT) {
        _pressed = Handle<Control>(target);
        _press_origin = b->position;
        // The focus moves before the press is delivered, so a control that accepts it handles the
        // press as focus owner.
        if (target->focus_mode != Control::FocusMode::NONE) set_focus(target);
      }
      return _bubble(target, event, true);
    }
    if (captured && b->button == SDL_BUTTON_LEFT) {
      // The release goes to the control that got the press, even if the pointer has left it.
      // Clearing the capture first means that its handler already runs with no press held.
      _pressed.reset();
      Vec2 window = b->position;
      b->position = _to_local(captured, window);
      captured->_gui_event(event);
      b->position = window;
      event.handled = true;
      return true;
    }
    Control* target = control_at(b->position);
    return target && _bubble(target, event, true);
  }
  if (auto* m = dynamic_cast<InputEventMouseMotion*>(&event)) {
    // Hover follows the pointer during a drag too, while the motion itself goes to the captured
    // control.
    _set_hover(control_at(m->position));
    if (Control* captured = _pressed.get()) {
      // Measured from the press point, not from the last motion, so slow small steps still add up
      // to a drag.
      Vec2 travel = m->position - _press_origin;
      for (Control* a = captured->parent_control(); a; a = a->parent_control()) {
        if (a->_gui_wants_drag(travel)) {
          // The nearest ancestor that wants the drag takes over: the pressed control is told its
          // press is off, and this motion, later ones and the release go to the ancestor.
          captured->_gui_press_cancelled();
          _pressed = Handle<Control>(a);
          captured = a;
          break;
        }
      }
      Vec2 window = m->position;
      m->position = _to_local(captured, window);
      captured->_gui_event(event);
      m->position = window;
      event.handled = true;
      return true;
    }
    Control* target = _hover.get();
    return target && _bubble(target, event, true);
  }
  // The wheel climbs past buttons to the scroll area they sit in.
  auto* w = dynamic_cast<InputEventMouseWheel*>(&event);
  Control* target = w ? control_at(w->position) : nullptr;
  if (!target) return false;
  _bubble(target, event, false);
  // Marked handled even if no control reacted, so a wheel turn over the interface does not pass on
  // to the game.
  event.handled = true;
  return true;
}

// The owner and its parents see the event before navigation does, so a slider can use left and
// right for its value.
bool Gui::_key_event(InputEvent& event) {
  Control* owner = _focus.get();
  if (owner && !owner->is_visible_in_tree()) {
    set_focus(nullptr);
    owner = nullptr;
  }
  if (owner) {
    for (Control* c = owner; c; c = c->parent_control()) {
      c->_gui_event(event);
      if (event.handled) return true;
    }
  }
  // Typed text that no control took must not trigger navigation.
  if (dynamic_cast<InputEventText*>(&event)) return false;
  Input& in = actions();
  struct Nav {
    const char* action;
    Vec2 dir;
  };
  static const Nav NAV[] = {
      {"ui_up", {0, -1}}, {"ui_down", {0, 1}}, {"ui_left", {-1, 0}}, {"ui_right", {1, 0}}};
  Control* next = nullptr;
  bool nav = false;
  if (in.is_action_pressed(event, "ui_focus_next", true)) {
    nav = true;
    next = find_focus_next(owner, true);
  } else if (in.is_action_pressed(event, "ui_focus_prev", true)) {
    nav = true;
    next = find_focus_next(owner, false);
  } else {
    for (const auto& n : NAV) {
      if (!in.is_action_pressed(event, n.action, true)) continue;
      nav = true;
      // With no owner there is no place to measure from, so any direction picks the first
      // candidate.
      next = owner ? find_focus_neighbor(owner, n.dir) : find_focus_next(nullptr, true);
      break;
    }
  }
  // With an owner but no neighbour, the event is still consumed and the focus stays put. With
  // neither an owner nor a candidate, it passes on.
  if (!nav || (!owner && !next)) return false;
  if (next) set_focus(next);
  event.handled = true;
  return true;
}

}  // namespace zorvat
