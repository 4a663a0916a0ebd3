/*
 * Answers the default grid queries, picks targets and spawns the nodes that actors ask their world
 * for. The pilot searches share one template over the run's pilot list and differ only in the test
 * they pass; the choice of what to chase starts from that search and then weighs the survivors.
 * The list of living enemies is cached, so enemies report when they arrive or leave. Spawned nodes
 * belong to the actor layer, and callers get pointers that own nothing.
 */
#include "actors/ActorWorld.hpp"

#include <cmath>
#include <memory>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/ordnance/Shell.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"

namespace zorvat {

Vec2 ActorWorld::ray_end(Vec2 a, Vec2 b) const {
  if (auto hit = space().intersect_ray(a, b)) return hit->point;
  return b;
}

bool ActorWorld::is_wall(GridCell cell) const {
  const PhysicsSpace& s = space();
  if (cell.x < 0 || cell.y < 0 || cell.x >= s.width() || cell.y >= s.height()) return true;
  return s.is_solid(cell.x, cell.y);
}

// Floors before the cast, because a cast alone rounds toward zero. With a cell size of 32, x = -1
// gives cell -1, which is_wall reads as outside, where a bare cast would give cell 0.
GridCell ActorWorld::cell_of(Vec2 point) const {
  const float c = space().cell_size();
  return {static_cast<int>(std::floor(point.x / c)), static_cast<int>(std::floor(point.y / c))};
}

namespace {

// The nearest living pilot that passes `keep`; a strictly nearer one wins.
template <class Keep>
Pilot* nearest_pilot_where(const ActorWorld& w, Vec2 from, Keep keep) {
  if (!w.game) return nullptr;
  Pilot* best = nullptr;
  float best_d = 0.0f;
  for (const Handle<EnemyTarget>& h : w.game->pilots) {
    auto* p = dynamic_cast<Pilot*>(h.get());
    if (!p || p->dead || p->is_queued_for_deletion() || !keep(*p)) continue;
    const float d = p->position.distance_squared_to(from);
    if (!best || d < best_d) {
      best = p;
      best_d = d;
    }
  }
  return best;
}

}  // namespace

Pilot* ActorWorld::nearest_seen_pilot(Vec2 from, bool lunge_hides) const {
  return nearest_pilot_where(*this, from, [lunge_hides](const Pilot& p) {
    return !p.unseen() && !p.arriving && !(lunge_hides && p._lunge_t > 0.0f);
  });
}

// The index stops at the table's last entry: two pilots in range give 1.5, and five would read
// entry 4, which is 2.0.
double ActorWorld::team_work(Vec2 at, float radius) const {
  if (!game) return 0.0;
  int n = 0;
  for (const Handle<EnemyTarget>& h : game->pilots)
    if (h && !h->dead && h->get_global_position().distance_to(at) <= radius) ++n;
  return n == 0 ? 0.0 : TEAM_WORK[std::min(static_cast<std::size_t>(n), TEAM_WORK.size() - 1)];
}

Pilot* ActorWorld::nearest_living_pilot(Vec2 from) const {
  return nearest_pilot_where(*this, from, [](const Pilot&) { return true; });
}

EnemyTarget* ActorWorld::nearest_target(Vec2 from) const {
  EnemyTarget* best = nearest_seen_pilot(from, false);
  float best_d = best ? best->position.distance_to(from) : 0.0f;
  // A survivor following the pilots is chased when it is much nearer than they are.
  for (EnemyTarget* s : following_survivors()) {
    if (!s || s->dead) continue;
    // With a pull of 1.6 a survivor 100 away counts as 160, so it loses to a pilot at 150 and wins
    // over one at 170.
    const float d = s->position.distance_to(from) * SURVIVOR_PULL;
    if (!best || d < best_d) {
      best = s;
      best_d = d;
    }
  }
  return best;
}

std::vector<Enemy*> ActorWorld::living_enemies() const {
  SceneTree* t = tree();
  if (!t) {
    _living.clear();
    return _living;
  }
  // Frees happen only at the end of a frame, so a list made in this step and frame stays sound.
  const std::uint64_t key = t->physics_frames() * 1000003u + t->process_frames();
  // The tree is compared too, and enemies_changed clears it, which forces a rebuild even within
  // the same frame.
  if (key == _living_frame && _living_tree == t) return _living;
  _living_frame = key;
  _living_tree = t;
  _living.clear();
  for (Node* n : t->get_nodes_in_group("enemies")) {
    auto* e = dynamic_cast<Enemy*>(n);
    if (e && !e->dead && !e->is_queued_for_deletion()) _living.push_back(e);
  }
  return _living;
}

Enemy* ActorWorld::spawn_enemy(std::string_view kind, Vec2 at, bool alerted) {
  // Map records, peers and saves are outside input: an unknown kind places nothing.
  const EnemyKindStats* row = EnemyKindStats::checked(kind);
  if (!row) return nullptr;
  auto e = std::make_unique<Enemy>();
  e->kind = std::string(row->kind);
  e->world = this;
  e->position = at;
  const auto lv = static_cast<std::size_t>(Threat::lv(threat));
  if (e->kind == "brute") e->armored = rng.randf() < static_cast<float>(Threat::ARMORED_BRUTE[lv]);
  if (e->kind == "sentry") e->armored = rng.randf() < static_cast<float>(Threat::ARMORED_SENTRY[lv]);
  // Entering the tree runs the enemy's start-up, which reads kind, world, position and armored, so
  // all four are set before this call.
  Enemy* raw = actor_layer().add_child(std::move(e));
  if (alerted) raw->alert(false);
  return raw;
}

Shell* ActorWorld::lob_shell(Vec2 from, Vec2 to) {
  auto s = std::make_unique<Shell>();
  s->setup(*this, from, to);
  Shell* raw = actor_layer().add_child(std::move(s));
  play("gadget");
  return raw;
}

}  // namespace zorvat
