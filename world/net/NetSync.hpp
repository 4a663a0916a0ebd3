#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/net/NetValue.hpp"
#include "world/net/NetSyncWire.hpp"

namespace zorvat {

class CanvasItem;
class Pilot;
class World;

// The co-op world replicator, a child of the mission. The host sends every replicated actor,
// every pilot and the mission status 20 times a second as chunked snapshots; a client keeps
// puppets of the host's actors, sets each pilot's host-decided fields, copies the status into
// its own mission, glides puppets between snapshots and sends its own mech's input 30 times a
// second. Everything received is checked field by field: a wrong entry is dropped, alone.
class NetSync : public Node {
 public:
  static constexpr int PILOT_ID_BASE = 1000000000;
  static constexpr int GONE_HEADS = 6;
  static constexpr double SNAP_EVERY = 1.0 / 20.0;
  static constexpr double INPUT_EVERY = 1.0 / 30.0;
  static constexpr double GAP_MIN = 0.03;
  static constexpr double GAP_MAX = 0.2;
  static constexpr double GAP_FIRST = 0.05;
  static constexpr double GLIDE_MAX = 1.25;
  // A puppet no entry named for this many of the host's ticks (1 s) is taken for gone, once
  // chunks of at least HEARD_TICKS ticks have come since: after a gap, one lost chunk must not
  // be taken for the actor leaving.
  static constexpr std::int64_t UNSEEN_TICKS = 20;
  static constexpr std::int64_t HEARD_TICKS = 10;
  static constexpr int PRIORITY = 100;

  // One replicated field: how to read it off a node, whether a received value may be taken,
  // and how to write a value that passed.
  struct Field {
    const char* name;
    std::function<NetValue(const Node&)> get;
    std::function<bool(const NetValue&)> ok;
    std::function<void(Node&, const NetValue&)> set;
    NetSyncWire::Wire wire;  // how its value travels
  };
  enum class Kind { BODY, NODE };
  // One row of the replication table; its index is the type id on the wire.
  struct Row {
    const char* cls;
    Kind kind;
    std::vector<Field> ctor;
    std::vector<Field> state;
    std::function<bool(const Node&)> is;
    std::function<std::unique_ptr<CanvasItem>()> make;
    // Sets the mission on a fresh puppet; null for classes without a `world` field.
    std::function<void(Node&, World&)> bind;
  };
  static const std::vector<Row>& REG();
  static const std::vector<Field>& PILOT_VIEW();
  static const std::vector<Field>& PILOT_AUTH();
  // Reals and vectors as they travel: on a fine grid, whole reals as whole numbers.
  static NetValue wire_real(double v);
  static NetValue wire_vec(Vec2 v, float grid = 2.0f);
  // Each row's values as they travel, by type id.
  static const NetSyncWire::Shapes& SHAPES();
  // The preset dictionary both sides deflate chunks against.
  static const std::vector<std::uint8_t>& dictionary();
  // The type id of a node's class, or -1 when the table has none.
  static int type_of(const Node& node);

  NetSync() : Node("NetSync") {}

  void setup(World& world, bool is_host);
  bool is_host() const { return _host; }

  // A node's network id; 0 for none, a freed node or one never sent.
  int id_of(const Node* node) const;
  // Host: the actor-layer child with that id. Client: the puppet with that id.
  Node* node(int id) const;
  // The last status received; empty before the first head.
  const NetValue& status() const { return _status; }
  bool has_status() const { return !_status.is_nil(); }

  static std::optional<NetValue> unpack(std::span<const std::uint8_t> bytes);
  // Client: one chunk, already unpacked. Whatever does not fit its field is left out.
  void apply(const NetValue& chunk);

  // Host: the snapshot of this tick ("e", "p", "s") and its gone ids, as the next send takes them.
  NetValue build_snapshot();
  // Host: builds the snapshot and cuts it into chunks, head first.
  std::vector<std::vector<std::uint8_t>> build_chunks();
  // Client: the own mech's input as sent.
  std::optional<NetValue> input_state() const;
  // Client: places each puppet and other pilot along its glide.
  void glide();

  // Where chunks and inputs go; Net's by default.
  std::function<void(std::span<const std::uint8_t>)> send_snapshot;
  std::function<void(const NetValue&)> send_input;
  // Whether a co-op game runs; Net's by default.
  std::function<bool()> net_active;

  // Client state, readable by tests and the HUD.
  std::size_t puppet_count() const { return _puppets.size(); }
  double gap() const { return _gap; }
  double since_head() const { return _since_head; }
  std::int64_t tick() const { return _tick; }

 protected:
  void physics_process(double dt) override;
  void process(double dt) override;

 private:
  struct Tag {
    Handle<Node> node;
    int id = 0;
  };
  struct Puppet {
    Handle<CanvasItem> node;
    int type = -1;
    Vec2 from, to;
    bool gliding = false;
    std::int64_t seen = 0;   // the host's tick of the last entry that named it
    std::int64_t heard = 0;  // how many ticks had been heard from by then
  };
  struct PilotGlide {
    Handle<Pilot> pilot;
    Vec2 from, to;
  };

  bool co_op_on() const;
  World* world() const;
  int tag(Node& node);
  NetValue entry_of(Node& node, int type);
  NetValue pilots_of() const;
  NetValue status_of() const;
  void host_step(double dt);
  void client_step(double dt);
  bool start_clock(std::int64_t tick, bool head);
  void apply_entry(const NetValue& entry);
  CanvasItem* spawn(int id, int type, Vec2 at, const NetList& values);
  void remove(int id);
  void apply_pilot(const NetValue& entry);
  void apply_status(const NetValue& status);
  Node* puppet(int id) const;

  Handle<World> _world;
  bool _host = false;
  // Host.
  std::unordered_map<const void*, Tag> _tags;  // keyed by the node's cell
  int _next_id = 1;
  std::vector<int> _last_ids;
  std::map<int, int> _gone;  // id to heads left
  double _snap_t = 0.0;
  std::int64_t _tick = 0;
  // Client.
  std::map<int, Puppet> _puppets;
  std::map<int, PilotGlide> _pilot_glides;  // by peer id
  double _gap = GAP_FIRST;
  double _since_head = 0.0;
  bool _clock_started = false;
  std::int64_t _heard = 0;  // ticks of which some chunk came
  double _input_t = 0.0;
  NetValue _status;
};

}  // namespace zorvat
