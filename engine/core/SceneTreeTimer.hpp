#pragma once
#include <functional>

#include "engine/core/Handle.hpp"

namespace zorvat {

struct TimerOptions {
  bool process_always = false;     // keeps counting while the tree is paused
  bool ignore_time_scale = false;  // counts real seconds through a hit-stop
  bool in_physics = false;         // counts in fixed steps instead of frames
};

// A one-shot timer made by the tree. It calls back once, unless cancelled first or its
// owner node has been freed.
class SceneTreeTimer {
 public:
  SceneTreeTimer(double seconds, NodeCell owner, bool has_owner, std::function<void()> fn, TimerOptions o)
      : _left(seconds), _owner(std::move(owner)), _has_owner(has_owner), _fn(std::move(fn)), _opts(o) {}

  void cancel() { _cancelled = true; }
  bool is_pending() const { return !_cancelled && !_fired && owner_alive(); }
  double time_left() const { return _left; }
  const TimerOptions& options() const { return _opts; }
  bool owner_alive() const { return !_has_owner || (_owner && *_owner); }

  // Run by the tree; false once the timer is over.
  bool advance(double dt) {
    if (!is_pending()) return false;
    _left -= dt;
    if (_left > 0.0) return true;
    _fired = true;
    if (_fn) _fn();
    return false;
  }

 private:
  double _left;
  NodeCell _owner;
  bool _has_owner;
  std::function<void()> _fn;
  TimerOptions _opts;
  bool _cancelled = false;
  bool _fired = false;
};

}  // namespace zorvat
