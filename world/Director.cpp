/*
 * Turns the alarm level into enemy drops. Task starts, swarm calls and extraction go through
 * raise_to, and physics_process then advances the swarm calls, the quiet count and the waves on
 * each step. `timer` is shared: within a wave it holds the wave's remaining time, between waves
 * the time to the next one. Waves and swarm calls both end in _drop_pod, and both first compare
 * alerted enemies plus falling pods with cap(). setup must bind the world before any of this has
 * an effect.
 */
#include "world/Director.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "actors/enemies/Enemy.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "world/DropPod.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {

std::size_t level_of(const World& w) { return static_cast<std::size_t>(Threat::lv(w.threat)); }

}  // namespace

void Director::setup(World& w) {
  world = &w;
  const std::string_view type = w.mission_type;
  // Other mission types draw nothing from the generator here and leave roller_due as it was.
  if (type == "uplink" || type == "sweep" || type == "salvage" || type == "rescue")
    roller_due = w.rng.randf() < static_cast<float>(Threat::ROLLER[level_of(w)]);
}

// --- counts ---

int Director::alive() const {
  if (!world) return 0;
  int n = 0;
  // Enemies that haven't been alerted take no room under the cap, and neither do beacons.
  for (const Enemy* e : world->living_enemies())
    if (!e->dead && e->alerted && e->kind != "beacon") ++n;
  return n;
}

int Director::_pods() const { return tree() ? tree()->count_in_group("drop_pods") : 0; }

// Unlike alive(), this also counts enemies that are not alerted. Pods are included so that several
// falling at once can't pass a limit on their kind.
int Director::count_kind(std::string_view kind) const {
  if (!world) return 0;
  int n = 0;
  for (const Enemy* e : world->living_enemies())
    if (!e->dead && e->kind == kind) ++n;
  if (tree())
    for (Node* node : tree()->get_nodes_in_group("drop_pods"))
      if (auto* pod = dynamic_cast<DropPod*>(node); pod && pod->kind == kind) ++n;
  return n;
}

int Director::cap() const {
  if (!world) return 0;
  return Threat::CAP[level_of(*world)] + world->team(ActorWorld::TEAM_CAP);
}

int Director::wave_size() const {
  if (!world) return 0;
  double n = 2 + 3 * alarm + Threat::WAVE_BONUS[level_of(*world)];
  // The size is cut to a whole number after each factor, so the steps can't be merged. At alarm 3
  // with no bonus and a team factor of 1 it is 11; the roller makes it 8 (from 8.8) and "swarm"
  // then 12, where rounding only at the end would give 13.
  n = static_cast<int>(n * world->team(ActorWorld::TEAM_WAVE));
  if (roller_out()) n = static_cast<int>(n * ROLLER_WAVE);
  if (world->has_mod("swarm")) n = static_cast<int>(n * SWARM_MOD);
  return static_cast<int>(n);
}

float Director::break_time() const {
  if (!world) return 0.0f;
  const auto b = static_cast<float>(Threat::BREAK[level_of(*world)]);
  return extracting ? b * 0.5f : b;
}

bool Director::roller_out() const { return world && world->miniboss && !world->miniboss->dead; }

float Director::calming() const {
  if (alarm == 0 || extracting || in_wave || _quiet <= 0.0f) return -1.0f;
  // After 7 quiet seconds of the 28 this gives 0.25.
  return std::clamp(_quiet / QUIET_TO_DROP, 0.0f, 1.0f);
}

bool Director::_hunted() const {
  if (!world) return false;
  for (const Enemy* e : world->living_enemies())
    if (!e->dead && e->alerted && !e->searching && e->kind != "beacon") return true;
  return false;
}

// --- what raises the alarm ---

void Director::_mark_seen_near_objective() {
  if (!world) return;
  if (Pilot* p = world->nearest_living_pilot(world->objective_point())) spotted_at(p->position);
}

void Director::found_by(Enemy&, Vec2 at) {
  spotted_at(at);
  // The position above is noted on every call; only the spoken line and sound are held to one per
  // 12 seconds. The starting time of -99 lets the first one through even at the start of a
  // mission.
  if (!world || world->elapsed - _found_line_t <= FOUND_LINE_GAP) return;
  _found_line_t = world->elapsed;
  world->say("They found us! The rest of them are coming.");
  world->play("spotted");
}

void Director::raise_to(int level, const std::string& reason) {
  level = std::clamp(level, 0, 3);
  _mark_seen_near_objective();
  // The alarm is never lowered here, but a call at or below the present level still restarts the
  // quiet count.
  if (level <= alarm) {
    _quiet = 0.0f;
    return;
  }
  if (!reason.empty()) {
    why = reason;
    why_t = WHY_TIME;
  }
  // Taken before `alarm` changes, because both the tip and the wave reset below depend on the old
  // level.
  const bool from_quiet = alarm == 0;
  Game* game = world ? world->game.get() : nullptr;
  if (from_quiet && game && world->map_id != "training") {
    Json& tips = game->data.record("tips");
    // The flag in the game's data keeps this explanation from being said again.
    if (!json::get_bool(tips, "alarm", false)) {
      world->say("Threat's up! They know we're here, so waves will drop in. Break line of sight and stay quiet, "
                 "and it goes back down.");
      tips["alarm"] = true;
    }
  }
  alarm = level;
  _quiet = 0.0f;
  if (game) {
    game->alarm_changed.emit(alarm);
    game->play("alarm");
    game->music_intensity(true);
  }
  // Only a rise from zero sets up a new first wave; going from 1 to 2 leaves a running wave and
  // its timer alone. The clearing matters because the alarm can fall to zero in mid-wave, which
  // leaves in_wave and _wave_left set.
  if (from_quiet) {
    in_wave = false;
    _wave_left = 0;
    timer = FIRST_WAVE;
  }
}

void Director::on_task_started(int number) {
  if (!world) return;
  // With no task done this asks for level 1, with one done for 2, and from two on for 3.
  raise_to(std::min(3, world->tasks_done() + 1), "THE JOB IS LOUD");
  if (world->mission_type == "uplink") {
    char line[96];
    std::snprintf(line, sizeof line, "Relay %d is waking up. That noise will bring them.", number);
    world->say(line);
  } else if (world->mission_type == "sweep") {
    world->say("Planting. The whole hive heard that.");
  }
}

void Director::start_extract() {
  extracting = true;
  raise_to(3, "EXTRACTION: EVERYONE'S COMING");
  in_wave = false;
  _wave_left = 0;
  // Set after raise_to, which puts FIRST_WAVE in the timer when the alarm was at zero. Extraction
  // thus always waits 3 seconds, not 4.
  timer = EXTRACT_WAVE;
}

void Director::call_swarm(Vec2 at, int count) {
  // Levels 0 and 1 go to 2, while 2 and 3 go to 3. Counts of overlapping calls add up, but the
  // pods still owed all move to the newest position.
  raise_to(std::clamp(alarm + 1, 2, 3), "A TOWER SPOTTED YOU");
  _call_left += std::max(0, count);
  _call_at = at;
  _call_t = 0.0f;
}

// --- the fixed step ---

void Director::physics_process(double step) {
  const auto dt = static_cast<float>(step);
  if (!world || world->finished) return;
  // Runs ahead of the alarm test, so pods already called for don't depend on the level.
  _swarm_step(dt);
  why_t = std::max(0.0f, why_t - dt);
  _roller_check();
  if (world->objective_busy()) _mark_seen_near_objective();
  if (alarm == 0) return;
  _tick_quiet(dt);
  // Tested again because _tick_quiet may just have brought the alarm to zero, and then no wave may
  // start or go on.
  if (alarm == 0) return;
  timer -= dt;
  if (in_wave) {
    _wave_step(dt);
  } else if (timer <= 0.0f) {
    _start_wave();
  }
}

void Director::_swarm_step(float dt) {
  if (_call_left <= 0) return;
  _call_t -= dt;
  if (_call_t > 0.0f) return;
  _call_t = SWARM_GAP;
  --_call_left;
  // A pod the cap refuses is lost, not delayed.
  if (alive() + _pods() >= cap()) return;
  const Vec2 at = _near(_call_at, SWARM_SPREAD);
  // Without a search point the pod's enemy comes out alerted, unlike those of a wave.
  _drop_pod(at, _pick_kind(), std::nullopt);
}

void Director::_roller_check() {
  if (!roller_due || roller_sent || extracting || world->map_id == "training") return;
  // Needs a raised alarm and either one finished task or more than 150 seconds of mission.
  if (alarm < 1 || (world->tasks_done() < 1 && world->elapsed <= ROLLER_AFTER)) return;
  roller_sent = true;
  world->spawn_roller();
}

void Director::_tick_quiet(float dt) {
  if (extracting) return;
  // Only hunting enemies and objective work hold the count; a wave of searchers does not, so
  // staying hidden through the waves still lowers the alarm.
  if (world->objective_busy() || _hunted()) {
    _quiet = 0.0f;
    return;
  }
  _quiet += dt;
  // Each level needs its own 28 seconds, so going from 3 to quiet takes 84 seconds without a
  // disturbance.
  if (_quiet < QUIET_TO_DROP) return;
  _quiet = 0.0f;
  --alarm;
  if (world->game) world->game->alarm_changed.emit(alarm);
  if (alarm > 0) return;
  world->say("Threat's down. We're quiet again.");
  if (world->game) world->game->music_intensity(false);
}

void Director::_wave_step(float dt) {
  _drop_t -= dt;
  if (_wave_left > 0 && _drop_t <= 0.0f) {
    // Spreads the drops over the wave: a size of 7 gives one every 0.5 seconds. The size is worked
    // out anew each time, so an alarm raised in mid-wave shortens the gap.
    _drop_t = WAVE_TIME / static_cast<float>(std::max(1, wave_size()));
    if (alive() + _pods() < cap()) _drop_one();
    // Counted down even when the cap or a lack of living pilots stops the drop, so a wave can't
    // hang waiting for room.
    --_wave_left;
  }
  if (_wave_left <= 0 && timer <= 0.0f) {
    in_wave = false;
    timer = break_time();
  }
}

void Director::_start_wave() {
  in_wave = true;
  ++waves;
  world->play("wave");
  _wave_left = wave_size();
  timer = WAVE_TIME;
  _heavy_left = 0;
  const std::size_t lv = level_of(*world);
  // Drawn before roller_out() is asked, so each wave takes this number from the generator whether
  // or not the roller is out.
  const bool first = world->rng.randf() < static_cast<float>(Threat::JUGG_WAVE[lv]);
  if (first && !roller_out()) {
    _heavy_left = 1;
    if (world->rng.randf() < static_cast<float>(Threat::JUGG_WAVE2[lv])) ++_heavy_left;
  }
  // One landing area serves the whole wave; each pod is scattered around it.
  _breach = world->spawn_spot(_wave_target());
  _drop_t = 0.0f;
}

Vec2 Director::_wave_target() const {
  if (seen_yet()) return last_seen;
  const Vec2 goal = world->objective_point();
  if (Pilot* p = world->nearest_living_pilot(goal)) return p->position;
  return goal;
}

void Director::_drop_one() {
  if (!world->nearest_living_pilot(world->objective_point())) return;
  if (!_breach) _breach = world->spawn_spot(_wave_target());
  std::string kind = _pick_kind();
  if (_heavy_left > 0) {
    --_heavy_left;
    // The heavy slot is used up even when the limit is reached, and the kind picked above then
    // stands.
    if (count_kind("jugg") < Threat::JUGG_MAX[level_of(*world)]) kind = "jugg";
  }
  const Vec2 at = _near(*_breach, BREACH_SPREAD);
  // The target is asked for again at each drop, so later pods search at the newest sighting and
  // not where the wave was first aimed.
  _drop_pod(at, kind, _wave_target());
}

std::string Director::_pick_kind() {
  Rng& rng = world->rng;
  const std::size_t lv = level_of(*world);
  float r = rng.randf();
  if (world->has_mod("leapers")) {
    if (r < 0.5f) return "leaper";
    // A fresh number is needed: what is left of the first draw lies between 0.5 and 1 and would
    // rarely or never reach the low bands below.
    r = rng.randf();
  }
  const auto ranged = static_cast<float>(Threat::RANGED[lv]);
  if (ranged > 0.0f && rng.randf() < ranged) {
    const char* kind = rng.randf() < 0.5f ? "sniper" : "mortar";
    int living = 0;
    for (const Enemy* e : world->living_enemies()) living += !e->dead && e->kind == kind;
    // With two of the chosen kind alive, the pick falls through to the melee and spitter bands
    // below.
    if (living < RANGED_MAX) return kind;
  }
  const auto brute = static_cast<float>(Threat::BRUTE[lv]);
  const auto spitter = static_cast<float>(Threat::SPITTER[lv]);
  const auto leaper = static_cast<float>(Threat::LEAPER[lv]);
  // The shares are stacked into bands. With 0.1, 0.2 and 0.3, a draw of 0.25 is past brute but
  // under 0.3, so it gives a spitter; from 0.6 up it is a skitter.
  if (r < brute) return "brute";
  if (r < brute + spitter) return "spitter";
  if (r < brute + spitter + leaper) return "leaper";
  return "skitter";
}

Vec2 Director::_near(Vec2 point, float spread) {
  Rng& rng = world->rng;
  for (int i = 0; i < NEAR_TRIES; ++i) {
    const float angle = rng.randf_range(0.0f, geo::TAU);
    const float dist = rng.randf_range(NEAR_MIN, spread);
    const Vec2 at = point + Vec2::from_angle(angle) * dist;
    // The line of sight keeps a pod from landing on the far side of a wall. When all twelve tries
    // fail, the point itself is used.
    if (!world->is_wall(world->cell_of(at)) && world->has_los(point, at)) return at;
  }
  return point;
}

void Director::_drop_pod(Vec2 at, const std::string& kind, std::optional<Vec2> search) {
  auto pod = std::make_unique<DropPod>();
  pod->kind = kind;
  pod->search_at = search;
  // A pod without a world frees itself on its first step, so this must be set before it joins the
  // layer.
  pod->world = world.get();
  pod->position = at;
  world->actor_layer().add_child(std::move(pod));
}

}  // namespace zorvat
