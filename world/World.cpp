/*
 * Builds a mission from its map and answers the questions its actors ask while it runs. setup()
 * comes first and fixes the map, threat, loadout and random seeds; entering the tree then builds
 * once. A client places only the pilots, while a solo game or a host scans the map into pilots,
 * tasks, caches and enemies, then starts the objective. The pilot list lives in `game` and is
 * shared by spawning, the co-op roles and the queries. Placement draws from the one `rng`, so
 * changing the order of draws changes the layout a seed gives.
 */
#include "world/World.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>

#include "actors/objects/Cache.hpp"
#include "actors/objects/Cell.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/Nest.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Survivor.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/maps/Maps.hpp"
#include "data/Threat.hpp"
#include "core/net/Net.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/StableHash.hpp"
#include "world/fx/Decals.hpp"
#include "world/Director.hpp"
#include "world/map/MapView.hpp"
#include "world/net/NetSync.hpp"
#include "world/Tutorial.hpp"

namespace zorvat {

World::~World() = default;

void World::setup(const std::string& id, int level, const Json& gear) {
  map_id = id;
  map = &Maps::get_map(id);
  mission_type = std::string(map->type);
  rows.assign(map->rows.begin(), map->rows.end());
  cols = map->cols();
  lines = map->lines();
  threat = Threat::clamp_t(level);
  // Keys are written into the loadout below, so anything but an object is replaced by an empty
  // one.
  loadout = gear.is_object() ? gear : Json::object();
  // Training runs without chips. Elsewhere a loadout that already carries `kchips` keeps them, and
  // a missing set is filled from the saved data for the carried gun.
  if (map_id == "training") {
    loadout["kchips"] = Json::object();
  } else if (!loadout.contains("kchips") && game) {
    loadout["kchips"] = Chips::active(game->data, LoadoutRecord::item(loadout, "gun")).to_json();
  }
  _seed_rng();
  // The city drawing is the first child, so everything else lies on top of it.
  if (Node* old_view = find_child("MapView")) remove_child(old_view);
  MapView* view = add_child(std::make_unique<MapView>());
  move_child(view, 0);
  view->setup(*this);
  grid.build(rows);
  // Reads the wall rectangles from the grid, so it must follow grid.build().
  _build_walls();
}

// The first non-zero seed wins: the network's, then the game's override, then the clocks. Zero
// means unset, so it cannot be asked for as a seed.
void World::_seed_rng() {
  std::int64_t seed = net_seed;
  if (seed == 0 && game) seed = game->seed_override;
  if (seed != 0) {
    _seed = static_cast<std::uint64_t>(seed);
  } else {
    // No seed asked for: any mission will do.
    _seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  rng.seed(_seed);
  // A second stream derived from the seed, map and threat. Draws from `extra_rng` leave `rng`
  // untouched, so extras can be added without shifting the main placement, and equal inputs still
  // repeat.
  _extra_seed = StableHash::of_list({static_cast<std::int64_t>(_seed), std::string_view(map_id),
                                    static_cast<std::int64_t>(threat), std::string_view("extras")});
  extra_rng.seed(_extra_seed);
}

void World::_build_walls() {
  // A second setup() would otherwise leave the old walls standing beside the new ones.
  if (walls) remove_child(walls.get());
  auto body = std::make_unique<WallBody>();
  body->shapes = grid.space.wall_rects();
  walls = add_child(std::move(body));
}

// --- the build ---

void World::enter_tree() {
  if (_built || !map) return;
  _built = true;
  _build();
}

// The network node is cleared only if it still points here; a newer world that has already
// registered keeps its place.
void World::exit_tree() {
  // The pilot list outlives the mission in the game; its handles read null once we are freed.
  if (Net* n = net(); n && n->world_node() == this) n->clear_world();
}

void World::_build() {
  auto layer = [this](const char* name, int z) {
    auto* item = make_child<CanvasItem>(name);
    item->z_index = z;
    return Handle<CanvasItem>(item);
  };
  auto* splats = make_child<Decals>();
  splats->z_index = DECALS_Z;
  decals = splats;
  _decals = splats;
  // Mission objects that lie under the actors go between these two.
  actors = layer("Actors", 0);
  fx_layer = layer("Fx", FX_Z);

  // Must come before any spawn: spawn_pilot() appends to this list and numbers names by its size,
  // and a solo game takes the front entry as its own pilot.
  if (game) game->pilots.clear();
  const Vec2 drop = _find_char('P');
  if (net_mode == NET_CLIENT) {
    _spawn_coop_pilots(drop, false);
  } else {
    // The scan comes first because it spawns the host's own pilot at the drop, around whom the
    // other players are placed, and fills `placed`, which the extra caches read.
    _scan_legend();
    // One extra cache for each player past the first: four players get three.
    if (player_count() > 1) _place_extra_caches(player_count() - 1);
    if (net_mode == NET_HOST && local_pilot()) _spawn_coop_pilots(local_pilot()->position, true);
    _place_side();
    _start_chips();
  }
  _add_director();
  if (net_mode != SOLO) _add_sync();
  // Needs a local pilot. On a client that means _spawn_coop_pilots() has already handed out the
  // roles.
  _add_camera();
  _add_ambient();
  if (add_hud) hud = add_hud(*this);
  // The vignette and the intro delivery follow the camera.
  if (net_mode == SOLO && map_id != "training" && local_pilot() && (!game || game->data.get_bool("intro", true)))
    _start_intro();
  // A client stops here; the objective, the tutorial and the opening tips belong to solo games and
  // hosts.
  if (net_mode == NET_CLIENT) return;
  _start_objective();
  if (map_id == "training") {
    // The tutorial places its own robots, so the director stays in the tree but does not step.
    if (Director* d = get_director()) d->set_physics_process(false);
    Tutorial* t = add_child(std::make_unique<Tutorial>());
    tutorial = t;
    t->setup(*this);
    return;
  }
  if (game && map && !map->brief.empty()) game->say.emit(std::string(map->brief));
  if (game && !game->data.get_bool("tips_seen", false)) _tip_step(0);
}

// Each tip sets the timer for the next, so a finished mission breaks the chain at the next firing.
void World::_tip_step(int index) {
  if (!tree()) return;
  tree()->create_timer(TIP_GAP, this, [this, index] {
    if (finished || !tree() || !game) return;
    say(_tip_line(index));
    if (index + 1 < TIP_COUNT) {
      _tip_step(index + 1);
    } else {
      // Set after the last tip alone: a mission that ends sooner leaves the flag unset, and the
      // tips begin again from the first next time.
      game->data.set("tips_seen", true);  // written by the next save
    }
  });
}

// Names the buttons after the gadget and special actually carried, with FRAG and OVERCLOCK when
// the kit gives no label.
std::string World::_tip_line(int index) const {
  const std::string gadget(Kit::gadget_button(Kit::fix_id("gadget", LoadoutRecord::item(loadout, "gadget"))));
  const std::string special(
      Kit::zorvation_button(Kit::fix_id("zorvation", LoadoutRecord::item(loadout, "zorvation"))));
  switch (index) {
    case 0: return "Your gun aims for you, but only at enemies that have already seen the mech.";
    case 1: return "MELEE hits hard up close. Catch one that hasn't seen you for a silent TAKEDOWN.";
    case 2: return "DASH to dodge. Dash straight into an enemy for a DASH STRIKE.";
    case 3: return (gadget.empty() ? std::string("FRAG") : gadget) + ": hold, drag to aim, let go. You carry two.";
    default:
      return (special.empty() ? std::string("OVERCLOCK") : special) +
             " fills while you fight. Tap it when it reads READY.";
  }
}

// Walks the map row by row, left to right. The order matters: it fixes the random draws and the
// task numbers.
void World::_scan_legend() {
  placed.clear();
  relay_spots = {};
  // Looked up ahead of the scan because enemy rolls need the drop even for cells that come before
  // it.
  const Vec2 drop = _find_char('P');
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < cols; ++x) {
      const char ch = cell_char({x, y});
      const TileLegend::Place place = TileLegend::of(ch);
      if (place == TileLegend::Place::NOTHING) continue;
      TileLegend::Mark mark{ch, place, {x, y}, cell_center({x, y}), {}};
      // The drop spawns its pilot at once and is not recorded in `placed`.
      if (place == TileLegend::Place::DROP) {
        spawn_pilot(mark.at);
        continue;
      }
      // Posts roll as the scan meets them, so the draws keep the placement order.
      mark.enemies = TileLegend::enemies_at(place, mark.at, drop, threat, rng);
      // Digit '1' goes to slot 0; the relay's number adds the one back below.
      if (place == TileLegend::Place::RELAY) relay_spots[static_cast<std::size_t>(ch - '1')] = mark.at;
      _place(mark);
      // Moved from last, since _place() still reads the mark's enemies.
      placed.push_back(std::move(mark));
    }
  // The relays follow the scan, one per digit in ascending order, after the other tasks.
  for (std::size_t d = 0; d < relay_spots.size(); ++d) {
    // Digits absent from the map are skipped without renumbering: a map with 1 and 3 gets relays
    // numbered 1 and 3.
    if (!relay_spots[d]) continue;
    auto relay = std::make_unique<Relay>();
    relay->number = static_cast<int>(d) + 1;
    Relay* raw = relay.get();
    _add_task(std::move(relay), *relay_spots[d]);
    relays.emplace_back(raw);
  }
}

// Position and world are set before the task joins the tree, so they are in place when it enters.
// Ownership passes to the parent node; `tasks` keeps a handle, and its size numbers the next nest,
// cell or survivor.
void World::_add_task(std::unique_ptr<MissionTask> task, Vec2 at) {
  task->position = at;
  task->world = this;
  MissionTask* raw = actors ? actors->add_child(std::move(task)) : add_child(std::move(task));
  raw->completed.connect(this, [this](MissionTask& t) { _on_task_done(t); });
  if (auto* s = dynamic_cast<Survivor*>(raw)) s->lost.connect(this, [this](MissionTask& t) { _on_survivor_lost(t); });
  tasks.emplace_back(raw);
}

void World::_place(const TileLegend::Mark& mark) {
  using Place = TileLegend::Place;
  switch (mark.place) {
    case Place::NEST:
    case Place::SURVIVOR:
    case Place::CELL: {
      // A task numbered by the tasks placed so far, its completion tied to the objective.
      std::unique_ptr<MissionTask> task;
      if (mark.place == Place::NEST) task = std::make_unique<Nest>();
      else if (mark.place == Place::CELL) task = std::make_unique<Cell>();
      else task = std::make_unique<Survivor>();
      // Counted before _add_task() appends, so the first task is 1. Nests, cells and survivors
      // share this one sequence.
      task->number = static_cast<int>(tasks.size()) + 1;
      _add_task(std::move(task), mark.at);
      break;
    }
    case Place::CACHE:
      _add_cache(mark.at);
      break;
    case Place::EVAC: {
      if (evac) break;  // a map holds one zone; the first counts
      auto zone = std::make_unique<Evac>();
      zone->position = mark.at;
      zone->world = this;
      evac = actors ? actors->add_child(std::move(zone)) : add_child(std::move(zone));
      break;
    }
    default:
      // Enemy cells: one unaware enemy per entry, each drawing as it enters.
      for (const TileLegend::Spawn& sp : mark.enemies) {
        Enemy* e = spawn_enemy(sp.kind, sp.at, false);
        // With several such enemies, the last one spawned is the boss that is kept.
        if (e && (mark.place == Place::BOSS || mark.place == Place::TITAN)) boss = e;
      }
      break;
  }
}

// The caller must have checked that a local pilot exists; it is dereferenced here without a test.
void World::_start_intro() {
  Pilot* p = local_pilot();
  auto flight = std::make_unique<Dropship>();
  Dropship* raw = fx_layer ? fx_layer->add_child(std::move(flight)) : add_child(std::move(flight));
  raw->setup_deliver(*this, *p);
  intro_ship = raw;
  std::string name(map && !map->name.empty() ? map->name : std::string_view(map_id));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string type(mission_type);
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  card_title = name;
  card_line = (daily ? "DAILY · " : "") + type + " · LEVEL " + std::to_string(threat);
  card_shown.emit(card_title, card_line);
}

// A client gets a director too, so get_director() works there, but its physics step is off.
void World::_add_director() {
  if (Node* old = find_child("Director")) remove_child(old);
  auto d = std::make_unique<Director>();
  Director* raw = add_child(std::move(d));
  director = raw;
  raw->setup(*this);
  if (net_mode == NET_CLIENT) raw->set_physics_process(false);
}

void World::_add_cache(Vec2 at) {
  auto c = std::make_unique<Cache>();
  c->position = at;
  c->world = this;
  actor_layer().add_child(std::move(c));
}

Director* World::get_director() const { return dynamic_cast<Director*>(director.get()); }

// Adds `n` caches in two passes: first collect the floor cells that qualify, then choose among
// them so that caches spread out. With no qualifying cell nothing is added.
void World::_place_extra_caches(int n) {
  const Vec2 drop = _find_char('P');
  const GridCell drop_cell = cell_of(drop);
  std::vector<Vec2> keep_off;  // tasks and the evacuation zone
  std::vector<Vec2> existing;  // caches
  for (const TileLegend::Mark& m : placed) {
    if (TileLegend::is_task(m.place) || m.place == TileLegend::Place::RELAY || m.place == TileLegend::Place::EVAC)
      keep_off.push_back(m.at);
    if (m.place == TileLegend::Place::CACHE) existing.push_back(m.at);
  }
  std::vector<Vec2> candidates;
  // Leaves out the outermost ring, so the four neighbours looked at below lie inside the map.
  for (int y = 1; y <= lines - 2; ++y)
    for (int x = 1; x <= cols - 2; ++x) {
      const char ch = cell_char({x, y});
      if (ch != '.' && ch != ',') continue;
      const int walls_beside = is_wall({x - 1, y}) + is_wall({x + 1, y}) + is_wall({x, y - 1}) + is_wall({x, y + 1});
      // One or two walls beside the cell means an edge, a corner or a corridor. Open floor has
      // none and a dead end has three, and both are passed over.
      if (walls_beside < 1 || walls_beside > 2) continue;
      const Vec2 at = cell_center({x, y});
      if (at.distance_to(drop) < CACHE_FROM_DROP) continue;
      if (std::any_of(keep_off.begin(), keep_off.end(), [&](Vec2 p) { return at.distance_to(p) < CACHE_FROM_TASK; }))
        continue;
      // A cache must be reachable on foot from the drop. The path search comes last, after the
      // cheap tests have thinned the cells.
      if (grid.paths.find_cell_path(drop_cell, {x, y}).empty()) continue;
      candidates.push_back(at);
    }
  if (candidates.empty()) return;
  for (int i = 0; i < n; ++i) {
    Vec2 best;
    float best_d = -1.0f;
    // Draws several random cells and keeps the one whose nearest cache is farthest. Picks scoring
    // 300, 900 and 500 give the 900 one.
    for (int pick = 0; pick < CACHE_PICKS; ++pick) {
      const Vec2 at = candidates[rng.randi() % static_cast<std::uint32_t>(candidates.size())];
      // Also the score when no cache exists yet; all picks then tie, and the strict comparison
      // keeps the first.
      float nearest = CACHE_NONE_NEAR;
      for (Vec2 c : existing) nearest = std::min(nearest, at.distance_to(c));
      if (nearest > best_d) {
        best_d = nearest;
        best = at;
      }
    }
    _add_cache(best);
    cache_spots.push_back(best);
    // The next cache in the loop has to keep its distance from this one too.
    existing.push_back(best);
  }
}

// Tries the slot's own offset, then the other offsets pulled in towards the centre, then a step to
// the side. The first two need a cell that is no wall and a clear line from the centre.
Vec2 World::drop_spot(Vec2 center, int slot) const {
  const auto n = DROP_OFFSETS.size();
  const Vec2 wanted = center + DROP_OFFSETS[static_cast<std::size_t>(slot) % n];
  if (!is_wall(cell_of(wanted)) && has_los(center, wanted)) return wanted;
  // Grows with the slot, so two players who fall back to the same offset do not stand on one
  // point.
  const float nudge = DROP_FALLBACK_NUDGE * static_cast<float>(slot);
  for (std::size_t k = 1; k < n; ++k) {
    const Vec2 near = center + DROP_OFFSETS[k] * DROP_FALLBACK_SHARE;
    if (!is_wall(cell_of(near)) && has_los(center, near)) return near + Vec2{nudge, nudge};
  }
  return center + Vec2{DROP_LAST_STEP * static_cast<float>(slot), 0.0f};
}

// The index in `net_players` is the drop slot. On a host, entry 0 is the pilot the scan already
// spawned, so it is reused; a client spawns all of them, its own included.
void World::_spawn_coop_pilots(Vec2 center, bool host) {
  for (std::size_t i = 0; i < net_players.size(); ++i) {
    const int slot = static_cast<int>(i);
    Pilot* p = nullptr;
    if (host && i == 0) {
      p = local_pilot();
    } else {
      // The peer's own loadout arrives with its player info; until then the mission's serves.
      p = spawn_pilot(drop_spot(center, slot));
    }
    if (!p) continue;
    p->peer_id = net_players[i];
    // Peer 1 is the host, whose mech is driven here; the others wait for input from their peers.
    if (host) p->net_role = p->peer_id == 1 ? Pilot::ROLE_LOCAL : Pilot::ROLE_REMOTE;
  }
  if (!host) _set_client_roles();
}

void World::_set_client_roles() {
  const int me = my_peer();
  for (Pilot* p : pilots()) {
    p->net_role = p->peer_id == me ? Pilot::ROLE_OWN : Pilot::ROLE_PUPPET;
    // Another player's mech moves only by snapshot.
    if (p->net_role == Pilot::ROLE_PUPPET) p->set_physics_process(false);
  }
}

// --- co-op ---

Net* World::net() const {
  SceneTree* t = tree();
  // Found by name under the root on each call. Null without a tree or without such a node, so
  // callers test it.
  return t && t->root() ? dynamic_cast<Net*>(t->root()->find_child("Net")) : nullptr;
}

int World::my_peer() const {
  // A preset id wins over the network's; with neither, the answer is 1, the host's id.
  if (net_me != 0) return net_me;
  Net* n = net();
  return n ? n->my_id() : 1;
}

void World::_add_sync() {
  if (Node* old = find_child("NetSync")) remove_child(old);
  NetSync* s = add_child(std::make_unique<NetSync>());
  s->setup(*this, net_mode == NET_HOST);
  sync = s;
  if (Net* n = net()) n->set_world(this, this);
  _wire_net();
}

// Only a running client with its sync in place applies snapshots. Bytes that do not unpack are
// dropped without a reply.
void World::net_apply_packet(std::span<const std::uint8_t> bytes) {
  if (finished || net_mode != NET_CLIENT || !sync) return;
  if (auto chunk = NetSync::unpack(bytes)) sync->apply(*chunk);
}

void World::net_remote_input(int peer, const NetValue& input) {
  if (finished || net_mode != NET_HOST) return;
  Pilot* p = pilot_for(peer);
  // The role test keeps a peer's input from driving the host's own mech.
  if (p && p->net_role == Pilot::ROLE_REMOTE) p->net_apply_input(input);
}

void World::_add_camera() {
  Pilot* p = local_pilot();
  if (!p) return;
  // A child of the pilot that also follows it, so the camera goes when the pilot does.
  auto* cam = p->make_child<Camera2D>("Camera");
  cam->target = p;
  cam->zoom = CAMERA_ZOOM;
  cam->smoothing_enabled = true;
  cam->smoothing_speed = CAMERA_SMOOTHING;
  cam->limit_left = -CAMERA_MARGIN_X;
  cam->limit_top = -CAMERA_MARGIN_Y;
  // The limit is the map's width in world units plus a margin, so the view can run a little past
  // the edge.
  cam->limit_right = static_cast<float>(cols * MapGrid::CELL) + CAMERA_MARGIN_X;
  cam->limit_bottom = static_cast<float>(lines * MapGrid::CELL) + CAMERA_MARGIN_Y;
  cam->make_current();
  camera = cam;
}

// --- pilots ---

Pilot* World::spawn_pilot(Vec2 at, const Json& gear) {
  auto p = std::make_unique<Pilot>();
  const int n = game ? static_cast<int>(game->pilots.size()) : static_cast<int>(pilots().size());
  char name[32];
  std::snprintf(name, sizeof name, "Pilot%d", n + 1);
  p->set_name(name);
  p->position = at;
  p->world = this;
  // Empty or non-object gear falls back to the mission's loadout.
  p->loadout = (gear.is_object() && !gear.empty()) ? gear : loadout;
  Pilot* raw = actors ? actors->add_child(std::move(p)) : add_child(std::move(p));
  if (game) game->pilots.emplace_back(raw);
  return raw;
}

// Dead pilots are included, while freed ones drop out because their handles read null. The raw
// pointers are for use at once, not for keeping.
std::vector<Pilot*> World::pilots() const {
  std::vector<Pilot*> out;
  if (!game) return out;
  for (const Handle<EnemyTarget>& h : game->pilots)
    if (auto* p = dynamic_cast<Pilot*>(h.get())) out.push_back(p);
  return out;
}

// Each holder owns one bit, so overlapping requests do not cancel each other. With holders 1 and 2
// on, the mask is 3; releasing 1 leaves 2 and the shield stays, and releasing 2 ends it.
void World::shield_local(int holder, bool on) {
  const bool was = _shield_holds != 0;
  _shield_holds = on ? (_shield_holds | holder) : (_shield_holds & ~holder);
  const bool now = _shield_holds != 0;
  // Only a change between held and not held goes further, so a second holder sends no message to
  // the host.
  if (was == now) return;
  if (net_mode == NET_CLIENT) {
    // The host decides immunity; it sets the flag on this client's mech.
    act("picking", Json::array({now}));
    return;
  }
  if (Pilot* p = local_pilot()) p->immune = now;
}

// Solo takes the first pilot, a host looks up peer 1, and a client looks for the role it was
// given. Can be null, for instance before the spawn.
Pilot* World::local_pilot() const {
  std::vector<Pilot*> list = pilots();
  if (net_mode == SOLO) return list.empty() ? nullptr : list.front();
  // The host is peer 1; a client's own mech is the one it drives.
  if (net_mode == NET_HOST) return pilot_for(1);
  for (Pilot* p : list)
    if (p->net_role == Pilot::ROLE_OWN) return p;
  return nullptr;
}

Pilot* World::pilot_for(int peer) const {
  for (Pilot* p : pilots())
    if (p->peer_id == peer) return p;
  return nullptr;
}

int World::crew_near(Vec2 at, float radius) const {
  int n = 0;
  for (Pilot* p : pilots())
    if (!p->dead && p->position.distance_to(at) <= radius) ++n;
  return n;
}

double World::team_work(Vec2 at, float radius) const {
  const int n = crew_near(at, radius);
  if (n == 0) return 0.0;
  // Indexed by crew size, with larger crews capped at the last entry: in a table of five, a crew
  // of six reads entry 4.
  return TEAM_WORK[std::min(static_cast<std::size_t>(n), TEAM_WORK.size() - 1)];
}

// The colour follows the place in `net_players`, not the peer id. Unlisted pilots and places past
// the table are cyan.
Color World::team_color(const Pilot* pilot) const {
  if (!pilot) return Palette::CYAN;
  auto it = std::find(net_players.begin(), net_players.end(), pilot->peer_id);
  if (it == net_players.end()) return Palette::CYAN;
  const auto i = static_cast<std::size_t>(it - net_players.begin());
  return i < TEAM_COLORS.size() ? TEAM_COLORS[i] : Palette::CYAN;
}

// Player records come over the network, so the shape is checked step by step, and anything but a
// non-empty string name gives "FRIEND".
std::string World::player_name(const Pilot* pilot) const {
  const Net* n = pilot ? net() : nullptr;
  if (n) {
    auto it = n->players.find(pilot->peer_id);
    if (it != n->players.end() && it->second.is_object()) {
      auto name = it->second.find("name");
      if (name != it->second.end() && name->is_string() && !name->get<std::string>().empty()) return name->get<std::string>();
    }
  }
  return "FRIEND";
}

std::string_view World::time_of_day() const { return map && !map->time.empty() ? map->time : "night"; }

// --- per step ---

void World::physics_process(double dt) {
  if (finished || !_built) return;
  elapsed += dt;
  // Revives and the side objective are settled by the host; a client skips both.
  if (player_count() > 1 && net_mode != NET_CLIENT) _coop_revives(static_cast<float>(dt));
  if (net_mode != NET_CLIENT) _check_side(dt);
  _tip_t -= dt;
  if (_tip_t <= 0.0) {
    // Reset rather than added to, so one long frame cannot set off several checks in a row.
    _tip_t = TIP_AGAIN;
    check_tips();
  }
}

// --- queries ---

Vec2 World::spawn_spot(Vec2 around) {
  std::vector<Vec2> at;
  if (game)
    for (const Handle<EnemyTarget>& p : game->pilots)
      if (p) at.push_back(p->get_global_position());
  return grid.spawn_spot(around, rng, at);
}

std::vector<Node*> World::enemies() const {
  return tree() ? tree()->get_nodes_in_group("enemies") : std::vector<Node*>{};
}

bool World::alert_enemy_near(Vec2 at, float radius) const {
  // Enemies that were alerted but are now searching do not count.
  for (const Enemy* e : living_enemies())
    if (!e->dead && e->alerted && !e->searching && e->position.distance_to(at) <= radius) return true;
  return false;
}

int World::emp_pulse(Vec2 at, float radius, float seconds) {
  int n = 0;
  for (Enemy* e : living_enemies()) {
    // The enemy's own radius extends the reach: a pulse of 100 catches a machine of radius 30 at
    // distance 120, since the limit is 130.
    if (e->dead || !e->_is_machine() || e->position.distance_to(at) > radius + e->radius) continue;
    // Bosses get a fixed stun whatever the pulse asks for.
    e->stun_at_least(e->is_boss() ? EMP_BOSS_STUN : seconds);
    line_flash(at, e->position, EMP_COLOR, 2.0f, true);
    ++n;
  }
  emp_fx(at, radius);
  return n;
}

// --- kills and combat hooks ---

void World::on_armor_clink(Enemy&) {
  // The tutorial's armor step teaches this in its own words.
  if (map_id == "training") return;
  _tip_once("armor", "Bullets bounce off that armour. Use MELEE or a GRENADE, or shoot it in the back.");
}

void World::on_roller_dazed(Enemy&) {
  shout("HATCH OPEN!", Palette::AMBER);
  _tip_once("roller_open", "It crashed! The hatch is open: hit the glowing core with everything.");
}

// Starts from the living pilot nearest the objective, or the objective itself when nobody is
// alive.
Enemy* World::spawn_roller() {
  const Vec2 goal = objective_point();
  Pilot* near = nearest_living_pilot(goal);
  const Vec2 around = near ? near->position : goal;
  Vec2 at = spawn_spot(around);
  auto walled = [this](Vec2 p) {
    const GridCell c = cell_of(p);
    return is_wall({c.x - 1, c.y}) || is_wall({c.x + 1, c.y}) || is_wall({c.x, c.y - 1}) || is_wall({c.x, c.y + 1});
  };
  // Rerolls while a wall touches the spot on one of its four sides. Once the tries run out, the
  // last spot is taken as it is.
  for (int i = 0; i < ROLLER_SPOT_TRIES && walled(at); ++i) at = spawn_spot(around);
  Enemy* roller = spawn_enemy("roller", at, true);
  miniboss = roller;
  say("Something big is rolling in: an IRON ROLLER. Bullets bounce off it. Make it crash into a wall, then hit "
      "the glowing core.");
  play("alarm");
  shout("IRON ROLLER!", Palette::RED);
  return roller;
}

// Does not spare the thrower, and the damage share is the same anywhere inside the radius.
void World::friendly_blast(Vec2 at, float radius, float damage, const std::string& source) {
  for (Pilot* p : pilots())
    if (p && !p->dead && p->position.distance_to(at) <= radius) p->friendly_hit(FRIENDLY_SHARE * damage, at, source);
}

void World::input(InputEvent& event) {
  Dropship* intro = intro_ship.get();
  // Input matters here only while the intro flight has yet to deliver the mech.
  if (!intro || intro->_delivered || intro->done) return;
  bool press = false;
  // Releases and key repeats do not count, so a key held since before the intro does not skip it.
  if (auto* k = dynamic_cast<InputEventKey*>(&event)) press = k->pressed && !k->echo;
  else if (auto* m = dynamic_cast<InputEventMouseButton*>(&event)) press = m->pressed;
  else if (auto* t = dynamic_cast<InputEventTouch*>(&event)) press = t->pressed;
  else if (auto* g = dynamic_cast<InputEventGamepadButton*>(&event)) press = g->pressed;
  if (press) intro->skip();
}

// The map view draws the city; the World itself draws nothing.
void World::draw(Canvas&) {}

void World::pilot_deal(Pilot& by, EnemyBody& enemy, float amount, Vec2 push, int ap) {
  by.deal(&enemy, amount, push, ap);
}

Vec2 World::pilot_gun_lift(const Pilot& pilot, Vec2 dir) const { return pilot.gun_lift(dir); }

// Empty without a camera, which is the case when there was no local pilot to attach one to.
std::optional<Vec2> World::pointer() const {
  if (!camera) return std::nullopt;
  return camera->screen_to_world(Input::current().mouse_position());
}

}  // namespace zorvat
