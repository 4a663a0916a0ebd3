/*
 * Runs a host and one client as two full missions in one process, with direct calls in place of a
 * network. Both devices get the same seeds and the same yard. SetUp installs the shared Input,
 * builds the devices and joins their syncs, so a snapshot or an input arrives inside the call that
 * sends it. The missions advance only through steps, which also moves each device's clock.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/GameInput.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/net/NetSync.hpp"
#include "world/World.hpp"
#include "tests/support/TestRows.hpp"

namespace zorvat::test {

// One device of a co-op pair: its own tree, game and mission on a walled yard, with a clock
// moved by hand.
struct CoopDevice {
  SceneTree tree;
  Game* game = nullptr;
  World* world = nullptr;
  std::uint64_t ms = 0;
  double ms_exact = 0.0;

  CoopDevice(int mode, int me, std::vector<std::string> rows) : text(std::move(rows)) {
    tree.set_clock([this] { return ms; });
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    game->seed_override = 99;
    game->data.set("intro", false);
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = mode;
    w->net_seed = 4242;
    w->net_players = {1, 2};
    w->net_me = me;
    w->setup("earth_01", 1, Json::object());
    lay_rows(*w, text);
    world = add_held(tree, std::move(w));
    sync()->net_active = [] { return true; };
  }
  NetSync* sync() const { return world->sync.get(); }
  void step() {
    tree.step_fixed(1);
    tree.step_frame(SceneTree::FIXED_STEP);
    // The fraction is kept apart from the whole milliseconds. With a step of 1/60 s, sixty steps
    // come to about 1000 ms, where adding 16 each time would give 960.
    ms_exact += 1000.0 * SceneTree::FIXED_STEP;
    ms = static_cast<std::uint64_t>(ms_exact);
  }
  std::vector<std::string> text;
};

// A walled yard with the drop point near a corner.
inline std::vector<std::string> coop_yard(int w = 30, int h = 20) {
  std::vector<std::string> rows(static_cast<std::size_t>(h), "#" + std::string(static_cast<std::size_t>(w - 2), '.') + "#");
  rows.front() = rows.back() = std::string(static_cast<std::size_t>(w), '#');
  // Column 3, row 3 is floor only if the yard is at least 5 by 5.
  rows[3][3] = 'P';
  return rows;
}

// A host and one client (peer 2) wired chunk for chunk; `keep` decides which chunks arrive.
class CoopPair : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    host = std::make_unique<CoopDevice>(World::NET_HOST, 1, coop_yard());
    client = std::make_unique<CoopDevice>(World::NET_CLIENT, 2, coop_yard());
    host->sync()->send_snapshot = [this](std::span<const std::uint8_t> bytes) {
      // The span is copied so the bytes outlast the call. Chunks that keep turns away are recorded
      // as well; with keep unset, all arrive.
      sent.emplace_back(bytes.begin(), bytes.end());
      if (!keep || keep(sent.back())) client->world->net_apply_packet(bytes);
    };
    client->sync()->send_input = [this](const NetValue& in) {
      inputs.push_back(in);
      host->world->net_remote_input(2, in);
    };
  }
  // The current Input is a member of this fixture and must not stay installed after it is
  // destroyed.
  void TearDown() override { Input::reset_current(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // The host goes first, so the client steps with that round's snapshot, while its input is
      // used by the host in the next round.
      host->step();
      client->step();
    }
  }
  static bool is_head(const std::vector<std::uint8_t>& bytes) {
    auto c = NetSync::unpack(bytes);
    return c && c->has("s");
  }

  Input input;
  std::unique_ptr<CoopDevice> host, client;
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<NetValue> inputs;
  std::function<bool(const std::vector<std::uint8_t>&)> keep;
};

}  // namespace zorvat::test
