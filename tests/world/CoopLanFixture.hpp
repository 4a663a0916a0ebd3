#pragma once
// A host and three clients, each a whole program's mission with its own co-op service, played
// for some seconds: how closely the clients' puppets follow the host's actors and how soon the
// departed ones vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "actors/enemies/Enemy.hpp"
#include "core/GameInput.hpp"
#include "core/net/Net.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/MemoryTransport.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"

namespace zorvat::test {

constexpr const char* HOST_ADDRESS = "10.7.0.1";

struct LanDevice {
  SceneTree tree;
  Game* game = nullptr;
  Net* net = nullptr;
  World* world = nullptr;
  std::uint64_t ms = 0;

  // `link` makes this device's transport; none gives Net's own (ENet) on `port`.
  LanDevice(std::function<std::unique_ptr<Transport>()> link, std::uint16_t port, const std::string& name) {
    tree.set_clock([this] { return ms; });
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->data.set("intro", false);
    game->data.set("tips_seen", true);
    auto n = std::make_unique<Net>();
    if (link) n->make_transport = std::move(link);
    n->game_port = port;
    n->make_me = [name] {
      Json loadout = SaveData::default_loadout();
      loadout["kchips"] = Json::object();
      return Json{{"name", name}, {"loadout", loadout}};
    };
    n->clock_ms = [this] { return ms; };
    // The same mission seed every run, so a bound that holds once holds always.
    n->rng().seed(static_cast<std::uint64_t>(port) * 7919u + 17u);
    net = tree.root()->add_child(std::move(n));
    net->start_mission.connect([this](const std::string& map, int threat, std::int64_t seed) {
      auto w = std::make_unique<World>();
      w->game = game;
      w->net_mode = net->is_host() ? World::NET_HOST : World::NET_CLIENT;
      w->net_seed = seed;
      w->net_players = net->ids();
      w->setup(map, threat, net->own_loadout());
      world = tree.root()->add_child(std::move(w));
    });
  }
  void frame(std::uint64_t now) {
    ms = now;
    tree.step_fixed(1);
    tree.step_frame(SceneTree::FIXED_STEP);
  }
};

struct Tally {
  std::vector<float> errors;  // puppet to host distance, px
  double worst_vanish = 0.0;  // s from the host's removal to the last client's
  int checked_gone = 0;
  int kind_mismatch = 0;
};

inline float percentile(std::vector<float> v, double p) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A co-op link for each device: in memory (with its loss) or ENet on loopback (with Net's own
// loss rule, from ZORVAT_NET_LOSS).
struct Link {
  MemoryNetwork* memory = nullptr;
  double loss = 0.0;
  std::uint16_t port = Net::PORT;
  std::string host_address = HOST_ADDRESS;
  std::function<std::unique_ptr<Transport>()> make(const std::string& address) const {
    if (!memory) return {};
    MemoryNetwork* n = memory;
    return [n, address] { return std::make_unique<MemoryTransport>(*n, address); };
  }
};

inline Tally play(const Link& link, double seconds, int pause_us = 0) {
  Input input;
  GameInput::create_actions(input.map());
  Input::set_current(&input);
  std::deque<LanDevice> devices;
  devices.emplace_back(link.make(link.host_address), link.port, "HOST");
  LanDevice& host = devices.front();
  std::uint64_t now = 0;
  std::uint64_t frames = 0;
  auto step = [&] {
    ++frames;
    const auto next = frames * 1000 / 60;
    if (link.memory) link.memory->advance(static_cast<std::uint32_t>(next - now));
    now = next;
    for (LanDevice& d : devices) d.frame(now);
    if (pause_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
  };
  EXPECT_TRUE(host.net->host_game());
  for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) {
    devices.emplace_back(link.make(std::string("unused-") + name), link.port, name);
    devices.back().net->join(link.host_address);
    for (int i = 0; i < 600 && devices.back().net->players.empty(); ++i) step();
    for (int i = 0; i < 5; ++i) step();
  }
  EXPECT_EQ(host.net->ids().size(), 4u);
  if (link.memory) link.memory->set_conditions({link.loss, 10, 0});
  host.net->start();
  for (int i = 0; i < 10; ++i) step();
  for (LanDevice& d : devices) EXPECT_NE(d.world, nullptr);
  if (!host.world) return {};
  World& hw = *host.world;
  NetSync& hs = *hw.sync;

  Tally t;
  std::set<int> host_ids;
  std::map<int, std::uint64_t> gone_at;  // id to host ms of its removal
  const int total = static_cast<int>(seconds * 60.0);
  for (int f = 0; f < total; ++f) {
    // A fight near the drop point keeps actors coming and going.
    if (f % 45 == 0 && hw.local_pilot()) {
      const Vec2 at = hw.local_pilot()->position + Vec2::from_angle(static_cast<float>(f)) * 330.0f;
      hw.spawn_enemy(f % 90 == 0 ? "skitter" : "drone", hw._open_spot(at), true);
    }
    step();
    std::set<int> ids;
    for (const auto& c : hw.actor_layer().children())
      if (int id = hs.id_of(c.get()); id > 0 && id < NetSync::PILOT_ID_BASE && !c->is_queued_for_deletion())
        ids.insert(id);
    for (int id : host_ids)
      if (!ids.count(id)) gone_at[id] = now;
    host_ids = ids;
    if (f < 60 || f % 6 != 0) continue;
    for (std::size_t k = 1; k < devices.size(); ++k) {
      NetSync& cs = *devices[k].world->sync;
      for (const auto& c : hw.actor_layer().children()) {
        auto* e = dynamic_cast<Enemy*>(c.get());
        if (!e || e->dead || !e->alerted || c->is_queued_for_deletion()) continue;  // the ones that move
        auto* copy = dynamic_cast<Enemy*>(cs.node(hs.id_of(e)));
        if (!copy) continue;
        if (copy->kind != e->kind) ++t.kind_mismatch;
        t.errors.push_back(copy->position.distance_to(e->position));
      }
      for (auto& [id, when] : gone_at) {
        const double late = static_cast<double>(now - when) / 1000.0;
        if (cs.node(id)) t.worst_vanish = std::max(t.worst_vanish, late);
      }
    }
  }
  // Every departed actor is gone everywhere by now.
  t.checked_gone = static_cast<int>(gone_at.size());
  for (int i = 0; i < 70; ++i) step();
  for (std::size_t k = 1; k < devices.size(); ++k)
    for (auto& [id, when] : gone_at)
      if (devices[k].world->sync->node(id)) t.worst_vanish = std::max(t.worst_vanish, 99.0);
  Input::reset_current();
  return t;
}

}  // namespace zorvat::test
