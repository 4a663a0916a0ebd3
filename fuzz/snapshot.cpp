// Any bytes into a co-op client's mission as snapshot chunks: the packed form through unpack,
// and the same bytes read as a bare value straight into apply, so the fuzzer reaches the
// entries, pilots, status and gone ids without having to find a deflate stream first, and the
// bytes as one entry's compact form. Nothing received may crash the client or leave a puppet
// outside its own table row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/net/ValueCodec.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"
#include "world/net/NetSyncWire.hpp"

namespace {

using namespace zorvat;

struct Client {
  SceneTree tree;
  World* world = nullptr;
  std::vector<std::string> rows;
  Client() {
    rows.assign(20, "#" + std::string(28, '.') + "#");
    rows.front() = rows.back() = std::string(30, '#');
    rows[3][3] = 'P';
    Game* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = World::NET_CLIENT;
    w->net_players = {1, 2};
    w->net_me = 2;
    w->setup("earth_01", 1, Json::object());
    w->rows.assign(rows.begin(), rows.end());
    w->cols = 30;
    w->lines = 20;
    w->grid.build(w->rows);
    world = tree.root()->add_child(std::move(w));
    world->sync->net_active = [] { return true; };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Client* client = new Client();
  World& w = *client->world;
  w.net_apply_packet({data, size});
  if (auto v = ValueCodec::decode({data, size}, NetSyncWire::limits())) w.sync->apply(*v);
  // The same bytes as one entry's compact form, in a tail of the next tick.
  if (auto e = NetSyncWire::read_entry({data, size}, NetSync::SHAPES())) {
    NetValue tail = NetValue::record();
    tail.set("t", NetValue(w.sync->tick() + 1));
    tail.set("e", NetValue(NetList{std::move(*e)}));
    w.sync->apply(tail);
  }
  client->tree.step_fixed(1);
  client->tree.step_frame(SceneTree::FIXED_STEP);
  // Every puppet is of the class its row names.
  for (const auto& c : w.actor_layer().children()) {
    const int id = w.sync->id_of(c.get());
    if (id > 0 && id < NetSync::PILOT_ID_BASE && NetSync::type_of(*c) < 0) std::abort();
  }
  return 0;
}
