// A busy fight on the software renderer at 1280 x 720: four mechs in several poses and paints,
// six enemy kinds, kills with their splats and orbs, explosions, a swing, a dash's after-images,
// an EMP ring and a flyby, with the effects fired again every half second so the frame stays
// busy (goal: at most 8 ms). Next to it the same triangles sent straight to SDL_RenderGeometry,
// one call per run of one texture and blend (goal: the canvas frame within 1.3 times that).
// Last, the frame drawn again with everything sent through SDL, to show the pictures match;
// --pictures=PREFIX writes both as PREFIX-ours.png and PREFIX-sdl.png.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BestOf.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "tools/shot/FightScript.hpp"
#include "world/World.hpp"

using namespace zorvat;
using zorvat::bench::best_of;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int REFIRE = 30;

struct Batch {
  SDL_Texture* texture;
  SDL_BlendMode blend;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

struct Fight {
  std::unique_ptr<Renderer> renderer;
  Input input;
  SceneTree tree;
  World* world = nullptr;
  FightScript* script = nullptr;
  std::vector<Batch> raw;
  int frame = 0;

  explicit Fight(const std::string& map_id) {
    Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
    renderer = Renderer::create_offscreen(WIDTH, HEIGHT);
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    auto* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 1;
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup(map_id, 4, Json::object());
    world = tree.root()->add_child(std::move(w));
    script = world->make_child<FightScript>();
    script->world = world;
    // Into the fight: the cast, the kills and the first round of effects.
    for (int i = 0; i < 60; ++i) step();
    capture_raw();
  }
  ~Fight() { Input::reset_current(); }

  void step() {
    ++frame;
    if (frame > 60 && frame % REFIRE == 0) script->show_effects();
    tree.step_fixed(1);
    tree.step_frame(1.0 / 60);
  }
  void canvas_frame() {
    step();
    draw();
  }
  void draw() {
    renderer->render(tree);
    SDL_RenderFlush(renderer->sdl());
  }
  // This frame's triangles where the renderer put them, in runs of one texture and blend.
  void capture_raw() {
    renderer->render(tree);
    Transform2D view;
    if (Camera2D* cam = Renderer::current_camera(tree)) view = cam->get_canvas_transform();
    raw.clear();
    for (const auto& e : renderer->draw_list().entries()) {
      const Canvas& c = e.item->canvas();
      const Transform2D t = e.world ? view * e.transform : e.transform;
      const SDL_BlendMode blend =
          e.item->blend == CanvasItem::BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      for (const Canvas::Command& cmd : c.commands()) {
        if (cmd.vertex_count == 0) continue;
        SDL_Texture* tex = cmd.texture ? cmd.texture->sdl() : nullptr;
        if (raw.empty() || raw.back().texture != tex || raw.back().blend != blend) raw.push_back({tex, blend, {}, {}});
        Batch& b = raw.back();
        const int base = static_cast<int>(b.vertices.size());
        for (int i = 0; i < cmd.vertex_count; ++i) {
          const SDL_Vertex& v = c.vertices()[static_cast<std::size_t>(cmd.first_vertex + i)];
          const Vec2 p = t.xform({v.position.x, v.position.y});
          b.vertices.push_back({{p.x, p.y}, v.color, v.tex_coord});
        }
        for (int i = 0; i < cmd.index_count; ++i)
          b.indices.push_back(base + c.indices()[static_cast<std::size_t>(cmd.first_index + i)] - cmd.first_vertex);
      }
    }
  }
  void raw_frame() {
    SDL_SetRenderDrawColor(renderer->sdl(), 0, 0, 0, 255);
    SDL_RenderClear(renderer->sdl());
    for (const Batch& b : raw) {
      if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
      SDL_SetRenderDrawBlendMode(renderer->sdl(), b.blend);
      SDL_RenderGeometry(renderer->sdl(), b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                         b.indices.data(), static_cast<int>(b.indices.size()));
    }
    SDL_RenderFlush(renderer->sdl());
  }
};

Fight& fight() {
  static Fight f("earth_01");
  return f;
}

void BM_FightFrame(benchmark::State& state) {
  Fight& f = fight();
  for (auto _ : state) f.canvas_frame();
  state.counters["geometry_calls"] = f.renderer->stats().geometry_calls;
  state.counters["vertices"] = f.renderer->stats().vertices;
  state.counters["fx_nodes"] = f.world->fx_layer->get_child_count();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond);

void BM_FightRawFrame(benchmark::State& state) {
  Fight& f = fight();
  f.capture_raw();
  for (auto _ : state) f.raw_frame();
}
BENCHMARK(BM_FightRawFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The frame as drawn, and as SDL alone draws it: how many pixels differ and by how much.
void compare_with_sdl(Fight& f, const std::string& prefix) {
  f.renderer->fill_in_memory = true;
  f.draw();
  const std::vector<std::uint8_t> ours = f.renderer->read_pixels();
  if (!prefix.empty()) f.renderer->capture_png(prefix + "-ours.png");
  f.renderer->fill_in_memory = false;
  f.draw();
  const std::vector<std::uint8_t> sdl = f.renderer->read_pixels();
  if (!prefix.empty()) f.renderer->capture_png(prefix + "-sdl.png");
  f.renderer->fill_in_memory = true;
  int differ = 0, most = 0;
  for (std::size_t i = 0; i + 3 < std::min(ours.size(), sdl.size()); i += 4) {
    int worst = 0;
    for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(ours[i + k] - sdl[i + k]));
    differ += worst > 0 ? 1 : 0;
    most = std::max(most, worst);
  }
  std::printf("against SDL alone: %d pixels differ, by at most %d\n", differ, most);
}

int main(int argc, char** argv) {
  std::string pictures;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--pictures=")) pictures = argv[i] + std::strlen("--pictures=");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Fight& f = fight();
  // Interleaved rounds, best of each, each raw side from the frame just drawn.
  double canvas = 1e30, raw = 1e30;
  // The drawing alone: the fight steps between the timed draws.
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 4; ++k) {
      f.step();
      canvas = std::min(canvas, best_of(1, [&] { f.draw(); }));
    }
    f.capture_raw();
    raw = std::min(raw, best_of(4, [&] { f.raw_frame(); }));
  }
  std::printf("fight drawing %.3f ms, raw frame %.3f ms\n", canvas * 1e3, raw * 1e3);
  std::printf("ratio canvas/raw: %.3f\n", canvas / raw);
  compare_with_sdl(f, pictures);
  return 0;
}
