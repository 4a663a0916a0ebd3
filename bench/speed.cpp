// The game's own costs, measured the way a player meets them, each printed as one line:
//   mission frame      a frame of the largest campaign mission on the software renderer at
//                      1280 x 720 while the camera pans (goal: <= 8 ms and <= 150 draw calls)
//   headless mission   one minute of a seeded mission on the largest map, run as
//                      --headless --fast runs it (goal: >= 60x real time)
//   hub memory         resident memory at the hub before and after the six campaign missions
//                      (goal: within 10 MB, under 120 MB)
//   idle pixels        pixels filled per frame on the idle title and hub, in screens (goal: <= 2)
//   mission memory     resident memory at the first frame of the mission LAUNCH starts on a
//                      fresh profile, and the time from LAUNCH to that frame drawn (goals:
//                      under 200 MB, within 1 s)
// BENCH_AUDIO names the SDL audio driver for the game runs ("dummy" by default; a name that
// does not exist gives the silent device, which keeps music out of the memory figures).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <malloc.h>
#include <unistd.h>

#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/MechPart.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/Net.hpp"
#include "data/maps/Maps.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/MainLoop.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "ui/ScreenSet.hpp"

using namespace zorvat;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

std::string largest_map() {
  std::string_view best = Maps::ORDER.front();
  for (std::string_view id : Maps::ORDER) {
    const MapDef& m = Maps::get_map(id), &b = Maps::get_map(best);
    if (m.cols() * m.lines() > b.cols() * b.lines()) best = id;
  }
  return std::string(best);
}

// What the program holds on the heap, apart from what the allocator keeps for reuse.
double heap_mb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double rss_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The game as app/main.cpp builds it, drawn by a software renderer into memory, with a fresh
// profile in a folder of its own.
struct GameRun {
  std::unique_ptr<Renderer> renderer = Renderer::create_offscreen(WIDTH, HEIGHT);
  std::string home = (std::filesystem::temp_directory_path() / ("zorvat_bench_" + std::to_string(getpid()))).string();
  SceneTree tree;
  Game* game = nullptr;
  Main* main = nullptr;

  GameRun() {
    MainLoop::return_freed_memory();  // as the game's own loop does
    std::filesystem::create_directories(home);
    const std::string root = ZORVAT_SOURCE_DIR;
    Input& input = Input::current();
    tree.root()->make_child<InputStepper>(input);
    tree.root()->make_child<Gui>()->set_viewport_size({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), home + "/profile.json"));
    game->start_up(input.map(), Audio::open(Audio::DEFAULT_SOUND_PLAYERS, std::getenv("BENCH_AUDIO") ? std::getenv("BENCH_AUDIO") : "dummy"), root + "/assets");
    game->seed_override = 1;  // a seeded mission, and no saving
    auto* net = tree.root()->make_child<Net>();
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, ScreenSet::make(), std::vector<std::string>{}));
  }
  ~GameRun() {
    while (!tree.root()->children().empty()) tree.root()->remove_child(tree.root()->children().back().get());
    std::filesystem::remove_all(home);
  }
  void frames(int n, bool draw) {
    for (int i = 0; i < n; ++i) {
      tree.advance(SceneTree::FIXED_STEP);
      if (draw) {
        renderer->render(tree);
      } else {
        renderer->place_camera(tree);
      }
      MainLoop::trim_freed_memory();  // as the game's loop does after every frame
    }
  }
};

void BM_MissionFrame(benchmark::State& state) {
  GameRun run;
  if (!run.renderer) return state.SkipWithError("no software renderer");
  run.main->start_mission(largest_map());
  run.frames(120, true);  // the fade is over and the view has settled
  Camera2D* cam = Renderer::current_camera(run.tree);
  if (!cam) return state.SkipWithError("the mission has no camera");
  cam->target = {};
  cam->smoothing_enabled = false;
  const Vec2 start = cam->position;
  double worst = 0.0, calls = 0.0, pixels = 0.0;
  long n = 0;
  for (auto _ : state) {
    // A walk across the city at a mech's pace, so new squares keep coming into view.
    cam->position = start + Vec2{static_cast<float>(n % 600) * 5.0f, static_cast<float>(n % 600) * 2.0f};
    auto t0 = std::chrono::steady_clock::now();
    run.tree.advance(SceneTree::FIXED_STEP);
    run.renderer->render(run.tree);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    calls += run.renderer->stats().geometry_calls;
    pixels += run.renderer->stats().screens_filled();
    ++n;
  }
  state.counters["draw_calls"] = calls / static_cast<double>(n);
  state.counters["screens_filled"] = pixels / static_cast<double>(n);
  state.counters["worst_ms"] = worst;
}

void BM_HeadlessMission(benchmark::State& state) {
  for (auto _ : state) {
    GameRun run;
    run.main->start_mission(largest_map());
    auto t0 = std::chrono::steady_clock::now();
    run.frames(60 * 60, false);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Node* screen = run.main->current();
    std::printf("headless mission: %.0fx real time (%s, 60 s of game in %.3f s, screen %s, %d pilots)\n", 60.0 / wall,
                largest_map().c_str(), wall, screen ? screen->get_name().c_str() : "none",
                static_cast<int>(run.game->pilots.size()));
  }
}

void BM_HubMemory(benchmark::State& state) {
  for (auto _ : state) {
    GameRun run;
    run.main->show_hangar();
    run.frames(120, true);
    const double before = rss_mb();
    const double heap_before = heap_mb();
    const double music_before = static_cast<double>(run.game->sound().audio().device().music_bytes()) / (1024.0 * 1024.0);
    for (std::string_view id : Maps::ORDER) {
      run.main->start_mission(std::string(id));
      run.frames(300, true);
      run.main->show_hangar();
      run.frames(60, true);
    }
    run.frames(120, true);  // the hub as settled as before: the last mission's track has faded out
    const double after = rss_mb();
    const double heap_after = heap_mb();
    const double music_after = static_cast<double>(run.game->sound().audio().device().music_bytes()) / (1024.0 * 1024.0);

    std::printf("hub memory: %.1f MB before the six missions, %.1f MB after (%+.1f MB); heap in use %.1f MB, then %.1f MB; music held %.1f MB, then %.1f MB\n",
                before, after, after - before, heap_before, heap_after, music_before, music_after);
    state.counters["before_mb"] = before;
    state.counters["after_mb"] = after;
  }
}

void BM_MissionMemory(benchmark::State& state) {
  for (auto _ : state) {
    MechLook::clear_cache();  // the sheets as a first mission of the run finds them
    GameRun run;
    run.main->show_hangar();
    run.frames(120, true);
    const double hub = rss_mb();
    // LAUNCH on a fresh profile starts the first campaign mission.
    const std::string id = run.game->data.get_text("mission", "earth_01");
    const auto t0 = std::chrono::steady_clock::now();
    run.main->start_mission(id);
    run.frames(1, true);
    const double launch = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double first = rss_mb();
    std::printf("mission memory: %.1f MB at the first frame, launch %.0f ms (%s; hub %.1f MB; heap in use %.1f MB)\n",
                first, launch, id.c_str(), hub, heap_mb());
    const MechLook::Held held = MechLook::held();
    constexpr double MB = 1024.0 * 1024.0;
    std::printf("  held then: %zu mech sheets and masks in %.1f MB, cut to their cells; %zu cell textures in %.1f MB; "
                "%.1f MB of textures in all; music %.1f MB\n",
                held.sheets, static_cast<double>(held.sheet_bytes) / MB, held.cells,
                static_cast<double>(held.cell_bytes) / MB, static_cast<double>(Texture::device_bytes()) / MB,
                static_cast<double>(run.game->sound().audio().device().music_bytes()) / MB);
    // The share of the launch that reading the mech's sheets takes, read again alone.
    std::vector<std::string> parts = {"legs", "torso"};
    for (const Handle<EnemyTarget>& h : run.game->pilots)
      if (auto* p = dynamic_cast<Pilot*>(h.get()))
        for (MechPart* layer : p->layer_parts()) parts.push_back(layer->part);
    MechLook::clear_cache();
    const auto r0 = std::chrono::steady_clock::now();
    MechLook::warm(parts);
    std::printf("  reading the sheets of %zu parts alone: %.0f ms\n", parts.size(),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r0).count());
    state.counters["first_frame_mb"] = first;
    state.counters["launch_ms"] = launch;
  }
}

void BM_IdlePixels(benchmark::State& state) {
  for (auto _ : state) {
    GameRun run;
    for (int screen = 0; screen < 2; ++screen) {
      if (screen == 0) {
        run.main->show_title();
      } else {
        run.main->show_hangar();
      }
      run.frames(90, true);
      double filled = 0.0, calls = 0.0;
      for (int i = 0; i < 30; ++i) {
        run.frames(1, true);
        filled += run.renderer->stats().screens_filled();
        calls += run.renderer->stats().geometry_calls;
      }
      std::printf("idle %s: %.2f screens filled per frame, %.0f draw calls\n", screen == 0 ? "title" : "hub",
                  filled / 30.0, calls / 30.0);
    }
  }
}

}  // namespace

BENCHMARK(BM_MissionMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeadlessMission)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HubMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdlePixels)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
