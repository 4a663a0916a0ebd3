#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/physics/CircleBody.hpp"

namespace zorvat {

class EnemyLook;
class EnemyTarget;
struct EnemyKindStats;

// Every hostile actor, of one of thirteen kinds: a circle body that slides along walls,
// watches for the pilots while unaware, hunts them once alerted, takes hits through its
// armour, burns, staggers and dies. The kinds' own attacks run in `_behave`.
class Enemy : public EnemyBody {
 public:
  static constexpr int AP_FULL = FULL_AP;
  // Damage factor by armour level (rows) and armour piercing 0 to 2 (columns).
  static constexpr std::array<std::array<float, 3>, 3> ARMOR_K = {{{1.0f, 1.0f, 1.0f},
                                                                  {0.6f, 1.0f, 1.0f},
                                                                  {0.3f, 0.75f, 1.0f}}};
  static constexpr std::array<std::string_view, 3> ARMOR_NAME = {"", "ARMORED", "HEAVY ARMOR"};
  // Every kind but the queen is a machine.
  static constexpr std::array<std::string_view, 12> ROBOTS = {"skitter", "spitter", "leaper", "brute",
                                                              "drone",   "sentry",  "sniper", "mortar",
                                                              "titan",   "beacon",  "jugg",   "roller"};
  static constexpr float CONE = 0.62f;
  static constexpr float BUG_CONE = 1.0f;
  static constexpr float SPOT_TIME = 0.7f;
  static constexpr float SEARCH_TIME = 30.0f;
  static constexpr float BURN_DPS = 8.0f;
  static constexpr float ALERT_SPREAD = 380.0f;
  static constexpr float DRONE_ALWAYS_SEEN = 90.0f;
  static constexpr float ALWAYS_SEEN = 55.0f;
  static constexpr float BODY_MAX = 36.0f;
  static constexpr float REPORT_EVERY = 0.5f;
  static constexpr float PATH_EVERY = 0.5f;
  static constexpr float PATH_POINT_NEAR = 30.0f;
  static constexpr float SEPARATION_GAP = 4.0f;
  static constexpr float SEPARATION_PUSH = 120.0f;
  static constexpr float BITE_REACH = 8.0f;
  static constexpr float PUSH_DECAY = 900.0f;
  static constexpr float FLASH_TIME = 0.08f;
  static constexpr float SLOW_FACTOR = 0.6f;
  static constexpr float JUGG_TURN = 0.9f;
  static constexpr float TURN_RATE = 8.0f;
  static constexpr float LOOK_TURN = 1.5f;
  static constexpr float WIGGLE_RATE = 14.0f;
  static constexpr float SEARCH_SPREAD = 140.0f;
  static constexpr float SEARCH_AGAIN_SPREAD = 480.0f;
  static constexpr float SEARCH_SPOT_NEAR = 50.0f;
  static constexpr float SEARCH_SIGHT = 1.1f;
  static constexpr float SEARCH_PACE = 0.75f;
  static constexpr int SPOT_TRIES = 10;
  static constexpr float PATROL_REACH = 170.0f;
  static constexpr float PATROL_PULL = 0.85f;
  static constexpr float PATROL_PACE = 0.7f;
  static constexpr float PATROL_NEAR = 16.0f;
  static constexpr float TOWER_STEP = 20.0f;
  static constexpr float TOWER_REACH = 600.0f;
  static constexpr float CLINK_GAP = 0.12f;
  static constexpr float ROLL_OPEN_HIT = 1.5f;
  // The searchlight tower's sweep.
  static constexpr float BEACON_CONE = 0.4f;
  static constexpr float BEACON_SPOT = 1.0f;
  static constexpr float BEACON_RECALL = 25.0f;
  static constexpr float BEACON_SWEEP = 0.9f;
  static constexpr float BEACON_CLOSE = 70.0f;
  static constexpr float BEACON_TOWERS = 1.35f;
  // The attacks.
  static constexpr float SHOT_LEAD = 6.0f;
  static constexpr float LEAP_WINDUP = 0.65f;
  static constexpr float LEAP_TIME = 0.38f;
  static constexpr float LEAP_RANGE = 330.0f;
  static constexpr float LEAP_RADIUS = 75.0f;
  static constexpr float LEAP_DAMAGE = 16.0f;
  static constexpr float BRUTE_WINDUP = 0.8f;
  static constexpr float BRUTE_CHARGE_SPEED = 720.0f;
  static constexpr float BRUTE_CHARGE_TIME = 0.55f;
  static constexpr float QUEEN_CHARGE_TIME = 0.75f;
  static constexpr float SENTRY_CHARGE = 1.0f;
  static constexpr float SENTRY_GAP = 2.6f;
  static constexpr float SNIPE_AIM = 1.5f;
  static constexpr float SNIPE_LOCK = 0.45f;
  static constexpr float SNIPE_CD = 3.4f;
  static constexpr float SNIPE_RANGE = 800.0f;
  static constexpr float MORTAR_CD = 4.5f;
  static constexpr float MORTAR_RANGE = 740.0f;
  static constexpr float SLAM_RADIUS = 150.0f;
  static constexpr float SLAM_WINDUP = 0.9f;
  static constexpr float SLAM_DAMAGE = 26.0f;
  static constexpr float SLAM_SHOVE = 500.0f;
  static constexpr float BURST_GAP = 0.12f;
  static constexpr float ROLL_SPEED = 760.0f;
  static constexpr float ROLL_TIME = 1.5f;
  static constexpr float ROLL_WINDUP = 1.1f;
  static constexpr float ROLL_DAZE = 3.2f;
  static constexpr float ROLL_HIT = 30.0f;
  static constexpr float ROLL_SHOVE = 700.0f;
  static constexpr float ROLL_VOLLEY = 1.6f;
  static constexpr float CRUSH_BELOW = 25.0f;
  static constexpr std::array<int, 4> TITAN_SALVO = {0, 4, 6, 8};
  static constexpr float TITAN_SWEEP_WIND = 1.1f;
  static constexpr float TITAN_SWEEP_TIME = 2.0f;
  static constexpr float TITAN_SWEEP_ARC = 1.9f;
  static constexpr float TITAN_BEAM = 640.0f;
  static constexpr float BEAM_TICK = 0.2f;

  Enemy();
  ~Enemy() override;

  Handle<ActorWorld> world;
  bool armored = false;
  int armor = 0;
  int back_armor = 0;
  int clinks = 0;
  float speed = 0.0f;
  Vec2 velocity;
  Vec2 search_at;
  float spotting = 0.0f;
  Vec2 face{1.0f, 0.0f};
  int boss_phase = 1;
  Vec2 home;
  // Attack state.
  Vec2 _lock_dir{1.0f, 0.0f};
  float _charge_t = 0.0f;
  Vec2 _laser_end;
  float _leap_t = 0.0f;
  Vec2 _leap_from;
  Vec2 _leap_to;
  float _call_cd = 0.0f;
  // The bosses' and heavies' own timers and counters.
  float _volley_cd = 3.0f;
  float _hatch_cd = 8.0f;
  float _sweep_from = 0.0f;
  float _beam_tick = 0.0f;
  int _titan_turn = 0;
  float _call_t = 12.0f;
  int _jugg_burst = 0;
  float _roll_volley = 0.0f;
  float _pod_side = 1.0f;
  std::vector<Handle<Pilot>> _roll_hit;
  float _slow_t = 0.0f;
  float _burn_t = 0.0f;
  float _flash = 0.0f;
  float _shot_cd = 1.0f;
  float _look_t = 3.0f;
  Vec2 _push;
  float _bite_cd = 0.0f;
  float _search_t = 0.0f;
  // The tower's sweep: its base angle and phase.
  float _beacon_base = 0.0f;
  float _beacon_t = 0.0f;
  // The drone's patrol.
  std::array<Vec2, 4> _patrol{};
  int _patrol_i = 0;
  // The walk wiggle and the last position the sprites saw.
  float _wiggle = 0.0f;

  const EnemyKindStats& stats() const { return *_row; }
  float sight() const;

  float hurt(float amount, Vec2 push, Pilot* by, int ap = AP_FULL) override;
  void burn(float seconds, Pilot* by) override;
  void stagger(float seconds) override;
  void push(Vec2 velocity) override;
  void slow(float seconds) override;
  void takedown() override;
  void alert(bool noisy = true) override;
  int armor_level() const override { return armor; }
  void start_search(Vec2 at);
  void found_you(Vec2 at);
  void die();

  int armor_toward(Vec2 push, const Pilot* by) const;
  float armor_k(int ap, Vec2 push = {}, const Pilot* by = nullptr) const override;
  bool is_hit_from_behind(Vec2 push, const Pilot* by) const;
  bool is_angry() const { return kind == "roller" && hp < 0.5f * max_hp; }
  // The wind-up factor of the mission's threat level.
  float windup_factor() const;
  bool _is_machine() const { return kind != "boss"; }
  std::string boss_name() const;
  // The kind colour: RED for machines, ACID for the queen.
  Color color() const;

  // A client's refresh after each snapshot.
  void net_visual();

  // The steering direction toward a point: straight with line of sight, else along a path
  // asked for at most every PATH_EVERY seconds.
  Vec2 _steer(Vec2 to, float dt);
  // Away from every living enemy closer than the two radii plus SEPARATION_GAP.
  Vec2 _separation() const;
  // A bite when the target is within reach and the cooldown has run out.
  void _bite_if_close(EnemyTarget& target);
  // The path the steering follows now, first point next.
  std::vector<Vec2> path() const { return {_path.begin() + static_cast<long>(_path_at), _path.end()}; }
  EnemyLook* look() const { return _look.get(); }

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

  // What an alerted enemy with a target does this step; returns the move.
  virtual Vec2 _behave(EnemyTarget& target, float dt);

 private:
  void _start_up();
  void _build_patrol();
  void _aim_tower();
  void _burn_tick(float dt);
  void _senses(float dt);
  bool _sees(const Pilot& p, float range) const;
  void _search_step(float dt, Vec2& move);
  Vec2 _search_spot(Vec2 around, float spread);
  void _hunt_step(float dt, Vec2& move);
  void _idle_step(float dt, Vec2& move);
  void _face_move(Vec2& move, float dt);
  void _tower_step(float dt);
  void _clink(Vec2 push, const Pilot* by, int level);
  void _check_phase();
  void _turn_toward(Vec2 dir, float fraction);
  ActorDirector* _director() const;

  // The attacks, one state machine per kind (EnemyAttacks.cpp, EnemyHeavies.cpp, EnemyBosses.cpp).
  struct ShotKind {
    float speed;
    float damage;
    float size;
    Color color;
    float reach;
  };
  // An enemy shot from a point (the body's edge when none is given), with the kind as source.
  void _shoot(Vec2 dir, const ShotKind& shot, const Vec2* from = nullptr, const char* source = nullptr);
  // A gunner's move: closes in without sight or from afar, backs off when crowded, else
  // circles along the side at `strafe` of its speed.
  Vec2 _keep_range(const EnemyTarget& target, float dt, bool los, float far, float near, float strafe);
  // A spitter or drone: a shot on cooldown in range and sight, and a bite where it has one.
  struct GunnerKind {
    ShotKind shot;
    float range;
    float gap;
    float far;
    float near;
    float strafe;
  };
  Vec2 _gunner(EnemyTarget& target, float dt, const GunnerKind& g);
  Vec2 _leaper(EnemyTarget& target, float dt);
  Vec2 _brute(EnemyTarget& target, float dt);
  Vec2 _sentry(EnemyTarget& target, float dt);
  Vec2 _sniper(EnemyTarget& target, float dt);
  Vec2 _mortar(EnemyTarget& target, float dt);
  Vec2 _jugg(EnemyTarget& target, float dt);
  Vec2 _roller(EnemyTarget& target, float dt);
  Vec2 _queen(EnemyTarget& target, float dt);
  Vec2 _titan(EnemyTarget& target, float dt);
  // What the moving attacks do to the body in its step.
  void _leap_step(float dt);
  void _charge_step(float dt);
  void _roll_step(float dt);
  void _slam();
  void _titan_beam_hits();
  // Whether the mission time passed a multiple of `gap` in this step.
  bool _passes_mark(float gap, float dt) const;

  const EnemyKindStats* _row = nullptr;
  CircleBody _body;
  std::unique_ptr<EnemyLook> _look;
  Handle<Pilot> _burn_by;
  Vec2 _look_dir{1.0f, 0.0f};
  std::vector<Vec2> _path;
  std::size_t _path_at = 0;
  float _path_t = 0.0f;
  float _report_t = 0.0f;
  double _last_clink = -1e9;
  bool _started = false;
};

}  // namespace zorvat
