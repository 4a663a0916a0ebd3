// A frame of 20,000 textured quads and 2,000 polygons through Canvas on the software renderer,
// next to the same vertices sent straight to SDL_RenderGeometry in one call (goal: the Canvas
// frame within 1.3 times the raw one). The clipped frame draws the same scene inside a clip
// rectangle that cuts every row at the window's edges, which must not break the batches.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BestOf.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

using namespace zorvat;
using zorvat::bench::best_of;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

class Sprites : public CanvasItem {
 public:
  const Texture* texture = nullptr;
  int row = 0;

 protected:
  void draw(Canvas& c) override {
    for (int i = 0; i < 100; ++i) {
      c.draw_texture_rect_region(*texture, {12.0f * i, 0, 8, 8}, {0, 0, 8, 8}, Color{1, 1, 1, 0.9f});
    }
  }
};

class Hexes : public CanvasItem {
 protected:
  void draw(Canvas& c) override {
    for (int i = 0; i < 100; ++i) {
      Vec2 pts[6];
      for (int k = 0; k < 6; ++k) pts[k] = Vec2{60.0f * i, 0} + Vec2::from_angle(1.0472f * k) * 7.0f;
      c.draw_polygon(pts, Color{0.25f, 0.85f, 0.9f, 0.8f});
    }
  }
};

struct Scene {
  std::unique_ptr<Renderer> renderer = Renderer::create_offscreen(WIDTH, HEIGHT);
  std::shared_ptr<Texture> texture;
  SceneTree tree;
  CanvasItem* area = nullptr;  // holds every item; clips when asked
  std::vector<CanvasItem*> items;
  std::vector<SDL_Vertex> raw_vertices;
  std::vector<int> raw_indices;
  int frame = 0;

  Scene() {
    std::vector<std::uint8_t> px(8 * 8 * 4, 255);
    for (std::size_t i = 3; i < px.size(); i += 8) px[i] = 128;
    texture = Texture::from_pixels(px.data(), 8, 8);
    area = tree.root()->make_child<CanvasItem>();
    area->clip_rect = {4, 4, WIDTH - 8.0f, HEIGHT - 8.0f};
    for (int r = 0; r < 200; ++r) {
      auto* s = area->make_child<Sprites>();
      s->texture = texture.get();
      s->position = {0, 3.5f * r};
      items.push_back(s);
    }
    for (int r = 0; r < 20; ++r) {
      auto* h = area->make_child<Hexes>();
      h->position = {20, 36.0f * r};
      h->z_index = 1;
      items.push_back(h);
    }
    move();
    renderer->render(tree);  // records every canvas once
    // The raw side: the same triangles, placed where the renderer put them this frame.
    for (const auto& e : renderer->draw_list().entries()) {
      const Canvas& c = e.item->canvas();
      int base = static_cast<int>(raw_vertices.size());
      for (const SDL_Vertex& v : c.vertices()) {
        Vec2 p = e.transform.xform({v.position.x, v.position.y});
        raw_vertices.push_back({{p.x, p.y}, v.color, v.tex_coord});
      }
      for (int i : c.indices()) raw_indices.push_back(base + i);
    }
  }
  void move() {
    ++frame;
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->position.x = std::sin(frame * 0.05f + i) * 20.0f;
  }
  void canvas_frame() {
    move();
    renderer->render(tree);
    SDL_RenderFlush(renderer->sdl());
  }
  void raw_frame() {
    SDL_SetRenderDrawColor(renderer->sdl(), 0, 0, 0, 255);
    SDL_RenderClear(renderer->sdl());
    SDL_RenderGeometry(renderer->sdl(), texture->sdl(), raw_vertices.data(), static_cast<int>(raw_vertices.size()),
                       raw_indices.data(), static_cast<int>(raw_indices.size()));
    SDL_RenderFlush(renderer->sdl());
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_CanvasFrame(benchmark::State& state) {
  for (auto _ : state) scene().canvas_frame();
  state.counters["geometry_calls"] = scene().renderer->stats().geometry_calls;
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasFrameClipped(benchmark::State& state) {
  scene().area->clip_children = true;
  for (auto _ : state) scene().canvas_frame();
  state.counters["geometry_calls"] = scene().renderer->stats().geometry_calls;
  scene().area->clip_children = false;
}
BENCHMARK(BM_CanvasFrameClipped)->Unit(benchmark::kMillisecond);

void BM_RawFrame(benchmark::State& state) {
  for (auto _ : state) scene().raw_frame();
}
BENCHMARK(BM_RawFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Scene& s = scene();
  // Interleaved rounds, best of each, so both sides see the same machine.
  double canvas = 1e30, raw = 1e30;
  for (int i = 0; i < 5; ++i) {
    canvas = std::min(canvas, best_of(4, [&] { s.canvas_frame(); }));
    raw = std::min(raw, best_of(4, [&] { s.raw_frame(); }));
  }
  s.area->clip_children = true;
  double clipped = 1e30;
  for (int i = 0; i < 5; ++i) clipped = std::min(clipped, best_of(4, [&] { s.canvas_frame(); }));
  s.area->clip_children = false;
  std::printf("canvas frame %.3f ms, clipped %.3f ms, raw frame %.3f ms\n", canvas * 1e3, clipped * 1e3, raw * 1e3);
  std::printf("ratio canvas/raw: %.3f\n", canvas / raw);
  return 0;
}
