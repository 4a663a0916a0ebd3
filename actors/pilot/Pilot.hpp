#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnemyTarget.hpp"
#include "data/Json.hpp"
#include "data/cosmetics/FittedParts.hpp"
#include "data/gear/GunDef.hpp"
#include "data/gear/MeleeDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/net/NetValue.hpp"
#include "engine/physics/CircleBody.hpp"

namespace zorvat {

class ActorWorld;
class CallIn;
class EnemyBody;
class Grenade;
class MechPart;

// One player's combat mech: a circle body that slides along walls, with health, a shield that
// refills, a dash, refilling grenades and missiles, run upgrades taken in the mission and the
// mech chips it brought. Nothing frees a pilot during a mission; a beaten one is down until it
// gets up or the mission ends.
class Pilot : public EnemyTarget {
 public:
  static constexpr float RADIUS = 22.0f;
  static constexpr float MAX_HP = 100.0f;
  static constexpr float BASE_SHIELD = 50.0f;
  static constexpr float SPEED = 270.0f;
  static constexpr float DASH_SPEED = 1100.0f;
  static constexpr float DASH_TIME = 0.16f;
  static constexpr float DASH_COOLDOWN = 1.5f;
  static constexpr float DASH_DAMAGE = 30.0f;
  static constexpr float DASH_REACH = 12.0f;
  static constexpr float DASH_PUSH = 520.0f;
  static constexpr float DASH_STAGGER = 0.5f;
  static constexpr float DASH_SPARK = 2.2f;
  static constexpr int GRENADE_SLOT = 9;
  static constexpr int ROLE_LOCAL = 0;
  static constexpr int ROLE_REMOTE = 1;
  static constexpr int ROLE_OWN = 2;
  static constexpr int ROLE_PUPPET = 3;

  static constexpr float MOVE_DEADZONE = 0.3f;
  static constexpr float TOUCH_MIN = 0.05f;
  static constexpr float DASH_DIR_MIN = 0.1f;
  static constexpr float KNOCK_DECAY = 1400.0f;
  static constexpr float HURT_KNOCK = 160.0f;
  static constexpr float FRIENDLY_KNOCK = 90.0f;
  static constexpr float PLATES_SPEED = 40.0f;
  static constexpr float CARRY_SLOW = 0.65f;
  static constexpr float OVERCLOCK_SPEED = 1.25f;
  static constexpr float REPAIR_RATE = 12.0f;
  static constexpr float GET_UP_HP = 50.0f;
  static constexpr float GET_UP_TIME = 0.6f;
  static constexpr float RELAY_CHARGE = 20.0f;
  static constexpr float RELAY_HEAL = 30.0f;
  static constexpr float MAX_CHARGE = 100.0f;
  static constexpr float DASHGAD_CUT = 2.0f;
  static constexpr float REMOTE_FOLLOW = 20.0f;
  // A client's reported position is believed only this far past dash speed since the last one
  // believed, plus a little for rounding.
  static constexpr float REMOTE_SLACK = 1.25f;
  static constexpr float REMOTE_GRACE = 8.0f;
  // How often a copy going round a wall to its report finds its way anew, and how near a waypoint
  // counts as passed.
  static constexpr float REMOTE_PATH_TIME = 0.25f;
  static constexpr float REMOTE_PATH_NEAR = 24.0f;
  static constexpr const char* GOLD_COLOR = "#FFD34A";
  // Aim and gun.
  static constexpr float STICK_AIM_MIN = 0.3f;
  static constexpr float TOUCH_AIM_MIN = 0.25f;
  static constexpr float MOUSE_MOVE_MIN = 2.0f;
  static constexpr float MOUSE_AIM_TIME = 2.0f;
  static constexpr float SNAP_ANGLE = 0.3f;
  static constexpr float FIRE_SLACK = 1e-4f;
  static constexpr float ARMOR_PENALTY = 420.0f;
  static constexpr float ARMOR_HALF = 0.5f;
  static constexpr float TURN_MIN_SPEED = 30.0f;
  static constexpr float TURN_RATE = 9.0f;
  static constexpr float MUZZLE = 40.0f;
  static constexpr float BARREL_HEIGHT = 68.0f;
  static constexpr float PELLET_JITTER = 0.03f;
  static constexpr float ECHO_DELAY = 0.5f;
  static constexpr float RAIL_MARGIN = 8.0f;
  static constexpr float ARC_BLIND_REACH = 0.6f;
  static constexpr int ARC_CHAINS = 3;
  static constexpr float ARC_CHAIN_RANGE = 190.0f;
  static constexpr float ARC_FALLOFF = 0.8f;
  static constexpr const char* BLUE_FLAME = "#6FB8FF";
  static constexpr float HEAT_RISE_TIME = 3.0f;
  static constexpr float GLASS_DEAL = 1.5f;
  static constexpr float CHARGE_PER = 14.0f;
  static constexpr float SHOCK_SLOW = 1.5f;
  static constexpr float CHAIN_RADIUS = 90.0f;
  static constexpr float CHAIN_DAMAGE = 22.0f;
  static constexpr float CHAIN_PUSH = 200.0f;
  static constexpr float EMP_RADIUS = 340.0f;
  static constexpr float EMP_MACHINE = 120.0f;
  static constexpr float EMP_OTHER = 25.0f;
  static constexpr float EMP_PUSH = 300.0f;
  static constexpr float EMP_STUN = 3.0f;
  static constexpr float EMP_BOSS_STUN = 0.5f;
  // Melee.
  static constexpr float LUNGE_SPEED = 1500.0f;
  static constexpr float DASH_STRIKE_WINDOW = 0.5f;
  static constexpr float SNEAK_FACTOR = 1.5f;
  static constexpr float PUNCH_SHOW = 0.22f;
  static constexpr float LUNGE_TIME = 0.2f;
  static constexpr float STRIKE_TIME = 0.05f;
  static constexpr float MISS_TIME = 0.03f;
  static constexpr float MISS_COOLDOWN = 0.6f;
  static constexpr float DASH_LUNGE = 1.4f;
  static constexpr float REACH_SLACK = 40.0f;
  static constexpr float OFF_AIM = 1.2f;
  static constexpr float OFF_AIM_COST = 120.0f;
  static constexpr float LUNGE_STOP = 30.0f;
  static constexpr float MAIN_KNOCK = 620.0f;
  static constexpr float SIDE_KNOCK = 300.0f;
  static constexpr float SLAM_KNOCK = 1.6f;
  static constexpr float SIDE_STAGGER = 0.4f;
  static constexpr float ZAP_STAGGER = 1.0f;
  static constexpr float GHOST_CHARGE = 25.0f;
  static constexpr float VAMPIRE_HEAL = 10.0f;
  // Grenades and call-ins.
  static constexpr float NADE_TAP = 0.22f;
  static constexpr float NADE_RANGE = 560.0f;
  static constexpr float NADE_WALL_BACK = 20.0f;
  static constexpr float DRAG_MIN = 18.0f;
  static constexpr float CALL_DRAG = 4.0f;
  static constexpr float NADE_DRAG = 5.5f;
  static constexpr float STICK_REACH = 0.6f;
  static constexpr float NADE_AHEAD = 300.0f;
  static constexpr float SPOT_AHEAD = 380.0f;
  static constexpr float SPOT_CLUSTER = 160.0f;
  static constexpr float CALL_WALL_BACK = 30.0f;
  // Missiles.
  static constexpr float SALVO_BLIND = 420.0f;

  Pilot();

  Handle<ActorWorld> world;
  Json loadout = Json::object();

  std::string gun_id = "pulse";
  GunDef gun;
  bool gold = false;
  std::string gadget_id = "frag";
  std::string missile_id = "hunter";
  std::string melee_id = "fist";
  MeleeDef melee;
  std::string paint_id = "factory";
  Color paint;
  FittedParts parts;
  std::string zorvation_id = "overclock";

  float hp = MAX_HP;
  float shield = BASE_SHIELD;
  bool shield_blocked = false;
  float down_t = 0.0f;
  float revive = 0.0f;
  bool last_stand_used = false;
  float hurt_glow = 0.0f;
  float _flash = 0.0f;
  float _shield_wait = 0.0f;
  Vec2 _knock;
  bool rooted = false;
  bool immune = false;
  bool arriving = false;
  // The power cell this pilot carries, when it does.
  Handle<Node> carrying;
  bool net_carrying = false;

  float _dash_t = 0.0f;
  float _dash_cd = 0.0f;
  Vec2 _dash_dir{1.0f, 0.0f};
  std::vector<Handle<Node>> _dash_hit;
  float _since_dash = 99.0f;
  float _lunge_t = 0.0f;
  float _fire_cd = 0.0f;
  float _punch_t = 0.0f;
  Vec2 aim_dir{1.0f, 0.0f};
  Handle<EnemyBody> target;
  bool firing = false;
  bool _net_manual_now = false;
  float _mouse_aim_t = 0.0f;
  Vec2 _mouse_last;
  bool _mouse_noted = false;
  float _heat = 0.0f;
  Handle<EnemyBody> _heat_target;
  float _echo_t = 0.0f;
  Vec2 _echo_dir{1.0f, 0.0f};
  bool chaining = false;

  int grenades = 2;
  float gadget_cd = 0.0f;
  int free_nades = 0;
  int missiles = 1;
  float missile_cd = 0.0f;
  float zorvation_charge = 0.0f;
  float zorvation_left = 0.0f;
  float ghost_t = 0.0f;
  int takedowns = 0;
  int dash_strikes = 0;
  float strike_cd = 0.0f;
  Handle<EnemyBody> _lunge_target;
  Vec2 _punch_dir{1.0f, 0.0f};
  bool _strike_boost = false;
  std::vector<std::string> call_ids;
  std::vector<float> call_cd;
  // The grenade button is held; where the grenade would land.
  bool aiming_nade = false;
  Vec2 nade_target;
  float _nade_held = 0.0f;
  bool _nade_dragged = false;
  // The call-in slot being aimed (-1 for none) and its point.
  int aiming_call = -1;
  Vec2 call_target;
  // A client's own mech sends its strikes, throws, salvos and calls for the host's copy to run.
  std::function<void(const Json&)> act_out;

  // Run upgrades in the order taken, and their levels.
  std::vector<std::string> chips;
  std::map<std::string, int, std::less<>> chip_lv;
  // Brought mech chips: id to mark 1 to 3, in the loadout's order.
  std::vector<std::pair<std::string, int>> kchips;

  Vec2 touch_move;
  Vec2 touch_aim;
  Vec2 touch_call;
  int touch_call_slot = -1;
  bool bot = false;
  int net_role = ROLE_LOCAL;
  int peer_id = 1;
  Vec2 net_pos;
  Vec2 net_vel;
  Vec2 net_aim;
  bool net_manual = false;
  bool net_auto = true;

  // Run upgrades and mech chips.
  bool has_chip(std::string_view id) const { return chip_level(id) > 0; }
  int chip_level(std::string_view id) const;
  bool can_add_chip(std::string_view id) const;
  // 0 while not fitted, else base + step x (level - 1).
  float up(std::string_view id, float base, float step) const;
  int kc(std::string_view id) const;
  float kv(std::string_view id) const;

  bool cloaked() const;
  bool unseen() const { return cloaked() || ghost_t > 0.0f; }
  bool overclocked() const { return zorvation_id == "overclock" && zorvation_left > 0.0f; }

  float max_shield() const;
  float move_speed() const;
  int gun_ap() const;
  float gun_damage() const;
  float gun_range() const;
  // `heat` is the Overheat gauge, 0 to 1.
  float fire_interval(float heat = 0.0f) const;
  float gadget_cooldown() const;
  int max_grenades() const;
  int max_missiles() const;
  float missile_cooldown() const;
  float overdrive_time() const;
  float strike_cooldown() const;
  float dash_cooldown() const;
  float shield_delay() const;
  float call_recharge(int slot) const;
  bool enemy_close() const;
  bool auto_aim_on() const;

  // Every hit from this pilot's side: glass scaling, the enemy's hurt, the kill chain and the
  // special's charge.
  void deal(EnemyBody* e, float amount, Vec2 push, int ap = 9);
  void _use_zorvation();
  // From the muzzle point on the ground to the barrel on the mech's picture.
  Vec2 gun_lift(Vec2 dir) const;
  // The enemy in range and sight nearest in angle to `dir`, within SNAP_ANGLE; aware or not.
  EnemyBody* _pick_target_near(Vec2 dir) const;
  // The best alerted enemy in range and sight.
  EnemyBody* _auto_target() const;

  void hurt(float amount, Vec2 from, const std::string& by) override;
  // Whether a hit would land now: not down, dashing or immune, and the mission still on.
  bool takes_hits() const;
  // A hit that also shoves (a slam, a roll): the shove goes only with a hit that lands, so a
  // dashing or immune mech keeps its footing.
  void hurt_and_shove(float amount, Vec2 from, const std::string& by, Vec2 shove);
  void friendly_hit(float amount, Vec2 from, const std::string& by);
  bool add_chip(std::string_view id);
  // The cache offer this pilot may still pick from; a pick takes one of it, once.
  std::vector<std::string> offered;
  bool pick_offered(std::string_view id);
  // Health up to MAX_HP with its green "+n".
  void heal(float amount);
  void get_up();

  // Melee (PilotKit.cpp). A strike starts with a lunge and lands at its end.
  void start_strike();
  // Whether it struck anything.
  bool _land_strike();
  // Grenades: the spot a quick tap throws at, and where a throw at a point comes down.
  Vec2 smart_nade_spot() const;
  Vec2 nade_landing(Vec2 at) const;
  Grenade* throw_grenade(Vec2 at);
  // Missiles: the targets of the next salvo in missile order, and the salvo.
  std::vector<EnemyBody*> missile_targets() const;
  bool fire_missiles();
  // From the ground point to the missile pod on the mech's picture.
  Vec2 pod_lift(Vec2 dir) const;
  // Call-ins: where a slot (or GRENADE_SLOT) aims now within a reach, the densest alerted
  // cluster, and the call itself.
  Vec2 aim_point(int slot, float reach) const;
  Vec2 auto_call_spot(float reach = 950.0f) const;
  CallIn* call_in(int slot, Vec2 at);
  // On the host, a client's strike, dash, throw, salvo, call or pick, run only when it could be:
  // every value checked for its type and range, and against this copy's stock and cooldowns.
  bool take_act(const Json& act);
  // The host's enemy behind a client's network id for a strike's target; null for none.
  std::function<EnemyBody*(const Json&)> target_of;
  // Network delay a client's strike or dash may come early by.
  static constexpr float ACT_SLACK = 0.25f;
  void on_relay_done();

  // The aim offset in radians of shot i of `count` fanned over `spread`; a lone shot gets 0.
  static float fan_offset(int i, int count, float spread);

  // The look (PilotLook.cpp): the pose table's act on show and its time left.
  static constexpr float REVIVE_ANIM = 0.7f;
  static constexpr float DOWN_STEP = 0.14f;
  static constexpr int WALK_ROWS = 8;
  static constexpr float WALK_STEP = 14.0f;
  static constexpr float STEAM_EVERY = 0.09f;
  static constexpr float GHOST_EVERY = 0.025f;
  static constexpr float FAST_DASH = 550.0f;
  std::string anim_act;
  float anim_t = 0.0f;
  float revive_t = 0.0f;
  float walk_angle = 0.0f;
  float bob = 0.0f;
  float leg_dist = 0.0f;
  int legs_row = 0;
  int facing = 0;
  // Ignored while a higher-priority act runs; an equal one restarts.
  void play_act(std::string_view act);
  int torso_row() const;
  // Builds the sheets, layers and light once; the pose moves them every step.
  void build_look();
  void pose(float dt);
  MechPart* legs_part() const;
  MechPart* torso_part() const;
  std::vector<MechPart*> layer_parts() const;

  // Co-op. A client's own mech reports its position, velocity, aim, whether this step's aim and
  // fire were by hand, and the auto-aim setting; the host's copy takes a report only when every
  // value has its type and is finite and in range.
  static constexpr float NET_POSE_STEP = 1.0f / 20.0f;
  NetValue net_input_state() const;
  bool net_apply_input(const NetValue& input);
  // After each applied snapshot on a client: a puppet's or a downed mech's pose moves on by one
  // snapshot's time, and it redraws.
  void net_visual();

  // The move input of this step: the four move actions or the touch stick, at most length 1.
  Vec2 move_input() const;
  // The loadout read, as on entering the tree; done once.
  void read_loadout();

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _draw_aim(Canvas& canvas) const;
  int _level() const;
  void _timers(float dt);
  void _refill(int& stock, float& cd, int most, float cooldown, float dt);
  void _remote_step(float dt);
  // Whether a client's report is finite, on the map and within reach of the last one believed.
  bool _believe_remote(Vec2 report, float dt);
  void _follow_remote(float dt);
  void _start_dash(Vec2 input);
  void _dash_contact();
  void _move(Vec2 vel, float dt);
  void _shield_break();
  void _go_down();
  bool _sees(Vec2 to) const;
  Vec2 _ray_end(Vec2 from, Vec2 to) const;
  Color _gun_color() const;
  void _aim_and_fire(float dt);
  void _fire();
  void _rail_shot(Vec2 d, float power);
  void _arc(Vec2 muzzle, Color color);
  void _flame(Vec2 muzzle, Color color);
  void _kill_chain(EnemyBody& dead_one);
  void _grenade_input(float dt);
  void _call_input();
  void _melee_step(float dt);
  void _send_act(Json act);
  bool _take_all(const Json* ids);
  void _emp_blast();

  void _step(float dt);
  bool _lit = false;
  Vec2 _look_last;
  bool _look_noted = false;
  float _steam_t = 0.0f;
  float _after_t = 0.0f;
  Handle<MechPart> _legs;
  Handle<MechPart> _torso;
  std::vector<Handle<MechPart>> _layers;
  std::vector<std::string> _layer_names;

  CircleBody _body;
  bool _loaded = false;
  bool _net_seen = false;
  Vec2 _net_believed;
  float _net_wait = 0.0f;
  std::vector<Vec2> _net_path;
  float _net_path_t = 0.0f;
};

}  // namespace zorvat
