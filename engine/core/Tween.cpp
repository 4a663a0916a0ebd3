/*
 * Queues tweeners as a list of steps and plays them against the time handed to advance. The
 * builder calls go through _add, which either opens a new step or joins the last one. advance then
 * starts the tweeners of the current step, feeds them dt and moves on while time is left over.
 * Kill, end and the death of the bound node are remembered in flags, so later calls return false
 * at once.
 */
#include "engine/core/Tween.hpp"

#include "engine/core/Node.hpp"

namespace zorvat {

namespace {
class CallbackTweener : public Tween::Tweener {
 public:
  explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}
  // Leaves dt untouched, so the step after a callback still gets the whole time.
  bool step(double&) override {
    _fn();
    return true;
  }

 private:
  std::function<void()> _fn;
};

class IntervalTweener : public Tween::Tweener {
 public:
  explicit IntervalTweener(double s) : _duration(s) {}
  void start() override { _elapsed = 0.0; }
  bool step(double& dt) override {
    _elapsed += dt;
    if (_elapsed >= _duration) {
      // Hands back the overshoot: an interval of 0.5 stepped by 0.2 ends on the third call at 0.6
      // and leaves 0.1.
      dt = _elapsed - _duration;
      return true;
    }
    dt = 0.0;
    return false;
  }

 private:
  double _duration;
  double _elapsed = 0.0;
};
}  // namespace

Tween::Tween(Node* bound) : _bound(bound), _had_bound(bound != nullptr) {}

void Tween::_add(std::unique_ptr<Tweener> t) {
  t->trans = _trans;
  t->ease = _ease;
  // chain() outranks both parallel settings, but for one tweener only, since both one-shot flags
  // are cleared below.
  bool join = !_steps.empty() && !_chain_next && (_parallel_all || _parallel_next);
  if (join) {
    _steps.back().push_back(std::move(t));
  } else {
    _steps.emplace_back();
    _steps.back().push_back(std::move(t));
  }
  _parallel_next = false;
  _chain_next = false;
}

Tween& Tween::tween_method(std::function<void(double)> fn, double from, double to, double duration) {
  return tween_value<double>([fn = std::move(fn)](const double& v) { fn(v); }, from, to, duration);
}

Tween& Tween::tween_callback(std::function<void()> fn) {
  _add(std::make_unique<CallbackTweener>(std::move(fn)));
  return *this;
}

Tween& Tween::tween_interval(double seconds) {
  _add(std::make_unique<IntervalTweener>(seconds));
  return *this;
}

Tween& Tween::with(Trans t, Ease e) {
  if (!_steps.empty() && !_steps.back().empty()) {
    _steps.back().back()->trans = t;
    _steps.back().back()->ease = e;
  }
  return *this;
}

bool Tween::advance(double dt) {
  if (_dead || _finished) return false;
  if (has_bound_node_died()) {
    _dead = true;
    return false;
  }
  if (_steps.empty()) {
    _finished = true;
    finished.emit();
    return false;
  }
  _started = true;
  // A loop whose steps take no time runs once per frame instead of spinning forever.
  double dt_at_loop_start = dt;
  while (!_dead) {
    if (_current >= _steps.size()) {
      ++_loops_done;
      loop_finished.emit(_loops_done);
      if (_loops != 0 && _loops_done >= _loops) {
        _finished = true;
        finished.emit();
        return false;
      }
      if (dt >= dt_at_loop_start) return true;
      dt_at_loop_start = dt;
      _current = 0;
      _step_started = false;
    }
    auto& step = _steps[_current];
    if (!_step_started) {
      _step_done.assign(step.size(), false);
      // Runs again on each loop, because start() is what resets the elapsed time.
      for (auto& t : step) t->start();
      _step_started = true;
    }
    // Each parallel tweener gets the same time; the step ends when all are done.
    double left = dt;
    bool all_done = true;
    for (std::size_t i = 0; i < step.size(); ++i) {
      if (_step_done[i]) continue;
      double mine = dt;
      if (step[i]->step(mine)) {
        _step_done[i] = true;
        // The slowest tweener decides what is passed on: leftovers of 0.15 and 0.05 give the next
        // step 0.05.
        left = std::min(left, mine);
      } else {
        all_done = false;
        left = 0.0;
      }
      // A callback may have killed the tween, so its remaining tweeners must not run and finished
      // is not emitted.
      if (_dead) return false;
    }
    if (!all_done) return true;
    dt = left;
    ++_current;
    _step_started = false;
  }
  return false;
}

}  // namespace zorvat
