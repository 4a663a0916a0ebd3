/*
 * Keeps a co-op client's world in step with the host's. On a timer the host walks the actor layer,
 * packs actors, pilots and mission status into one snapshot and sends it cut into chunks. The
 * client checks what arrives, spawns or updates a puppet per network id, and slides puppets and
 * the other pilots towards their newest positions between snapshots, while sending its own pilot's
 * input back. Both sides share the tick count: the host raises it per snapshot, and the client
 * uses it to drop late chunks and to notice puppets no longer mentioned. setup() has to come
 * first, since it sets the world and the role that the rest branches on.
 */
#include "world/net/NetSync.hpp"

#include <algorithm>
#include <set>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Cache.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/MissionTask.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "core/net/Net.hpp"
#include "engine/core/SceneTree.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"
#include "world/net/NetSyncWire.hpp"

namespace zorvat {

namespace {

// Fixed steps add up to a timer's length only within rounding.
constexpr double DUE = 1e-9;
// These bounds are handed to the getters that read incoming chunks. A value the getter refuses
// voids its whole entry or leaves its field unapplied, depending on the reader.
constexpr float POS_MAX = 1.0e6f;
constexpr std::int64_t STAT_MAX = 1000000;
constexpr std::size_t LIST_MAX = 1024;
constexpr std::size_t TEXT_MAX = 256;

// Gives null when the node is outside a tree, or when the root has no child "Net" of the right
// type; callers then count co-op as off or send nothing.
Net* find_net(const Node& from) {
  SceneTree* t = from.tree();
  if (!t || !t->root()) return nullptr;
  return dynamic_cast<Net*>(t->root()->find_child("Net"));
}

NetValue values_of(const Node& n, const std::vector<NetSync::Field>& fields) {
  NetValue out = NetValue::list();
  for (const NetSync::Field& f : fields) out.push(f.get(n));
  return out;
}

// Does not check the length itself, so the caller must first make sure that values holds from +
// fields.size() items. With two constructor fields and three state fields, the state is read with
// from = 2, at indices 2 to 4.
bool all_ok(const NetList& values, std::size_t from, const std::vector<NetSync::Field>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].ok(values[from + i])) return false;
  return true;
}

// Same length rule as all_ok(), which has to pass for the whole list beforehand, so that a bad
// value cannot leave the node half written.
void set_all(Node& n, const NetList& values, std::size_t from, const std::vector<NetSync::Field>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].set(n, values[from + i]);
}

// A node without an id is left out, so the list can be shorter than the nodes given.
NetValue id_list(const World& w, const NetSync& sync, const std::vector<Node*>& nodes) {
  (void)w;
  NetValue out = NetValue::list();
  for (Node* n : nodes)
    if (int id = sync.id_of(n)) out.push(NetValue(id));
  return out;
}

}  // namespace

void NetSync::setup(World& w, bool host) {
  _world = &w;
  _host = host;
  set_process_priority(PRIORITY);
}

World* NetSync::world() const { return _world.get(); }

// A set net_active hook replaces the Net node's answer, just as send_snapshot and send_input
// replace its sending, so the class can run without that node.
bool NetSync::co_op_on() const {
  if (net_active) return net_active();
  Net* net = find_net(*this);
  return net && net->active();
}

// ---- network ids

int NetSync::tag(Node& node) {
  // A tag whose handle is empty is either new or left by a node that is gone. Both take the next
  // number, so a new node does not inherit the id under which clients still know an old one.
  Tag& t = _tags[node.cell().get()];
  if (!t.node) {
    t.node = &node;
    t.id = _next_id++;
  }
  return t.id;
}

// Returns 0 for no id. A pilot is not tagged: its id comes from its seat in net_players, so the
// third peer listed gets PILOT_ID_BASE + 2 on either side, as long as both hold the list in the
// same order.
int NetSync::id_of(const Node* node) const {
  if (!node) return 0;
  if (auto* p = dynamic_cast<const Pilot*>(node)) {
    World* w = world();
    if (!w) return 0;
    auto it = std::find(w->net_players.begin(), w->net_players.end(), p->peer_id);
    return it == w->net_players.end() ? 0 : PILOT_ID_BASE + static_cast<int>(it - w->net_players.begin());
  }
  if (_host) {
    // Looks up without creating a tag, unlike tag(). Comparing the handle too keeps a leftover
    // entry from answering for another node.
    auto it = _tags.find(node->cell().get());
    return it != _tags.end() && it->second.node.get() == node ? it->second.id : 0;
  }
  for (const auto& [id, p] : _puppets)
    if (p.node.get() == node) return id;
  return 0;
}

Node* NetSync::node(int id) const {
  if (id <= 0) return nullptr;
  if (!_host) return puppet(id);
  World* w = world();
  if (!w) return nullptr;
  // Goes from id to node by asking id_of() for each child in turn, so an actor not yet tagged
  // cannot be found, nor one waiting for deletion.
  for (const auto& child : w->actor_layer().children())
    if (!child->is_queued_for_deletion() && id_of(child.get()) == id) return child.get();
  return nullptr;
}

Node* NetSync::puppet(int id) const {
  auto it = _puppets.find(id);
  return it == _puppets.end() ? nullptr : it->second.node.get();
}

// ---- the host

NetValue NetSync::entry_of(Node& node, int type) {
  // The entry is id, type, position and values, with constructor fields before state fields;
  // apply_entry() splits the values by that order. The cast below is unchecked, so a registered
  // type must be a CanvasItem.
  const Row& row = REG()[static_cast<std::size_t>(type)];
  NetValue values = values_of(node, row.ctor);
  for (const Field& f : row.state) values.push(f.get(node));
  return NetValue(NetList{NetValue(tag(node)), NetValue(type), wire_vec(static_cast<CanvasItem&>(node).position),
                          std::move(values)});
}

NetValue NetSync::pilots_of() const {
  NetValue out = NetValue::list();
  World* w = world();
  if (!w) return out;
  // The two value lists stay apart because a client applies the second to its own pilot too, but
  // the first just to the others.
  for (Pilot* p : w->pilots())
    out.push(NetValue(NetList{NetValue(p->peer_id), wire_vec(p->position), values_of(*p, PILOT_VIEW()),
                              values_of(*p, PILOT_AUTH())}));
  return out;
}

NetValue NetSync::status_of() const {
  NetValue s = NetValue::record();
  World* w = world();
  if (!w) return s;
  if (Director* d = w->get_director()) {
    s.set("alarm", NetValue(d->alarm));
    s.set("in_wave", NetValue(d->in_wave));
    s.set("timer", NetValue(d->timer));
    s.set("waves", NetValue(d->waves));
    s.set("why", NetValue(d->why));
    s.set("why_t", NetValue(d->why_t));
    s.set("quiet", NetValue(d->_quiet));
  }
  const Json obj = w->objective_status();
  NetValue o = NetValue::record();
  o.set("title", NetValue(json::get_text(obj, "title", "")));
  o.set("detail", NetValue(json::get_text(obj, "detail", "")));
  o.set("progress", NetValue(json::get_real(obj, "progress", 0.0)));
  o.set("line", NetValue(json::get_text(obj, "line", "")));
  // Amber stands unless the objective holds an array of exactly four numbers; a fourth item that
  // does not read as a number falls back to 1, fully opaque.
  Color c = Palette::AMBER;
  if (const Json* col = json::find(obj, "color"); col && col->is_array() && col->size() == 4)
    c = Color{static_cast<float>(json::to_real((*col)[0], 0)), static_cast<float>(json::to_real((*col)[1], 0)),
              static_cast<float>(json::to_real((*col)[2], 0)), static_cast<float>(json::to_real((*col)[3], 1))};
  o.set("color", NetValue(c));
  s.set("obj", std::move(o));
  s.set("pt", NetValue(w->objective_point()));
  s.set("extracting", NetValue(w->extracting));
  s.set("elapsed", NetValue(w->elapsed));
  NetValue st = NetValue::record();
  for (const char* key : {"kills", "relays", "caches", "best_multi"}) st.set(key, NetValue(w->stats.get_int(key, 0)));
  s.set("stats", std::move(st));
  // An absent actor, or one without a tag, goes out as id 0, which the client resolves to null.
  s.set("evac", NetValue(id_of(w->evac.get())));
  s.set("boss", NetValue(id_of(w->boss.get())));
  s.set("mini", NetValue(id_of(w->miniboss.get())));
  std::vector<Node*> tasks, caches;
  for (const auto& t : w->tasks)
    if (t) tasks.push_back(t.get());
  for (const auto& child : w->actor_layer().children())
    if (!child->is_queued_for_deletion() && dynamic_cast<Cache*>(child.get())) caches.push_back(child.get());
  s.set("tasks", id_list(*w, *this, tasks));
  s.set("caches", id_list(*w, *this, caches));
  return s;
}

NetValue NetSync::build_snapshot() {
  NetValue snap = NetValue::record();
  World* w = world();
  if (!w) return snap;
  NetValue entries = NetValue::list();
  std::vector<int> ids;
  for (const auto& child : w->actor_layer().children()) {
    Node* n = child.get();
    // Pilots travel in their own list under "p", so they must not become puppets as well.
    if (n->is_queued_for_deletion() || dynamic_cast<Pilot*>(n)) continue;
    const int type = type_of(*n);
    if (type < 0) continue;
    entries.push(entry_of(*n, type));
    ids.push_back(tag(*n));
  }
  // The status names the evacuation, the bosses, tasks and caches by id: tag them first.
  snap.set("e", std::move(entries));
  snap.set("p", pilots_of());
  snap.set("s", status_of());
  // Sorted for the binary search below. An id from the last snapshot that is missing now is
  // announced as gone in GONE_HEADS snapshots running, this one included, so that losing one of
  // them does not lose the news.
  std::sort(ids.begin(), ids.end());
  for (int id : _last_ids)
    if (!std::binary_search(ids.begin(), ids.end(), id)) _gone[id] = GONE_HEADS;
  _last_ids = std::move(ids);
  NetValue gone = NetValue::list();
  // The id is sent before its count drops: a count of 3 goes out three times and is erased with
  // the third. Erasing hands back the next iterator, so the loop does not step on a removed entry.
  for (auto it = _gone.begin(); it != _gone.end();) {
    gone.push(NetValue(it->first));
    it = --it->second <= 0 ? _gone.erase(it) : std::next(it);
  }
  snap.set("g", std::move(gone));
  // Drops the tags of nodes that no longer exist, which would otherwise pile up over a mission.
  for (auto it = _tags.begin(); it != _tags.end();) it = it->second.node ? std::next(it) : _tags.erase(it);
  return snap;
}

std::vector<std::vector<std::uint8_t>> NetSync::build_chunks() {
  NetValue snap = build_snapshot();
  // Raised once before the cut, so the chunks of one snapshot share a tick and the client can tell
  // them from those of an older one.
  ++_tick;
  const NetList* entries = snap.field("e").get_list(SIZE_MAX);
  NetSyncWire::Cut cut = NetSyncWire::cut(entries ? *entries : NetList{}, snap.field("s"), snap.field("p"),
                                          snap.field("g"), _tick, SHAPES(), NetSyncWire::MAX_CHUNK, NetSyncWire::HEAD_MAX,
                                          NetSyncWire::PER_CHUNK, dictionary());
  // The explicit move is needed because a member of a local is not moved out by a plain return.
  return std::move(cut.chunks);
}

void NetSync::host_step(double dt) {
  World* w = world();
  if (!w || !co_op_on()) return;
  _snap_t -= dt;
  // Once the mission is finished the timer stays due but nothing more is sent.
  if (_snap_t > DUE || w->finished) return;
  // Restarts from the full interval instead of adding to what is left, so a long step leads to one
  // snapshot and not to a burst.
  _snap_t = SNAP_EVERY;
  Net* net = send_snapshot ? nullptr : find_net(*this);
  for (const auto& chunk : build_chunks()) {
    if (send_snapshot) send_snapshot(chunk);
    else if (net) net->send_snapshot(chunk);
  }
}

// ---- the client

std::optional<NetValue> NetSync::unpack(std::span<const std::uint8_t> bytes) {
  return NetSyncWire::unpack(bytes, SHAPES(), dictionary());
}

std::optional<NetValue> NetSync::input_state() const {
  World* w = world();
  Pilot* p = w ? w->local_pilot() : nullptr;
  if (!p) return std::nullopt;
  return p->net_input_state();
}

void NetSync::client_step(double dt) {
  if (!world() || !co_op_on()) return;
  // Has to run before the early returns below: start_clock() and glide() measure by this time even
  // when no input is due.
  _since_head += dt;
  _input_t -= dt;
  if (_input_t > DUE) return;
  // Restarted before the pilot is looked up, so without a local pilot the next try waits a full
  // interval.
  _input_t = INPUT_EVERY;
  auto state = input_state();
  if (!state) return;
  if (send_input) {
    send_input(*state);
  } else if (Net* net = find_net(*this)) {
    net->send_input(*state);
  }
}

// Network work runs on fixed steps, while process() moves the puppets on frames so that they slide
// between snapshots.
void NetSync::physics_process(double dt) {
  if (_host) host_step(dt);
  else client_step(dt);
}

void NetSync::process(double) {
  if (!_host) glide();
}

// False tells apply() to drop the chunk. Further chunks of the current tick pass without
// restarting the glide. For a new tick, the time since the previous one becomes the length of the
// next glide, held between GAP_MIN and GAP_MAX; if no client step has run in between, that time is
// zero and GAP_FIRST is used.
bool NetSync::start_clock(std::int64_t tick, bool head) {
  (void)head;
  if (_clock_started && tick < _tick) return false;  // older than the glide already running
  if (_clock_started && tick == _tick) return true;
  // The first chunk of a tick to arrive starts its glide, a head or a tail whose head was lost.
  _gap = _since_head <= 0.0 ? GAP_FIRST : std::clamp(_since_head, GAP_MIN, GAP_MAX);
  _since_head = 0.0;
  // Counts the ticks that got through, not chunks, which is what the staleness test in apply()
  // compares against.
  ++_heard;
  _tick = tick;
  _clock_started = true;
  return true;
}

void NetSync::apply(const NetValue& chunk) {
  World* w = world();
  if (!w || _host || !chunk.get_record()) return;
  auto tick = chunk.field("t").get_int(1, INT64_MAX);
  if (!tick) return;
  // The status marks the head chunk; a tail carries entries alone and is done after the sweep.
  const bool head = chunk.has("s");
  if (!start_clock(*tick, head)) return;
  // Entries go first because they refresh the ticks on their puppets, which the sweep below then
  // judges.
  if (const NetList* entries = chunk.field("e").get_list(LIST_MAX))
    for (const NetValue& e : *entries) apply_entry(e);
  // Staleness counts the host's ticks, not this device's clock: after a hitch here every puppet
  // would look a second old at once. And it waits for several ticks heard from since the last
  // entry, so that the first chunk lost after a gap does not take its actors for gone. Every
  // chunk sweeps, so a lost head does not hold a departed puppet past its second.
  std::vector<int> stale;
  for (const auto& [id, p] : _puppets)
    if (!p.node || p.node->is_queued_for_deletion() ||
        (_tick - p.seen >= UNSEEN_TICKS && _heard - p.heard >= HEARD_TICKS))
      stale.push_back(id);
  // The ids were collected beforehand because remove() erases from the map that the loop above
  // walks.
  for (int id : stale) remove(id);
  if (!head) return;
  if (const NetList* gone = chunk.field("g").get_list(LIST_MAX))
    for (const NetValue& g : *gone)
      if (auto id = g.get_int(1, PILOT_ID_BASE - 1)) remove(static_cast<int>(*id));
  if (const NetList* pilots = chunk.field("p").get_list(8))
    for (const NetValue& p : *pilots) apply_pilot(p);
  // Comes after the entries because it turns ids into puppets. An actor whose entry is in a chunk
  // still to come resolves to null this time, and a later head can fill it in.
  apply_status(chunk.field("s"));
}

void NetSync::apply_entry(const NetValue& entry) {
  // Everything is checked before anything is touched: four parts, ranges, the exact number of
  // values and each value. One failure drops the entry and leaves an existing puppet as it was.
  const NetList* l = entry.get_list(4);
  if (!l || l->size() != 4) return;
  const auto id = (*l)[0].get_int(1, PILOT_ID_BASE - 1);
  const auto type = (*l)[1].get_int(0, static_cast<std::int64_t>(REG().size()) - 1);
  const auto at = (*l)[2].get_vector(POS_MAX);
  const NetList* values = (*l)[3].get_list(64);
  if (!id || !type || !at || !values) return;
  const Row& row = REG()[static_cast<std::size_t>(*type)];
  if (values->size() != row.ctor.size() + row.state.size()) return;
  if (!all_ok(*values, 0, row.ctor) || !all_ok(*values, row.ctor.size(), row.state)) return;
  auto it = _puppets.find(static_cast<int>(*id));
  // The id is known, but its node is gone or is of another type; the old puppet is cleared away
  // and a new one spawned under the same id.
  if (it != _puppets.end() && (!it->second.node || it->second.type != *type)) {
    remove(static_cast<int>(*id));
    it = _puppets.end();
  }
  CanvasItem* n = it != _puppets.end() ? it->second.node.get()
                                        : spawn(static_cast<int>(*id), static_cast<int>(*type), *at, *values);
  if (!n) return;
  // Constructor values were used at spawn, so an existing puppet takes just the state part, which
  // starts after them.
  set_all(*n, *values, row.ctor.size(), row.state);
  Puppet& p = _puppets[static_cast<int>(*id)];
  // The glide starts where the puppet stands now rather than at the last target, so an early or
  // late snapshot causes no jump. A fresh puppet already stands at its target.
  p.from = n->position;
  p.to = *at;
  p.gliding = true;
  p.seen = _tick;
  p.heard = _heard;
  if (auto* e = dynamic_cast<Enemy*>(n)) e->net_visual();
  n->queue_redraw();
}

// Expects values that apply_entry() has checked, and leaves the state fields to it.
CanvasItem* NetSync::spawn(int id, int type, Vec2 at, const NetList& values) {
  World* w = world();
  if (!w) return nullptr;
  const Row& row = REG()[static_cast<std::size_t>(type)];
  std::unique_ptr<CanvasItem> made = row.make();
  // Constructor values, binding and position are all in place before add_child(), so the node does
  // not enter the tree half set up.
  set_all(*made, values, 0, row.ctor);
  if (row.bind) row.bind(*made, *w);
  made->position = at;
  CanvasItem* n = w->actor_layer().add_child(std::move(made));
  // The host simulates this actor; physics of its own here would fight the positions that glide()
  // writes.
  n->set_physics_process(false);
  if (dynamic_cast<EnemyBody*>(n)) w->enemies_changed();
  _puppets[id] = Puppet{n, type, at, at, false, _tick, _heard};
  return n;
}

// An unknown id is ignored, which matters because the host repeats its list of gone ids over
// several snapshots.
void NetSync::remove(int id) {
  auto it = _puppets.find(id);
  if (it == _puppets.end()) return;
  if (CanvasItem* n = it->second.node.get()) {
    // The node lingers until its queued deletion, so it is marked dead and taken out of the group
    // now, before others can pick it as a live enemy.
    if (auto* e = dynamic_cast<EnemyBody*>(n)) e->dead = true;
    if (auto* t = dynamic_cast<EnemyTarget*>(n)) t->dead = true;
    n->remove_from_group("enemies");
    n->queue_free();
    if (World* w = world()) w->enemies_changed();
  }
  // Outside the block above, so an entry whose node has already vanished is dropped too.
  _puppets.erase(it);
}

void NetSync::apply_pilot(const NetValue& entry) {
  World* w = world();
  const NetList* l = entry.get_list(4);
  if (!w || !l || l->size() != 4) return;
  const auto peer = (*l)[0].get_int(1, 1 << 20);
  const auto at = (*l)[1].get_vector(POS_MAX);
  const NetList* view = (*l)[2].get_list(PILOT_VIEW().size());
  const NetList* auth = (*l)[3].get_list(PILOT_AUTH().size());
  if (!peer || !at || !view || !auth || view->size() != PILOT_VIEW().size() || auth->size() != PILOT_AUTH().size())
    return;
  if (!all_ok(*view, 0, PILOT_VIEW()) || !all_ok(*auth, 0, PILOT_AUTH())) return;
  // No pilot is created here; an entry for a peer without one is skipped.
  Pilot* p = w->pilot_for(static_cast<int>(*peer));
  if (!p) return;
  // The local pilot answers to this device's input, so its view fields and position are left
  // alone. It still takes the second list, on which the host has the last word.
  if (p != w->local_pilot()) {
    set_all(*p, *view, 0, PILOT_VIEW());
    PilotGlide& g = _pilot_glides[static_cast<int>(*peer)];
    g.pilot = p;
    g.from = p->position;
    g.to = *at;
  }
  set_all(*p, *auth, 0, PILOT_AUTH());
  p->net_visual();
}

// Applies what passes field by field, so one bad value does not cost the rest. What a refused
// field does varies: some keep their last value, others fall back to empty or null.
void NetSync::apply_status(const NetValue& s) {
  World* w = world();
  if (!w || !s.get_record()) return;
  // Only what passed its check is kept, so readers of status() meet known types alone.
  NetValue kept = NetValue::record();
  Director* d = w->get_director();
  if (auto alarm = s.field("alarm").get_int(0, 3)) {
    kept.set("alarm", NetValue(*alarm));
    // Compared before the director's alarm is overwritten below; the other way round the change
    // would never be noticed and neither signal nor music would follow.
    if (d && d->alarm != *alarm) {
      if (w->game) {
        w->game->alarm_changed.emit(static_cast<int>(*alarm));
        w->game->music_intensity(*alarm > 0);
      }
    }
    if (d) d->alarm = static_cast<int>(*alarm);
  }
  if (d) {
    auto why = s.field("why").get_text(TEXT_MAX);
    // The reason, its time and the quiet time reset to empty or zero when missing, while the wave
    // fields below keep their last values.
    d->why = why ? std::string(*why) : std::string();
    d->why_t = static_cast<float>(s.field("why_t").get_real(-1e6, 1e6).value_or(0.0));
    d->_quiet = static_cast<float>(s.field("quiet").get_real(-1e6, 1e6).value_or(0.0));
    if (auto v = s.field("in_wave").get_bool()) d->in_wave = *v;
    if (auto v = s.field("timer").get_real(-1e6, 1e6)) d->timer = static_cast<float>(*v);
    if (auto v = s.field("waves").get_int(0, STAT_MAX)) d->waves = static_cast<int>(*v);
  }
  const NetValue& o = s.field("obj");
  auto title = o.field("title").get_text(TEXT_MAX);
  auto detail = o.field("detail").get_text(TEXT_MAX);
  auto progress = o.field("progress").get_real(0.0, 1.0);
  auto line = o.field("line").get_text(TEXT_MAX);
  auto color = o.field("color").get_color();
  // The objective is taken whole or not at all, so a title is not shown with another objective's
  // detail. Otherwise the previous one is carried over, as kept replaces _status at the end.
  if (title && detail && progress && line && color) {
    NetValue obj = NetValue::record();
    obj.set("title", NetValue(*title));
    obj.set("detail", NetValue(*detail));
    obj.set("progress", NetValue(*progress));
    obj.set("line", NetValue(*line));
    obj.set("color", NetValue(*color));
    kept.set("obj", std::move(obj));
  } else if (_status.has("obj")) {
    kept.set("obj", _status.field("obj"));
  }
  if (auto pt = s.field("pt").get_vector(POS_MAX)) kept.set("pt", NetValue(*pt));
  else if (_status.has("pt")) kept.set("pt", _status.field("pt"));
  if (auto v = s.field("extracting").get_bool()) w->extracting = *v;
  if (auto v = s.field("elapsed").get_real(0.0, 1e7)) w->elapsed = *v;
  for (const char* key : {"kills", "relays", "caches", "best_multi"})
    if (auto v = s.field("stats").field(key).get_int(0, STAT_MAX)) w->stats.set(key, static_cast<int>(*v));
  // Id 0 finds nothing, because entries are accepted from 1 upwards.
  auto one = [&](const char* key) -> Node* {
    auto id = s.field(key).get_int(0, PILOT_ID_BASE - 1);
    return id ? puppet(static_cast<int>(*id)) : nullptr;
  };
  // An evacuation that does not resolve leaves the old handle in place, whereas the two bosses
  // below are cleared to null.
  if (auto* e = dynamic_cast<Evac*>(one("evac"))) w->evac = e;
  w->boss = dynamic_cast<Enemy*>(one("boss"));
  w->miniboss = dynamic_cast<Enemy*>(one("mini"));
  if (const NetList* tasks = s.field("tasks").get_list(LIST_MAX)) {
    // Rebuilt in the order the host sent; if the list itself is missing or refused, the old tasks
    // stay.
    w->tasks.clear();
    for (const NetValue& t : *tasks)
      if (auto id = t.get_int(1, PILOT_ID_BASE - 1))
        if (auto* task = dynamic_cast<MissionTask*>(puppet(static_cast<int>(*id))); task && !task->is_queued_for_deletion())
          w->tasks.emplace_back(task);
  }
  _status = std::move(kept);
}

void NetSync::glide() {
  // The share of the glide done so far: with a gap of 0.1 s and 0.05 s gone it is 0.5, and a
  // puppet going from x 100 to 120 stands at 110. GLIDE_MAX limits it when the next tick is late,
  // and a gap of zero counts as arrived instead of being divided by.
  const double k = std::clamp(_gap > 0.0 ? _since_head / _gap : 1.0, 0.0, GLIDE_MAX);
  const float kf = static_cast<float>(k);
  for (auto& [id, p] : _puppets) {
    CanvasItem* n = p.node.get();
    if (n && p.gliding) n->position = p.from + (p.to - p.from) * kf;
  }
  World* w = world();
  Pilot* local = w ? w->local_pilot() : nullptr;
  for (auto& [peer, g] : _pilot_glides) {
    // The local pilot is tested again here, since a glide stored for a peer would otherwise pull
    // the player's own pilot about if it became the local one.
    Pilot* p = g.pilot.get();
    if (p && p != local) p->position = g.from + (g.to - g.from) * kf;
  }
}

}  // namespace zorvat
