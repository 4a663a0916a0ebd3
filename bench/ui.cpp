// A screen of 300 controls: one frame when nothing changed (goal: under 1 ms, layout and draw),
// and one after a label's text changed, which lays the screen out again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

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

// Run from the repository root (make bench does), or point ZORVAT_ROOT at it. Without the
// font the buttons draw no text and the figure reads low.
std::string font_path() {
  const char* root = std::getenv("ZORVAT_ROOT");
  return std::string(root ? root : ".") + "/.deps/node_modules/@fontsource/rajdhani/files/rajdhani-latin-600-normal.woff2";
}

struct Screen {
  SceneTree tree;
  std::unique_ptr<Renderer> renderer = Renderer::create_offscreen(1280, 720);
  Label* first_label = nullptr;
  int controls = 0;

  Screen() {
    auto* gui = tree.root()->make_child<Gui>();
    gui->set_viewport_size({1280, 720});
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
      for (int b = 0; b < 10; ++b) row->make_child<Button>("B" + std::to_string(b))->set_h_size_flags(Control::SIZE_EXPAND_FILL);
      controls += 12;
    }
    tree.step_frame(1.0 / 60.0);
    renderer->render(tree);
  }
};

void BM_UiFrameUnchanged(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.tree.step_frame(1.0 / 60.0);
    s.renderer->render(s.tree);
  }
  state.counters["controls"] = s.controls;
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UiFrameAfterTextChange(benchmark::State& state) {
  Screen s;
  int n = 0;
  for (auto _ : state) {
    s.first_label->set_text("ROW " + std::to_string(n++ % 100));
    s.tree.step_frame(1.0 / 60.0);
    s.renderer->render(s.tree);
  }
}
BENCHMARK(BM_UiFrameAfterTextChange)->Unit(benchmark::kMicrosecond);

// The frame without the pixels: update, layout check and the draw list the renderer walks.
void BM_UiFrameUnchangedNoRaster(benchmark::State& state) {
  Screen s;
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
  Screen s;
  auto* gui = static_cast<Gui*>(s.tree.get_first_node_in_group(Gui::GROUP));
  float w = 1280.0f;
  for (auto _ : state) {
    w = w == 1280.0f ? 1279.0f : 1280.0f;
    gui->set_viewport_size({w, 720});
    gui->flush_layout();
  }
}
BENCHMARK(BM_UiLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
