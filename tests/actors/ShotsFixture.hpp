/*
 * Gives the ordnance tests a real SceneTree holding a small room whose enemies and targets write
 * down what is done to them. Damage from a pilot's shot goes through the room's pilot_deal, which
 * counts it and passes it to the enemy, and the enemy stores a Hit. Blasts, pulses, animations and
 * texts are only recorded by the room and have no further effect. Tests create actors through the
 * fixture's helpers, advance steps or frames, and then read those records.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "data/gear/Guns.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat::test {

struct Hit {
  float amount;
  Vec2 push;
  Pilot* by;
  int ap;
};

// An enemy that keeps every call made on it.
class FakeEnemy : public EnemyBody {
 public:
  FakeEnemy(Vec2 at, float r, std::string k, float health) : EnemyBody("Enemy") {
    position = at;
    radius = r;
    kind = std::move(k);
    hp = max_hp = health;
    add_to_group("enemies");
  }
  float hurt(float amount, Vec2 p, Pilot* by, int ap) override {
    // A dead enemy records nothing, so the number of hits also shows whether anything struck it
    // after its death.
    if (dead) return 0.0f;
    hits.push_back({amount, p, by, ap});
    hp -= amount;
    if (hp <= 0.0f) dead = true;
    // Returns the whole amount even when less health was left.
    return amount;
  }
  // Reuses Hit, with the burn's seconds in amount, no push and an ap of 0.
  void burn(float s, Pilot* by) override { burns.push_back({s, {}, by, 0}); }
  void stagger(float) override {}
  void push(Vec2 v) override { pushed += v; }
  // Keeps the longest slow asked for and not their sum, whereas pushes add up.
  void slow(float s) override { slowed = std::max(slowed, s); }
  float taken() const {
    float t = 0.0f;
    for (const Hit& h : hits) t += h.amount;
    return t;
  }

  std::vector<Hit> hits;
  std::vector<Hit> burns;
  Vec2 pushed;
  float slowed = 0.0f;
};

// A pilot, survivor or dome stand-in: a circle that keeps its hurts.
class FakeTarget : public EnemyTarget {
 public:
  struct Hurt {
    float amount;
    Vec2 from;
    std::string by;
  };
  FakeTarget(Vec2 at, float r) : EnemyTarget("Target") {
    position = at;
    radius = r;
  }
  // Unlike FakeEnemy it has no health and never dies, so every call is kept.
  void hurt(float amount, Vec2 from, const std::string& by) override { hurts.push_back({amount, from, by}); }
  std::vector<Hurt> hurts;
};

struct Blast {
  Vec2 at;
  float radius;
  float damage;
  std::string source;
};

// A walled room 14 x 8 cells of 80 px with a one-cell wall at cell (10, 3).
class ShotWorld : public ActorWorld {
 public:
  static constexpr int W = 14, H = 8;
  ShotWorld() : ActorWorld("World") {
    _space.reset(W, H, 80.0f);
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(W * H), 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        solid[static_cast<std::size_t>(y * W + x)] = (x == 0 || y == 0 || x == W - 1 || y == H - 1 || (x == 10 && y == 3));
    _space.set_cells(solid);
  }
  const PhysicsSpace& space() const override { return _space; }
  bool alert_enemy_near(Vec2, float) const override { return false; }
  void on_pilot_down(Pilot&) override {}
  void pilot_deal(Pilot& by, EnemyBody& e, float amount, Vec2 push, int ap) override {
    ++deals;
    e.hurt(amount, push, &by, ap);
  }
  void friendly_blast(Vec2 at, float radius, float damage, const std::string& source) override {
    blasts.push_back({at, radius, damage, source});
  }
  int emp_pulse(Vec2 at, float radius, float seconds) override {
    // Uses Blast with the pulse's seconds in the damage field. It returns 0 whatever stands in
    // range.
    emps.push_back({at, radius, seconds, "emp"});
    return 0;
  }
  std::vector<EnemyTarget*> following_survivors() const override { return survivors; }
  void anim(const std::string& name, Vec2, float, Color, float, bool) override { anims.push_back(name); }
  std::optional<Vec2> pointer() const override { return mouse; }
  void float_text(Vec2, const std::string& text, Color) override { texts.push_back(text); }

  int deals = 0;
  std::vector<Blast> blasts;
  std::vector<Blast> emps;
  // Plain pointers to nodes owned elsewhere: clear the list before using the room again once they
  // are freed.
  std::vector<EnemyTarget*> survivors;
  std::vector<std::string> anims;
  std::vector<std::string> texts;
  std::optional<Vec2> mouse;

 private:
  PhysicsSpace _space;
};

class ShotsFixture : public testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>(std::make_unique<NullWebBridge>(), "");
    world = tree.root()->make_child<ShotWorld>();
    world->game = game.get();
  }
  Pilot& pilot(Vec2 at, std::string_view gun = "pulse") {
    auto p = std::make_unique<Pilot>();
    p->position = at;
    p->world = world;
    p->gun = Guns::get_gun(gun);
    // Pilots belong to the fixture and never enter the tree, so steps do not move them or run
    // their timers. Each has its own allocation, so a returned reference stays good when the
    // vector grows.
    pilots.push_back(std::move(p));
    return *pilots.back();
  }
  FakeEnemy* enemy(Vec2 at, float r = 16.0f, std::string kind = "skitter", float hp = 1000.0f) {
    return world->make_child<FakeEnemy>(at, r, std::move(kind), hp);
  }
  FakeTarget* target(Vec2 at, float r = 22.0f) { return world->make_child<FakeTarget>(at, r); }
  template <class T>
  T* add(std::unique_ptr<T> node) {
    return world->add_child(std::move(node));
  }
  void steps(int n) { tree.step_fixed(n); }
  void frames(double seconds, double dt = 1.0 / 60.0) {
    // The small margin absorbs rounding: sixty additions of 1/60 may end just below 1.0 and would
    // otherwise run a 61st frame.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) tree.step_frame(dt);
  }

  // Members are destroyed in reverse order: pilots first, then the tree with its world, and the
  // game last, so the world's pointer to it holds to the end.
  std::unique_ptr<Game> game;
  SceneTree tree;
  ShotWorld* world = nullptr;
  std::vector<std::unique_ptr<Pilot>> pilots;
};

}  // namespace zorvat::test
