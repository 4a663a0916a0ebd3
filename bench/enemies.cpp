// A full mission's fixed step on a campaign map: four pilots, 150 enemies hunting them and 300
// shots in flight (goal: 1 ms or less). Then a plain level-5 mission run headless, game time
// per wall-clock second with the enemies in (goal: 60x real time or more).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actors/enemies/Enemy.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"

using namespace zorvat;

namespace {

constexpr int ENEMIES = 150;
constexpr int SHOTS = 300;
constexpr const char* KINDS[] = {"skitter", "spitter", "leaper", "brute", "drone", "sniper", "mortar"};

struct Mission {
  SceneTree tree;
  Game* game = nullptr;
  World* world = nullptr;

  Mission(const std::string& map_id, int threat) {
    Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 99;
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup(map_id, threat, Json::object());
    world = tree.root()->add_child(std::move(w));
  }

  int shots() const { return tree.count_in_group("bench_shots"); }

  // Shots from the pilots' side and the enemies' side, flying across the crowd.
  void top_up_shots() {
    Rng& rng = world->rng;
    for (int n = shots(); n < SHOTS; ++n) {
      auto b = std::make_unique<Bolt>();
      const Vec2 from = world->local_pilot()->position + Vec2::from_angle(rng.randf_range(0, geo::TAU)) * 300.0f;
      b->position = world->_open_spot(from);
      const Vec2 dir = Vec2::from_angle(rng.randf_range(0, geo::TAU));
      if (n % 2 == 0) {
        b->setup_enemy(*world, dir, 420.0f, 0.0f, 6.0f, Palette::RED, 900.0f);
      } else {
        b->setup_from_pilot(*world->local_pilot(), dir, Palette::CYAN);
        b->damage = 0.0f;
        b->life = 2.0f;
      }
      b->add_to_group("bench_shots");
      world->actors->add_child(std::move(b));
    }
  }
};

void BM_FullMissionStep(benchmark::State& state) {
  Mission m("earth_01", 10);
  World& w = *m.world;
  w.get_director()->set_physics_process(false);  // a fixed crowd: no waves on top
  Pilot* first = w.local_pilot();
  for (int i = 1; i < 4; ++i) w.spawn_pilot(w.drop_spot(first->position, i));
  w.net_players = {1, 2, 3, 4};
  for (Pilot* p : w.pilots()) p->immune = true;
  for (Enemy* e : w.living_enemies()) e->queue_free();
  m.tree.step_frame(1.0 / 60);
  for (int i = 0; i < ENEMIES; ++i) {
    const Vec2 around = first->position + Vec2::from_angle(w.rng.randf_range(0, geo::TAU)) * w.rng.randf_range(300, 1400);
    Enemy* e = w.spawn_enemy(KINDS[i % 7], w._open_spot(around), true);
    e->hp = e->max_hp = 1e9f;
  }
  m.top_up_shots();
  m.tree.step_fixed(30);
  for (auto _ : state) {
    state.PauseTiming();
    if (m.shots() < SHOTS * 9 / 10) m.top_up_shots();
    state.ResumeTiming();
    m.tree.step_fixed(1);
  }
  state.counters["enemies"] = static_cast<double>(w.living_enemies().size());
  state.counters["shots"] = m.shots();
}
BENCHMARK(BM_FullMissionStep)->Unit(benchmark::kMillisecond);

// One second of game time per iteration: 60 fixed steps and 60 frames, no drawing. The alarm
// is raised so waves keep dropping; the pilot stands and fights with its auto-aim.
void BM_HeadlessMissionSpeed(benchmark::State& state) {
  Mission m("earth_01", 5);
  m.world->get_director()->raise_to(2, "");
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      m.tree.step_fixed(1);
      m.tree.step_frame(1.0 / 60);
    }
  }
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["enemies"] = static_cast<double>(m.world->living_enemies().size());
}
BENCHMARK(BM_HeadlessMissionSpeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
