#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Easing.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"

namespace zorvat {

class Node;

// A tween bound to a node: steps run one after another, the tweeners of one step side by
// side. It dies with its node, pauses with it unless told to run while paused, and hands the
// time left over by a finished step to the next one.
class Tween {
 public:
  class Tweener {
   public:
    virtual ~Tweener() = default;
    virtual void start() {}
    // Advances by dt; returns true when done, leaving in dt the time it did not use.
    virtual bool step(double& dt) = 0;
    Trans trans = Trans::LINEAR;
    Ease ease = Ease::IN_OUT;
  };

  explicit Tween(Node* bound);

  // Calls fn with values from `from` to `to` over `duration` seconds.
  Tween& tween_method(std::function<void(double)> fn, double from, double to, double duration);
  // A typed value: fn is called with lerp(from, to, eased t).
  template <class T>
  Tween& tween_value(std::function<void(const T&)> fn, T from, T to, double duration);
  // A field of the bound node, starting from the value it holds when the step begins.
  template <class T>
  Tween& tween_property(T* field, T to, double duration);
  Tween& tween_callback(std::function<void()> fn);
  Tween& tween_interval(double seconds);

  // Defaults for the tweeners added after the call.
  Tween& set_trans(Trans t) { _trans = t; return *this; }
  Tween& set_ease(Ease e) { _ease = e; return *this; }
  // Curve of the tweener added last.
  Tween& with(Trans t, Ease e);
  Tween& set_parallel(bool on = true) { _parallel_all = on; return *this; }
  Tween& parallel() { _parallel_next = true; return *this; }
  Tween& chain() { _parallel_next = false; _chain_next = true; return *this; }
  Tween& set_loops(int loops = 0) { _loops = loops; return *this; }  // 0 loops forever
  Tween& set_process_always(bool on = true) { _process_always = on; return *this; }
  Tween& set_ignore_time_scale(bool on = true) { _ignore_time_scale = on; return *this; }

  void kill() { _dead = true; }
  bool is_running() const { return !_dead && !_finished; }
  bool is_valid() const { return !_dead; }
  bool processes_always() const { return _process_always; }
  bool ignores_time_scale() const { return _ignore_time_scale; }
  Node* bound_node() const { return _bound.get(); }
  bool has_bound_node_died() const { return _had_bound && !_bound; }

  Signal<> finished;
  Signal<int> loop_finished;

  // Run by the tree; false once the tween is over and can be dropped.
  bool advance(double dt);

 private:
  void _add(std::unique_ptr<Tweener> t);

  Handle<Node> _bound;
  bool _had_bound = false;
  std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
  std::vector<bool> _step_done;
  std::size_t _current = 0;
  bool _step_started = false;
  Trans _trans = Trans::LINEAR;
  Ease _ease = Ease::IN_OUT;
  bool _parallel_all = false;
  bool _parallel_next = false;
  bool _chain_next = false;
  int _loops = 1;
  int _loops_done = 0;
  bool _process_always = false;
  bool _ignore_time_scale = false;
  bool _dead = false;
  bool _finished = false;
  bool _started = false;
};

namespace tween_detail {
inline double lerp_value(double a, double b, double t) { return a + (b - a) * t; }
inline float lerp_value(float a, float b, double t) { return a + (b - a) * static_cast<float>(t); }
inline int lerp_value(int a, int b, double t) { return static_cast<int>(a + (b - a) * t); }
template <class T>
T lerp_value(const T& a, const T& b, double t) {
  return a.lerp(b, static_cast<float>(t));
}

template <class T>
class ValueTweener : public Tween::Tweener {
 public:
  ValueTweener(std::function<void(const T&)> fn, std::function<T()> get, T from, T to, double d)
      : _fn(std::move(fn)), _get(std::move(get)), _from(from), _to(to), _duration(d) {}
  void start() override {
    _elapsed = 0.0;
    if (_get) _from = _get();
  }
  bool step(double& dt) override {
    _elapsed += dt;
    double t = _duration > 0.0 ? _elapsed / _duration : 1.0;
    if (t >= 1.0) {
      dt = _duration > 0.0 ? _elapsed - _duration : dt;
      _fn(_to);
      return true;
    }
    _fn(lerp_value(_from, _to, ease_value(trans, ease, t)));
    dt = 0.0;
    return false;
  }

 private:
  std::function<void(const T&)> _fn;
  std::function<T()> _get;
  T _from, _to;
  double _duration;
  double _elapsed = 0.0;
};
}  // namespace tween_detail

template <class T>
Tween& Tween::tween_value(std::function<void(const T&)> fn, T from, T to, double duration) {
  _add(std::make_unique<tween_detail::ValueTweener<T>>(std::move(fn), nullptr, from, to, duration));
  return *this;
}

template <class T>
Tween& Tween::tween_property(T* field, T to, double duration) {
  // The field belongs to the bound node, so it lives exactly as long as the tween may run.
  _add(std::make_unique<tween_detail::ValueTweener<T>>([field](const T& v) { *field = v; },
                                                       [field]() { return *field; }, *field, to,
                                                       duration));
  return *this;
}

}  // namespace zorvat
