#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"

namespace zorvat {

// An observer list with typed arguments. A connection made with an owner node is dropped
// when that node is freed, so a dead screen is never called back.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id connect(Fn fn) { return _add(std::move(fn), nullptr, false); }
  Id connect(Node* owner, Fn fn);  // defined in Node.hpp
  Id connect_once(Fn fn) { return _add(std::move(fn), nullptr, true); }

  void disconnect(Id id) {
    for (auto& c : *_slots)
      if (c.id == id) c.dead = true;
    _compact();
  }
  void disconnect_all() { _slots = std::make_shared<std::vector<Slot>>(); }
  bool is_connected(Id id) const {
    for (const auto& c : *_slots)
      if (c.id == id && !c.dead && c.owner_alive()) return true;
    return false;
  }
  int connection_count() const {
    int n = 0;
    for (const auto& c : *_slots) n += (!c.dead && c.owner_alive()) ? 1 : 0;
    return n;
  }

  // Callbacks added while emitting wait for the next emit; ones removed are skipped.
  void emit(Args... args) {
    auto slots = _slots;  // keeps the list alive if a callback disconnects everything
    ++_depth;
    std::size_t n = slots->size();
    for (std::size_t i = 0; i < n && i < slots->size(); ++i) {
      if ((*slots)[i].dead || !(*slots)[i].owner_alive()) continue;
      Fn fn = (*slots)[i].fn;  // the slot vector may grow during the call
      if ((*slots)[i].once) (*slots)[i].dead = true;
      fn(args...);
    }
    --_depth;
    _compact();
  }

 private:
  struct Slot {
    Id id;
    Fn fn;
    NodeCell owner;
    bool has_owner;
    bool once;
    bool dead = false;
    bool owner_alive() const { return !has_owner || (owner && *owner); }
  };

  Id _add(Fn fn, NodeCell owner, bool once) {
    Id id = ++_next;
    bool has_owner = owner != nullptr;
    _slots->push_back(Slot{id, std::move(fn), std::move(owner), has_owner, once});
    return id;
  }
  void _compact() {
    if (_depth > 0) return;  // indices of an emit in progress must stay put
    auto& v = *_slots;
    std::erase_if(v, [](const Slot& s) { return s.dead || !s.owner_alive(); });
  }

  std::shared_ptr<std::vector<Slot>> _slots = std::make_shared<std::vector<Slot>>();
  Id _next = 0;
  int _depth = 0;
};

}  // namespace zorvat
