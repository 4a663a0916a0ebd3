/*
 * Drives the nodes through time and input. advance() turns real seconds into fixed steps followed
 * by one frame step; each of these walks a copy of a priority-sorted node list, then advances
 * timers (and tweens in the frame step), and ends with _flush(), which runs deferred calls before
 * it destroys queued nodes. Lists hold node cells instead of raw pointers, so a node destroyed
 * during a walk reads null and is skipped.
 */
#include "engine/core/SceneTree.hpp"

#include <algorithm>
#include <chrono>

namespace zorvat {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
  // The root has no parent to add it, so it is entered by hand.
  _root->_propagate_enter(this);
  _root->_propagate_ready();
}

SceneTree::~SceneTree() {
  // Children leave the tree (exit_tree runs) before anything is destroyed.
  while (_root->get_child_count() > 0) _root->remove_child(_root->get_child(-1));
  _root->_propagate_exit();
  _timers.clear();
  _tweens.clear();
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, Node* owner, std::function<void()> fn,
                                                        TimerOptions options) {
  auto t = std::make_shared<SceneTreeTimer>(seconds, owner ? owner->cell() : NodeCell{}, owner != nullptr,
                                            std::move(fn), options);
  // The tree keeps a share until the timer is no longer pending, so the caller may drop the
  // returned one.
  _timers.push_back(t);
  return t;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* bound) {
  auto t = std::make_shared<Tween>(bound);
  _tweens.push_back(t);
  return t;
}

void SceneTree::_group_add(const std::string& group, Node* n) {
  auto& v = _groups[group];
  // A node is listed once, in the order of joining, which decides the first node in the group.
  if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
}

void SceneTree::_group_remove(const std::string& group, Node* n) {
  auto it = _groups.find(group);
  if (it == _groups.end()) return;
  std::erase(it->second, n);
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
  auto it = _groups.find(group);
  // Returns a copy, so nodes may join or leave the group while the caller walks the result.
  return it == _groups.end() ? std::vector<Node*>{} : it->second;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
  auto it = _groups.find(group);
  return (it == _groups.end() || it->second.empty()) ? nullptr : it->second.front();
}

int SceneTree::count_in_group(std::string_view group) const {
  auto it = _groups.find(group);
  return it == _groups.end() ? 0 : static_cast<int>(it->second.size());
}

void SceneTree::_rebuild_lists() {
  _process_list.clear();
  _physics_list.clear();
  std::vector<std::pair<int, NodeCell>> proc, phys;
  std::vector<Node*> stack{_root.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->_process_on) proc.emplace_back(n->_priority, n->cell());
    if (n->_physics_on) phys.emplace_back(n->_priority, n->cell());
    // Pushed last to first so that the first child is popped first: parents come before children,
    // in tree order.
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  auto by_priority = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Must be stable to keep tree order among equal priorities: A, B, C with 0, -1, 0 run as B, A,
  // C.
  std::stable_sort(proc.begin(), proc.end(), by_priority);
  std::stable_sort(phys.begin(), phys.end(), by_priority);
  for (auto& p : proc) _process_list.push_back(std::move(p.second));
  for (auto& p : phys) _physics_list.push_back(std::move(p.second));
  _lists_dirty = false;
}

void SceneTree::_advance_timers(double scaled, double real, bool physics) {
  std::size_t n = _timers.size();  // timers made during this pass wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    // A share of its own, since a timer made during advance() may reallocate _timers.
    auto t = _timers[i];
    if (t->options().in_physics != physics) continue;
    if (_paused && !t->options().process_always) continue;
    t->advance(t->options().ignore_time_scale ? real : scaled);
  }
  // Erased only after the loop, which goes by index.
  std::erase_if(_timers, [](const std::shared_ptr<SceneTreeTimer>& t) { return !t->is_pending(); });
}

void SceneTree::_flush() {
  // Deferred calls may defer more; those run in this same flush.
  for (std::size_t i = 0; i < _deferred.size(); ++i) {
    // Moved out before the call, because a deferral made inside it may reallocate _deferred under
    // the running function.
    auto fn = std::move(_deferred[i]);
    fn();
  }
  _deferred.clear();
  // The queue is taken whole, so entries added while these nodes are destroyed wait for the next
  // flush.
  auto queue = std::move(_delete_queue);
  _delete_queue.clear();
  for (auto& cell : queue) {
    Node* n = *cell;
    if (!n || !n->_parent) continue;  // gone with its parent, or owned outside the tree
    n->_parent->remove_child(n);      // the returned owner destroys it here
  }
}

void SceneTree::step_fixed(int n) {
  for (int k = 0; k < n; ++k) {
    if (_lists_dirty) _rebuild_lists();
    // Time scale changes the length of a step, not how many run: at 0.5 each node gets half of
    // FIXED_STEP.
    double dt = FIXED_STEP * _time_scale;
    auto list = _physics_list;  // nodes added during the step join next step
    for (auto& cell : list) {
      Node* node = *cell;
      // Checked again for each node, as one earlier in the list may have freed it, removed it,
      // switched it off or paused the tree.
      if (!node || !node->_tree || !node->_physics_on || !node->can_process()) continue;
      node->physics_process(dt);
    }
    _advance_timers(dt, FIXED_STEP, true);
    ++_physics_frames;
    _flush();
  }
}

void SceneTree::step_frame(double dt) {
  if (_lists_dirty) _rebuild_lists();
  double scaled = dt * _time_scale;
  auto list = _process_list;
  for (auto& cell : list) {
    Node* node = *cell;
    if (!node || !node->_tree || !node->_process_on || !node->can_process()) continue;
    node->process(scaled);
  }
  _advance_timers(scaled, dt, false);
  std::size_t n = _tweens.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto t = _tweens[i];
    if (!t->is_running()) continue;
    Node* b = t->bound_node();
    // A bound tween follows its node's process mode; an unbound one stops only with the pause.
    bool runs = t->processes_always() || (b ? b->can_process() : !_paused);
    // A tween whose node has died still reaches advance(), even during a pause.
    if (!runs && !t->has_bound_node_died()) continue;
    t->advance(t->ignores_time_scale() ? dt : scaled);
  }
  std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->is_running(); });
  ++_process_frames;
  _flush();
}

int SceneTree::advance(double real_seconds) {
  if (real_seconds < 0.0) real_seconds = 0.0;
  _accumulator += real_seconds;
  int steps = 0;
  // Time worth 2.5 steps runs two and keeps the half for the next call. The cap bounds the work of
  // one call.
  while (_accumulator >= FIXED_STEP && steps < MAX_FIXED_STEPS_PER_FRAME) {
    step_fixed(1);
    _accumulator -= FIXED_STEP;
    ++steps;
  }
  // After a long stall, drop the backlog instead of spiralling.
  if (_accumulator >= FIXED_STEP) _accumulator = 0.0;
  step_frame(real_seconds);
  return steps;
}

void SceneTree::push_input(InputEvent& event) {
  // Gathered up front as cells, since a handler may free or move nodes while the event travels.
  // The event passes through input(), then the gui hook, then unhandled_input(), and stops at the
  // first that marks it handled.
  std::vector<NodeCell> order;
  std::vector<Node*> stack{_root.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    order.push_back(n->cell());
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  // The last drawn node sits on top and hears first.
  for (auto it = order.rbegin(); it != order.rend() && !event.handled; ++it) {
    Node* n = **it;
    if (n && n->_tree && n->_input_on && n->can_process()) n->input(event);
  }
  if (!event.handled && gui_input_hook) gui_input_hook(event);
  for (auto it = order.rbegin(); it != order.rend() && !event.handled; ++it) {
    Node* n = **it;
    if (n && n->_tree && n->_unhandled_on && n->can_process()) n->unhandled_input(event);
  }
  // Nodes queued for deletion by a handler are gone before the next event or step.
  _flush();
}

std::uint64_t SceneTree::ticks_msec() const {
  if (_clock) return _clock();
  // Without a set clock, time counts from the first call that gets here, and all trees share that
  // start.
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace zorvat
