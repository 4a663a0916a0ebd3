#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/MissionSetup.hpp"
#include "core/Palette.hpp"
#include "core/net/NetWorld.hpp"
#include "data/Json.hpp"
#include "data/maps/MapDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Rng.hpp"
#include "engine/physics/PhysicsSpace.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "world/MissionStats.hpp"
#include "world/SideStatus.hpp"
#include "world/map/MapGrid.hpp"
#include "world/map/TileLegend.hpp"
#include "world/map/WallBody.hpp"

namespace zorvat {

class Ambient;
class Decals;
class Director;
class Dropship;
class Enemy;
class Evac;
class MissionTask;
class Net;
class NetSync;
class Relay;
class Secret;
class SideMark;
class Tutorial;

// The words a mission type uses in its announcements and readouts.
struct MissionWords {
  std::string_view title;
  std::string_view one;
  std::string_view verb;
};

// The root of one mission and the facade its actors talk to. The router sets its fields and
// calls setup; the mission builds when the world enters the tree.
class World : public ActorWorld, public NetWorld {
 public:
  static_assert(SOLO == MissionSetup::SOLO && NET_HOST == MissionSetup::NET_HOST &&
                NET_CLIENT == MissionSetup::NET_CLIENT);

  // The team tables (TEAM_HP, TEAM_WAVE, TEAM_CAP, TEAM_WORK) live on ActorWorld.
  static inline const std::array<Color, 4> TEAM_COLORS = {Color::hex("#3FE0FF"), Color::hex("#FFB340"),
                                                          Color::hex("#5CFF8A"), Color::hex("#FF6FD8")};
  static constexpr int TAKE_ALL_MAX = 2;

  static constexpr int DECALS_Z = -5;
  static constexpr int FX_Z = 5;
  static constexpr float CAMERA_SMOOTHING = 7.0f;
  static constexpr float CAMERA_ZOOM = 0.85f;
  static constexpr float CAMERA_MARGIN_X = 240.0f;
  static constexpr float CAMERA_MARGIN_Y = 170.0f;
  static constexpr double TIP_FIRST = 2.0;
  static constexpr double TIP_AGAIN = 0.5;
  // The first-mission coaching lines, said this far apart after the brief.
  static constexpr double TIP_GAP = 5.5;
  static constexpr int TIP_COUNT = 5;
  // Extra co-op caches keep this far from the drop point and from every task and the evacuation.
  static constexpr float CACHE_FROM_DROP = 700.0f;
  static constexpr float CACHE_FROM_TASK = 260.0f;
  static constexpr int CACHE_PICKS = 40;
  static constexpr float CACHE_NONE_NEAR = 99999.0f;
  static constexpr std::array<Vec2, 5> DROP_OFFSETS = {Vec2{0, 0}, Vec2{80, 0}, Vec2{-80, 0}, Vec2{0, 80},
                                                       Vec2{0, -80}};
  static constexpr float DROP_FALLBACK_SHARE = 0.6f;
  static constexpr float DROP_FALLBACK_NUDGE = 6.0f;
  static constexpr float DROP_LAST_STEP = 10.0f;

  World() : ActorWorld("World") {}
  ~World() override;

  // Fields the router sets before setup (mods, net_mode and game live on ActorWorld).
  bool daily = false;
  std::int64_t net_seed = 0;
  std::vector<int> net_players;
  // This machine's peer id in co-op; Net's when 0.
  int net_me = 0;

  // Stores the map, the threat clamped to 1-10 and a copy of the loadout with its mech chips,
  // seeds the two mission generators and builds the grid, walls and map drawing.
  void setup(const std::string& map_id, int threat, const Json& loadout);

  // A pilot at a point with a copy of the loadout (the mission's when `gear` is empty), added
  // to the actors and to the game's pilot list: the only place that list is filled.
  Pilot* spawn_pilot(Vec2 at, const Json& gear = Json::object());
  // The pilots of the game's list, downed ones included.
  std::vector<Pilot*> pilots() const;
  Pilot* local_pilot() const;
  Pilot* pilot_for(int peer) const;
  int player_count() const override { return std::max(1, static_cast<int>(net_players.size())); }
  int crew_near(Vec2 at, float radius) const;
  double team_work(Vec2 at, float radius) const override;
  Color team_color(const Pilot* pilot) const override;
  std::string player_name(const Pilot* pilot) const override;
  std::string_view time_of_day() const;
  // Where co-op slot `slot` lands around a point.
  Vec2 drop_spot(Vec2 center, int slot) const;
  bool ad_used() const { return take_all_left <= 0; }
  void set_ad_used(bool used) { take_all_left = used ? 0 : TAKE_ALL_MAX; }

  // The map grid and the space queries every actor makes.
  char cell_char(GridCell cell) const { return grid.cell_char(cell); }
  bool is_wall(GridCell cell) const override { return grid.is_wall(cell); }
  GridCell cell_of(Vec2 point) const override { return MapGrid::cell_of(point); }
  Vec2 cell_center(GridCell cell) const { return MapGrid::cell_center(cell); }
  Vec2 world_size() const { return grid.world_size(); }
  bool has_los(Vec2 a, Vec2 b) const override { return grid.has_los(a, b); }
  Vec2 ray_end(Vec2 a, Vec2 b) const override { return grid.ray_end(a, b); }
  std::vector<Vec2> find_path(Vec2 from, Vec2 to) override { return grid.find_path(from, to); }
  // Out of sight of `around`, 720-1250 px from it and 600 px clear of every pilot; draws on `rng`.
  Vec2 spawn_spot(Vec2 around);
  Vec2 _open_spot(Vec2 point) const { return grid.open_spot(point); }
  GridCell _nearest_open(GridCell cell) const { return grid.nearest_open(cell); }
  Vec2 _find_char(char ch) const { return grid.find_char(ch); }
  // The living enemies; empty outside the tree.
  std::vector<Node*> enemies() const;

  const PhysicsSpace& space() const override { return grid.space; }
  Node& actor_layer() override { return actors ? *actors.get() : static_cast<Node&>(*this); }
  MissionStats* mission_stats() override { return &stats; }
  void book(std::string_view key, int amount = 1) override { stats.add(key, amount); }
  void book_flag(std::string_view key) override { stats.set(key, true); }
  // The alarm keeper, once the mission is built.
  Director* get_director() const;
  // --- the objective (WorldObjective.cpp) ---
  static constexpr std::array<std::pair<std::string_view, MissionWords>, 5> WORDS = {{
      {"uplink", {"UPLINK", "relay", "Switch on"}},
      {"sweep", {"SWEEP", "hive", "Blow up"}},
      {"salvage", {"SALVAGE", "power cell", "Deliver"}},
      {"rescue", {"RESCUE", "survivor", "Rescue"}},
      {"hunt", {"HUNT", "target", "Kill"}},
  }};
  MissionWords words() const;
  int tasks_done() const;
  int rescue_need() const;
  int survivors_following() const;
  // The task to work now, or null.
  MissionTask* current_task() const;
  // Whether a pilot works the current task; the director hears it as noise.
  bool objective_busy() const;
  // Where the mission wants the pilots.
  Vec2 objective_point() const;
  // The objective readout: "title", "detail", "progress", "line", "color".
  Json objective_status() const;
  void call_dropship() override;
  void _start_extract();
  std::optional<Vec2> evac_point() const override;
  std::vector<EnemyTarget*> following_survivors() const override;
  void draw_team_boost(Canvas& canvas, Vec2 at, float radius, float y) override;

  // --- the second objective, the secret and the head-start chips (WorldSide.cpp) ---
  static constexpr float SIDE_DROP = 950.0f;
  static constexpr float SIDE_GAP = 420.0f;
  static constexpr float SECRET_DROP = 800.0f;
  static constexpr float SECRET_GAP = 380.0f;
  static constexpr float CREW_RING = 70.0f;
  static constexpr int CREW_BRUTE_FROM = 5;
  static constexpr float BOUNTY_HP = 2.5f;
  static constexpr float BOUNTY_LOOK = 1.2f;
  static constexpr float STRONGHOLD_MARK = 150.0f;
  static constexpr float BOUNTY_MARK = 90.0f;
  static constexpr double SIDE_CHECK = 0.25;
  static constexpr int SIDE_CREDITS = 80;
  // "stronghold", "bounty", "blackout", or "" with none.
  std::string side_kind;
  std::vector<Handle<Enemy>> side_guards;
  int side_need = 0;
  Handle<SideMark> side_mark;
  Handle<Secret> secret;
  double side_check_t = 0.0;
  SideStatus side_status() const { return SideStatus::of(stats); }
  std::string extras_line() const { return SideStatus::extras_line(stats); }
  // Centres of the open cells two in from the border, at least `drop_px` from the drop point
  // and `gap_px` from the given points, every task, cache and the evacuation, that the path
  // grid reaches; with `room`, all four side neighbours open too. Row-major order.
  std::vector<Vec2> side_spots(float drop_px, float gap_px, const std::vector<Vec2>& avoid, bool room) const;
  // The build's placing of the second objective and the secret, and the pilots' head-start
  // upgrades and wingman drones.
  void _place_side();
  void _start_chips();
  // Counts the guards left every SIDE_CHECK seconds; pays out when none is.
  void _check_side(double dt);

  // --- the mission's end and revives (WorldEnd.cpp) ---
  static constexpr int TOKEN_MAX = 2;
  static constexpr float REVIVE_TIME = 3.0f;
  static constexpr float REVIVE_RANGE = 110.0f;
  static constexpr int TOKEN_CREDITS = 100;
  // Books the mission into the profile, saves, and announces the result; once per mission.
  void end_mission(bool victory);
  static int revive_tokens(const SaveData& save);
  bool can_revive() const;
  bool revive_pilot(Pilot* pilot, bool with_token);
  // A co-op host's end figures: only known keys with whole numbers 0 and up within bounds, or
  // flags, replace this machine's tallies. Returns whether they were taken (once per mission).
  bool take_host_stats(const Json& host);
  // What a won or lost mission pays, before the profile is touched.
  struct Pay {
    int xp = 0;
    int stealth = 0;
    int credits = 0;
    int takedowns = 0;
  };
  Pay pay(bool victory) const;
  // The Iron Roller, alerted, at a spawn spot with no wall beside it around the objective.
  Enemy* spawn_roller();
  static constexpr int ROLLER_SPOT_TRIES = 30;

  bool alert_enemy_near(Vec2 at, float radius) const override;
  int emp_pulse(Vec2 at, float radius, float seconds) override;
  static constexpr float EMP_BOSS_STUN = 0.7f;
  void on_enemy_killed(Enemy& enemy) override;
  void on_boss_killed(Enemy& enemy) override;
  void on_armor_clink(Enemy& enemy) override;
  void on_roller_dazed(Enemy& enemy) override;
  static constexpr double MULTI_WINDOW = 0.5;
  // Mission times of recent kills, oldest first.
  std::deque<double> kill_times;
  void on_pilot_down(Pilot& pilot) override;

  // --- effects (WorldFx.cpp): every visual effect of the mission goes through these ---
  struct AnimDef {
    std::string_view name;
    int frames;
    double fps;
  };
  static constexpr std::array<AnimDef, 3> ANIMS = {{{"explosion", 5, 16.0}, {"spark", 3, 24.0}, {"muzzle", 3, 30.0}}};
  // The mirrored effects, by the names a host sends them under.
  static constexpr std::array<std::string_view, 10> FX_NAMES = {"burst",      "gibs",     "anim",  "float_text",
                                                                "flame_fx",   "punch_fx", "line_flash", "shake",
                                                                "emp_fx",     "splat"};
  static constexpr double SHAKE_BACK = 0.18;
  static constexpr double HITSTOP_SCALE = 0.05;
  static constexpr int AMBIENT_LAYER = 4;
  static inline const Color EMP_COLOR = Color::hex("#8FF3FC");

  void burst(Vec2 at, Color color, int count = 8, float spread = 140.0f, float size = 4.0f) override;
  void gibs(Vec2 at, Color color, float size, bool machine) override;
  void anim(const std::string& name, Vec2 at, float scale_by = 1.0f, Color tint = Color{}, float rot = 0.0f,
            bool additive = true) override;
  void float_text(Vec2 at, const std::string& text, Color color) override;
  void flame_fx(Vec2 at, Vec2 dir, float reach, float half_angle, Color color) override;
  void punch_fx(Vec2 at, Vec2 dir, float reach, const std::string& style = "punch",
                Color color = Palette::CYAN) override;
  void line_flash(Vec2 a, Vec2 b, Color color, float width = 4.0f, bool jagged = false) override;
  void shake(float amount) override;
  void emp_fx(Vec2 at, float radius) override;
  void splat(Vec2 at, Color color, float size = 1.0f) override;
  // Solo only, and never over a running one.
  void hitstop(float seconds) override;
  void add_ghost(const std::vector<const MechPart*>& parts, Color tint) override;
  // A flyby of the dropship over a call-in's target, on the effect layer.
  void add_flyby(const std::string& kind, Vec2 target, double delay, Vec2 fire_dir, Color color) override;
  // While hosting, each effect goes to the clients first: (name, arguments, peer to skip).
  std::function<void(const std::string&, const Json&, int)> fx_out;
  // The peer whose own melee landing is being replayed, who already drew its effects.
  int _fx_skip = 0;
  // Runs an effect a peer named: only the ten names, every argument checked for its type and
  // range. False, drawing nothing, for anything else.
  bool run_fx(std::string_view name, const Json& args);
  Decals* decals_node() const;
  Ambient* ambient_node() const;

  // --- kill rewards and callouts (WorldKills.cpp) ---
  struct Multi {
    int count;
    const char* text;
    Color color;
  };
  static inline const std::array<Multi, 4> MULTIS = {{{3, "TRIPLE KILL!", Palette::AMBER},
                                                       {5, "MEGA KILL!", Color::hex("#FF8A3D")},
                                                       {8, "RAMPAGE!", Palette::RED},
                                                       {12, "UNSTOPPABLE!", Palette::PINK}}};
  static constexpr int MAX_CRATES = 3;
  static constexpr float JUGG_REFILL = 700.0f;
  static constexpr float HIT_STOP_KILL = 0.07f;
  // The supply-crate chance of a kind; 0 for kinds that drop none.
  static float crate_chance(std::string_view kind);
  // The health-orb chance of a kind at a threat level.
  static float orb_chance(std::string_view kind, int threat);
  int elite_crates = 0;
  // Where supply crates from kills lie, in the order they dropped.
  std::vector<Vec2> crate_spots;
  // A big callout: to the HUD (and, hosting, to the clients first) with the "objective" sound.
  void shout(const std::string& text, Color color) override;
  Signal<const std::string&, Color> shouted;
  std::function<void(const std::string&, Color)> shout_out;
  EnemyTarget* nearest_target(Vec2 from) const override;
  // The coaching tips tested every TIP_AGAIN seconds; at most one a check.
  void check_tips();

  // Each living pilot within the radius (inclusive) takes 40 % of the damage on its shield.
  void friendly_blast(Vec2 at, float radius, float damage, const std::string& source) override;
  void pilot_deal(Pilot& by, EnemyBody& enemy, float amount, Vec2 push, int ap) override;
  Vec2 pilot_gun_lift(const Pilot& pilot, Vec2 dir) const override;
  // The mouse pointer through the camera, once the mission has one.
  std::optional<Vec2> pointer() const override;

  // Tasks in map scan order, then the relays by number.
  std::vector<Handle<MissionTask>> tasks;
  std::vector<Handle<Relay>> relays;
  Handle<Evac> evac;
  // The training's lessons, on the training map only.
  Handle<Tutorial> tutorial;
  Handle<Dropship> intro_ship;
  // The extraction flight while it flies.
  Handle<Dropship> ship;
  int relay_index = 0;
  bool extracting = false;
  int lost_count = 0;
  bool revived = false;
  // The mission card: the map's name and its "TYPE · LEVEL n" line, set at the intro.
  std::string card_title;
  std::string card_line;
  // Hooks for the HUD: the mission card, and the revive offer for a downed solo pilot (the
  // game pauses while it is open).
  Signal<const std::string&, const std::string&> card_shown;
  Signal<Pilot&> revive_offered;
  // Adds the HUD as a child and sets it up; given by whoever makes the world, since the world
  // knows nothing of the screens. Worlds without it (tests, tools) run with no HUD.
  std::function<Node*(World&)> add_hud;
  Handle<Node> hud;

  // --- co-op (World.cpp) ---
  // The replicator of a co-op mission, host or client.
  Handle<NetSync> sync;
  // What Net hands a running co-op mission. A snapshot chunk is applied on a client until the
  // mission is finished; a client's input reaches the host's copy of its mech.
  void net_apply_packet(std::span<const std::uint8_t> bytes) override;
  void net_remote_input(int peer, const NetValue& input) override;
  void net_fx(const std::string& name, const NetList& args) override;
  void net_event(const std::string& name, const NetList& args) override;
  void net_remote_act(int peer, const std::string& name, const NetList& args) override;
  void on_peer_left(int peer) override;
  // The co-op service of this program, when it has one.
  Net* net() const;
  int my_peer() const;

  // --- hooks of the mission overlays (World.cpp) ---
  // The overlays that shield the local pilot in co-op while open, one bit each: it stays
  // immune (on a client: keeps telling the host it is "picking") until the last one closes.
  static constexpr int SHIELD_PICK = 1;
  static constexpr int SHIELD_CHIPS = 2;
  void shield_local(int holder, bool on);
  bool shielded() const { return _shield_holds != 0; }
  // A co-op client's named acts for its host; unset, nothing is sent.
  std::function<void(const std::string&, const Json&)> act_out;
  void act(const std::string& name, const Json& args) const {
    if (act_out) act_out(name, args);
  }

  std::string map_id = "earth_01";
  const MapDef* map = nullptr;
  std::string mission_type = "uplink";
  std::vector<std::string_view> rows;
  int cols = 0;
  int lines = 0;
  Json loadout = Json::object();
  MapGrid grid;
  // The hunt target, and the Iron Roller while it lives.
  Handle<Enemy> boss;
  Handle<Enemy> miniboss;
  Handle<WallBody> walls;
  Handle<CanvasItem> decals;
  Handle<CanvasItem> actors;
  Handle<CanvasItem> fx_layer;
  Handle<Camera2D> camera;
  MissionStats stats;
  int take_all_left = TAKE_ALL_MAX;

  // What the legend scan met, in scan order: every placing cell but the drop point. Tasks,
  // relays, caches, the evacuation and the enemy posts are made from these.
  std::vector<TileLegend::Mark> placed;
  // The relay positions by digit 1 to 3.
  std::array<std::optional<Vec2>, 3> relay_spots;
  // Where the extra co-op caches go, in placing order.
  std::vector<Vec2> cache_spots;

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;
  void input(InputEvent& event) override;

 private:
  void _start_objective();
  void _tip_step(int index);
  std::string _tip_line(int index) const;
  void _start_intro();
  void _relay_start(int index);
  void _announce(const std::string& title, const std::string& detail);
  void _on_task_done(MissionTask& task);
  void _on_survivor_lost(MissionTask& task);
  void _rescue_check();
  void _add_task(std::unique_ptr<MissionTask> task, Vec2 at);
  void _on_ship_aborted();
  void _coop_revives(float dt);
  Json _salvage(bool victory, const std::string& gun);
  bool _host_stats_taken = false;

  void _seed_rng();
  void _build_walls();
  void _build();
  void _scan_legend();
  void _place(const TileLegend::Mark& mark);
  void _place_extra_caches(int n);
  void _add_cache(Vec2 at);
  void _spawn_coop_pilots(Vec2 center, bool host);
  void _add_camera();
  void _add_director();
  void _add_sync();
  void _set_client_roles();
  // Co-op (WorldNet.cpp): the unset send hooks go to this program's Net.
  void _wire_net();
  void _wire_own_acts();
  // Says a one-off coaching line unless this profile has heard it; true when it was said.
  bool _tip_once(std::string_view key, const std::string& line);
  void _refill_grenades(const Enemy& enemy);
  void _drop_crate(const Enemy& enemy);
  void _add_ambient();
  bool _hosting_fx() const { return net_mode == NET_HOST && fx_out != nullptr; }
  void _send_fx(const char* name, Json args) const;
  CanvasItem& _fx_parent();
  Handle<Decals> _decals;
  Handle<Ambient> _ambient;

  int _shield_holds = 0;
  std::uint64_t _seed = 0;
  std::uint64_t _extra_seed = 0;
  bool _built = false;
  double _tip_t = TIP_FIRST;
};

}  // namespace zorvat
