#include "engine/render/MainLoop.hpp"

#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/SceneTree.hpp"

namespace zorvat {

MainLoop::MainLoop(SceneTree& tree, LaunchOptions options) : _tree(tree), _options(std::move(options)) {
  return_freed_memory();
}

void MainLoop::return_freed_memory() {
#ifdef __GLIBC__
  // glibc raises its threshold for mapping big blocks each time one is freed, after which
  // a mission's pictures land in the heap and stay there when freed. A fixed threshold keeps
  // every block of 256 KiB or more mapped, and so returned when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

bool MainLoop::trim_freed_memory() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  static std::size_t free_after_trim = 0;
  const std::size_t free_now = mallinfo2().fordblks;
  // Reused holes lower the mark, so only what was freed since counts.
  free_after_trim = std::min(free_after_trim, free_now);
  if (free_now < free_after_trim + TRIM_BYTES) return false;
  malloc_trim(0);
  free_after_trim = mallinfo2().fordblks;
  return true;
#else
  return false;
#endif
}

MainLoop::~MainLoop() {
  _renderer.reset();
  if (_window) SDL_DestroyWindow(_window);
  if (_sdl_started) {
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool MainLoop::open(const Window& w) {
  if (_options.headless) {
    // Hints rather than the environment, so a caller's own setting cannot bring a display back.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    _error = std::string("cannot start video: ") + SDL_GetError();
    return false;
  }
  _sdl_started = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
  // With no graphics device GL is a software rasteriser: our own drawing is faster, and the
  // window then shows its pixels without GL (which SDL would use for them otherwise), so the
  // rasteriser is never loaded. A renderer the player names (SDL_RENDER_DRIVER) is kept.
  const bool software = _options.headless || (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !Renderer::has_gpu());
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = w.width, height = w.height;
#ifdef __EMSCRIPTEN__
  // In a page the window is the page: SDL then follows the browser's resizes itself.
  width = std::max(320, EM_ASM_INT({ return window.innerWidth; }));
  height = std::max(240, EM_ASM_INT({ return window.innerHeight; }));
#endif
  _window = SDL_CreateWindow(w.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!_window) {
    _error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  std::string why;
  _renderer = Renderer::create(_window, software, !software, &why);
  if (!_renderer) {
    _error = "cannot create a renderer: " + why;
    return false;
  }
  _last_counter = SDL_GetPerformanceCounter();
  _next_frame_counter = _last_counter;
  return true;
}

double MainLoop::_seconds_since_last() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - _last_counter) / static_cast<double>(SDL_GetPerformanceFrequency());
  _last_counter = now;
  return std::clamp(dt, 0.0, 0.25);  // a stall (debugger, dragged window) is not a jump in game time
}

bool MainLoop::iterate() {
  if (!_running || !_renderer) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      _tree.quit(0);
      continue;
    }
    // The window lost what it showed (uncovered, resized, shown again): draw afresh.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED) _renderer->invalidate();
    if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) _renderer->invalidate();
    if (event_hook) event_hook(ev);
  }
  double dt = _options.fast ? SceneTree::FIXED_STEP : _seconds_since_last();
  _tree.advance(dt);
  ++_frames;
  bool last = _tree.quit_requested() || (_options.frames > 0 && _frames >= _options.frames);
  // Without a display nobody sees a frame: draw only the one a screenshot asks for. With one,
  // a frame the same as the last is not drawn again: an idle menu then costs next to nothing.
  const bool shot = last && !_options.screenshot.empty();
  // A node waiting for a picture of the window gets this frame drawn, headless or not.
  const bool grab = _tree.frame_grab().pending();
  bool drawn = false;
  if (shot || grab) {
    _renderer->render(_tree);
    drawn = true;
  } else if (!_options.headless) {
    drawn = _renderer->render_if_changed(_tree);
  } else {
    _renderer->place_camera(_tree);
  }
  if (last && !_options.screenshot.empty()) {
    if (_renderer->capture_png(_options.screenshot)) {
      std::printf("screenshot %s\n", _options.screenshot.c_str());
    } else {
      std::fprintf(stderr, "zorvat: cannot write the screenshot %s\n", _options.screenshot.c_str());
      _exit_code = 1;
    }
  }
  if (grab) {
    const std::vector<std::uint8_t> pixels = _renderer->read_pixels();
    _tree.frame_grab().deliver(_renderer->width(), _renderer->height(), pixels);
  }
  if (drawn) _renderer->present();
  trim_freed_memory();
  if (last) {
    if (_tree.quit_requested() && _exit_code == 0) _exit_code = _tree.exit_code();
    _running = false;
  }
  return _running;
}

void MainLoop::pace() {
  if (_options.fast) return;
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t step = freq / 60;
  std::uint64_t now = SDL_GetPerformanceCounter();
  _next_frame_counter += step;
  if (_next_frame_counter + step * 4 < now) _next_frame_counter = now;  // far behind: start afresh
  if (_next_frame_counter > now) SDL_Delay(static_cast<Uint32>((_next_frame_counter - now) * 1000 / freq));
}

}  // namespace zorvat
