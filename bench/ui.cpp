// A screen of 300 controls: one frame when nothing changed (goal: under 1 ms, layout and draw),
// and one after a label's text changed, which lays the screen out again. The unchanged frame is
// drawn twice: through SDL's software rasteriser, where filling pixels dominates, and through the
// GL renderer on SDL's offscreen video driver (no X needed) when this machine has one.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"

namespace {

using namespace zorvat;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The repository root the bench was built from, or ZORVAT_ROOT when set. Without the font the
// buttons draw no text and the figures read low.
std::string font_path() {
  const char* root = std::getenv("ZORVAT_ROOT");
  return std::string(root ? root : ZORVAT_SOURCE_DIR) +
         "/.deps/node_modules/@fontsource/rajdhani/files/rajdhani-latin-600-normal.woff2";
}

// A hidden window on SDL's offscreen driver with an accelerated renderer, if one can be had.
struct GlDevice {
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::string name;
  std::string error;

  GlDevice() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) {
      error = SDL_GetError();
      return;
    }
    renderer = Renderer::create(window, false, false, &error);
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer->sdl(), &info) == 0) {
      name = info.name;
      // The GL driver's own name tells a real GPU from a rasteriser on the CPU.
      using GetString = const unsigned char* (*)(unsigned);
      constexpr unsigned GL_RENDERER_NAME = 0x1F01;
      auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* gl_name = get_string && SDL_GL_GetCurrentContext() ? get_string(GL_RENDERER_NAME) : nullptr;
      if (gl_name) name += std::string(", ") + reinterpret_cast<const char*>(gl_name);
      if (!(info.flags & SDL_RENDERER_ACCELERATED)) {
        error = "only the software renderer (" + name + ")";
        renderer.reset();
      }
    }
  }
  ~GlDevice() {
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;
};

struct Screen {
  SceneTree tree;
  Renderer* renderer = nullptr;
  Label* first_label = nullptr;
  int controls = 0;

  // The renderer must exist before the font, so the glyph atlas lands on its device.
  explicit Screen(Renderer* r) : renderer(r) {
    auto* gui = tree.root()->make_child<Gui>();
    gui->set_viewport_size({WIDTH, HEIGHT});
    gui->theme = std::make_shared<Theme>();
    gui->theme->font = Font::load(font_path());
    gui->theme->font_size = 16;
    auto* layer = tree.root()->make_child<CanvasLayer>(1);
    auto* panel = layer->make_child<Panel>();
    panel->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* column = panel->make_child<VBox>();
    controls = 2;
    // 27 rows of a label and ten buttons: 2 + 27 * 12 = 326 controls.
    for (int r = 0; r < 27; ++r) {
      auto* row = column->make_child<HBox>();
      auto* label = row->make_child<Label>("ROW " + std::to_string(r));
      label->set_custom_minimum_size({120, 0});
      if (!first_label) first_label = label;
      for (int b = 0; b < 10; ++b) {
        row->make_child<Button>("B" + std::to_string(b))->set_h_size_flags(Control::SIZE_EXPAND_FILL);
      }
      controls += 12;
    }
    frame();
  }
  // One frame, finished: reading a pixel back waits until the device has drawn everything
  // queued (the software renderer draws at once; GL only queues).
  void frame() {
    tree.step_frame(1.0 / 60.0);
    renderer->render(tree);
    SDL_Rect one{0, 0, 1, 1};
    std::uint32_t px = 0;
    SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  }
};

std::unique_ptr<Renderer> software() { return Renderer::create_offscreen(WIDTH, HEIGHT); }

void BM_UiFrameUnchanged(benchmark::State& state) {
  auto r = software();
  Screen s(r.get());
  for (auto _ : state) s.frame();
  state.counters["controls"] = s.controls;
  state.counters["geometry_calls"] = r->stats().geometry_calls;
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UiFrameUnchangedGl(benchmark::State& state) {
  GlDevice gl;
  if (!gl.renderer) {
    state.SkipWithError(("no accelerated renderer on the offscreen driver: " + gl.error).c_str());
    return;
  }
  Screen s(gl.renderer.get());
  for (auto _ : state) s.frame();
  state.SetLabel(gl.name);
  state.counters["geometry_calls"] = gl.renderer->stats().geometry_calls;
}
BENCHMARK(BM_UiFrameUnchangedGl)->Unit(benchmark::kMicrosecond);

void BM_UiFrameAfterTextChange(benchmark::State& state) {
  auto r = software();
  Screen s(r.get());
  int n = 0;
  for (auto _ : state) {
    s.first_label->set_text("ROW " + std::to_string(n++ % 100));
    s.frame();
  }
}
BENCHMARK(BM_UiFrameAfterTextChange)->Unit(benchmark::kMicrosecond);

// The frame without the pixels: update, layout check and the draw list the renderer walks.
void BM_UiFrameUnchangedNoRaster(benchmark::State& state) {
  auto r = software();
  Screen s(r.get());
  DrawList list;
  for (auto _ : state) {
    s.tree.step_frame(1.0 / 60.0);
    list.build(s.tree.root());
    benchmark::DoNotOptimize(list.entries().data());
  }
}
BENCHMARK(BM_UiFrameUnchangedNoRaster)->Unit(benchmark::kMicrosecond);

// Layout alone, the whole screen from scratch.
void BM_UiLayoutOnly(benchmark::State& state) {
  auto r = software();
  Screen s(r.get());
  auto* gui = static_cast<Gui*>(s.tree.get_first_node_in_group(Gui::GROUP));
  float w = 1280.0f;
  for (auto _ : state) {
    w = w == 1280.0f ? 1279.0f : 1280.0f;
    gui->set_viewport_size({w, 720});
    gui->flush_layout();
  }
}
BENCHMARK(BM_UiLayoutOnly)->Unit(benchmark::kMicrosecond);

// The median of `frames` calls, in milliseconds.
double median_ms(int frames, const std::function<void()>& f) {
  std::vector<double> t;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  int controls = 0;
  double sw = 0.0, gl_ms = -1.0, ui_side = 0.0;
  std::string gl_note;
  {
    auto r = software();
    Screen s(r.get());
    controls = s.controls;
    sw = median_ms(40, [&] { s.frame(); });
    DrawList list;
    ui_side = median_ms(400, [&] {
      s.tree.step_frame(1.0 / 60.0);
      list.build(s.tree.root());
    });
  }
  {
    GlDevice gl;
    if (gl.renderer) {
      Screen s(gl.renderer.get());
      for (int i = 0; i < 10; ++i) s.frame();  // shaders and atlas uploads settle
      gl_ms = median_ms(100, [&] { s.frame(); });
      gl_note = gl.name;
    } else {
      gl_note = gl.error;
    }
  }
  char gl_text[160];
  if (gl_ms >= 0.0)
    std::snprintf(gl_text, sizeof gl_text, "%.3f ms on %s (offscreen driver)", gl_ms, gl_note.c_str());
  else
    std::snprintf(gl_text, sizeof gl_text, "not measured (%s)", gl_note.c_str());
  std::printf("unchanged %d-control screen, per frame: software %.3f ms, GL %s; UI side alone %.3f ms\n", controls,
              sw, gl_text, ui_side);
  return 0;
}
