// One fixed step over 5,000 nodes that each move a little (goal: under 0.2 ms).
#include <benchmark/benchmark.h>

#include "engine/core/SceneTree.hpp"
#include "engine/math/Vec2.hpp"

namespace {

class Mover : public zorvat::Node {
 public:
  zorvat::Vec2 position;
  zorvat::Vec2 velocity{30.0f, -12.0f};

 protected:
  void physics_process(double dt) override { position += velocity * static_cast<float>(dt); }
};

void BM_FixedStep5000Nodes(benchmark::State& state) {
  zorvat::SceneTree tree;
  // Nested a few levels deep, as a mission's layers are.
  for (int g = 0; g < 50; ++g) {
    auto* group = tree.root()->make_child<zorvat::Node>();
    for (int i = 0; i < 99; ++i) group->make_child<Mover>();
  }
  while (tree.root()->get_child_count() < 100) tree.root()->make_child<Mover>();
  tree.step_fixed(1);  // builds the process lists once
  for (auto _ : state) tree.step_fixed(1);
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FixedStep5000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
