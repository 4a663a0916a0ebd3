#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameGrab.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/SceneTreeTimer.hpp"
#include "engine/core/Tween.hpp"

namespace zorvat {

// The tree of nodes and the clock that drives it. One frame is one call of step_frame (after
// the fixed steps that advance() counts out), never a blocking loop: tests call step_fixed and
// step_frame directly with no wall clock, and the browser calls advance from its frame callback.
class SceneTree {
 public:
  static constexpr double PHYSICS_FPS = 60.0;
  static constexpr double FIXED_STEP = 1.0 / PHYSICS_FPS;
  static constexpr int MAX_FIXED_STEPS_PER_FRAME = 5;

  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* root() const { return _root.get(); }

  void set_pause(bool paused) { _paused = paused; }
  bool is_paused() const { return _paused; }
  void set_time_scale(double s) { _time_scale = s < 0.0 ? 0.0 : s; }
  double time_scale() const { return _time_scale; }

  // Runs fn at the end of the current step, after the nodes have been processed.
  void defer(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }
  // A one-shot timer, cancelled with its owner (owner may be null for none).
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds, Node* owner, std::function<void()> fn,
                                               TimerOptions options = {});
  // A tween bound to a node; it starts in the next frame and dies with the node.
  std::shared_ptr<Tween> create_tween(Node* bound);

  std::vector<Node*> get_nodes_in_group(std::string_view group) const;
  Node* get_first_node_in_group(std::string_view group) const;
  int count_in_group(std::string_view group) const;

  // One fixed step of 1/60 s (scaled), n times.
  void step_fixed(int n = 1);
  // One frame: process, timers, tweens, deferred calls, frees.
  void step_frame(double dt);
  // Real time passed since the last frame: as many fixed steps as it holds (at most a few),
  // then one frame. Returns the number of fixed steps run.
  int advance(double real_seconds);

  // Raw input: input() from the top of the tree down, then the GUI hook, then unhandled_input.
  void push_input(InputEvent& event);
  std::function<void(InputEvent&)> gui_input_hook;

  // The monotonic millisecond clock; tests may put a manual clock in its place.
  std::uint64_t ticks_msec() const;
  void set_clock(std::function<std::uint64_t()> clock) { _clock = std::move(clock); }

  void quit(int exit_code = 0) { _quit = true; _exit_code = exit_code; }
  bool quit_requested() const { return _quit; }
  int exit_code() const { return _exit_code; }

  // Pictures of the next drawn frame, asked for by nodes and filled in by the main loop.
  FrameGrab& frame_grab() { return _frame_grab; }

  std::uint64_t physics_frames() const { return _physics_frames; }
  std::uint64_t process_frames() const { return _process_frames; }
  // Seconds the tree has been stepped in fixed steps, unscaled.
  double fixed_time() const { return static_cast<double>(_physics_frames) * FIXED_STEP; }

 private:
  friend class Node;
  void _tree_changed() { _lists_dirty = true; }
  void _queue_delete(Node* n) { _delete_queue.push_back(n->cell()); }
  void _group_add(const std::string& group, Node* n);
  void _group_remove(const std::string& group, Node* n);
  void _rebuild_lists();
  void _flush();
  void _advance_timers(double scaled, double real, bool physics);

  std::unique_ptr<Node> _root;
  bool _paused = false;
  double _time_scale = 1.0;
  double _accumulator = 0.0;
  std::vector<std::function<void()>> _deferred;
  std::vector<NodeCell> _delete_queue;
  std::vector<std::shared_ptr<SceneTreeTimer>> _timers;
  std::vector<std::shared_ptr<Tween>> _tweens;
  std::map<std::string, std::vector<Node*>, std::less<>> _groups;
  std::vector<NodeCell> _process_list;
  std::vector<NodeCell> _physics_list;
  bool _lists_dirty = true;
  std::function<std::uint64_t()> _clock;
  bool _quit = false;
  int _exit_code = 0;
  std::uint64_t _physics_frames = 0;
  std::uint64_t _process_frames = 0;
  FrameGrab _frame_grab;
};

}  // namespace zorvat
