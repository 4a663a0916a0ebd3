// The city map of the largest mission on the software renderer: one frame at the game's zoom
// (0.85 in a 1280 x 720 window) and one of the whole map at zoom 0.25, with the light layers
// ticking every frame, plus the cost of building the view. Counters report the geometry calls
// and vertices the renderer sent per frame. The GPU frame runs where an accelerated renderer
// exists and is skipped elsewhere.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "core/Art.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/Renderer.hpp"
#include "world/World.hpp"
#include "world/map/MapView.hpp"

using namespace zorvat;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The map with the most cells; all campaign maps are 60 x 38 today.
const MapDef& largest_map() {
  const MapDef* best = &Maps::ALL.front();
  for (const MapDef& m : Maps::ALL)
    if (m.cols() * m.lines() > best->cols() * best->lines()) best = &m;
  return *best;
}

// gpu: the accelerated renderer in a hidden window (SDL's offscreen video driver), when the
// machine has one; else the software renderer drawing into memory.
void frame(benchmark::State& state, float zoom, bool gpu) {
  Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  if (gpu) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) renderer = Renderer::create(window, false, false);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer->sdl(), &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
      renderer.reset();
      if (window) SDL_DestroyWindow(window);
      state.SkipWithError("no accelerated renderer");
      return;
    }
  } else {
    renderer = Renderer::create_offscreen(WIDTH, HEIGHT);
  }
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  SceneTree tree;
  auto world = std::make_unique<World>();
  world->setup(std::string(largest_map().id), 1, Json::object());
  World* w = tree.root()->add_child(std::move(world));
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  cam->zoom = zoom;
  cam->position = w->world_size() * 0.5f;
  for (auto _ : state) {
    tree.step_frame(1.0 / 60);  // MapFx redraws every 0.12 s of this
    renderer->render(tree);
    if (gpu) SDL_RenderFlush(renderer->sdl());
  }
  state.counters["geometry_calls"] = renderer->stats().geometry_calls;
  state.counters["vertices"] = renderer->stats().vertices;
  tree.root()->remove_child(w);
  renderer.reset();
  if (window) SDL_DestroyWindow(window);
}

void BM_MapFrameGameZoom(benchmark::State& state) { frame(state, 0.85f, false); }
void BM_MapFrameWholeMap(benchmark::State& state) { frame(state, 0.25f, false); }
void BM_MapFrameGameZoomGpu(benchmark::State& state) { frame(state, 0.85f, true); }

void BM_MapViewSetup(benchmark::State& state) {
  Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
  auto renderer = Renderer::create_offscreen(64, 64);
  const MapDef& map = largest_map();
  for (auto _ : state) {
    MapView view;
    view.setup(map);
    view.update_canvas();
    benchmark::DoNotOptimize(view.canvas().vertices().data());
  }
}

}  // namespace

BENCHMARK(BM_MapFrameGameZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameGameZoomGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewSetup)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
