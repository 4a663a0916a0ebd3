#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "data/Json.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Enemy;
class Input;
class Pilot;
class World;

// A test player: it reads the mission as a player reads the screen and answers only through
// the game's input actions (move, aim, dash, melee), one decision per fixed step.
class Bot {
 public:
  static constexpr float FIGHT_RANGE = 430.0f;
  static constexpr float TOO_CLOSE = 95.0f;
  static constexpr float KEEP_GAP = 170.0f;
  static constexpr float BOSS_GAP = 280.0f;
  static constexpr float CLEAR_OF_CHARGE = 300.0f;
  // Pushing this little for this long means a wall is in the way.
  static constexpr float PUSHED_NEAR = 30.0f;
  static constexpr float PUSHED_TIME = 1.5f;
  static constexpr float UNSTICK_TIME = 0.6f;
  static constexpr float WAIT_FOR_SURVIVOR = 200.0f;
  static constexpr float ESCORT_CLOSE = 140.0f;
  static constexpr float SHIP_NEAR = 300.0f;
  static constexpr float BOARD_FROM = 600.0f;
  static constexpr float BOARD_NEAR = 450.0f;
  static constexpr int BOARD_PACK = 5;
  static constexpr float BOARD_WAIT_MOST = 25.0f;
  static constexpr float ROOM_REACH = 500.0f;
  static constexpr float ROOM_WEIGHT = 0.8f;
  static constexpr float HOLD_CUT_AT = 0.85f;
  static constexpr float HOLD_CUT_NEAR = 500.0f;
  static constexpr int HOLD_CUT_PACK = 3;
  static constexpr float ESCORT_FAR = 230.0f;
  static constexpr float REPATH_TIME = 0.6f;
  static constexpr float POINT_NEAR = 28.0f;
  static constexpr float DASH_WHEN = 0.35f;
  static constexpr float HURT = 60.0f;
  static constexpr float CROWDED = 0.5f;
  static constexpr int MOBBED = 3;
  static constexpr float TRAIL_STEP = 120.0f;
  static constexpr std::size_t TRAIL_KEEP = 60;
  static constexpr float RETREAT_NEAR = 420.0f;
  static constexpr float SAFE_REACH = 320.0f;
  static constexpr float ESCORT_NEAR = 380.0f;
  // How far ahead the mech weighs where each way takes it against what is coming.
  static constexpr float LOOK_AHEAD = 0.6f;
  // Damage-like prices: a full right-angle turn from the way it meant to go, moving at all when
  // it meant to stand, and spending the dash.
  static constexpr float TURN_PRICE = 4.0f;
  static constexpr float STILL_PREF = 0.5f;
  static constexpr float DASH_PRICE = 3.0f;
  static constexpr float DASH_WORTH = 10.0f;
  static constexpr float DASH_KILL = 9.0f;
  static constexpr float DASH_HIT = 2.0f;

  // `lose`: walk into the enemies without fighting back. `steps`: print every step's choice.
  explicit Bot(bool lose, bool steps = false) : _lose(lose), _steps(steps) {}

  void step(World& world, float dt);
  void release_all();
  // What the bot has used so far, for the run's last line.
  struct Used {
    int strikes = 0, grenades = 0, missiles = 0, call_ins = 0, picks = 0;
  };
  const Used& used() const { return _used; }
  // The run's last line: WON or LOST, the mission's figures and what the bot used.
  void report(const std::string& map, const Json& result) const;

 private:
  Vec2 _goal(World& world, Pilot& me) const;
  Vec2 _steer(World& world, Pilot& me, Vec2 goal, float dt);
  Vec2 _clear(World& world, Pilot& me, Vec2 want, Vec2 fallback) const;
  Vec2 _open_way(World& world, Pilot& me, Vec2 want) const;
  Enemy* _threat(World& world, Pilot& me) const;
  static float _gap(const Enemy& e);
  Vec2 _crowd(World& world, Pilot& me, float at_least = 0.0f) const;
  bool _escort_near(World& world, Pilot& me) const;
  int _shooters(World& world, Pilot& me) const;
  Vec2 _safe_spot(World& world, Pilot& me) const;
  Vec2 _fall_back(World& world, Pilot& me) const;
  // Ground about to be struck: a circle, a lane or the titan's beam sweep, `t` seconds off, for
  // `damage`; `lasts` is how long a strike already under way keeps going (a charge, a sweep).
  struct Hazard {
    enum Shape { CIRCLE, LANE, SWEEP } shape;
    Vec2 a;
    Vec2 b;
    float r;
    float t;
    float damage;
    float lasts = 0.0f;
    bool covers(Vec2 p) const;
  };
  // An enemy shot in flight, with the time it has left before its reach or a wall ends it.
  struct Shot {
    Vec2 at;
    Vec2 velocity;
    float r;
    float damage;
    float left;
  };
  // One way to go this step: walking or dashing along `dir` (zero stands).
  struct Way {
    Vec2 dir;
    bool dash = false;
  };
  std::vector<Hazard> _hazards(World& world, Pilot& me) const;
  std::vector<Shot> _shots(World& world) const;
  // The damage a way would take within the look ahead, from marked ground, shots in flight and
  // bites; `first` gets the time of the earliest blow.
  float _risk(World& world, Pilot& me, const std::vector<Hazard>& hazards, const std::vector<Shot>& shots, Way way,
              float* first) const;
  // What a dash along `way` is worth for what it strikes on the way.
  float _dash_strike(World& world, Pilot& me, Way way) const;
  // Where a way puts the mech `t` seconds on.
  Vec2 _along(World& world, Pilot& me, Way way, float t) const;
  void _move(Vec2 dir);
  void _aim(Vec2 dir);
  void _tap(const char* action, bool on);
  bool _lesson_tap = false;
  // A key down and up handed to the tree as the event loop would, for the menus over a mission.
  void _key(World& world, int scancode);
  // Grenades, missiles and the first call-in, each spent on a pack or a heavy when it is ready.
  void _use_kit(World& world, Pilot& me, float dt);

  bool _lose = false;
  bool _steps = false;
  bool _retreating = false;
  float _board_wait = 0.0f;
  float _side = 1.0f;
  float _side_t = 0.0f;
  std::vector<Vec2> _path;
  // Where the mech has been, latest last: the known way back.
  std::vector<Vec2> _trail;
  Vec2 _path_goal;
  float _path_t = 0.0f;
  Vec2 _last_pos;
  float _stuck_t = 0.0f;
  float _wiggle_t = 0.0f;
  Vec2 _wiggle;
  bool _dash_held = false;
  bool _melee_held = false;
  bool _special_held = false;
  bool _nade_held = false;
  bool _missile_held = false;
  float _call_hold = 0.0f;
  float _pick_wait = 0.0f;
  Used _used;
  Vec2 _pushed_from;
  float _pushed_t = 0.0f;
  Vec2 _unstick;
  float _unstick_t = 0.0f;
  float _unstick_side = 1.0f;
};

}  // namespace zorvat
