#pragma once
#include <memory>

namespace zorvat {

class Node;

// The cell every node shares with the handles that point at it; the node clears it when it dies.
using NodeCell = std::shared_ptr<Node*>;

// A weak reference to a node: reads null once the node is freed. Every field that points at
// another node (a target, a carrier, the boss) is a Handle, never a raw pointer.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* node);  // defined in Node.hpp, where Node is complete

  T* get() const { return _cell && *_cell ? static_cast<T*>(*_cell) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_valid() const { return get() != nullptr; }
  void reset() { _cell.reset(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  NodeCell _cell;
};

}  // namespace zorvat
