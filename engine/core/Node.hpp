#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"

namespace zorvat {

class SceneTree;
class InputEvent;

// A node of the scene tree. A parent owns its children. Hooks run in one documented order:
// enter_tree (parent first) -> ready (children first, once) -> process / physics_process each
// frame and fixed step -> exit_tree (children first). Removal from the tree happens at once
// with remove_child, or at the end of the frame with queue_free.
class Node {
 public:
  enum class ProcessMode { INHERIT, PAUSABLE, WHEN_PAUSED, ALWAYS, DISABLED };

  Node();
  explicit Node(std::string name);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Tree structure.
  Node* add_child(std::unique_ptr<Node> child);
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  template <class T, class... A>
  T* make_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  std::unique_ptr<Node> remove_child(Node* child);
  void move_child(Node* child, int index);
  void queue_free();
  bool is_queued_for_deletion() const { return _queued; }

  Node* get_parent() const { return _parent; }
  int get_child_count() const { return static_cast<int>(_children.size()); }
  Node* get_child(int index) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
  Node* find_child(std::string_view child_name) const;  // direct children only
  int get_index() const;
  bool is_ancestor_of(const Node* other) const;

  const std::string& get_name() const { return _name; }
  void set_name(std::string n) { _name = std::move(n); }

  SceneTree* tree() const { return _tree; }
  bool is_inside_tree() const { return _tree != nullptr; }
  bool is_ready() const { return _ready_done; }

  // Processing switches. Both default to on for nodes that override the hooks they need:
  // an override of a hook that is never switched off just runs.
  void set_process(bool on);
  void set_physics_process(bool on);
  void set_process_input(bool on) { _input_on = on; }
  void set_process_unhandled_input(bool on) { _unhandled_on = on; }
  bool is_processing() const { return _process_on; }
  bool is_physics_processing() const { return _physics_on; }
  bool is_processing_input() const { return _input_on; }
  bool is_processing_unhandled_input() const { return _unhandled_on; }
  void set_process_priority(int p);
  int get_process_priority() const { return _priority; }
  void set_process_mode(ProcessMode m) { _mode = m; }
  ProcessMode get_process_mode() const { return _mode; }
  // Whether the node runs now, with the tree's pause switch and the inherited mode.
  bool can_process() const;

  // Groups keep insertion order; membership counts in the tree's lists only while inside it.
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& get_groups() const { return _groups; }

  const NodeCell& cell() const { return _cell; }

  Signal<> tree_entered;
  Signal<> tree_exiting;

 protected:
  virtual void enter_tree() {}
  virtual void ready() {}
  virtual void exit_tree() {}
  virtual void process(double) {}
  virtual void physics_process(double) {}
  virtual void input(InputEvent&) {}
  virtual void unhandled_input(InputEvent&) {}

 private:
  friend class SceneTree;
  void _propagate_enter(SceneTree* t);
  void _propagate_ready();
  void _propagate_exit();
  ProcessMode _resolved_mode() const;

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::string> _groups;
  NodeCell _cell;
  ProcessMode _mode = ProcessMode::INHERIT;
  int _priority = 0;
  bool _process_on = true;
  bool _physics_on = true;
  bool _input_on = true;
  bool _unhandled_on = true;
  bool _ready_done = false;
  bool _queued = false;
};

template <class T>
Handle<T>::Handle(T* node) : _cell(node ? static_cast<const Node*>(node)->cell() : NodeCell{}) {}

template <class... Args>
typename Signal<Args...>::Id Signal<Args...>::connect(Node* owner, Fn fn) {
  return _add(std::move(fn), owner ? owner->cell() : NodeCell{}, false);
}

}  // namespace zorvat
