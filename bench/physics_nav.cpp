// One fixed step of a busy mission on a 60 x 38 map of 80 px cells: 150 bodies sliding along
// walls, 500 sight and shot rays, 20 paths from corner to corner. The goal is the sum of the
// three under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/nav/AStarGrid.hpp"
#include "engine/physics/PhysicsSpace.hpp"

using namespace zorvat;

namespace {

constexpr int COLS = 60;
constexpr int LINES = 38;
constexpr float CELL = 80.0f;
constexpr float STEP = 1.0f / 60.0f;

struct Mover {
  CircleBody body;
  Vec2 velocity;
};

// The input shared by the three benchmarks. Walls, bodies, rays and velocities all draw from the
// one seeded rng, so an extra draw anywhere changes everything generated after it, and timings no
// longer compare with earlier ones.
struct Scene {
  PhysicsSpace space{COLS, LINES, CELL};
  AStarGrid grid{COLS, LINES};
  std::vector<Mover> movers;
  std::vector<std::pair<Vec2, Vec2>> rays;
  std::vector<std::pair<GridCell, GridCell>> trips;
  Rng rng{2024};

  Scene() {
    std::vector<std::uint8_t> solid(COLS * LINES, 0);
    // Cells are stored row by row, so (2, 1) is index 1 * 60 + 2 = 62. Cells outside the map are
    // dropped.
    auto wall = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < COLS && y < LINES) solid[static_cast<std::size_t>(y * COLS + x)] = 1;
    };
    for (int x = 0; x < COLS; ++x) wall(x, 0), wall(x, LINES - 1);
    for (int y = 0; y < LINES; ++y) wall(0, y), wall(COLS - 1, y);
    // City blocks with two-cell streets between them.
    for (int by = 3; by < LINES - 4; by += 5)
      for (int bx = 3; bx < COLS - 5; bx += 6) {
        // Blocks start every 6 columns and 5 rows, so widths up to 4 and heights up to 3 leave the
        // two free cells.
        int w = rng.randi_range(2, 4), h = rng.randi_range(2, 3);
        for (int y = by; y < by + h; ++y)
          for (int x = bx; x < bx + w; ++x) wall(x, y);
      }
    // A long barrier across the middle with one gap near the bottom makes paths detour.
    for (int y = 1; y < LINES - 6; ++y) wall(COLS / 2, y);
    // Must come before open_point is used, which asks the space for solid cells. The grid is
    // filled from the same array, so bodies and paths see the same walls.
    space.set_cells(solid);
    for (int y = 0; y < LINES; ++y)
      for (int x = 0; x < COLS; ++x)
        if (solid[static_cast<std::size_t>(y * COLS + x)] != 0) grid.set_solid({x, y});

    // Draws cells until one is free and returns its centre: cell (1, 1) gives (120, 120).
    auto open_point = [&] {
      for (;;) {
        int x = rng.randi_range(1, COLS - 2), y = rng.randi_range(1, LINES - 2);
        if (!space.is_solid(x, y)) return Vec2{(x + 0.5f) * CELL, (y + 0.5f) * CELL};
      }
    };
    for (int i = 0; i < 150; ++i) {
      Mover m;
      m.body.position = open_point();
      // The large radius is half a cell, so such a body just fits the free cell it starts in.
      m.body.radius = i % 10 == 0 ? 40.0f : 22.0f;
      m.body.layer = i < 4 ? LAYER_PILOT : LAYER_ENEMY;
      m.body.mask = LAYER_WALL;
      m.velocity = new_velocity(i);
      movers.push_back(m);
    }
    for (int i = 0; i < 500; ++i) {
      Vec2 a = open_point();
      rays.emplace_back(a, a + Vec2::from_angle(rng.randf_range(-3.2f, 3.2f)) * rng.randf_range(100.0f, 1200.0f));
    }
    const GridCell corners[4] = {{1, 1}, {COLS - 2, 1}, {1, LINES - 2}, {COLS - 2, LINES - 2}};
    for (int i = 0; i < 20; ++i) {
      // Index 3 - i % 4 is the diagonally opposite corner. Every four trips the start moves one
      // cell further inward: i = 9 takes corner (58, 1), shifts it by 2 to (56, 1) and heads for
      // (1, 36).
      GridCell a = corners[i % 4], b = corners[3 - i % 4];
      a.x += (a.x == 1 ? 1 : -1) * (i / 4);
      if (grid.is_solid(a)) a = corners[i % 4];
      trips.emplace_back(a, b);
    }
  }

  // Most bodies walk; one in ten dashes.
  Vec2 new_velocity(int i) {
    // In one step a dash covers 1500 / 60 = 25 px, more than the small radius of 22, while a walk
    // covers 4.5 px.
    float speed = i % 10 == 3 ? 1500.0f : 270.0f;
    return Vec2::from_angle(rng.randf_range(-3.2f, 3.2f)) * speed;
  }
};

// Built on the first call, which each benchmark makes before its timed loop. Bodies keep their
// moved positions between runs; rays and trips stay as built.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_Bodies(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.movers.size(); ++i) {
      Mover& m = s.movers[i];
      s.space.move_and_slide(m.body, m.velocity, STEP);
      // A fresh direction keeps the body travelling instead of pressing on the same wall; passing
      // the index keeps its speed class.
      if (m.body.touched_wall) m.velocity = s.new_velocity(static_cast<int>(i));
    }
    benchmark::DoNotOptimize(s.movers.data());
  }
}

void BM_Rays(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    int hits = 0;
    for (const auto& [a, b] : s.rays) hits += s.space.intersect_ray(a, b).has_value() ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
}

void BM_Paths(benchmark::State& state) {
  Scene& s = scene();
  // Lives outside the loop so its storage can be reused from one search to the next.
  std::vector<Vec2> path;
  for (auto _ : state) {
    std::size_t points = 0;
    for (const auto& [a, b] : s.trips) {
      s.grid.find_point_path(a, b, path);
      points += path.size();
    }
    benchmark::DoNotOptimize(points);
  }
}

BENCHMARK(BM_Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paths)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per step, to print the step's total at the end.
class StepReporter : public benchmark::ConsoleReporter {
 public:
  // Failed runs and aggregates are left out of the sum. The multiplier is units per second, so 250
  // microseconds become 250 * 1000 / 1e6 = 0.25 ms. A repeated name overwrites its earlier time.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        ms[r.benchmark_name()] = r.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ms;
};

}  // namespace

// Written out because BENCHMARK_MAIN would not pass the reporter. One iteration of each benchmark
// is one step's work, so the times can be added; with a filter, the total covers only what ran.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  StepReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double sum = 0.0;
  for (const auto& [name, ms] : reporter.ms) {
    std::printf("%-12s %.4f ms\n", name.c_str(), ms);
    sum += ms;
  }
  std::printf("physics+nav per step: %.4f ms (goal: under 1 ms)\n", sum);
  return 0;
}
