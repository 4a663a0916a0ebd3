#pragma once
#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace zorvat {

// Values by key, at most `capacity` of them: keeping one more drops the one used longest ago.
template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : _capacity(std::max<std::size_t>(1, capacity)) {}

  // The value kept for `key`, now the most recently used; null when none is kept.
  Value* find(const Key& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    _order.splice(_order.begin(), _order, it->second);
    return &it->second->second;
  }
  // Keeps `value` for `key` (replacing one kept before) as the most recently used.
  Value& put(const Key& key, Value value) {
    if (Value* kept = find(key)) return *kept = std::move(value);
    if (_order.size() >= _capacity) {
      _index.erase(_order.back().first);
      _order.pop_back();
    }
    _order.emplace_front(key, std::move(value));
    _index.emplace(key, _order.begin());
    return _order.front().second;
  }
  void clear() {
    _index.clear();
    _order.clear();
  }
  std::size_t size() const { return _order.size(); }
  std::size_t capacity() const { return _capacity; }
  // Most recently used first.
  template <class Fn>
  void each(Fn&& fn) const {
    for (const auto& [key, value] : _order) fn(key, value);
  }

 private:
  std::size_t _capacity;
  std::list<std::pair<Key, Value>> _order;  // most recently used first
  std::map<Key, typename std::list<std::pair<Key, Value>>::iterator> _index;
};

}  // namespace zorvat
