#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/LaunchOptions.hpp"
#include "engine/render/Renderer.hpp"

namespace zorvat {

class SceneTree;

// The program's frame: events -> fixed steps at 60 Hz -> frame update -> deferred work ->
// draw -> present. One call of iterate() is one frame and never blocks, so the desktop
// calls it in a loop with pace() between and the browser calls it from its frame callback.
class MainLoop {
 public:
  struct Window {
    std::string title = "ZORVAT";
    int width = 1280;
    int height = 720;
  };

  MainLoop(SceneTree& tree, LaunchOptions options);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // Freed pictures and buffers go back to the system instead of staying in the heap, so
  // memory comes down when a mission ends. The constructor calls it; tools may too.
  static void return_freed_memory();
  // glibc gives back only the top of its heap by itself; the many small blocks a mission frees
  // leave holes below it that stay resident. Once TRIM_BYTES more lie free than after the last
  // call, this hands them back (true when it did). Cheap otherwise: the loop calls it each frame.
  static bool trim_freed_memory();
  static constexpr std::size_t TRIM_BYTES = 4u << 20;

  // Starts SDL video and opens the window and renderer; false with a message in error().
  bool open(const Window& window);
  // One frame; false once the program should stop (quit asked, window closed, frames done).
  bool iterate();
  // Desktop pacing: waits out the rest of a 1/60 s frame, unless --fast.
  void pace();

  // Every SDL event but quit goes here first (the input module hooks in).
  std::function<void(const SDL_Event&)> event_hook;

  const LaunchOptions& options() const { return _options; }
  Renderer* renderer() const { return _renderer.get(); }
  SDL_Window* window() const { return _window; }
  std::int64_t frames_done() const { return _frames; }
  int exit_code() const { return _exit_code; }
  const std::string& error() const { return _error; }

 private:
  double _seconds_since_last();

  SceneTree& _tree;
  LaunchOptions _options;
  SDL_Window* _window = nullptr;
  std::unique_ptr<Renderer> _renderer;
  bool _sdl_started = false;
  bool _running = true;
  std::int64_t _frames = 0;
  int _exit_code = 0;
  std::string _error;
  std::uint64_t _last_counter = 0;
  std::uint64_t _next_frame_counter = 0;
};

}  // namespace zorvat
