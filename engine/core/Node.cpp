/*
 * Keeps the ownership tree of nodes and carries each subtree into and out of a SceneTree. Changes
 * to structure, processing switches or priority are reported to the tree, if there is one, since
 * it walks lists made from them. Outside a tree the same calls only alter the node's own state,
 * which _propagate_enter() hands over later.
 */
#include "engine/core/Node.hpp"

#include <algorithm>

#include "engine/core/SceneTree.hpp"

namespace zorvat {

Node::Node() : _cell(std::make_shared<Node*>(this)) {}
Node::Node(std::string name) : _name(std::move(name)), _cell(std::make_shared<Node*>(this)) {}

// The cell is cleared, not just released, because handles elsewhere may still share it. Children
// go last to first.
Node::~Node() {
  // Handles read null from here on, also while the children below are destroyed.
  *_cell = nullptr;
  while (!_children.empty()) _children.pop_back();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  Node* raw = child.get();
  if (raw->_parent) return nullptr;  // a node has one parent; remove it there first
  raw->_parent = this;
  _children.push_back(std::move(child));
  // The whole subtree enters before any of it gets ready(), so a ready() hook finds its
  // descendants in the tree. Under a parent outside the tree, no hook runs until that parent's own
  // subtree enters.
  if (_tree) {
    _tree->_tree_changed();
    raw->_propagate_enter(_tree);
    raw->_propagate_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;
  // Runs while the child is still linked, so its exit hooks can still reach their parent and the
  // tree.
  if (_tree) child->_propagate_exit();
  std::unique_ptr<Node> out = std::move(*it);
  _children.erase(it);
  out->_parent = nullptr;
  if (_tree) _tree->_tree_changed();
  return out;
}

void Node::move_child(Node* child, int index) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return;
  std::unique_ptr<Node> keep = std::move(*it);
  _children.erase(it);
  // A negative index counts from the end, after the child was taken out: of three children two
  // remain, so -1 gives 2 + 1 - 1 = 2, the last place, and -3 gives 0. Anything further out is
  // clamped.
  index = std::clamp(index < 0 ? static_cast<int>(_children.size()) + 1 + index : index, 0,
                     static_cast<int>(_children.size()));
  _children.insert(_children.begin() + index, std::move(keep));
  if (_tree) _tree->_tree_changed();
}

void Node::queue_free() {
  if (_queued) return;
  // Set outside a tree too: the node then joins the delete queue when it enters one.
  _queued = true;
  if (_tree) {
    _tree->_queue_delete(this);
  }
}

Node* Node::get_child(int index) const {
  // -1 is the last child; an index still out of range gives null.
  if (index < 0) index += get_child_count();
  if (index < 0 || index >= get_child_count()) return nullptr;
  return _children[static_cast<std::size_t>(index)].get();
}

Node* Node::find_child(std::string_view child_name) const {
  for (const auto& c : _children)
    if (c->_name == child_name) return c.get();
  return nullptr;
}

int Node::get_index() const {
  if (!_parent) return -1;
  const auto& siblings = _parent->_children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

bool Node::is_ancestor_of(const Node* other) const {
  // Starts at the parent, so a node is not its own ancestor, and null has none.
  for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
    if (p == this) return true;
  return false;
}

void Node::set_process(bool on) {
  if (_process_on == on) return;
  _process_on = on;
  if (_tree) _tree->_tree_changed();
}

void Node::set_physics_process(bool on) {
  if (_physics_on == on) return;
  _physics_on = on;
  if (_tree) _tree->_tree_changed();
}

void Node::set_process_priority(int p) {
  if (_priority == p) return;
  _priority = p;
  if (_tree) _tree->_tree_changed();
}

// The nearest mode that isn't INHERIT wins, starting with the node's own; a chain that inherits
// all the way up is PAUSABLE.
Node::ProcessMode Node::_resolved_mode() const {
  for (const Node* n = this; n; n = n->_parent)
    if (n->_mode != ProcessMode::INHERIT) return n->_mode;
  return ProcessMode::PAUSABLE;
}

bool Node::can_process() const {
  if (!_tree) return false;
  switch (_resolved_mode()) {
    case ProcessMode::ALWAYS: return true;
    case ProcessMode::DISABLED: return false;
    case ProcessMode::WHEN_PAUSED: return _tree->is_paused();
    default: return !_tree->is_paused();
  }
}

void Node::add_to_group(const std::string& group) {
  if (is_in_group(group)) return;
  _groups.push_back(group);
  if (_tree) _tree->_group_add(group, this);
}

void Node::remove_from_group(const std::string& group) {
  auto it = std::find(_groups.begin(), _groups.end(), group);
  if (it == _groups.end()) return;
  _groups.erase(it);
  if (_tree) _tree->_group_remove(group, this);
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::_propagate_enter(SceneTree* t) {
  // Set before the hook and the signal, so both can already use the tree and find the node in its
  // groups.
  _tree = t;
  for (const auto& g : _groups) t->_group_add(g, this);
  if (_queued) t->_queue_delete(this);
  enter_tree();
  tree_entered.emit();
  // A child added by enter_tree has entered already through add_child; walk by index.
  for (std::size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->_tree != t) _children[i]->_propagate_enter(t);
}

void Node::_propagate_ready() {
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->_propagate_ready();
  // The flag outlives removal, so a node that is taken out and added again gets no second ready().
  // The tree check skips a node that a child's ready() took out.
  if (!_ready_done && _tree) {
    _ready_done = true;
    ready();
  }
}

void Node::_propagate_exit() {
  for (auto it = _children.rbegin(); it != _children.rend(); ++it) (*it)->_propagate_exit();
  tree_exiting.emit();
  exit_tree();
  // _groups itself stays, so the node rejoins the same groups on its next entry. _tree is cleared
  // last because the hooks and this loop need it.
  for (const auto& g : _groups) _tree->_group_remove(g, this);
  _tree = nullptr;
}

}  // namespace zorvat
