// The co-op snapshot on a campaign map with 0, 25 and 120 replicated actors in a running fight:
// bytes per snapshot and per second for each client (goal: median 48 KB/s or less, every chunk
// 1200 bytes or less on the wire), and the time to build one snapshot on the host and to apply
// it on a client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"

using namespace zorvat;

namespace {

constexpr const char* KINDS[] = {"skitter", "spitter", "leaper", "brute", "drone", "sniper", "mortar"};
// The call that carries a chunk adds one byte on the wire.
constexpr std::size_t CALL_BYTE = 1;

struct Side {
  SceneTree tree;
  Game* game = nullptr;
  World* world = nullptr;
  Side(int mode, int me) {
    Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 99;
    game->data.set("intro", false);
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = mode;
    w->net_seed = 77;
    w->net_players = {1, 2, 3, 4};
    w->net_me = me;
    w->setup("earth_02", 5, Json::object());
    world = tree.root()->add_child(std::move(w));
    world->sync->net_active = [] { return true; };
    if (Director* d = world->get_director()) d->set_physics_process(false);
  }
};

// A host in a fight that keeps `actors` replicated actors alive: enemies hunting immune pilots
// and shots flying; a client applies every chunk.
struct Fight {
  Side host{World::NET_HOST, 1};
  Side client{World::NET_CLIENT, 2};
  int actors;
  std::vector<std::size_t> snapshot_bytes;
  std::size_t max_chunk = 0;
  std::size_t chunks = 0;

  explicit Fight(int n) : actors(n) {
    for (Pilot* p : host.world->pilots()) p->immune = true;
    host.world->sync->send_snapshot = [this](std::span<const std::uint8_t> bytes) {
      max_chunk = std::max(max_chunk, bytes.size() + CALL_BYTE);
      if (!snapshot_bytes.empty()) snapshot_bytes.back() += bytes.size() + CALL_BYTE;
      ++chunks;
      client.world->net_apply_packet(bytes);
    };
    clear();
    top_up();
  }
  int replicated() const {
    int n = 0;
    for (const auto& c : host.world->actor_layer().children())
      if (!c->is_queued_for_deletion() && NetSync::type_of(*c) >= 0) ++n;
    return n;
  }
  void clear() {
    for (const auto& c : host.world->actor_layer().children())
      if (NetSync::type_of(*c) >= 0) c->queue_free();
    host.tree.step_frame(0.0);
  }
  // Three enemies to each shot.
  void top_up() {
    World& w = *host.world;
    Rng& rng = w.rng;
    const Vec2 centre = w.local_pilot()->position;
    for (int n = replicated(), i = 0; n < actors; ++n, ++i) {
      const Vec2 at = w._open_spot(centre + Vec2::from_angle(rng.randf_range(0, geo::TAU)) * rng.randf_range(150, 700));
      if (n % 4 == 3) {
        auto b = std::make_unique<Bolt>();
        b->position = at;
        b->setup_enemy(w, Vec2::from_angle(rng.randf_range(0, geo::TAU)), 420.0f, 0.0f, 6.0f, Palette::RED, 900.0f);
        w.actor_layer().add_child(std::move(b));
      } else {
        w.spawn_enemy(KINDS[static_cast<std::size_t>(n) % std::size(KINDS)], at, true);
      }
    }
  }
  // One fixed step of both sides; a snapshot's bytes are counted when it goes.
  void step() {
    snapshot_bytes.push_back(0);
    host.tree.step_fixed(1);
    host.tree.step_frame(SceneTree::FIXED_STEP);
    if (snapshot_bytes.back() == 0) snapshot_bytes.pop_back();
    client.tree.step_fixed(1);
    client.tree.step_frame(SceneTree::FIXED_STEP);
    top_up();
  }
};

struct Figures {
  double median_kbs = 0.0;
  double median_bytes = 0.0;
  std::size_t max_chunk = 0;
};

Figures measure(int actors, double seconds) {
  Fight f(actors);
  for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) f.step();
  std::vector<std::size_t> b = f.snapshot_bytes;
  std::sort(b.begin(), b.end());
  Figures out;
  out.median_bytes = b.empty() ? 0.0 : static_cast<double>(b[b.size() / 2]);
  out.median_kbs = out.median_bytes * 20.0 / 1024.0;
  out.max_chunk = f.max_chunk;
  return out;
}

void BM_BuildSnapshot(benchmark::State& state) {
  Fight f(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) f.step();
  for (auto _ : state) {
    auto chunks = f.host.world->sync->build_chunks();
    benchmark::DoNotOptimize(chunks);
  }
  state.counters["actors"] = f.replicated();
}
BENCHMARK(BM_BuildSnapshot)->Arg(0)->Arg(25)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_ApplySnapshot(benchmark::State& state) {
  Fight f(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) f.step();
  const auto chunks = f.host.world->sync->build_chunks();
  std::vector<NetValue> unpacked;
  for (const auto& c : chunks) unpacked.push_back(*NetSync::unpack(c));
  NetSync& client = *f.client.world->sync;
  for (auto _ : state) {
    for (const auto& c : chunks) f.client.world->net_apply_packet(c);
    benchmark::ClobberMemory();
  }
  state.counters["chunks"] = static_cast<double>(chunks.size());
  state.counters["puppets"] = static_cast<double>(client.puppet_count());
}
BENCHMARK(BM_ApplySnapshot)->Arg(0)->Arg(25)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int actors : {0, 25, 120}) {
    const Figures f = measure(actors, 4.0);
    std::printf("coop %d actors: median %.1f KB/s, max chunk %zu B\n", actors, f.median_kbs, f.max_chunk);
    std::printf("  median snapshot %.0f B a client, 20 a second\n", f.median_bytes);
  }
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
